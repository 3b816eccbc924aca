#include "bench/support/BenchShop.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <utility>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/DComm.h"
#include "platform/AppPaths.h"

namespace BenchShop {

namespace {

QString serverPart(const QString& key, const QString& fallback) {
    for (const QString& p :
         qEnvironmentVariable("VELMORA_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (p.section(QLatin1Char('='), 0, 0) == key) return p.section(QLatin1Char('='), 1);
    return fallback;
}

// Statements on the server's own database: creating and dropping the shops' databases.
void serverAdmin(const QString& sql) {
    const QString name = QStringLiteral("bench_admin");
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(serverPart(QStringLiteral("host"), QStringLiteral("127.0.0.1")));
        db.setPort(serverPart(QStringLiteral("port"), QStringLiteral("5432")).toInt());
        db.setUserName(serverPart(QStringLiteral("user"), QStringLiteral("velmora")));
        db.setPassword(serverPart(QStringLiteral("password"), InstallSettings().password));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) qFatal("%s", qPrintable(db.lastError().text()));
    }
    QSqlQuery q(QSqlDatabase::database(name));
    if (!q.exec(sql)) qFatal("%s", qPrintable(q.lastError().text()));
}

QString serverDatabase(int size) {
    return QStringLiteral("vbench_%1_%2").arg(QCoreApplication::applicationPid()).arg(size);
}

// Keyed by (on the server, size).
std::map<std::pair<bool, int>, std::unique_ptr<QTemporaryDir>>& homes() {
    static std::map<std::pair<bool, int>, std::unique_ptr<QTemporaryDir>> made;
    return made;
}

// Points the installation file of the home at a new database of the server.
void makeServerDatabase(int size) {
    serverAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                               "LC_CTYPE 'C'")
                    .arg(serverDatabase(size)));
    InstallSettings s;
    s.driver = QStringLiteral("postgresql");
    s.host = serverPart(QStringLiteral("host"), s.host);
    s.port = serverPart(QStringLiteral("port"), QString::number(s.port)).toInt();
    s.user = serverPart(QStringLiteral("user"), s.user);
    s.password = serverPart(QStringLiteral("password"), s.password);
    s.name = serverDatabase(size);
    s.save();
}

// The server process of the current connection; 0 until asked, again after each new connection.
qint64& serverPid() {
    static qint64 pid = 0;
    return pid;
}

bool keepShops() { return !qEnvironmentVariableIsEmpty("VELMORA_BENCH_KEEP"); }

}  // namespace

bool OnServer() { return !qEnvironmentVariableIsEmpty("VELMORA_TEST_PG"); }

void Use(int size, const std::function<void()>& fill) { UseOn(OnServer(), size, fill); }

void UseOn(bool server, int size, const std::function<void()>& fill) {
    static std::pair<bool, int> current{false, -1};
    const std::pair<bool, int> wanted{server, size};
    if (current == wanted) return;
    DBO::DisconnectDatabase();
    auto& home = homes()[wanted];
    const bool fresh = !home;
    if (fresh) {
        home = std::make_unique<QTemporaryDir>();
        // VELMORA_BENCH_KEEP: the shops stay after the run, to read their plans by hand.
        if (keepShops()) {
            home->setAutoRemove(false);
            qInfo("shop %d%s in %s", size, server ? " (server)" : "", qPrintable(home->path()));
        }
    }
    serverPid() = 0;
    AppPaths::setHome(home->path());
    if (fresh && server) makeServerDatabase(size);
    DBO::ConnectDatabase(QStringLiteral("jxc.db"), DBO::IfMissing::Create);
    current = wanted;
    if (!fresh) return;
    DComm::EnsureDatabase();
    Comm::Transaction tx;
    fill();
    tx.commit();
    // A shop's server has its autovacuum analyse what the fill changed; the test server runs without it.
    // On SQLite nothing is gathered by hand: the programs' own start-up below keeps the statistics.
    if (server) DBO::ExecSqlText(QStringLiteral("ANALYZE"));
    // Measured on a connection as a program has it after starting, not on the one that built the shop.
    DBO::DisconnectDatabase();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"), DBO::IfMissing::Create);
}

qint64 ServerCpuNs() {
    if (!DBO::Dialect::isPostgres()) return 0;
    if (serverPid() == 0)
        serverPid() = DBO::QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    // The first field is the time the process has run on a processor, in ns.
    QFile stat(QStringLiteral("/proc/%1/schedstat").arg(serverPid()));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    return stat.readAll().split(' ').value(0).toLongLong();
}

void Vacuum(const QStringList& tables) {
    if (!DBO::Dialect::isPostgres()) return;
    for (const QString& t : tables) DBO::CheckedIdentifier(t);
    DBO::ExecSqlText(QStringLiteral("VACUUM (ANALYZE) ") + tables.join(QStringLiteral(", ")));
}

int Run(int argc, char** argv, bool widgets) {
    if (widgets) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DBO::DisconnectDatabase();
    for (const auto& [where, home] : homes())
        if (where.first && !keepShops())
            serverAdmin(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(serverDatabase(where.second)));
    return 0;
}

namespace {
// Two digits of a number expression, as text on both databases.
QString twoDigits(const QString& expr) {
    return QStringLiteral("CASE WHEN (%1) < 10 THEN '0' || CAST((%1) AS TEXT) ELSE CAST((%1) AS TEXT) END")
        .arg(expr);
}
}  // namespace

QString Numbers(int count) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
        .arg(count);
}

QString MarchOrEarlier(const QString& i, int inMarch) {
    return QStringLiteral(
               "CASE WHEN %1 <= %2 THEN '2024-03-' || %3 ELSE '20' || CAST(19 + %1 % 5 AS TEXT) || '-' || "
               "%4 || '-' || %3 END")
        .arg(i)
        .arg(inMarch)
        .arg(twoDigits(QStringLiteral("%1 % 28 + 1").arg(i)),
             twoDigits(QStringLiteral("%1 % 12 + 1").arg(i)));
}

}  // namespace BenchShop
