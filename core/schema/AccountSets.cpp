/*
 * Creates, edits and removes account sets, each a row in jxc_xtzt plus a database of its own. A
 * set's number gives its database name, storageOf turns that into a file path or server database,
 * and the build and removal helpers work on the result. Create makes the database before the row,
 * while Remove deletes the row before the database. Registry writes run in transactions on
 * DBO::kRegistry, CREATE and DROP DATABASE on DBO::kMain, and the tables are filled over a
 * short-lived OwnConnection.
 */
#include "core/schema/AccountSets.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/DComm.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "platform/AppPaths.h"
#include "platform/OwnerOnly.h"

namespace AccountSets {

namespace {

const QString kBuiltInSet = QStringLiteral("100001");

// Where a set's database lives: a file under data/ or a server database.
struct Storage {
    bool postgres = false;
    QString file;
    QString database;
    InstallSettings install;
};

Storage storageOf(const QString& dbFileName) {
    Storage s;
    s.install = InstallSettings::load();
    s.postgres = s.install.isPostgres();
    if (s.postgres) {
        // The name is joined into CREATE and DROP DATABASE, which take no bound values, so it has
        // to pass as an identifier here.
        s.database = DBO::CheckedIdentifier(DBO::ServerDatabaseName(dbFileName, s.install));
    } else {
        // The registry is a file users can reach: its names must not lead out of data/.
        s.file = AppPaths::inside(QStringLiteral("data"), dbFileName);
        // SQLite opens a temporary database for an empty name, so a set built on one would vanish
        // on close.
        if (s.file.isEmpty()) throw Comm::Refusal(QStringLiteral("帐套数据库文件名无效：") + dbFileName);
    }
    return s;
}

// PostgreSQL refuses CREATE and DROP DATABASE inside a transaction block, so callers must have
// none open on DBO::kMain. A server failure throws, whereas a file that cannot be deleted passes
// silently; Remove therefore looks for the file afterwards.
void removeStorage(const Storage& s) {
    if (s.postgres) {
        DBO::exec(DBO::kMain, QStringLiteral("DROP DATABASE IF EXISTS ") + s.database);
        return;
    }
    // For jxc_100002.db this also deletes jxc_100002.db-wal and jxc_100002.db-shm, which
    // write-ahead logging keeps beside the file.
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(s.file + QLatin1String(suffix));
}

// A connection to the new database, closed and forgotten at the end of the scope.
class OwnConnection {
public:
    explicit OwnConnection(const Storage& s) {
        m_name = QStringLiteral("vm_set_") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::addDatabase(
            s.postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
        if (s.postgres) {
            db.setHostName(s.install.host);
            db.setPort(s.install.port);
            db.setUserName(s.install.user);
            db.setPassword(s.install.password);
            db.setDatabaseName(s.database);
        } else {
            db.setDatabaseName(s.file);
        }
        if (!db.open())
            throw DbError(db.lastError().text() + QLatin1String(" (") + db.databaseName() + QLatin1Char(')'));
        // The rebuild drops each table with IF EXISTS first, and on a new server database every
        // such drop would raise a notice.
        if (s.postgres)
            DBO::exec(m_name, QStringLiteral("SET client_min_messages TO warning"));
        else
            DBO::exec(m_name, QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    ~OwnConnection() {
        DBO::ForgetPreparedStatements(m_name);
        // The false keeps Qt from reopening the connection. The temporary handle dies with this
        // statement, so it is no longer in use when removeDatabase runs.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

void buildSetDatabase(const Storage& s) {
    const OwnerOnlyFiles ownerOnly;  // a set's file holds what the working database holds
    removeStorage(s);                // a leftover of an earlier attempt under the same number
    // PostgreSQL accepts an encoding or locale unlike the template's only with template0. The C
    // collation orders text by bytes, as SQLite does by default.
    if (s.postgres)
        DBO::exec(DBO::kMain, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                             "LC_COLLATE 'C' LC_CTYPE 'C'")
                                  .arg(s.database));
    // Closed on return or while an exception unwinds, so Create's cleanup does not meet this
    // session when it drops the database.
    OwnConnection c(s);
    DComm::RebuildAllTablesOn(c.name());
}

}  // namespace

QString DbFileName(const QString& sn) { return QStringLiteral("jxc_") + sn + QStringLiteral(".db"); }

QString Create(const QString& name, const QString& note, bool isDefault, bool forbidden) {
    const QString sn = Comm::NextSerialZt(QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn"));
    const QString dbName = DbFileName(sn);
    // Stays outside the try: a refused name has left nothing to clean up.
    const Storage s = storageOf(dbName);
    try {
        buildSetDatabase(s);
        Comm::Transaction t(DBO::kRegistry);
        // Runs before the insert, so the new row keeps its own default mark.
        if (isDefault) DBO::ExecSqlTextZt(QStringLiteral("UPDATE jxc_xtzt SET zt_default = ?"), {0});
        DBO::ExecSqlTextZt(
            QStringLiteral("INSERT INTO jxc_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_note, "
                           "zt_dbname, zt_dbpwd) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {sn, name, isDefault ? 1 : 0, forbidden ? 1 : 0, note, dbName, QString()});
        t.commit();
    } catch (...) {
        try {
            removeStorage(s);
        } catch (const std::exception&) {
            // The first failure is the one to report.
        }
        // Rethrows the build or registry failure, since the inner handler has already ended.
        throw;
    }
    return sn;
}

void Modify(int id, const QString& name, const QString& note, bool isDefault, bool forbidden) {
    Comm::Transaction t(DBO::kRegistry);
    DBO::ExecSqlTextZt(
        QStringLiteral("UPDATE jxc_xtzt SET zt_name = ?, zt_note = ?, zt_default = ?, zt_forbid = ? "
                       "WHERE id = ?"),
        {name, note, isDefault ? 1 : 0, forbidden ? 1 : 0, id});
    if (isDefault)
        DBO::ExecSqlTextZt(QStringLiteral("UPDATE jxc_xtzt SET zt_default = ? WHERE id <> ?"), {0, id});
    t.commit();
}

QString Remove(int id) {
    const QString dbName =
        DBO::QueryValueZt(QStringLiteral("SELECT zt_dbname FROM jxc_xtzt WHERE id = ?"), {id});
    if (dbName.compare(Comm::dbFileName, Qt::CaseInsensitive) == 0)
        throw Comm::Refusal(QStringLiteral("该帐套为当前正在使用帐套，不能删除！"));
    // Resolved before the row is deleted, so a refused name leaves the set listed.
    const Storage storage = dbName.isEmpty() ? Storage() : storageOf(dbName);
    // The row goes first: a set whose data is half removed must not stay listed as usable.
    {
        Comm::Transaction t(DBO::kRegistry);
        DBO::ExecSqlTextZt(QStringLiteral("DELETE FROM jxc_xtzt WHERE id = ?"), {id});
        // Shares the transaction, so deleting the default set and naming its successor take effect
        // together.
        SetDefaultZT();
        t.commit();
    }
    if (dbName.isEmpty()) return {};
    const QString left = QStringLiteral("帐套已删除，但其数据库“%1”未能删除，请手工删除！").arg(dbName);
    try {
        removeStorage(storage);
    } catch (const DbError&) {
        return left;  // the server refused (another program still uses the set)
    }
    if (!storage.postgres && QFileInfo::exists(storage.file)) return left;
    return {};
}

void SetDefaultZT() {
    if (!DBO::QueryValueZt(QStringLiteral("SELECT zt_sn FROM jxc_xtzt WHERE zt_default = 1 LIMIT 1"))
             .isEmpty())
        return;
    DBO::ExecSqlTextZt(QStringLiteral("UPDATE jxc_xtzt SET zt_default = ? WHERE zt_sn = ?"),
                       {1, kBuiltInSet});
}

}  // namespace AccountSets
