/*
 * Writes the figures of many rows by id over one of two paths. UpdateNumbersById checks the names,
 * sorts the rows and asks for the connection's SQLite handle: with one, a statement is run row by
 * row; without one, rows are packed into multi-row UPDATE statements for a server. No transaction
 * is opened here, so a failure midway leaves the earlier rows written until the caller rolls back.
 */
#include "core/DBOBulk.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <memory>

#include "core/DbError.h"

namespace DBO {

namespace {

// Returns null for a driver other than SQLite, which sends the caller down the server path. The
// type name is tested before the cast because handle() wraps a pointer whose type depends on the
// driver.
sqlite3* sqliteHandle(const QString& connection) {
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("database connection %1 is not open").arg(connection));
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Columns a and b of table t give UPDATE t SET a = ?, b = ? WHERE id = ?, so the figures are bound
// first and the id last.
QString oneRowSql(const QString& table, const QStringList& columns) {
    QStringList set;
    for (const QString& c : columns) set << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, set.join(QStringLiteral(", ")));
}

void updateOneRow(const QString& connection, const QString& sql, const NumberRow& r) {
    Params params;
    for (double f : r.figures) params << f;
    params << r.id;
    exec(connection, sql, params);
}

void updateOnSqlite(const QString& connection, sqlite3* handle, const QString& table,
                    const QStringList& columns, const std::vector<NumberRow>& rows) {
    const QString sql = oneRowSql(table, columns);
    // A posting's few rows: the statement kept prepared on the connection, not one prepared anew.
    if (rows.size() < 16) {
        for (const NumberRow& r : rows) updateOneRow(connection, sql, r);
        return;
    }
    const auto failed = [&] { return DbError(QString::fromUtf8(sqlite3_errmsg(handle)), sql); };
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        throw failed();
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, &sqlite3_finalize);
    const int idIndex = int(columns.size()) + 1;
    for (const NumberRow& r : rows) {
        // Parameters count from 1: with three columns the figures take 1 to 3 and the id 4. A row
        // must hold at least as many figures as there are columns.
        for (int c = 0; c < columns.size(); ++c) sqlite3_bind_double(prepared, c + 1, r.figures[size_t(c)]);
        sqlite3_bind_int64(prepared, idIndex, r.id);
        const int rc = sqlite3_step(prepared);
        // A stepped statement refuses new values until it is reset. The reset keeps the step's
        // error, so failed() can still read its message.
        sqlite3_reset(prepared);
        if (rc != SQLITE_DONE) throw failed();
    }
}

void updateOnServer(const QString& connection, const QString& table, const QStringList& columns,
                    const std::vector<NumberRow>& rows) {
    // Typed values: the server would otherwise take the bound figures of a VALUES list as text.
    QString valueRow = QStringLiteral("(CAST(? AS BIGINT)");
    QStringList set;
    for (int c = 0; c < columns.size(); ++c) {
        valueRow += QStringLiteral(", CAST(? AS DOUBLE PRECISION)");
        // The server names the fields of a VALUES list column1, column2 and so on; column1 is the
        // id, so the figure at index 0 is column2.
        set << QStringLiteral("%1 = v.column%2").arg(columns.at(c)).arg(c + 2);
    }
    valueRow += QLatin1Char(')');
    constexpr size_t kRowsPerStatement = 150;
    for (size_t from = 0; from < rows.size(); from += kRowsPerStatement) {
        // 400 rows go as 150, 150 and 100; 301 rows leave a single last one, which takes the
        // one-row statement.
        const size_t n = std::min(rows.size() - from, kRowsPerStatement);
        if (n == 1) {
            updateOneRow(connection, oneRowSql(table, columns), rows[from]);
            continue;
        }
        Params params;
        params.reserve(int(n * (size_t(columns.size()) + 1)));
        for (size_t i = from; i < from + n; ++i) {
            params << rows[i].id;
            for (double f : rows[i].figures) params << f;
        }
        exec(connection,
             QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.id = v.column1")
                 .arg(table, set.join(QStringLiteral(", ")),
                      QStringList(int(n), valueRow).join(QStringLiteral(", "))),
             params);
    }
}

}  // namespace

void UpdateNumbersById(const QString& table, const QStringList& columns, std::vector<NumberRow>& rows,
                       const QString& connection) {
    if (rows.empty()) return;
    const QString checkedTable = CheckedIdentifier(table);
    QStringList checked;
    for (const QString& c : columns) checked << CheckedIdentifier(c);
    std::sort(rows.begin(), rows.end(), [](const NumberRow& a, const NumberRow& b) { return a.id < b.id; });
    if (sqlite3* handle = sqliteHandle(connection))
        updateOnSqlite(connection, handle, checkedTable, checked, rows);
    else
        updateOnServer(connection, checkedTable, checked, rows);
}

}  // namespace DBO
