// Speed of the routines every document save and every name entry runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/schema/DComm.h"
#include "platform/AppPaths.h"

namespace {

// A database with many sales documents over many days, as a shop has after a few years.
void openFilledDatabase(int documents) {
    // Static, so that the folder lasts until the program ends, not just until this call returns.
    static QTemporaryDir home;
    static bool ready = false;
    // The library may call a benchmark function several times to settle the iteration count; once
    // filled, the database is kept and documents is ignored.
    if (ready) return;
    AppPaths::setHome(home.path());
    DBO::ConnectDatabase(QStringLiteral("jxc.db"), DBO::IfMissing::Create);
    DComm::EnsureDatabase();
    // One transaction for all the inserts spares a commit for each row.
    Comm::Transaction tx;
    for (int i = 0; i < documents; ++i) {
        // Fifty documents a day: i = 75 falls on 2020-01-02 and gets XS20010210026. The 50,000
        // rows reach 2022-09-26, so the 2021-06-01 asked for below already has numbers 10001 to
        // 10050.
        const QDate day = QDate(2020, 1, 1).addDays(i / 50);
        const QString no =
            QStringLiteral("XS") + day.toString(QStringLiteral("yyMMdd")) + QString::number(10001 + i % 50);
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, a_name) VALUES (?, ?, ?)"),
                         {no, day.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("admin")});
    }
    tx.commit();
    ready = true;
}

void BM_NextDocNoForDate(benchmark::State& state) {
    openFilledDatabase(50000);
    Comm::adminName = QStringLiteral("admin");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Comm::NextDocNoForDate(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"),
                                                        QStringLiteral("XS"), QStringLiteral("2021-06-01")));
    }
}
BENCHMARK(BM_NextDocNoForDate);

void BM_PinyinInitials(benchmark::State& state) {
    // Mixes Chinese characters, Latin letters, spaces and digits, so one call meets them all.
    const QString name = QStringLiteral("康师傅红烧牛肉面五连包 Kang Shi Fu 500g");
    for (auto _ : state) benchmark::DoNotOptimize(PYComm::PinyinInitials(name));
}
BENCHMARK(BM_PinyinInitials);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
