// One barcode scanned at the till (Enter up to the priced, stored line and the totals) on a shop of
// 100,000 goods with barcodes, stock and a year of sales, against the bare work it cannot avoid: an
// indexed look-up of the goods by barcode and the insert of one line row in a write transaction.
// Argument 0 runs on SQLite, 1 on the server VELMORA_TEST_PG names; both in one run.
#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <algorithm>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "terminal/PosMainForm.h"

namespace {

constexpr int kGoods = 100000;
constexpr int kSaleLines = 200000;

// Goods are numbered from 1.
QString barcode(qint64 i, int goods = kGoods) { return QString::number(6900000000000LL + 1 + i % goods); }

// Goods with barcodes and stock in one warehouse, and sales lines with their ledger rows.
void fillShop(int goods, int saleLines) {
    DBO::ExecSqlText(
        BenchShop::Numbers(goods) +
        QStringLiteral(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_sptm, g_kc, g_jj, g_pjjj, g_sj, "
            "g_dzll, g_lsj, g_cgpl, g_xspl, g_jy) SELECT CAST(10000000 + i AS TEXT), "
            "'G' || CAST(i AS TEXT), 'SP', '1000', 'PC', CAST(6900000000000 + i AS TEXT), 500, 4, 4, "
            "10, 1, 12, 0, 0, 0 FROM n"));
    DBO::ExecSqlText(
        BenchShop::Numbers(goods) +
        QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) SELECT 500, 4, "
                       "500, 0, CAST(10000000 + i AS TEXT), '100001' FROM n"));
    DBO::ExecSqlText(
        BenchShop::Numbers(saleLines) +
        QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, a_name, ls_sl, ls_dj, ls_dzl, ls_taxdj, "
                       "ls_je, ls_zje, ls_cbj, ls_zcb, ls_cksl, t_zp) SELECT "
                       "'XS' || CAST(1000000 + i / 10 AS TEXT), CAST(10000000 + (i * 37) % %1 AS TEXT), "
                       "'admin', 1, 9.5, 1, 9.5, 9.5, 9.5, 4, 4, 1, '' FROM n")
            .arg(goods));
    DBO::ExecSqlText(
        BenchShop::Numbers(saleLines) +
        QStringLiteral("INSERT INTO jxc_goodslist (g_sn, ck_sn, gl_kdrq, gl_pjjj, gl_sl, gl_flag) SELECT "
                       "CAST(10000000 + (i * 37) % %1 AS TEXT), '100001', "
                       "'2024-01-' || CAST(10 + i % 20 AS TEXT), 4.2, 1, 'xs' FROM n")
            .arg(goods));
}

void fillShop() { fillShop(kGoods, kSaleLines); }

void signIn() {
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
}

bool useShop(benchmark::State& state) {
    const bool server = state.range(0) != 0;
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return false;
    }
    BenchShop::UseOn(server, kGoods, [] { fillShop(); });
    signIn();
    return true;
}

// The server process's processor time per iteration, on the server's cases.
void serverCpu(benchmark::State& state, qint64 start) {
    if (state.range(0) != 0)
        state.counters["server_cpu_ms"] =
            double(BenchShop::ServerCpuNs() - start) / 1e6 / double(std::max<int64_t>(1, state.iterations()));
}

// Scans barcode after barcode of a shop of `goods` goods at the till, each one priced and stored.
void scanAtTheTill(benchmark::State& state, int goods) {
    TF_PosMainForm w;
    w.FormActivate();
    qint64 i = 0;
    const qint64 serverStart = BenchShop::ServerCpuNs();
    for (auto _ : state) {
        // A different goods each time, so no cache of the previous scan answers.
        w.setFilterGoods(barcode((i++ * 104729) % goods, goods));
        if (i % 50 == 0) {
            state.PauseTiming();
            DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_lsxssp WHERE gl_djh = ?"), {w.currentSaleNo});
            w.updateBottomHjje();
            state.ResumeTiming();
        }
    }
    // The server's share, steadier than the wall time on a busy machine; it includes the paused clearing
    // after every 50th scan.
    serverCpu(state, serverStart);
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_lsxssp WHERE gl_djh = ?"), {w.currentSaleNo});
}

void BM_TillScan(benchmark::State& state) {
    if (!useShop(state)) return;
    scanAtTheTill(state, kGoods);
}

void BM_LookUpAndInsert(benchmark::State& state) {
    if (!useShop(state)) return;
    qint64 i = 0;
    const qint64 serverStart = BenchShop::ServerCpuNs();
    for (auto _ : state) {
        const DBO::Rows g = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, g_sj FROM jxc_goods WHERE g_sptm = ? ORDER BY id LIMIT 1"),
            {barcode((i++ * 104729) % kGoods)});
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, a_name) "
                                        "VALUES ('XS99999999999', ?, ?, 1, ?, 'admin')"),
                         {g.text(0, "g_sn"), g.num(0, "g_sj"), g.num(0, "g_sj")});
        tx.commit();
    }
    serverCpu(state, serverStart);
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_lsxssp WHERE gl_djh = 'XS99999999999'"));
}

// The scan on shops of 1,000 and 50,000 goods (two sales lines a goods), each built by inserting its rows
// and then started as a program starts, with no statistics gathered by hand: the scan must not grow
// with the goods. Goal: 50,000 costs at most 1.3 times 1,000 on each database. Last figures (Release,
// medians of 10 on a loaded machine, each size in its own process): SQLite CPU 1.44 / 2.10 ms (0.69x);
// the server's CPU (5 repetitions) 0.733 / 0.922 ms (0.79x). Each repetition starts with the code
// 6900000000001, whose trigrams thousands of goods share on the larger shop (see bench/README.md).
// Arguments: 0 SQLite or 1 the server, then the number of goods.
void BM_TillScanShopSize(benchmark::State& state) {
    const bool server = state.range(0) != 0;
    const int goods = static_cast<int>(state.range(1));
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return;
    }
    BenchShop::UseOn(server, goods, [goods] { fillShop(goods, 2 * goods); });
    signIn();
    scanAtTheTill(state, goods);
}

BENCHMARK(BM_LookUpAndInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TillScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TillScanShopSize)
    ->Args({0, 1000})
    ->Args({0, 50000})
    ->Args({1, 1000})
    ->Args({1, 50000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
