#include "core/schema/DatabaseBackup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <cstdio>
#include <functional>
#include <optional>

#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/DComm.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "platform/AppPaths.h"
#include "platform/OwnerOnly.h"
#include "platform/Timings.h"

namespace DatabaseBackup {

namespace {

const QString kStampPattern = QStringLiteral("yy_MM_dd_HH_mm_ss");

Outcome backupFailed(const QString& reason) {
    Outcome o;
    o.reason = reason;
    return o;
}

// A connection of its own to one SQLite file, closed and forgotten when it goes out of scope.
class FileConnection {
public:
    FileConnection(const QString& path, bool readOnly) {
        m_name = QStringLiteral("vm_backup_") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        const QString wait = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Timings::current().lockWaitMs);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;") + wait : wait);
        m_open = db.open();
        if (!m_open) m_error = db.lastError().text();
    }
    ~FileConnection() {
        DBO::ForgetPreparedStatements(m_name);
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    bool open() const { return m_open; }
    const QString& error() const { return m_error; }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

sqlite3* sqliteHandle(const QString& connection) {
    const QVariant v = QSqlDatabase::database(connection, false).driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Where a database of this installation lives: a file on SQLite, a server database on PostgreSQL.
struct Source {
    bool postgres = false;
    QString file;      // SQLite
    QString database;  // PostgreSQL
    InstallSettings install;
};

Source workingSource() {
    Source s;
    s.postgres = DBO::Dialect::isPostgres(DBO::kMain);
    const QString name = QSqlDatabase::database(DBO::kMain, false).databaseName();
    if (s.postgres) {
        s.install = InstallSettings::load();
        s.database = name;
    } else {
        s.file = name;
    }
    return s;
}

Source accountSetSource(const QString& dbFileName) {
    Source s;
    s.install = InstallSettings::load();
    s.postgres = s.install.isPostgres();
    if (s.postgres)
        s.database = DBO::ServerDatabaseName(dbFileName, s.install);
    else
        s.file = AppPaths::path(QStringLiteral("data/")) + dbFileName;
    return s;
}

// The PostgreSQL client programs come with the server package; Debian keeps them off PATH at times.
QString clientProgram(const QString& name) {
    QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList entries =
        versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& v : entries) {
        found = QStandardPaths::findExecutable(name, {versions.filePath(v) + QStringLiteral("/bin")});
        if (!found.isEmpty()) return found;
    }
    return {};
}

// Runs a PostgreSQL client program. The password goes to the child's environment only, never onto
// its command line, where every user of the machine could read it.
struct ClientRun {
    bool ok = false;
    QString output;
    QString reason;
};

ClientRun runClient(const QString& program, QStringList args, const InstallSettings& install) {
    ClientRun r;
    const QString path = clientProgram(program);
    if (path.isEmpty()) {
        r.reason = QStringLiteral("找不到程序%1，请安装PostgreSQL客户端程序！").arg(program);
        return r;
    }
    args = QStringList{QStringLiteral("-h"),           install.host,         QStringLiteral("-p"),
                       QString::number(install.port),  QStringLiteral("-U"), install.user,
                       QStringLiteral("--no-password")} +
           args;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), install.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(path, args);
    if (!p.waitForStarted(30000)) {
        r.reason = QStringLiteral("无法启动程序%1：").arg(program) + p.errorString();
        return r;
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    r.output = QString::fromUtf8(p.readAllStandardOutput());
    const QString errors = QString::fromUtf8(p.readAllStandardError()).trimmed();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        r.reason = QStringLiteral("%1执行失败").arg(program) +
                   (errors.isEmpty() ? QString() : QStringLiteral("：") + errors.left(400));
    return r;
}

// Writes the copy under a temporary name beside the target; `write` fills it.
Outcome writeThenRename(const QString& folder, const QString& stem,
                        const std::function<QString(const QString& temp)>& write) {
    const QString dirText = folder.trimmed();
    if (dirText.isEmpty() || !QFileInfo(dirText).isDir())
        return backupFailed(QStringLiteral("备份文件夹不存在！"));
    const QDir dir(dirText);
    const QString target = dir.absoluteFilePath(FileName(stem, Comm::Clock::now()));
    const QString temp =
        dir.absoluteFilePath(QStringLiteral(".") + QFileInfo(target).fileName() + QLatin1Char('.') +
                             QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp"));
    QString error;
    {
        // The copy holds the operators' hashes and the peers' secrets (pg_dump inherits the mask).
        const OwnerOnlyFiles ownerOnly;
        error = write(temp);
    }
    if (!error.isEmpty()) {
        QFile::remove(temp);
        return backupFailed(error);
    }
    // rename() replaces an older file of the same name in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temp);
        return backupFailed(QStringLiteral("无法写入备份文件：") + target);
    }
    Outcome o;
    o.ok = true;
    o.path = target;
    return o;
}

Outcome backupSource(const Source& source, const QString& folder, const QString& stem) {
    return writeThenRename(folder, stem, [&](const QString& temp) -> QString {
        if (source.postgres) {
            const ClientRun r = runClient(QStringLiteral("pg_dump"),
                                          {QStringLiteral("-Fc"), QStringLiteral("--lock-wait-timeout=30000"),
                                           QStringLiteral("-f"), temp, QStringLiteral("-d"), source.database},
                                          source.install);
            return r.ok ? QString() : r.reason;
        }
        if (!QFileInfo::exists(source.file)) return QStringLiteral("数据库文件不存在：") + source.file;
        // VACUUM INTO reads one snapshot: the copy holds what was committed when it began.
        FileConnection c(source.file, false);
        if (!c.open()) return QStringLiteral("无法打开数据库：") + c.error();
        try {
            DBO::exec(c.name(), QStringLiteral("VACUUM INTO ?"), {temp});
        } catch (const DbError& e) {
            return QStringLiteral("无法写入备份文件：") + e.text();
        }
        return {};
    });
}

bool sqliteHeader(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// What a SQLite backup holds, read through a read-only connection; nothing when it is no sound database.
std::optional<DComm::SchemaFacts> sqliteFacts(const QString& file) {
    if (!sqliteHeader(file)) return std::nullopt;
    FileConnection c(file, true);
    if (!c.open()) return std::nullopt;
    try {
        const DBO::Rows check = DBO::select(c.name(), QStringLiteral("PRAGMA quick_check"));
        if (check.isEmpty() || check.data[0][0].toString() != QLatin1String("ok")) return std::nullopt;
        DComm::SchemaFacts facts = DComm::ReadSchemaFacts(c.name());
        const DBO::Rows objects = DBO::select(
            c.name(), QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type <> 'table'"));
        for (int i = 0; i < objects.count(); ++i)
            facts.objects.push_back({objects.text(i, QStringLiteral("type")),
                                     objects.text(i, QStringLiteral("name")),
                                     objects.text(i, QStringLiteral("sql"))});
        return facts;
    } catch (const DbError&) {
        return std::nullopt;
    }
}

// What a dump holds, from its table of contents and its create statements; the dump is only read.
std::optional<DComm::SchemaFacts> dumpFacts(const QString& file, const InstallSettings& install) {
    const ClientRun schema = runClient(
        QStringLiteral("pg_restore"),
        {QStringLiteral("--schema-only"), QStringLiteral("-f"), QStringLiteral("-"), file}, install);
    if (!schema.ok) return std::nullopt;
    DComm::SchemaFacts facts;
    static const QRegularExpression create(
        QStringLiteral("CREATE TABLE (?:[\\w\"]+\\.)?\"?(\\w+)\"? \\((.*?)\\n\\);"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = create.globalMatch(schema.output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QSet<QString>& columns = facts.tables[m.captured(1).toLower()];
        for (const QString& line : m.captured(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString first = line.trimmed().section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"'));
            if (!first.isEmpty() && first != QLatin1String("CONSTRAINT")) columns.insert(first.toLower());
        }
    }
    // Everything else the dump would create. Tables, their identity sequences and the search index's
    // extension are the schema's; any other statement is listed by its kind and name.
    static const QRegularExpression other(
        QStringLiteral("^CREATE (?:OR REPLACE )?(?:UNIQUE )?(\\w+(?: TRIGGER| VIEW)?) (?:IF NOT EXISTS )?"
                       "(?:[\\w\"]+\\.)?\"?([^\\s\"(]+)"),
        QRegularExpression::MultilineOption);
    for (auto it = other.globalMatch(schema.output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString kind = m.captured(1).toLower();
        const QString name = m.captured(2);
        if (kind == QLatin1String("table") || kind == QLatin1String("sequence")) continue;
        if (kind == QLatin1String("extension") && name == QLatin1String("pg_trgm")) continue;
        if (kind == QLatin1String("schema") && name == QLatin1String("public")) continue;
        facts.objects.push_back({kind, name, m.captured(0)});
    }
    // The version stamp, from the settings row's data.
    const ClientRun data = runClient(QStringLiteral("pg_restore"),
                                     {QStringLiteral("--data-only"), QStringLiteral("--table=jxc_xtcs"),
                                      QStringLiteral("-f"), QStringLiteral("-"), file},
                                     install);
    static const QRegularExpression copy(
        QStringLiteral("COPY (?:[\\w\"]+\\.)?\"?jxc_xtcs\"? \\(([^)]*)\\) FROM stdin;\\n([^\\n]*)"));
    const QRegularExpressionMatch m = copy.match(data.output);
    if (data.ok && m.hasMatch()) {
        const QStringList columns = m.captured(1).remove(QLatin1Char('"')).split(QStringLiteral(", "));
        const QStringList values = m.captured(2).split(QLatin1Char('\t'));
        const qsizetype at = columns.indexOf(QStringLiteral("cs_employdate"));
        if (at >= 0 && at < values.size() && values[at] != QLatin1String("\\N")) facts.stamp = values[at];
    }
    return facts;
}

// A restore must never be refused half way for want of a table: the file holds every table and column
// of the schema (what the upgrade ladder adds later excepted).
// Nor may it bring anything the schema does not make: a trigger or view of its own would stay live and
// act on the shop's data.
bool wholeBackup(const std::optional<DComm::SchemaFacts>& facts, DBO::Dialect::Kind kind) {
    if (!facts || facts->tables.isEmpty() || !DComm::MissingSchema(*facts, true).none()) return false;
    const QStringList foreign = DComm::ForeignSchemaObjects(*facts, kind);
    if (!foreign.isEmpty())
        qWarning("backup refused, not made by this program: %s", qPrintable(foreign.join(", ")));
    return foreign.isEmpty();
}

std::function<bool()>& restoreStepHook() {
    static std::function<bool()> hook;
    return hook;
}

QString sqliteReason(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
            return QStringLiteral("数据库文件是只读的，不能写入！");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("数据库正被其他程序使用，请稍后再试！");
        case SQLITE_FULL:
            return QStringLiteral("磁盘空间不足！");
        case SQLITE_NOMEM:
            return QStringLiteral("内存不足！");
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return QStringLiteral("读写数据库文件出错！");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("备份文件已损坏！");
        default:
            return QStringLiteral("数据库出错（代码%1）！").arg(rc);
    }
}

// Copies every page of `file` into the database open on `connection`, through that connection, so
// other programs on the file wait for it and then see the restored data. The copy is one write
// transaction: cut short, the database stays as it was.
QString restorePages(const QString& file, const QString& connection) {
    FileConnection source(file, true);
    if (!source.open()) return QStringLiteral("无法打开备份文件！");
    sqlite3* from = sqliteHandle(source.name());
    sqlite3* to = sqliteHandle(connection);
    if (!from || !to) return QStringLiteral("数据库驱动不支持恢复！");
    DBO::ForgetPreparedStatements(connection);
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) return sqliteReason(sqlite3_errcode(to));
    int rc = SQLITE_OK;
    // Another program writing holds the lock for a moment; wait for it up to about half a minute.
    for (int waits = 0; waits < 300;) {
        rc = sqlite3_backup_step(b, 64);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            ++waits;
            QThread::msleep(100);
            continue;
        }
        if (rc != SQLITE_OK) break;
        if (restoreStepHook() && !restoreStepHook()()) {
            sqlite3_backup_finish(b);  // rolls back what was written
            return QStringLiteral("恢复被中断！");
        }
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) return sqliteReason(rc);
    return {};
}

Outcome restoreInto(const QString& file, const Source& target, const QString& sqliteConnection) {
    if (!IsBackupOfThisSystem(file)) return backupFailed(kNotABackupText);
    QString error;
    if (target.postgres) {
        DBO::ForgetPreparedStatements(DBO::kMain);
        if (restoreStepHook() && !restoreStepHook()()) return backupFailed(QStringLiteral("恢复被中断！"));
        // One transaction: a failure leaves the database as it was. The server's text may quote the
        // backup's values, so the user reads ours.
        const ClientRun r = runClient(
            QStringLiteral("pg_restore"),
            {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
             QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"),
             QStringLiteral("--no-privileges"), QStringLiteral("-d"), target.database, file},
            target.install);
        if (!r.ok)
            error = r.reason.startsWith(QLatin1String("找不到程序")) ||
                            r.reason.startsWith(QLatin1String("无法启动"))
                        ? r.reason
                        : QStringLiteral("数据库服务器未能完成恢复，数据库未改变！");
    } else if (!sqliteConnection.isEmpty()) {
        error = restorePages(file, sqliteConnection);
    } else {
        FileConnection c(target.file, false);
        error = c.open() ? restorePages(file, c.name()) : QStringLiteral("无法打开帐套数据库！");
    }
    if (!error.isEmpty()) return backupFailed(error);
    Outcome o;
    o.ok = true;
    o.path = file;
    return o;
}

}  // namespace

QString FileName(const QString& stem, const QDateTime& at) {
    // A set's name is the user's text: it must not lead into another folder.
    QString safe = stem;
    safe.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return safe + at.toString(kStampPattern) + QStringLiteral(".DAT");
}

bool FollowsNameRule(const QString& fileName) {
    static const QRegularExpression rule(
        QStringLiteral("^.+(\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d)\\.DAT$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = rule.match(fileName);
    return m.hasMatch() && QDateTime::fromString(m.captured(1), kStampPattern).isValid();
}

QString SettlementStem() { return Comm::accountSetName + QStringLiteral("(数据结算)"); }

Outcome BackupDatabase(const QString& folder, const QString& stem) {
    return backupSource(workingSource(), folder, stem);
}

Outcome BackupAccountSet(const QString& dbFileName, const QString& folder, const QString& stem) {
    return backupSource(accountSetSource(dbFileName), folder, stem);
}

int PurgeOldBackups(const QString& folder, int days) {
    if (days <= 0 || folder.trimmed().isEmpty()) return 0;
    const QDateTime cutoff(Comm::Clock::today().addDays(-days), QTime(0, 0));
    int deleted = 0;
    const QFileInfoList files = QDir(folder.trimmed()).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : files)
        if (FollowsNameRule(f.fileName()) && f.lastModified() < cutoff && QFile::remove(f.absoluteFilePath()))
            ++deleted;
    return deleted;
}

bool IsBackupOfThisSystem(const QString& file) {
    if (!QFileInfo(file).isFile()) return false;
    const bool postgres = DBO::Dialect::isPostgres(DBO::kMain);
    return wholeBackup(postgres ? dumpFacts(file, InstallSettings::load()) : sqliteFacts(file),
                       postgres ? DBO::Dialect::Kind::Postgres : DBO::Dialect::Kind::Sqlite);
}

void SetRestoreStepHook(std::function<bool()> hook) { restoreStepHook() = std::move(hook); }

Outcome RestoreDatabase(const QString& file) {
    const Source target = workingSource();
    const Outcome o = restoreInto(file, target, target.postgres ? QString() : DBO::kMain);
    // A server's restore brings no statistics, and a file's may be those of a smaller shop.
    if (o.ok) DBO::RefreshStatistics();
    return o;
}

Outcome RestoreAccountSet(const QString& file, const QString& dbFileName) {
    return restoreInto(file, accountSetSource(dbFileName), {});
}

Outcome RunAutomaticBackup() {
    const DBO::Rows row =
        DBO::OpenSelectSql(QStringLiteral("SELECT back_path, back_days FROM jxc_backup ORDER BY id LIMIT 1"));
    if (row.isEmpty() || row.text(0, QStringLiteral("back_path")).trimmed().isEmpty()) {
        Outcome nothing;
        nothing.ok = true;
        return nothing;
    }
    const QString folder = row.text(0, QStringLiteral("back_path")).trimmed();
    // Before the first login the name is not loaded yet; the files must still follow the rule.
    const Outcome o =
        BackupDatabase(folder, Comm::accountSetName.isEmpty() ? Comm::kAccountSetName : Comm::accountSetName);
    if (o.ok) PurgeOldBackups(folder, row.integer(0, QStringLiteral("back_days")));
    return o;
}

}  // namespace DatabaseBackup
