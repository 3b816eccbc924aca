#pragma once
// How the database groups rows, for the statements that choose their shape by it.
#include <QString>

#include "core/database/DBO.h"

namespace DBO::Dialect {
// Whether GROUP BY hashes its groups (PostgreSQL), so a few groups out of many rows cost little more
// than reading the rows. SQLite sorts every row first: there a few figures over many rows are cheaper
// summed each over the rows an index finds for it.
bool HashesGroups(const QString& connection = kMain);
}  // namespace DBO::Dialect
