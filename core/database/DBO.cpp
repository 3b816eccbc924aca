#include "core/database/DBO.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUtf8StringView>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "core/database/CommNumbers.h"
#include "core/database/DialectSearch.h"
#include "core/database/DialectSqlite.h"
#include "core/database/InstallSettings.h"
#include "platform/AppPaths.h"
#include "platform/Timings.h"

namespace DBO {

namespace {

QString g_workbookPath;
bool g_workbookIsXls = false;

// How to open a server connection again after it broke (the server restarted, the network dropped).
QHash<QString, std::function<void()>>& reopeners() {
    static QHash<QString, std::function<void()>> reopen;
    return reopen;
}

QSqlDatabase database(const QString& connection) {
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid() || !db.isOpen()) {
        const QString text = QStringLiteral("database connection %1 is not open").arg(connection);
        throw DbError(text, {},
                      reopeners().contains(connection) ? DbFailure::ConnectionLost : DbFailure::Statement);
    }
    return db;
}

// What a user or a log may see of a refusal: the database's primary message only. PostgreSQL's full
// text goes on with the statement (Qt's driver sends the bound values inside it), a caret line and
// DETAIL lines that echo values, and those can be password hashes or peer secrets.
QString driverText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    t = t.section(QLatin1Char('\n'), 0, 0).trimmed();
    // libpq puts the severity first: "ERROR:  message" (two spaces, in any language)
    const int severity = t.indexOf(QLatin1String(":  "));
    if (severity > 0 && severity <= 16) t = t.mid(severity + 3).trimmed();
    // A value the server could not convert or store (SQLSTATE class 22) is quoted in the message
    // itself: 'invalid input syntax for type numeric: "..."'. The quoted part goes, whatever it holds.
    if (e.nativeErrorCode().startsWith(QLatin1String("22"))) {
        const int open = t.indexOf(QLatin1Char('"'));
        if (open >= 0) {
            const int close = t.lastIndexOf(QLatin1Char('"'));
            t = (t.left(open) + (close > open ? t.mid(close + 1) : QString())).trimmed();
            while (t.endsWith(QLatin1Char(':'))) t.chop(1);
        }
    }
    return t;
}

// Which failure of the database a refusal is (Statement: the statement's own fault).
DbFailure failureOf(const QSqlError& e, bool server) {
    const QString code = e.nativeErrorCode();
    if (!server) {
        bool ok = false;
        const int rc = code.toInt(&ok);
        if (!ok) return DbFailure::Statement;
        switch (rc & 0xff) {  // extended codes carry the primary one in their low byte
            case SQLITE_FULL:
                return DbFailure::DiskFull;
            case SQLITE_IOERR:
                return DbFailure::IoError;
            case SQLITE_READONLY:
                return DbFailure::ReadOnly;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return DbFailure::LockTimeout;
            default:
                return DbFailure::Statement;
        }
    }
    if (code == QLatin1String("53100")) return DbFailure::DiskFull;
    if (code == QLatin1String("58030")) return DbFailure::IoError;
    if (code == QLatin1String("25006")) return DbFailure::ReadOnly;
    if (code == QLatin1String("55P03")) return DbFailure::LockTimeout;
    // Connection exceptions, and the server shutting down or restarting under the session.
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
        code == QLatin1String("57P02") || code == QLatin1String("57P03"))
        return DbFailure::ConnectionLost;
    return DbFailure::Statement;
}

// Whether the server still answers on the connection. libpq reports a connection that broke under a
// statement without a SQLSTATE; a statement failing for its own reasons leaves the session answering
// (an aborted transaction answers with its own SQLSTATE).
bool serverAnswers(const QString& connection) {
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid() || !db.isOpen()) return false;
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1"))) return true;
    const QString code = probe.lastError().nativeErrorCode();
    return !code.isEmpty() && failureOf(probe.lastError(), true) != DbFailure::ConnectionLost;
}

bool onServer(const QString& connection);

// The refusal of a statement (or its prepare) as a DbError: the driver's words, the statement apart,
// and which failure of the database it is.
DbError statementFailure(const QString& connection, const QSqlError& e, const QString& sql) {
    const bool server = onServer(connection);
    DbFailure failure = failureOf(e, server);
    if (server && failure == DbFailure::Statement && e.nativeErrorCode().isEmpty() &&
        !serverAnswers(connection))
        failure = DbFailure::ConnectionLost;
    return DbError(driverText(e), sql, failure);
}

// Empty text binds as empty text (a null QString would bind as NULL); flags bind as 0/1.
QVariant bindable(const QVariant& v) {
    if (!v.isValid()) return v;
    switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString().isNull() ? QVariant(QString(QLatin1String(""))) : v;
        case QMetaType::Bool:
            return QVariant(v.toBool() ? 1 : 0);
        default:
            return v;
    }
}

// Statements with bound values stay prepared per connection. Qt's PostgreSQL driver otherwise sends
// PREPARE, EXECUTE and DEALLOCATE for every statement: three round trips where a posting needs one.
// The texts are the code's own (values are bound), so the set stays small; the bound keeps it so.
constexpr int kKeptStatements = 256;

QHash<QString, QHash<QString, std::shared_ptr<QSqlQuery>>>& keptStatements() {
    static QHash<QString, QHash<QString, std::shared_ptr<QSqlQuery>>> kept;
    return kept;
}

// How a PostgreSQL session plans its prepared statements. The connection plans every run for the
// values at hand; while a PlansKept guard lives, the statements it covers may keep a plan instead.
// The SET is sent lazily, before the next statement with bound values that wants the other mode, so
// a till scanning barcode after barcode switches once and then stays.
enum class PlanMode { Unknown, Custom, Kept };

struct PlanState {
    PlanMode session = PlanMode::Unknown;  // what the server has now (Unknown: send it again)
    int kept = 0;                          // PlansKept guards alive
    int setAtDepth = 0;  // the transaction depth of the last SET: a rollback below it undoes the SET
};

// Only PostgreSQL connections have an entry.
QHash<QString, PlanState>& planStates() {
    static QHash<QString, PlanState> states;
    return states;
}

bool onServer(const QString& connection) { return planStates().contains(connection); }

// The SQLite connections opened here: their rows are read from the library itself (see readSqlite).
QSet<QString>& directConnections() {
    static QSet<QString> connections;
    return connections;
}

// Closes the connection, dropping its prepared statements first (they belong to it).
void closeConnection(const QString& connection) {
    // SQLite's own check: analyses again the tables this connection used whose sizes moved by much.
    if (directConnections().contains(connection) && TransactionDepth(connection) == 0) {
        try {
            exec(connection, QStringLiteral("PRAGMA optimize"));
        } catch (const DbError&) {  // a busy database keeps the statistics it has
        }
    }
    reopeners().remove(connection);
    keptStatements().remove(connection);
    planStates().remove(connection);
    directConnections().remove(connection);
    if (QSqlDatabase::contains(connection)) QSqlDatabase::database(connection, false).close();
}

// Runs the statement and hands the executed query to `use`. A kept statement is reset afterwards
// (finish), so it holds no lock and blocks no DROP or COMMIT.
void setPlanMode(const QString& connection, PlanState& state, PlanMode mode);

// How a statement hands over its rows: one at a time as they come, or the whole result at once. Qt's
// PostgreSQL driver reads a forward-only statement row by row, each row a result of its own (its column
// names copied again, several allocations), which costs more than the row itself where every row is
// kept anyway.
enum class Fetch { RowByRow, Whole };

// The statement kept prepared on the connection for `sql` and `fetch`, prepared now when it is not.
std::shared_ptr<QSqlQuery> keptStatement(const QString& connection, const QString& sql,
                                         Fetch fetch = Fetch::RowByRow) {
    QHash<QString, std::shared_ptr<QSqlQuery>>& kept = keptStatements()[connection];
    // A statement's text never starts with a control character.
    const QString key = fetch == Fetch::Whole ? QChar(1) + sql : sql;
    std::shared_ptr<QSqlQuery> q = kept.value(key);
    if (!q) {
        q = std::make_shared<QSqlQuery>(database(connection));
        q->setForwardOnly(fetch == Fetch::RowByRow);
        if (!q->prepare(sql)) throw statementFailure(connection, q->lastError(), sql);
        if (kept.size() >= kKeptStatements) kept.clear();
        kept.insert(key, q);
    }
    return q;
}

// A text holding NUL cannot be stored on the server (and the driver would cut the statement at it,
// quoting the value's start in the error): refused on both databases, the value named nowhere.
void refuseNul(const Params& params, const QString& sql) {
    for (const QVariant& v : params)
        if (v.typeId() == QMetaType::QString &&
            static_cast<const QString*>(v.constData())->contains(QChar(0)))
            throw DbError(QStringLiteral("文字中含有不能保存的控制字符，数据没有保存！"), sql);
}

template <typename Use>
auto runStatement(const QString& connection, const QString& sql, const Params& params, Use use, Fetch fetch) {
    if (params.isEmpty()) {
        QSqlQuery q(database(connection));
        q.setForwardOnly(fetch == Fetch::RowByRow);
        if (!q.exec(sql)) throw statementFailure(connection, q.lastError(), sql);
        return use(q);
    }
    // Only prepared statements are planned by the mode; a statement without values is planned once.
    if (const auto state = planStates().find(connection); state != planStates().end()) {
        const PlanMode wanted = state->kept > 0 ? PlanMode::Kept : PlanMode::Custom;
        if (state->session != wanted) setPlanMode(connection, *state, wanted);
    }
    const std::shared_ptr<QSqlQuery> q = keptStatement(connection, sql, fetch);
    for (int i = 0; i < params.size(); ++i) q->bindValue(i, bindable(params[i]));
    struct ResetAfterUse {
        QSqlQuery& query;
        ~ResetAfterUse() { query.finish(); }
    } reset{*q};
    if (!q->exec()) throw statementFailure(connection, q->lastError(), sql);
    return use(*q);
}

// Opens a broken server connection again, once, and only outside a transaction: inside one, the
// transaction is lost with it and its guard's rollback (at depth 0) comes here. Whether it opened.
bool reopenAfterLoss(const QString& connection) {
    const auto reopen = reopeners().find(connection);
    if (reopen == reopeners().end() || TransactionDepth(connection) > 0) return false;
    const std::function<void()> open = *reopen;
    try {
        open();
        return true;
    } catch (const DbError& e) {
        // Kept for the next statement's one try: the server may be back by then.
        reopeners()[connection] = open;
        qWarning("database connection %s could not be opened again: %s", qPrintable(connection), e.what());
        return false;
    }
}

// A statement that changes nothing: sent again on the new connection, where it means the same.
bool readsOnly(const QString& sql) {
    const QString head = sql.trimmed().left(6);
    return head.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0 ||
           head.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0;
}

template <typename Use>
auto withStatement(const QString& connection, const QString& sql, const Params& params, Use use,
                   Fetch fetch = Fetch::RowByRow) {
    refuseNul(params, sql);
    try {
        return runStatement(connection, sql, params, use, fetch);
    } catch (const DbError& e) {
        // Here the failed statement has let go of the connection, so it can be replaced. A write is
        // never sent again by itself: it may have landed before its answer was lost.
        if (e.failure() != DbFailure::ConnectionLost || !reopenAfterLoss(connection) || !readsOnly(sql))
            throw;
    }
    return runStatement(connection, sql, params, use, fetch);
}

// A statement whose result nobody reads (session settings, probes).
void run(const QString& connection, const QString& sql, const Params& params = {}) {
    withStatement(connection, sql, params, [](QSqlQuery&) { return 0; });
}

// Not `auto`: the server would keep planning a scanned code's look-up, whose "contains" it guesses
// at 500 rows without the text, though the plan it makes for each code is the same.
void setPlanMode(const QString& connection, PlanState& state, PlanMode mode) {
    state.session = PlanMode::Unknown;  // a failed SET leaves the server's mode unknown
    run(connection, mode == PlanMode::Kept ? QStringLiteral("SET plan_cache_mode = force_generic_plan")
                                           : QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    state.session = mode;
    state.setAtDepth = TransactionDepth(connection);
}

Rows readAll(QSqlQuery& q) {
    Rows rows;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) rows.fields << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) row << q.value(i);
        rows.data.push_back(std::move(row));
    }
    return rows;
}

// ---- rows read straight from SQLite ----
// Qt's driver builds every value through its row cache: the library converts a text to UTF-16, the
// driver copies it into a QString and the cache copies it again, several calls per value; a list of a
// few hundred rows spends as much there as in its statement. The rows below come from the statement
// the driver prepared (so it stays kept, and closing the connection finalises it), bound and stepped
// here, each value converted once into exactly what the driver gives.

sqlite3_stmt* sqliteStatementOf(const QSqlQuery& q) {
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

// Whether every value binds here as the driver binds it; a value of any other kind (dates, times)
// leaves the statement to the driver.
bool bindsDirectly(const Params& params) {
    return std::all_of(params.begin(), params.end(), [](const QVariant& v) {
        if (!v.isValid()) return true;
        switch (v.typeId()) {
            case QMetaType::QString:
            case QMetaType::QByteArray:
            case QMetaType::Int:
            case QMetaType::Bool:
            case QMetaType::Double:
            case QMetaType::UInt:
            case QMetaType::LongLong:
                return true;
            default:
                return false;
        }
    });
}

// As the driver binds: a null text or byte array as NULL, texts as UTF-16, whole numbers as integers.
// The values must outlive the step (they are bound without a copy).
int bindOnSqlite(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(stmt, index);  // a typed null too
    switch (v.typeId()) {
        case QMetaType::QString: {
            const auto* text = static_cast<const QString*>(v.constData());
            if (text->isNull()) return sqlite3_bind_null(stmt, index);
            return sqlite3_bind_text16(stmt, index, text->unicode(), int(text->size() * sizeof(QChar)),
                                       SQLITE_STATIC);
        }
        case QMetaType::QByteArray: {
            const auto* bytes = static_cast<const QByteArray*>(v.constData());
            if (bytes->isNull()) return sqlite3_bind_null(stmt, index);
            return sqlite3_bind_blob(stmt, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            return sqlite3_bind_int(stmt, index, v.toInt());
        case QMetaType::Double:
            return sqlite3_bind_double(stmt, index, v.toDouble());
        default:  // UInt, LongLong
            return sqlite3_bind_int64(stmt, index, v.toLongLong());
    }
}

// The values of one column, row after row, each as the driver reads it: whole numbers as qint64, reals
// as double, NULL as a null of type QString, blobs as bytes, texts as QString. A short text equal to the
// one the row before held shares its string: units, colours and classes repeat down a list, and every
// string of its own costs an allocation to make and another to free.
class ColumnReader {
public:
    QVariant read(sqlite3_stmt* stmt, int column) {
        // One call under the connection's lock; the value is then read without it (the connection is
        // this thread's alone, as every Qt connection).
        sqlite3_value* v = sqlite3_column_value(stmt, column);
        switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                return QVariant(qint64(sqlite3_value_int64(v)));
            case SQLITE_FLOAT:
                return QVariant(sqlite3_value_double(v));
            case SQLITE_NULL:
                return QVariant(QMetaType::fromType<QString>());
            case SQLITE_BLOB:
                return QVariant(
                    QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
            default:
                return QVariant(text(v));
        }
    }

private:
    QString text(sqlite3_value* v) {
        // The database keeps UTF-8: read as it is stored, without the library's UTF-16 copy.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int length = sqlite3_value_bytes(v);
        const bool isShort = length <= kShort;
        if (isShort && length == m_lastLength && std::memcmp(bytes, m_lastBytes, size_t(length)) == 0)
            return m_last;
        // Bytes that are no UTF-8 read as the library converts them, as through the driver.
        if (!QUtf8StringView(bytes, length).isValidUtf8())
            return QString(reinterpret_cast<const QChar*>(sqlite3_value_text16(v)),
                           sqlite3_value_bytes16(v) / qsizetype(sizeof(QChar)));
        QString text = QString::fromUtf8(bytes, length);
        if (isShort) {
            std::memcpy(m_lastBytes, bytes, size_t(length));
            m_lastLength = length;
            m_last = text;
        }
        return text;
    }

    static constexpr int kShort = 32;
    QString m_last;
    char m_lastBytes[kShort] = {};
    int m_lastLength = -1;
};

// A refusal as the driver words it (the library's message).
DbError sqliteError(sqlite3_stmt* stmt, int code, const QString& sql) {
    const QString message =
        QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(sqlite3_db_handle(stmt))));
    const QSqlError e(QStringLiteral("Unable to fetch row"), message, QSqlError::ConnectionError,
                      QString::number(code));
    return DbError(driverText(e), sql, failureOf(e, false));
}

// Binds, steps and reads the rows, at most `limit` of them (-1: every row). The statement is reset and its
// values unbound however this ends, so it holds no read lock and no pointer into the caller's values. A row
// that fails part way (an overflow, a lock) throws like the first one: the rows before it are not a result.
Rows readSqlite(sqlite3_stmt* stmt, const QString& sql, const Params& params, int limit) {
    struct ResetAfterUse {
        sqlite3_stmt* stmt;
        ~ResetAfterUse() {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } reset{stmt};
    sqlite3_reset(stmt);
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& p : params) values << bindable(p);
    // As the driver: values for some places only is its refusal; a statement given none binds NULL.
    if (!values.isEmpty() && values.size() != sqlite3_bind_parameter_count(stmt))
        throw DbError(QStringLiteral("Parameter count mismatch"), sql);
    refuseNul(values, sql);
    for (int i = 0; i < values.size(); ++i)
        if (const int rc = bindOnSqlite(stmt, i + 1, values[i]); rc != SQLITE_OK)
            throw sqliteError(stmt, rc, sql);
    Rows rows;
    const int columns = sqlite3_column_count(stmt);
    std::vector<ColumnReader> readers(size_t(columns > 0 ? columns : 0));
    for (bool first = true;; first = false) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw sqliteError(stmt, rc, sql);
        if (first)
            for (int i = 0; i < columns; ++i)
                rows.fields << QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(QLatin1Char('"'));
        if (rc == SQLITE_DONE || rows.count() == limit) break;
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) row.append(readers[size_t(i)].read(stmt, i));
        rows.data.push_back(std::move(row));
    }
    return rows;
}

// The rows of a select on a SQLite connection opened here, read from the library (at most `limit`);
// nullopt where the driver reads them (another connection or database, values of another kind).
std::optional<Rows> selectOnSqlite(const QString& connection, const QString& sql, const Params& params,
                                   int limit = -1) {
    if (!directConnections().contains(connection) || !bindsDirectly(params)) return std::nullopt;
    // Prepared as the driver prepares: a statement with values stays kept, one without is made anew.
    std::shared_ptr<QSqlQuery> q;
    if (params.isEmpty()) {
        q = std::make_shared<QSqlQuery>(database(connection));
        q->setForwardOnly(true);
        if (!q->prepare(sql)) throw statementFailure(connection, q->lastError(), sql);
    } else {
        q = keptStatement(connection, sql);
    }
    const QSql::NumericalPrecisionPolicy precision = q->numericalPrecisionPolicy();
    if (precision == QSql::LowPrecisionInt32 || precision == QSql::LowPrecisionInt64) return std::nullopt;
    sqlite3_stmt* stmt = sqliteStatementOf(*q);
    if (!stmt) return std::nullopt;
    return readSqlite(stmt, sql, params, limit);
}

QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString(QLatin1String(""));
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Comm::NumText(v.toDouble());
        default:
            return v.toString();
    }
}

// The databases hold operator hashes and peer secrets: nobody but their owner reads them. This only
// ever takes rights away, so a file made read-only stays read-only.
void keepPrivate(const QString& path) {
    const QFile::Permissions now = QFile::permissions(path);
    const QFile::Permissions mine = now & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (now != mine) QFile::setPermissions(path, mine);
}

bool writable(const QString& path) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// A new file is created empty and owner-only before SQLite opens it; its -wal and -shm files take the
// same mode from it.
void prepareFile(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    keepPrivate(folder);
    const bool exists = QFileInfo::exists(path);
    // Found now, not at the first save, and not mistaken for a damaged file.
    if (!writable(folder) || (exists && !writable(path)))
        throw DatabaseUnusable(
            QStringLiteral("数据库文件%1是只读的（或所在文件夹不能写入），无法保存数据！\r\n\r\n系统将退出！")
                .arg(QDir::toNativeSeparators(path)));
    if (!exists) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            throw DbError(file.errorString() + QLatin1String(" (") + path + QLatin1Char(')'));
        return;
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(suffix))) keepPrivate(path + QLatin1String(suffix));
}

// SQLite's own wait sleeps up to 100 ms between tries, so a program writing back to back takes the lock
// again before a waiting till looks, and the till's wait runs out. Tries every 2 ms give each waiter a
// share of the gaps; the budget is the same wait in all.
int tryLockAgain(void* tries, int tried) {
    if (tried >= static_cast<int>(reinterpret_cast<std::intptr_t>(tries))) return 0;
    usleep(2000);
    return 1;
}

void waitForLockInShortTries(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return;
    if (sqlite3* handle = *static_cast<sqlite3* const*>(v.constData()))
        sqlite3_busy_handler(handle, &tryLockAgain,
                             reinterpret_cast<void*>(std::intptr_t{Timings::current().lockWaitMs / 2}));
}

void openSqlite(const QString& connection, const QString& path, bool probeSchema) {
    if (QSqlDatabase::contains(connection)) {
        closeConnection(connection);
        QSqlDatabase::removeDatabase(connection);
    }
    prepareFile(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Timings::current().lockWaitMs));
    if (!db.open()) throw DbError(driverText(db.lastError()) + QLatin1String(" (") + path + QLatin1Char(')'));
    waitForLockInShortTries(db);
    Dialect::AddSqliteFunctions(connection);
    directConnections().insert(connection);
    // A damaged or foreign file fails here, with its name in the text.
    try {
        if (probeSchema) run(connection, QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
        run(connection, QStringLiteral("PRAGMA journal_mode=WAL"), {});
        // A page cache of 64 MB instead of 2 MB: the indexes of a goods ledger with a million rows stay
        // in memory, so a posting costs the same on a long ledger as on a short one.
        run(connection, QStringLiteral("PRAGMA cache_size=-65536"), {});
        KeepStatistics(connection);
    } catch (const DbError& e) {
        directConnections().remove(connection);
        db.close();
        throw DbError(e.text() + QLatin1String(" (") + path + QLatin1Char(')'), e.statement());
    }
}

// Codes, numbers and dates are compared as text and read in ranges ("XS240305" up to "XS240305:"),
// which holds only in byte order. Our tables carry C collation themselves; a database whose default
// orders otherwise is refused when it holds text columns without it (made by hand or elsewhere).
void refuseNonByteOrder(const QString& connection, const QString& databaseName) {
    const Rows byteWise =
        select(connection, QStringLiteral("SELECT CASE WHEN 'B' < 'a' AND '9' < ':' AND 'Z' < '_' "
                                          "THEN 1 ELSE 0 END"));
    if (byteWise.data[0][0].toInt() == 1) return;
    const Rows other =
        select(connection,
               QStringLiteral(
                   "SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                   "AND data_type IN ('character varying', 'character', 'text') "
                   "AND COALESCE(collation_name, '') NOT IN ('C', 'POSIX')"));
    if (other.data[0][0].toInt() == 0) return;
    throw DatabaseUnusable(
        QStringLiteral("数据库“%1”的文字排序规则不是C，单据编号会重复，不能使用！\r\n\r\n"
                       "请在服务器上用C排序规则新建数据库（createdb -E UTF8 -l C -T template0 %1），"
                       "再启动程序。\r\n\r\n系统将退出！")
            .arg(databaseName));
}

void openPostgres(const QString& connection, const InstallSettings& s, const QString& databaseName) {
    if (QSqlDatabase::contains(connection)) {
        closeConnection(connection);
        QSqlDatabase::removeDatabase(connection);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(databaseName);
    db.setUserName(s.user);
    db.setPassword(s.password);
    // Keepalives: a peer that lost power is noticed, and its locks freed, as on a local file.
    db.setConnectOptions(QStringLiteral(
        "connect_timeout=5;keepalives=1;keepalives_idle=30;keepalives_interval=10;keepalives_count=3"));
    if (!db.open())
        throw DbError(driverText(db.lastError()) + QLatin1String(" (") + databaseName + QLatin1Char(')'));
    // "table does not exist, skipping" and the like are not worth a line on the console
    run(connection, QStringLiteral("SET client_min_messages TO warning"), {});
    // A row or the write lock held by another program fails after the lock wait, as SQLite's busy
    // timeout does; a program stuck inside a transaction loses its session instead of blocking every till.
    run(connection, QStringLiteral("SET lock_timeout = %1").arg(Timings::current().lockWaitMs), {});
    run(connection, QStringLiteral("SET idle_in_transaction_session_timeout = '60s'"), {});
    // Periods and search texts are bound values. A plan kept for any value guesses how many rows they
    // match and can read a long sales history whole; planning for the values at hand costs far less.
    run(connection, QStringLiteral("SET plan_cache_mode = force_custom_plan"), {});
    planStates()[connection].session = PlanMode::Custom;
    // A shop's database lives in memory: the default costs take an index probe for a disk seek and
    // read a long sales history whole instead of following a month's documents to their lines. Helper
    // processes cost more to start than a report over one period takes, so only large reads get them.
    run(connection, QStringLiteral("SET random_page_cost = 1.1"), {});
    run(connection, QStringLiteral("SET parallel_setup_cost = 10000"), {});
    // The program's statements are short and interactive: compiling one to machine code takes 60 to
    // 300 ms whenever the planner's guess passes the threshold, more than the statement itself.
    run(connection, QStringLiteral("SET jit = off"), {});
    // The server's side of the keepalives: a till that lost power mid-statement is dropped and its
    // locks freed within about a minute.
    run(connection, QStringLiteral("SET tcp_keepalives_idle = 30"), {});
    run(connection, QStringLiteral("SET tcp_keepalives_interval = 10"), {});
    run(connection, QStringLiteral("SET tcp_keepalives_count = 3"), {});
    refuseNonByteOrder(connection, databaseName);
    reopeners()[connection] = [connection, s, databaseName] { openPostgres(connection, s, databaseName); };
}

// "jxc.db" -> the configured database name; "jxc_7.db" -> name + "_7".
QString serverDatabaseName(const QString& fileName, const QString& configured) {
    QString stem = QFileInfo(fileName).completeBaseName();
    if (stem.startsWith(QLatin1String("jxc"))) stem = configured + stem.mid(3);
    return stem;
}

}  // namespace

int Rows::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Rows::value(int row, const QString& field) const {
    const int col = fieldIndex(field);
    if (col < 0) throw DbError(QStringLiteral("no field %1 in the result").arg(field));
    if (row < 0 || row >= count()) throw DbError(QStringLiteral("no row %1 in the result").arg(row));
    return data[row][col];
}

QString Rows::text(int row, const QString& field) const { return valueText(value(row, field)); }

double Rows::num(int row, const QString& field) const {
    const QVariant v = value(row, field);
    if (!v.isValid() || v.isNull()) return 0.0;
    return v.toDouble();
}

int Rows::integer(int row, const QString& field) const {
    const QVariant v = value(row, field);
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::Double) return static_cast<int>(v.toDouble());
    return v.toInt();
}

static QString queryValueOn(const QString& connection, const QString& sql, const Params& params) {
    if (const std::optional<Rows> rows = selectOnSqlite(connection, sql, params, 1))
        return rows->isEmpty() ? QString(QLatin1String("")) : valueText(rows->data[0].value(0));
    return withStatement(connection, sql, params, [](QSqlQuery& q) {
        return q.next() ? valueText(q.value(0)) : QString(QLatin1String(""));
    });
}

Rows select(const QString& connection, const QString& sql, const Params& params) {
    if (std::optional<Rows> rows = selectOnSqlite(connection, sql, params)) return std::move(*rows);
    // Every row is kept: a server hands the result over whole (other SQLite connections read as ever).
    const Fetch fetch = planStates().contains(connection) ? Fetch::Whole : Fetch::RowByRow;
    return withStatement(
        connection, sql, params, [](QSqlQuery& q) { return readAll(q); }, fetch);
}

int exec(const QString& connection, const QString& sql, const Params& params) {
    return withStatement(connection, sql, params, [](QSqlQuery& q) { return q.numRowsAffected(); });
}

void SetQuerySql(Query& query, const QString& sql, const Params& params) {
    query.sql = sql;
    query.params = params;
    query.rows = Rows();
}

QString QueryValue(const QString& sql, const Params& params) { return queryValueOn(kMain, sql, params); }

QString QueryValueZt(const QString& sql, const Params& params) {
    return queryValueOn(kRegistry, sql, params);
}

namespace {
// The first value of the first row as a number; 0 for no row, NULL or a text that is no number.
double firstNumber(const QString& sql, const Params& params) {
    bool ok = false;
    if (const std::optional<Rows> rows = selectOnSqlite(kMain, sql, params, 1)) {
        const double value = rows->isEmpty() ? 0.0 : rows->data[0].value(0).toDouble(&ok);
        return ok ? value : 0.0;
    }
    return withStatement(kMain, sql, params, [](QSqlQuery& q) {
        bool ok = false;
        const double value = q.next() ? q.value(0).toDouble(&ok) : 0.0;
        return ok ? value : 0.0;
    });
}
}  // namespace

int QueryInt(const QString& sql, const Params& params) { return static_cast<int>(firstNumber(sql, params)); }

double QueryDouble(const QString& sql, const Params& params) { return firstNumber(sql, params); }

bool RowExists(const QString& sql, const Params& params) {
    if (const std::optional<Rows> rows = selectOnSqlite(kMain, sql, params, 1)) return !rows->isEmpty();
    return withStatement(kMain, sql, params, [](QSqlQuery& q) { return q.next(); });
}

int ExecSqlText(const QString& sql, const Params& params) { return exec(kMain, sql, params); }
int ExecSqlTextZt(const QString& sql, const Params& params) { return exec(kRegistry, sql, params); }

Rows OpenSelectSql(const QString& sql, const Params& params) { return select(kMain, sql, params); }
Rows OpenSelectSqlZt(const QString& sql, const Params& params) { return select(kRegistry, sql, params); }

void OpenQuerySql(Query& query, const QString& sql, const Params& params) {
    SetQuerySql(query, sql, params);
    OpenQuerySql(query);
}

void OpenQuerySql(Query& query) { query.rows = select(query.connection, query.sql, query.params); }

namespace {
QHash<QString, int>& transactionDepths() {
    static QHash<QString, int> depths;
    return depths;
}

// Runs a statement whose failure is ignored. Inside a transaction it runs under a savepoint of its
// own, so a failure does not abort the transaction on PostgreSQL.
template <typename Statement>
bool ignoringFailure(Statement statement, const QString& connection = kMain) {
    const bool inside = TransactionDepth(connection) > 0;
    const QString savepoint = QStringLiteral("vm_try");
    if (inside) exec(connection, QStringLiteral("SAVEPOINT ") + savepoint);
    try {
        statement();
    } catch (const DbError&) {
        if (inside) {
            // The rollback also undoes a plan mode set for the failed statement.
            if (const auto state = planStates().find(connection); state != planStates().end())
                state->session = PlanMode::Unknown;
            exec(connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
            exec(connection, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        }
        return false;
    }
    if (inside) exec(connection, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    return true;
}
}  // namespace

int TransactionDepth(const QString& connection) { return transactionDepths().value(connection, 0); }

void SetTransactionDepth(const QString& connection, int depth) {
    transactionDepths()[connection] = depth;
    // A SET inside a transaction or savepoint is undone when it rolls back: the mode is sent again.
    if (const auto state = planStates().find(connection); state != planStates().end())
        if (depth < state->setAtDepth) state->session = PlanMode::Unknown;
}

PlansKept::PlansKept(const QString& connection) : m_connection(connection) {
    if (const auto state = planStates().find(connection); state != planStates().end()) ++state->kept;
}

PlansKept::~PlansKept() {
    // The connection's own mode comes back with its next statement that has values, not now: a guard
    // taken again before then costs nothing.
    if (const auto state = planStates().find(m_connection); state != planStates().end() && state->kept > 0)
        --state->kept;
}

bool TryExecSqlText(const QString& sql, const Params& params) {
    return ignoringFailure([&] { exec(kMain, sql, params); });
}

std::optional<Rows> TrySelectRows(const QString& sql, const Params& params) {
    std::optional<Rows> rows;
    if (!ignoringFailure([&] { rows = select(kMain, sql, params); })) return std::nullopt;
    return rows;
}

bool TrySelect(const QString& sql, const Params& params) { return TrySelectRows(sql, params).has_value(); }

bool TryExec(const QString& connection, const QString& sql, const Params& params) {
    return ignoringFailure([&] { exec(connection, sql, params); }, connection);
}

QString CheckedIdentifier(const QString& name) {
    // A letter or underscore, then letters, digits and underscores, 63 in all at most. Checked by hand:
    // statements are built with several names each, and a pattern match cost more than the rest.
    const auto letter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    bool ok = !name.isEmpty() && name.size() <= 63 && letter(name.front());
    for (qsizetype i = 1; ok && i < name.size(); ++i)
        ok = letter(name[i]) || (name[i] >= u'0' && name[i] <= u'9');
    if (!ok) throw DbError(QStringLiteral("invalid identifier: %1").arg(name));
    return name;
}

void ForgetPreparedStatements(const QString& connection) { keptStatements().remove(connection); }

void DropTableIfExists(const QString& table) {
    TryExecSqlText(QStringLiteral("DROP TABLE IF EXISTS ") + CheckedIdentifier(table));
}

bool TableExists(const QString& table, const QString& connection) {
    const Rows r = select(connection, Dialect::CountTablesSql(connection), {table});
    return !r.isEmpty() && r.data[0][0].toInt() > 0;
}

void ConnectDatabase(const QString& fileName, IfMissing ifMissing) {
    ConnectDatabase(fileName, ifMissing, InstallSettings::load());
}

void ConnectDatabase(const QString& fileName, IfMissing ifMissing, const InstallSettings& s) {
    if (s.isPostgres()) {
        openPostgres(kMain, s, serverDatabaseName(fileName, s.name));
        return;
    }
    const QString path = AppPaths::path(QStringLiteral("data/")) + fileName;
    // SQLite would create an empty file: a failed copy must not leave the program on an empty database.
    if (ifMissing == IfMissing::Fail && !QFileInfo::exists(path))
        throw DbError(QStringLiteral("数据库文件不存在：") + path);
    openSqlite(kMain, path, true);
}

QString ServerDatabaseName(const QString& fileName, const InstallSettings& install) {
    return serverDatabaseName(fileName, install.name);
}

void DisconnectDatabase() { closeConnection(kMain); }

void ConnectAccountRegistry() {
    const InstallSettings s = InstallSettings::load();
    if (s.isPostgres())
        openPostgres(kRegistry, s, s.registryName);
    else
        openSqlite(kRegistry, AppPaths::path(QStringLiteral("data/codeinfo.db")), true);
}

void DisconnectAccountRegistry() { closeConnection(kRegistry); }

void PrepareExcelConnection(const QString& workbookPath) {
    CloseExcelConnection();
    g_workbookPath = workbookPath;
    g_workbookIsXls = QFileInfo(workbookPath).suffix().toLower() == QLatin1String("xls");
}

QString ExcelWorkbook() { return g_workbookPath; }
bool ExcelWorkbookIsXls() { return g_workbookIsXls; }

void CloseExcelConnection(const QString&) {
    // The reader opens the workbook per read; nothing stays open between reads.
}

namespace {
// RETURNING works on both databases and saves a second statement per row.
Rows insertRows(const QString& table, const FieldValues& values, const QString& unless,
                const Params& unlessParams) {
    QStringList columns, marks;
    Params params;
    for (const auto& [name, value] : values) {
        columns << CheckedIdentifier(name);
        marks << QStringLiteral("?");
        params << value;
    }
    const QString into = QStringLiteral("INSERT INTO %1 (%2) ")
                             .arg(CheckedIdentifier(table), columns.join(QStringLiteral(", ")));
    if (unless.isEmpty())
        return OpenSelectSql(
            into + QStringLiteral("VALUES (%1) RETURNING id").arg(marks.join(QStringLiteral(", "))), params);
    return OpenSelectSql(into + QStringLiteral("SELECT %1 WHERE NOT %2 RETURNING id")
                                    .arg(marks.join(QStringLiteral(", ")), unless),
                         params + unlessParams);
}
}  // namespace

qint64 InsertFieldValues(const QString& table, const FieldValues& values) {
    const Rows rows = insertRows(table, values, {}, {});
    if (rows.isEmpty()) throw DbError(QStringLiteral("no id returned by the insert into %1").arg(table));
    return rows.value(0, QStringLiteral("id")).toLongLong();
}

std::optional<qint64> InsertFieldValuesUnless(const QString& table, const FieldValues& values,
                                              const QString& condition, const Params& params) {
    const Rows rows = insertRows(table, values, condition, params);
    if (rows.isEmpty()) return std::nullopt;
    return rows.value(0, QStringLiteral("id")).toLongLong();
}

}  // namespace DBO
