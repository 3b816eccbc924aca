// The opening stock on generated shops, on SQLite and on the PostgreSQL server in one run (the second
// argument: 0 SQLite, 1 the server, which needs VELMORA_TEST_PG):
// - the workbench opened over 1,000 and 50,000 goods, half of them stocked in the first warehouse: the
//   goods list, the stock list and their first pages;
// - the bulk entry of every goods of a shop of 5,000 and 50,000 goods, one transaction per goods; the
//   figure that counts is the time per goods ("per_goods", microseconds). Each run is undone outside
//   the timing. On the server the tables the run fills are analysed as they grow, as the server's
//   autovacuum would (see ServerAnalysis).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <functional>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/OpeningStock.h"
#include "inventory/Qcjz.h"
#include "kit/SqlRowModel.h"

namespace {

void logIn() {
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeCost = true;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
}

// `goods` goods of the default class at a preset price of 2.5; with `stockedHalf` every other one has
// 10 in stock in the main warehouse with its opening row.
void goodsShop(int goods, bool stockedHalf) {
    DBO::ExecSqlText(
        BenchShop::Numbers(goods) +
        QStringLiteral(" INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_jj, g_scjj, "
                       "g_pjjj, g_jy) SELECT 'G' || CAST(100000 + i AS varchar(8)), "
                       "'商品名称' || CAST(i AS varchar(8)) || '号', 'SP', '1000', '个', 0, 2.5, 2.5, "
                       "2.5, 0 FROM n"));
    if (stockedHalf) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) SELECT g_sn, "
                           "'100001', 10, 10, "
                           "2.5, 0 FROM jxc_goods WHERE g_sn LIKE 'G%' AND id % 2 = 0"));
        DBO::ExecSqlText(QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, gl_zje, "
            "gl_kc, gl_pjjj, gl_kczje) SELECT 'qc', '', '2019-01-01', g_sn, 'goods', '100001', 2.5, 10, 25, "
            "10, "
            "2.5, 25 FROM jxc_kcsp WHERE g_sn LIKE 'G%'"));
    }
    Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
}

// The statistics of the tables the run fills are dropped and the shop opened again, as a program
// starts: its start-up gathers them from what the tables hold then, the stock table the discount
// goods' row alone, as in a shop whose goods were just imported. The run then fills it with a row per
// goods, and the entry itself must keep the statistics up (else SQLite plans each goods' stock-row
// check as a scan of the whole table). The server re-reads table sizes itself.
void forgetStockStatistics() {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl IN ('jxc_kcsp', 'jxc_goodslist')"));
    // A fresh connection plans with what is left.
    DBO::DisconnectDatabase();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
}

// The server's autovacuum analyses a table again once its rows grew by a tenth (and 50) since the last
// time; the test server runs without it, so the run's statistics would stay those of a stock table
// holding the discount goods' row alone, and the server would pick an index on the warehouse for each
// goods' stock-row read. A shop's server keeps them current while a bulk entry runs: the bench does the
// same between goods, outside the timing.
class ServerAnalysis {
public:
    explicit ServerAnalysis(benchmark::State& state) : m_state(state) {}
    void operator()(int done) {
        if (done < m_next) return;
        m_state.PauseTiming();
        DBO::ExecSqlText(QStringLiteral("ANALYZE jxc_kcsp, jxc_goodslist"));
        m_state.ResumeTiming();
        m_next = done + 50 + done / 10;
    }

private:
    benchmark::State& m_state;
    int m_next = 50;
};

bool onServer(benchmark::State& state) {
    const bool server = state.range(1) == 1;
    if (server && !BenchShop::OnServer()) state.SkipWithError("VELMORA_TEST_PG is not set");
    return server;
}

void BM_WorkbenchFirstRows(benchmark::State& state) {
    const bool server = onServer(state);
    if (server && !BenchShop::OnServer()) return;
    const int goods = static_cast<int>(state.range(0));
    BenchShop::UseOn(server, goods, [goods] { goodsShop(goods, true); });
    logIn();
    TF_Qcjz* w = F_Qcjz();
    w->show();
    QApplication::processEvents();
    for (auto _ : state) {
        w->FormActivate();
        w->repaint();
    }
    state.counters["goods_rows"] = w->Q_Goods1->rowCount();
    state.counters["stock_rows"] = w->Q_Kcsp->rowCount();
    w->hide();
}

void BM_BulkEntry(benchmark::State& state) {
    const bool server = onServer(state);
    if (server && !BenchShop::OnServer()) return;
    const int goods = static_cast<int>(state.range(0));
    // Shops of this benchmark are told apart from the workbench's by an odd size.
    BenchShop::UseOn(server, goods + 1, [goods] { goodsShop(goods, false); });
    if (!server) forgetStockStatistics();
    logIn();
    int entered = 0;
    for (auto _ : state) {
        ServerAnalysis analyse(state);
        const auto progress = [&](int done, int) { analyse(done); };
        entered = Comm::EnterOpeningStockBulk(QStringLiteral("100001"), QString(), 1,
                                              server ? std::function<void(int, int)>(progress) : nullptr)
                      .entered;
        state.PauseTiming();
        Comm::Transaction undo;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_kcsp WHERE g_sn LIKE 'G%'"));
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goodslist WHERE g_sn LIKE 'G%'"));
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = 0 WHERE g_sn LIKE 'G%'"));
        undo.commit();
        BenchShop::Vacuum({"jxc_kcsp", "jxc_goodslist", "jxc_goods", "jxc_kcjs"});
        state.ResumeTiming();
    }
    state.counters["entered"] = entered;
    state.counters["per_goods"] =
        benchmark::Counter(static_cast<double>(entered) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WorkbenchFirstRows)
    ->Args({1000, 0})
    ->Args({50000, 0})
    ->Args({1000, 1})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkEntry)
    ->Args({5000, 0})
    ->Args({50000, 0})
    ->Args({5000, 1})
    ->Args({50000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
