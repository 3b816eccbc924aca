#pragma once
// The text search index of the SQL dialect: SQL that differs between SQLite and PostgreSQL for the
// indexed case-insensitive "contains" of the goods searches. Callers never test the driver themselves.
#include <QStringList>

#include "core/database/DBO.h"

namespace DBO {

// TryExecSqlText on any connection: a failure is ignored, under a savepoint inside a transaction.
bool TryExec(const QString& connection, const QString& sql, const Params& params = {});

namespace Dialect {

// A table's index for the case-insensitive "contains" over some of its text columns. SQLite keeps the
// columns' trigrams in an FTS5 table "search_<table>" whose rowid is the row's id, kept in step with
// the table by triggers; PostgreSQL has a pg_trgm GIN index over the row's columns folded and joined.
// Either way the index only narrows: the plain condition decides.

// The tables that have such an index, and its columns.
QStringList SearchIndexTables();
QStringList SearchIndexColumns(const QString& table);
// The statements that make the index of a table that may already hold rows (SQLite fills it from them).
QStringList CreateSearchIndexSql(const QString& table, Kind kind);
// The statements that drop it where it stands.
QStringList DropSearchIndexSql(const QString& table, Kind kind);
// Whether the database can hold such an index: always on SQLite; on PostgreSQL once pg_trgm is
// installed, which this tries where it is missing (a failure ignored). False: the role may not.
bool PrepareSearchIndex(const QString& connection = kMain);
// Whether the table's index is complete: SQLite's table and its triggers, PostgreSQL's index.
bool SearchIndexHeld(const QString& table, const QString& connection = kMain);
// "(any of the columns contains any of the texts)" as ContainsAnyCI finds it, for the table under
// `alias` (whose id is the row's id; the columns among the index's), served by the table's search index
// where every text has three characters or more (on PostgreSQL: three ASCII letters or digits in a row,
// the only trigrams pg_trgm takes under the C character type); other texts, or a database without the
// index, are scanned. Same rows either way.
QString IndexedContainsAnyCI(const QString& table, const QString& alias, const QStringList& columns,
                             const QStringList& texts, Params& params, const QString& connection = kMain);

// The same search for a statement that asks whether any such row exists: `table` under `alias` as a FROM
// item (`from`) with its condition (`where`) and the condition's bound values. On SQLite the search index
// leads the join, so its rows are tried as they are read; the IN list of IndexedContainsAnyCI is first
// gathered whole into a table of its own, which costs more than the look-up (memory taken from the
// system and handed back with every statement).
struct IndexedSource {
    QString from;
    QString where;
    Params params;
};
IndexedSource IndexedContainsSource(const QString& table, const QString& alias, const QStringList& columns,
                                    const QStringList& texts, const QString& connection = kMain);

}  // namespace Dialect
}  // namespace DBO
