// Column metadata and column changes: what the schema upgrade needs to look at and reshape a table.
#include <QSqlDatabase>
#include <QSqlRecord>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"

namespace DBO {

namespace {

// A create statement cut at its top-level commas: "CREATE TABLE x (" + items + ")" + tail.
struct CreateStatementParts {
    QStringList items;
    // What follows the closing parenthesis, such as WITHOUT ROWID, kept so that the rebuilt table
    // has it too.
    QString tail;
};

// Splits SQLite's stored create statement. Parentheses nest (CHECK(length(c) <= 8)); quotes hide
// everything up to their closing mark.
bool splitCreateStatement(const QString& sql, CreateStatementParts& parts) {
    const int open = sql.indexOf(QLatin1Char('('));
    if (open < 0) return false;
    int depth = 0;
    int start = open + 1;
    QChar closing;
    // Starts on the opening parenthesis itself, so depth 1 is the column list. In (a TEXT, b INT
    // CHECK(b IN (1, 2))) the first comma cuts at depth 1 and the second, at depth 3, does not,
    // which leaves two items.
    for (int i = open; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!closing.isNull()) {
            // A doubled quote, as in 'it''s', closes and reopens at once, so the rest of the text
            // stays hidden.
            if (ch == closing) closing = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            closing = ch;
        } else if (ch == QLatin1Char('[')) {
            closing = QLatin1Char(']');
        } else if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            if (--depth == 0) {
                parts.items << sql.mid(start, i - start).trimmed();
                parts.tail = sql.mid(i + 1);
                return true;
            }
        } else if (ch == QLatin1Char(',') && depth == 1) {
            parts.items << sql.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return false;
}

// The name a column definition starts with, without its quotes.
QString definedName(const QString& item) {
    // Table constraints are items too and give their first word, PRIMARY for PRIMARY KEY (a, b).
    QString name = item.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (name.size() >= 2 && QStringLiteral("\"`[").contains(name.front()))
        name = name.mid(1, name.size() - 2);
    return name;
}

// SQLite can't change a column's type in place, so the table is created again with one item
// replaced, filled from the old one and then given its name.
void rebuildSqliteTableWithColumn(const QString& table, const QString& column, const QString& definition,
                                  const QString& connection) {
    const Rows created =
        select(connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
               {table});
    if (created.isEmpty()) throw DbError(QStringLiteral("no such table: %1").arg(table));
    CreateStatementParts parts;
    if (!splitCreateStatement(created.text(0, QStringLiteral("sql")), parts))
        throw DbError(QStringLiteral("cannot read the definition of %1").arg(table));
    int at = -1;
    for (int i = 0; i < parts.items.size(); ++i)
        if (definedName(parts.items[i]).compare(column, Qt::CaseInsensitive) == 0) at = i;
    if (at < 0) throw DbError(QStringLiteral("no such column: %1.%2").arg(table, column));
    // A definition that differs only in spacing is already in place, so a repeated call copies
    // nothing. Case does count: real against REAL rebuilds.
    if (parts.items[at].simplified() == definition.simplified()) return;
    parts.items[at] = definition;

    const QString rebuilt = CheckedIdentifier(table + QStringLiteral("_vm_rebuild"));
    // Indexes and triggers (a search index's) go with the old table; both are made again on the copy.
    const Rows indexes =
        select(connection,
               QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                              "AND tbl_name = ? AND sql IS NOT NULL ORDER BY type"),
               {table});
    // SQLite creates sqlite_sequence with the first AUTOINCREMENT table, and reading it earlier
    // would fail. The counter is read ahead of the DROP, which removes it: with 57 stored and 40
    // the highest id left, the next id is still 58.
    const bool counted = TableExists(QStringLiteral("sqlite_sequence"), connection);
    const Rows sequence =
        counted
            ? select(connection, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table})
            : Rows();

    // The steps up to the commit belong together: between the DROP and the rename no table carries
    // the original name.
    Comm::Transaction tx(connection);
    exec(connection, QStringLiteral("CREATE TABLE %1 (%2)%3")
                         .arg(rebuilt, parts.items.join(QLatin1String(", ")), parts.tail));
    // SELECT * matches columns by position, which works because the items kept their order.
    exec(connection,
         QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(rebuilt, CheckedIdentifier(table)));
    exec(connection, QStringLiteral("DROP TABLE %1").arg(CheckedIdentifier(table)));
    exec(connection, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, CheckedIdentifier(table)));
    // These statements refer to the table by its original name, so they run after the rename.
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no sql and come back with
    // the CREATE TABLE.
    for (int i = 0; i < indexes.count(); ++i) exec(connection, indexes.text(i, QStringLiteral("sql")));
    // The copy numbers from its highest id; ids of rows deleted before must still not come back.
    if (!sequence.isEmpty())
        exec(connection, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
             {sequence.value(0, QStringLiteral("seq")), table});
    tx.commit();
}

}  // namespace

QStringList TableColumns(const QString& table, const QString& connection) {
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("database connection %1 is not open").arg(connection));
    // An unknown table gives an empty record, hence an empty list, and ColumnExists then answers
    // false.
    const QSqlRecord record = db.record(CheckedIdentifier(table));
    QStringList names;
    for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
    return names;
}

bool ColumnExists(const QString& table, const QString& column, const QString& connection) {
    return TableColumns(table, connection).contains(column, Qt::CaseInsensitive);
}

namespace Dialect {

void ChangeColumn(const QString& table, const QString& column, const QString& definition,
                  const QString& connection) {
    CheckedIdentifier(column);
    // The definition has to begin with the column's name: SQLite takes it whole as the new item,
    // so another name there would rename the column.
    if (definedName(definition).compare(column, Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("the definition of %1 names another column").arg(column));
    if (kind(connection) == Kind::Sqlite) {
        rebuildSqliteTableWithColumn(table, column, definition, connection);
        return;
    }
    // Drops the name and keeps the rest for the TYPE clause: "qty DOUBLE PRECISION" for qty loses
    // 3 characters and leaves DOUBLE PRECISION.
    const QString type = definition.trimmed().mid(column.size()).trimmed();
    exec(
        connection,
        QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(CheckedIdentifier(table), column, type));
}

}  // namespace Dialect

}  // namespace DBO
