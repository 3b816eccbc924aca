/*
 * Updates many rows by id or by key and walks through query results, taking one of two paths by
 * what the connection's driver hands out. sqliteHandle makes the choice: with a raw SQLite handle
 * the work goes row by row, with null it is a server, where updates are gathered into UPDATE ...
 * FROM (VALUES ...) statements and results are read whole. Values are bound purely by position, so
 * the code that builds the SQL text and the code that appends the parameters have to change
 * together. No transaction is opened here.
 */
#include "core/database/DBOBulk.h"

#include <sqlite3.h>

#include <QAnyStringView>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <memory>

#include "core/database/DbError.h"

namespace DBO {

namespace {

// Gives the library's own handle for SQLite and null for another driver, so callers also use it to
// tell the two kinds apart. The handle still belongs to Qt's driver and must not be closed. A
// connection that is not open throws, so it can't pass for a server.
sqlite3* sqliteHandle(const QString& connection) {
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("database connection %1 is not open").arg(connection));
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Columns a and b give "SET a = ?, b = ? WHERE id = ?". The id is the last placeholder, and both
// updateOneRow and updateOnSqlite bind in that order.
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
    // Owns the statement from here on, so a throw in the loop finalizes it too.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, &sqlite3_finalize);
    // SQLite counts placeholders from 1: two columns take 1 and 2, the id takes 3.
    const int idIndex = int(columns.size()) + 1;
    for (const NumberRow& r : rows) {
        for (int c = 0; c < columns.size(); ++c) sqlite3_bind_double(prepared, c + 1, r.figures[size_t(c)]);
        sqlite3_bind_int64(prepared, idIndex, r.id);
        const int rc = sqlite3_step(prepared);
        // A statement must be reset before it can be bound and run for the next row. After a
        // failed step the reset reports the same error again, so failed() still finds its message.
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
        // PostgreSQL names the columns of a VALUES list column1, column2 and so on. The id is
        // column1, so columns a and b read from column2 and column3.
        set << QStringLiteral("%1 = v.column%2").arg(columns.at(c)).arg(c + 2);
    }
    valueRow += QLatin1Char(')');
    constexpr size_t kRowsPerStatement = 150;
    for (size_t from = 0; from < rows.size(); from += kRowsPerStatement) {
        const size_t n = std::min(rows.size() - from, kRowsPerStatement);
        // A lone row, such as the last of 301, needs no join. It takes the one-row statement,
        // which binds the id last, while the VALUES list has it first.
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

// Binds the values as the kept statements bind them: empty text as text, flags as 0/1, invalid as NULL.
void bindSqlite(sqlite3_stmt* statement, const Params& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        const int at = i + 1;
        if (!v.isValid() || v.isNull()) {
            if (v.typeId() == QMetaType::QString) {
                sqlite3_bind_text(statement, at, "", 0, SQLITE_STATIC);
            } else {
                sqlite3_bind_null(statement, at);
            }
            continue;
        }
        switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                sqlite3_bind_double(statement, at, v.toDouble());
                break;
            case QMetaType::Bool:
                sqlite3_bind_int(statement, at, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                sqlite3_bind_int64(statement, at, v.toLongLong());
                break;
            default: {
                const QByteArray text = v.toString().toUtf8();
                // The byte array dies with this block, before the statement runs, so
                // SQLITE_TRANSIENT has the library take its own copy.
                sqlite3_bind_text(statement, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
    }
}

// Reads whatever row the statement stands on at the moment and does not own the statement. The
// next step changes the answers, so a callback must copy what it wants to keep.
class SqliteRow : public RowView {
public:
    explicit SqliteRow(sqlite3_stmt* statement) : m_statement(statement) {}
    bool isNull(int c) const override { return sqlite3_column_type(m_statement, c) == SQLITE_NULL; }
    double number(int c) const override { return sqlite3_column_double(m_statement, c); }
    qint64 integer(int c) const override { return sqlite3_column_int64(m_statement, c); }
    QString text(int c) const override {
        // The text is fetched before its length, because fetching may convert the value to UTF-8
        // and the byte count must be of that form. NULL arrives as a null pointer and becomes a
        // null QString.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, c));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, c)) : QString();
    }
    bool textEquals(int c, const QString& text) const override {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, c));
        return bytes && QAnyStringView::compare(
                            text, QUtf8StringView(bytes, sqlite3_column_bytes(m_statement, c))) == 0;
    }

private:
    sqlite3_stmt* m_statement;
};

// The same view over a result already in memory. ForEachRow sets the row pointer before each
// callback; no method may be called while it is null.
class ReadRow : public RowView {
public:
    const QVariantList* row = nullptr;
    bool isNull(int c) const override { return row->at(c).isNull(); }
    double number(int c) const override { return row->at(c).isNull() ? 0.0 : row->at(c).toDouble(); }
    qint64 integer(int c) const override { return row->at(c).toLongLong(); }
    QString text(int c) const override { return row->at(c).toString(); }
    bool textEquals(int c, const QString& text) const override {
        return !row->at(c).isNull() && row->at(c).toString() == text;
    }
};

}  // namespace

void ForEachRow(const QString& sql, const Params& params, const std::function<void(const RowView&)>& row,
                const QString& connection) {
    sqlite3* handle = sqliteHandle(connection);
    if (!handle) {
        ReadRow view;
        for (const QVariantList& r : select(connection, sql, params).data) {
            view.row = &r;
            row(view);
        }
        return;
    }
    sqlite3_stmt* prepared = nullptr;
    const auto failed = [&] { return DbError(QString::fromUtf8(sqlite3_errmsg(handle)), sql); };
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        throw failed();
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, &sqlite3_finalize);
    bindSqlite(prepared, params);
    const SqliteRow view(prepared);
    // The loop ends on SQLITE_DONE or on an error, and the check after it tells them apart. After
    // an error the callback has already seen the rows before it.
    int rc;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) row(view);
    if (rc != SQLITE_DONE) throw failed();
}

void UpdateByKey(const QString& table, const QString& keyColumn, const QString& assignments,
                 const std::vector<KeyedRow>& rows, const QString& connection) {
    if (rows.empty()) return;
    const QString t = CheckedIdentifier(table), key = CheckedIdentifier(keyColumn);
    // The first row fixes the counts for the whole call, so every row must have as many figures
    // and texts, or values and placeholders no longer line up.
    const qsizetype figures = qsizetype(rows.front().figures.size()), texts = rows.front().texts.size();
    const auto filled = [&](const std::function<QString(qsizetype)>& place) {
        QString set = assignments;
        // QString::arg replaces the lowest-numbered marker left, so with 2 figures and 1 text the
        // rounds fill %1, %2 and %3 in turn.
        for (qsizetype i = 0; i < figures + texts; ++i) set = set.arg(place(i));
        return set;
    };
    const auto values = [](const KeyedRow& r, Params& params) {
        for (double f : r.figures) params << f;
        for (const QString& text : r.texts) params << text;
        params << r.key;
    };
    if (sqliteHandle(connection)) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(t, filled([](qsizetype) { return QStringLiteral("?"); }), key);
        for (const KeyedRow& r : rows) {
            Params params;
            values(r, params);
            exec(connection, sql, params);
        }
        return;
    }
    // Typed values: the server would otherwise take the bound figures of a VALUES list as text.
    QStringList row;
    for (qsizetype i = 0; i < figures; ++i) row << QStringLiteral("CAST(? AS DOUBLE PRECISION)");
    // Runs one past the texts because the key is the last column, also bound as text: 2 figures
    // and 1 text give two numeric casts and two TEXT casts.
    for (qsizetype i = 0; i <= texts; ++i) row << QStringLiteral("CAST(? AS TEXT)");
    const QString valueRow = QLatin1Char('(') + row.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString set = filled([](qsizetype i) { return QStringLiteral("v.column%1").arg(i + 1); });
    constexpr int kRowsPerStatement = 150;
    Params params;
    QSet<QString> keys;
    // Keys are distinct within a batch, so their count is also the number of rows waiting in
    // params; the two are filled and cleared together.
    const auto flush = [&] {
        if (keys.isEmpty()) return;
        exec(connection,
             QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.%4 = v.column%5")
                 .arg(t, set, QStringList(int(keys.size()), valueRow).join(QStringLiteral(", ")), key)
                 .arg(figures + texts + 1),
             params);
        params.clear();
        keys.clear();
    };
    for (const KeyedRow& r : rows) {
        // Sends the batch before adding a row that can't join it. Keys A, B, A give one statement
        // for A and B and another for A, since an UPDATE joined to two rows of the same key would
        // apply only one of them.
        if (keys.contains(r.key) || keys.size() >= kRowsPerStatement) flush();
        keys.insert(r.key);
        values(r, params);
    }
    flush();
}

void UpdateNumbersById(const QString& table, const QStringList& columns, std::vector<NumberRow>& rows,
                       const QString& connection) {
    if (rows.empty()) return;
    const QString checkedTable = CheckedIdentifier(table);
    QStringList checked;
    for (const QString& c : columns) checked << CheckedIdentifier(c);
    // Reorders the caller's own vector. std::sort does not keep equal ids in their given order, so
    // each id should occur once.
    std::sort(rows.begin(), rows.end(), [](const NumberRow& a, const NumberRow& b) { return a.id < b.id; });
    if (sqlite3* handle = sqliteHandle(connection))
        updateOnSqlite(connection, handle, checkedTable, checked, rows);
    else
        updateOnServer(connection, checkedTable, checked, rows);
}

}  // namespace DBO
