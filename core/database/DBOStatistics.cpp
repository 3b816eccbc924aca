// The planner's statistics, kept by the programs themselves: a database that the programs built and
// filled must get the plans a shop's sizes need, without anybody running ANALYZE by hand.
#include <QHash>

#include "core/database/DBO.h"
#include "core/database/DialectSearch.h"

namespace DBO {
namespace {

// A table is analysed again once it holds more than twice the rows its statistics counted (and a few
// more, so small tables are not analysed at every start).
bool grownPast(qint64 rows, qint64 counted) { return rows > 2 * counted + 100; }

// The tables with indexes, less the search index's own tables, each with the rows its statistics
// last counted (-1: never analysed).
QHash<QString, qint64> countedRows(const QString& connection) {
    QHash<QString, qint64> counted;
    const Rows virtualTables = select(
        connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE 'CREATE "
                                   "VIRTUAL TABLE%'"));
    const Rows indexed =
        select(connection, QStringLiteral("SELECT DISTINCT tbl_name FROM sqlite_master WHERE "
                                          "type = 'index' AND tbl_name NOT LIKE 'sqlite%'"));
    for (const QVariantList& row : indexed.data) {
        const QString table = row[0].toString();
        bool searchIndex = false;
        for (const QVariantList& v : virtualTables.data)
            searchIndex = searchIndex || table.startsWith(v[0].toString() + QLatin1Char('_'));
        if (!searchIndex) counted.insert(table, -1);
    }
    if (!TableExists(QStringLiteral("sqlite_stat1"), connection)) return counted;
    const Rows stats =
        select(connection, QStringLiteral("SELECT tbl, stat FROM sqlite_stat1 WHERE idx IS NOT NULL"));
    for (const QVariantList& row : stats.data) {
        const auto it = counted.find(row[0].toString());
        if (it != counted.end()) *it = row[1].toString().section(QLatin1Char(' '), 0, 0).toLongLong();
    }
    return counted;
}

qint64 firstNumber(const QString& connection, const QString& sql) {
    const Rows r = select(connection, sql);
    return r.isEmpty() ? 0 : r.data[0][0].toLongLong();
}

}  // namespace

void KeepStatistics(const QString& connection) {
    if (Dialect::isPostgres(connection)) return;  // the server's autovacuum keeps them
    // Every row is read, no sample (analysis_limit): a sample counts each value of a flag or warehouse
    // column at most as often as the rows it read, so a column every row shares looks as choosy as a
    // key. Reading all costs about 2 s a million ledger rows, and only after a table doubled.
    QStringList stale;
    const QHash<QString, qint64> counted = countedRows(connection);
    for (auto it = counted.begin(); it != counted.end(); ++it) {
        const QString table = CheckedIdentifier(it.key());
        // The highest row number is one index step; it bounds the rows from above, so only a table
        // that may have grown is counted.
        const qint64 top = firstNumber(connection, QStringLiteral("SELECT max(rowid) FROM ") + table);
        if (top == 0) continue;
        if (it.value() >= 0 &&
            (!grownPast(top, it.value()) ||
             !grownPast(firstNumber(connection, QStringLiteral("SELECT count(*) FROM ") + table),
                        it.value())))
            continue;
        stale << table;
    }
    for (const QString& table : stale) TryExec(connection, QStringLiteral("ANALYZE ") + table);
}

void RefreshStatistics(const QStringList& tables, const QString& connection) {
    QStringList checked;
    for (const QString& t : tables) checked << CheckedIdentifier(t);
    if (Dialect::isPostgres(connection)) {
        // ANALYZE of a table the role does not own is only a warning; a failure changes nothing.
        TryExec(connection, QStringLiteral("ANALYZE ") + checked.join(QStringLiteral(", ")));
        return;
    }
    if (checked.isEmpty()) {
        TryExec(connection, QStringLiteral("ANALYZE"));
        return;
    }
    for (const QString& table : checked) TryExec(connection, QStringLiteral("ANALYZE ") + table);
}

}  // namespace DBO
