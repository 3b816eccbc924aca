#pragma once
// The schema: one creation routine per table (drop, create, indexes, default rows), the rebuild sets and
// the first-start creation of a new working database and of the account-set registry.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/database/DBO.h"
#include "core/schema/SchemaDefs.h"

namespace DComm {

// The definition of a table of the working database; nullptr when the schema has no such table.
const TableDef* FindTable(const QString& name);

// The create statement of a table in the given dialect (no trailing semicolon).
QString CreateTableSql(const TableDef& table, DBO::Dialect::Kind kind);
// One column's definition as CreateTableSql writes it ("name type [constraints]").
QString ColumnSql(const ColumnDef& column, DBO::Dialect::Kind kind);
// The secondary indexes of a table; they are created with the table and dropped with it.
QStringList CreateIndexSql(const TableDef& table, DBO::Dialect::Kind kind);

// Creates the secondary indexes of the schema that an existing database lacks (one made before an
// index joined the schema), on the tables and columns it holds; the unique ones are left to their own
// checks. One transaction; UpgradeDatabase runs it after the ladder.
void EnsureSchemaIndexes();

// The creation routine of one table of the working database: drops it, creates it with its indexes
// and writes its default rows, all or nothing. Its ids start again at 1.
void CreateTable(const QString& name);

// Every table in creation order, with its default rows. One transaction: a failure leaves the
// database as it was.
void RebuildAllTables();
// The same on another open connection (a new account set's database).
void RebuildAllTablesOn(const QString& connection);
// Zeroes the stock total of every goods and gives it the default supplier, then recreates every table
// but the master data, operators and settings that a fresh start keeps. One transaction.
void ClearBusinessData();
// ClearBusinessData, then the per-warehouse stock rows as well. One transaction.
void ClearBusinessDataAndStock();

// A trigger, view, index or other object a database holds besides its tables: its kind ("trigger",
// "view", "index", or what else a server dump creates), name and, where the database keeps it, the
// statement that made it.
struct SchemaObject {
    QString kind;
    QString name;
    QString sql;
};

// What a database holds of the schema: each table with its columns (lower-cased), and its version stamp;
// a backup's reader also lists its other objects.
struct SchemaFacts {
    QHash<QString, QSet<QString>> tables;
    QString stamp;
    std::vector<SchemaObject> objects;
};
SchemaFacts ReadSchemaFacts(const QString& connection);
// What a database lacks of the schema ("table", "table.column"), leaving out what the upgrade ladder
// makes for a database of its stamp. Columns are looked at only with `withColumns`.
struct SchemaGaps {
    QStringList tables;
    QStringList columns;
    bool none() const { return tables.isEmpty() && columns.isEmpty(); }
    // The first few names, for a message.
    QString describe() const;
};
SchemaGaps MissingSchema(const SchemaFacts& facts, bool withColumns);
// The objects of `facts` that the schema never makes (on the database kind `kind`): any view, a
// trigger other than the search index's own as this program writes it, an index of a name the schema
// (or an older version of it) does not give, anything else a server dump would create. Their names.
QStringList ForeignSchemaObjects(const SchemaFacts& facts, DBO::Dialect::Kind kind);
// The tables and "table.column"s the steps of the ladder due for `stamp` create or add.
void LadderMakes(const QString& stamp, QSet<QString>& tables, QSet<QString>& columns);

// Makes a new working database usable: when it holds no jxc_ table, creates every table with its
// default rows inside one write transaction (two programs starting on a new home build it once). A
// database holding only some of the tables is refused (DatabaseUnusable, naming what is missing).
void EnsureDatabase();

// Makes the account-set registry usable: when its table is missing or empty, creates it with the
// built-in set "100001", which names the working database.
void EnsureAccountRegistry();

// Brings a database made by an earlier version up to the current schema: the dated steps whose date
// is later than the version stamp in jxc_xtcs run in order, each as one transaction that writes its
// stamp when its work is done, so a step that fails runs again at the next login. A failure ends the
// ladder and propagates. Then goods codes are made unique where the data allows it. The back office's
// login calls it after loading the settings.
void UpgradeDatabase();
// The steps (numbered from 1) a database with the version stamp `stamp` runs, in order.
QList<int> UpgradeStepsDue(const QString& stamp);
// One step of the ladder as it is described: its guard date, the stamp it writes, and "table.column" of
// every column it adds when its probes find the column missing. Empty for a number outside the ladder.
struct UpgradeStepFacts {
    QString guard;
    QString stamp;
    QStringList columns;
};
UpgradeStepFacts UpgradeStep(int step);

}  // namespace DComm
