#pragma once
// What the benchmarks share: a generated shop per size on SQLite, or on PostgreSQL when VELMORA_TEST_PG
// holds the test server's "host=... port=... user=... password=..." (scripts/pg-test-server), and the
// program around the run.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace BenchShop {

// Whether the shops are built on the PostgreSQL server.
bool OnServer();

// Connects to the shop of the given size: one program home and database per size, made on first use
// (schema, then `fill` inside one transaction, then the programs' own start-up on it, which keeps SQLite's
// statistics; on the server an ANALYZE in place of the autovacuum the test server lacks) and kept for the
// whole run.
void Use(int size, const std::function<void()>& fill);

// As Use, but on the server or on SQLite as asked, whatever the run's default: one run can compare both.
// The server is the one VELMORA_TEST_PG names, so a server shop needs it set (see OnServer).
void UseOn(bool server, int size, const std::function<void()>& fill);

// On the server: VACUUM (ANALYZE) of the tables named, so the dead rows that rolled-back iterations
// leave do not slow the next case (the test server runs without autovacuum). Nothing on SQLite, where
// a rollback leaves nothing behind. Call it outside any transaction.
void Vacuum(const QStringList& tables);

// On the server: the processor time, in ns, that the server process serving this program's connection has
// spent so far, read from this machine's process table (the test server runs here); 0 on SQLite. On a
// machine busy with other work, the difference over a loop shows the server's work where its wall time
// swings with the load.
qint64 ServerCpuNs();

// Runs the registered benchmarks (inside an offscreen QApplication when `widgets`), then closes the
// database and drops the server databases the run made.
int Run(int argc, char** argv, bool widgets = true);
inline int RunWithWidgets(int argc, char** argv) { return Run(argc, argv, true); }

// "WITH RECURSIVE n(i) ...": rows numbered 1..count for an INSERT ... SELECT, on both databases.
QString Numbers(int count);
// A day as text for row number `i` (an expression): the first `inMarch` rows on the days of March 2024,
// the rest spread over 2019 to 2023.
QString MarchOrEarlier(const QString& i, int inMarch);

}  // namespace BenchShop
