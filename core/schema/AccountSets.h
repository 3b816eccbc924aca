#pragma once
// The account sets recorded in the registry (jxc_xtzt on the registry connection, which the caller
// has opened). Each set is a database of its own: data/jxc_N.db on SQLite, a server database on
// PostgreSQL. The working connection is never switched to another set.
#include <QString>

namespace AccountSets {

// The registry's name for the database of set `sn`.
QString DbFileName(const QString& sn);

// Builds the database of a new set (every table with its default rows, on a connection of its own)
// and only then records it; a default set makes every other one non-default. Returns its number.
// Throws, with nothing recorded and no database left behind, when the database cannot be built.
QString Create(const QString& name, const QString& note, bool isDefault, bool forbidden);
// Changes a set's row; a default set makes every other one non-default.
void Modify(int id, const QString& name, const QString& note, bool isDefault, bool forbidden);
// Removes a set's row, then its database. The database in use is refused (Comm::Refusal). Returns
// why the database could not be removed (the row is gone then), or empty text.
QString Remove(int id);
// When no set is default, the built-in set "100001" becomes it.
void SetDefaultZT();

}  // namespace AccountSets
