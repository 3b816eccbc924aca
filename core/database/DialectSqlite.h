#pragma once
// What SQLite connections get from the dialect when they open.
#include <QString>

namespace DBO::Dialect {

// Gives a SQLite connection just opened the functions the dialect's statements use on it (a "contains"
// over several columns in one call); a connection without them gets plain SQL.
void AddSqliteFunctions(const QString& connection);

}  // namespace DBO::Dialect
