#pragma once
// How many rows a statement should write, for the bulk rewrites that choose their shape by it.
#include <QString>

#include "core/database/DBO.h"

namespace DBO::Dialect {
// Whether one prepared statement per row is the cheap way to rewrite many rows by id (SQLite: the
// database runs in the program, so a statement costs no round trip, while UPDATE ... FROM (VALUES ...)
// first joins and stores the rows it will change). On a server every statement is a round trip, so
// rows go a few hundred to a statement.
bool WritesRowByRow(const QString& connection = kMain);
}  // namespace DBO::Dialect
