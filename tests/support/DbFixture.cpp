/*
 * Gives each test its own home, clean program state and a fresh database. The schema is built once
 * per executable in a template, and each test gets a copy: a copied file on SQLite, or a server
 * database made from the template on PostgreSQL. The environment variable VELMORA_TEST_PG chooses
 * the server. Setup runs template, state, copy, connect; teardown disconnects and drops the
 * databases before it clears the state.
 */
#include "tests/support/DbFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/DComm.h"
#include "core/state/CommClock.h"
#include "core/state/CommState.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "platform/AppPaths.h"
#include "platform/Skins.h"

namespace {

const QString kAdmin = QStringLiteral("vm_test_admin");

struct PgTarget {
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString user = QStringLiteral("velmora");
    QString password;
};

// Reads pairs split by spaces: "host=db port=5433" sets those two and leaves the other defaults.
// The value is all that follows the first =, so it may hold another = but no space.
PgTarget pgTarget() {
    PgTarget t;
    const QStringList parts =
        qEnvironmentVariable("VELMORA_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const QString key = p.section(QLatin1Char('='), 0, 0), value = p.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host")) t.host = value;
        if (key == QLatin1String("port")) t.port = value.toInt();
        if (key == QLatin1String("user")) t.user = value;
        if (key == QLatin1String("password")) t.password = value;
    }
    if (t.password.isEmpty()) t.password = InstallSettings().password;
    return t;
}

// A connection to the server's maintenance database, for creating and dropping test databases.
void admin(const QString& sql) {
    // Opened on first use and then kept under its name for later calls.
    if (!QSqlDatabase::contains(kAdmin)) {
        const PgTarget t = pgTarget();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdmin);
        db.setHostName(t.host);
        db.setPort(t.port);
        db.setUserName(t.user);
        db.setPassword(t.password);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) throw DbError(db.lastError().text());
        QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO warning"));
    }
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    if (!q.exec(sql)) throw DbError(q.lastError().text(), sql);
}

// Points the home's installation file at a server database.
void writePgSettings(const QString& database) {
    const PgTarget t = pgTarget();
    InstallSettings s;
    s.driver = QStringLiteral("postgresql");
    s.host = t.host;
    s.port = t.port;
    s.user = t.user;
    s.password = t.password;
    s.name = database;
    // The _reg suffix must match the name that prepareRegistry() creates and TearDown() drops.
    s.registryName = database + QStringLiteral("_reg");
    s.save();
}

// Kept global because the exit routine takes no arguments and has no other way to learn the name.
QString g_pgTemplate;
int g_counter = 0;

void dropTemplate() {
    // Runs while the application is ending, where an exception would have no one to catch it.
    try {
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(g_pgTemplate));
    } catch (const std::exception&) {
    }
}

// The template database of this executable, built on first use.
QString templateDatabase() {
    // Static, so the folder with the template file lasts as long as the process.
    static QTemporaryDir dir;
    static QString result;
    // Set only once the build is complete, so a build that threw is tried again by the next test.
    if (!result.isEmpty()) return result;
    AppPaths::setHome(dir.path());
    if (TestDb::onPostgres()) {
        const QString name = QStringLiteral("vtpl_%1").arg(QCoreApplication::applicationPid());
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        // PostgreSQL accepts an encoding and collation different from the server's own only when
        // copying template0. Collation C makes the sort order the same on every machine.
        admin(QStringLiteral(
                  "CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                  .arg(name));
        g_pgTemplate = name;
        // Dropped when the test executable's application ends.
        qAddPostRoutine(&dropTemplate);
        writePgSettings(name);
        DBO::ConnectDatabase(QStringLiteral("jxc.db"));
        DComm::EnsureDatabase();
        // PostgreSQL refuses to copy a template that still has connections.
        DBO::DisconnectDatabase();
        result = name;
        return result;
    }
    DBO::ConnectDatabase(QStringLiteral("jxc.db"), DBO::IfMissing::Create);
    DComm::EnsureDatabase();
    // Moves the write-ahead log into jxc.db, because the tests copy that file alone.
    DBO::ExecSqlText(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    DBO::DisconnectDatabase();
    result = dir.path() + QStringLiteral("/data/jxc.db");
    return result;
}

}  // namespace

namespace TestDb {

bool onPostgres() { return !qEnvironmentVariableIsEmpty("VELMORA_TEST_PG"); }

// Makes a trigger that fails each matching write, with name as its error text. The name, table,
// event and condition are put into the SQL as they are. PostgreSQL needs a separate function for
// the trigger, while SQLite takes the body inline.
void RefuseWrites(const QString& name, const QString& table, const QString& event, const QString& when) {
    if (onPostgres()) {
        DBO::ExecSqlText(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                        "RAISE EXCEPTION '%1'; END $$ LANGUAGE plpgsql")
                             .arg(name));
        DBO::ExecSqlText(
            QStringLiteral("CREATE TRIGGER %1 BEFORE %3 ON %2 FOR EACH ROW %4EXECUTE FUNCTION %1()")
                .arg(name, table, event, when.isEmpty() ? QString() : "WHEN (" + when + ") "));
    } else {
        DBO::ExecSqlText(
            QStringLiteral("CREATE TRIGGER %1 BEFORE %3 ON %2 %4BEGIN SELECT RAISE(ABORT, '%1'); END")
                .arg(name, table, event, when.isEmpty() ? QString() : "WHEN " + when + " "));
    }
}

// PostgreSQL wants the table named as well. The function stays behind there, so a name can be used
// for only one refusal per database.
void DropRefusal(const QString& name, const QString& table) {
    DBO::ExecSqlText(QStringLiteral("DROP TRIGGER %1").arg(name) +
                     (onPostgres() ? QStringLiteral(" ON ") + table : QString()));
}

}  // namespace TestDb

// Clears what outlives a single test in the process. It runs before and after each test, so
// neither an earlier test nor this one leaves windows or settings behind.
void StateFixture::resetState() {
    KeptRegistry::destroyAll();
    Openers::Clear();
    Skins::Reset();
    Comm::ResetState();
    Comm::ResetSharedLists();
    Comm::layoutConfirmed.clear();
    Comm::Clock::reset();
}

void StateFixture::SetUp() {
    HomeFixture::SetUp();
    resetState();
}

void StateFixture::TearDown() {
    resetState();
    HomeFixture::TearDown();
}

// The template comes first, because building it moves the home folder and uses the main
// connection; the state is reset and the test's home set up after that.
void DbFixture::SetUp() {
    const QString source = templateDatabase();
    StateFixture::SetUp();
    if (TestDb::onPostgres()) {
        // The process id keeps parallel executables apart and the counter keeps tests apart: the
        // first test of process 4242 gets vt_4242_1.
        m_serverDb = QStringLiteral("vt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
        admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverDb, source));
        writePgSettings(m_serverDb);
    } else {
        QDir().mkpath(home() + QStringLiteral("/data"));
        ASSERT_TRUE(QFile::copy(source, home() + QStringLiteral("/data/jxc.db")));
    }
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
}

// Creates the registry database only for tests that ask for it. SQLite needs no such step.
void DbFixture::prepareRegistry() {
    if (!TestDb::onPostgres()) return;
    admin(QStringLiteral(
              "CREATE DATABASE %1_reg TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
              .arg(m_serverDb));
}

// The options are added to the SQL unchanged. The name is noted only after the database exists, so
// TearDown() drops just what was made.
QString DbFixture::createServerDatabase(const QString& suffix, const QString& options) {
    const QString name = m_serverDb + QLatin1Char('_') + suffix;
    admin(QStringLiteral("CREATE DATABASE %1 %2").arg(name, options));
    m_extraDbs << name;
    return name;
}

void DbFixture::TearDown() {
    DBO::DisconnectDatabase();
    DBO::DisconnectAccountRegistry();
    // Empties the list as it is read, so a later teardown starts with none.
    for (const QString& name : std::exchange(m_extraDbs, {}))
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    // Empty on SQLite, where there is no server database to drop. The registry is dropped with IF
    // EXISTS because most tests need not have created it.
    if (!m_serverDb.isEmpty()) {
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDb));
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1_reg WITH (FORCE)").arg(m_serverDb));
        m_serverDb.clear();
    }
    StateFixture::TearDown();
}
