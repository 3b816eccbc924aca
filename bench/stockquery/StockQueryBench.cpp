// 50,000 goods in three warehouses, a stock row for each, and 1,000,000 stock-card rows (six or seven a
// card, receipts and sales from January 2023), the stock rows agreeing with their cards but for one goods
// in a hundred.
// BM_StockQuery {kind, server}: kind 0 the bare aggregate of jxc_kcsp per goods, 1 the window's
//   all-warehouse list (first page, count and footer); on the server, counter server_cpu_ms is the server's
//   processor time per iteration.
// BM_History {kind, server}: 0 the bare "last row per goods" of one warehouse up to a day, 1 the history tab.
// BM_Check {kind, server}: 0 the bare "last row per goods and warehouse", 1 the stock check's list.
// BM_Recompute {kind, server}: 0 one update per card row with the values the recomputation gives,
//   computed beforehand, in one transaction (the shop is put back afterwards); 1 the recomputation of
//   every card (a savepoint a slice of cards, short transactions); counter longest_tx_ms is the longest
//   transaction of the run, the time a till's sale may wait.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateEdit>
#include <QTabWidget>

#include "bench/support/BenchShop.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/LatestRows.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "inventory/Kccx.h"
#include "inventory/Kccx_Hd.h"
#include "inventory/StockRepair.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"

namespace {

constexpr int kGoods = 50000;
constexpr int kCards = kGoods * 3;
constexpr int kRows = 1000000;

QString twoDigits(const QString& x) {
    return QStringLiteral("CASE WHEN %1 < 10 THEN '0' || CAST(%1 AS TEXT) ELSE CAST(%1 AS TEXT) END").arg(x);
}

void fillShop() {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm, ck_asn) VALUES "
                       "('100002', '二号仓', 'EHC', ''), ('100003', '三号仓', 'SHC', '')"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jj, g_sj, g_kc, g_jy, "
                       "g_pjjj, g_zdkc, g_zhxs, ghs_sn, gc_sn) ") +
        BenchShop::Numbers(kGoods) +
        QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '商品' || CAST(i AS TEXT), 'SP', '个', 5, 9, 0, 0, "
                       "5, 10, 1, '100001', '' FROM n"));
    // Card c (0-based) is goods c % 50000 + 1 in warehouse 100001 + c / 50000; its k-th row is row
    // c + 1 + k x 150000: receipts of 10 at 5.00 and sales of 3 in turn.
    const QString c = QStringLiteral("((i - 1) % %1)").arg(kCards);
    const QString k = QStringLiteral("((i - 1) / %1)").arg(kCards);
    const QString kc = QStringLiteral("(10 * (%1 / 2 + 1) - 3 * ((%1 + 1) / 2))").arg(k);
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_kdrq, g_sn, g_name, ck_sn, ck_name, gl_sl, gl_dj, "
            "gl_je, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje, ghs_name) ") +
        BenchShop::Numbers(kRows) +
        QStringLiteral(
            "SELECT CASE WHEN %2 % 2 = 0 THEN 'cj' ELSE 'xs' END, '2023-' || %4 || '-' || %5, 'G' || "
            "CAST(%1 % 50000 + 1 AS TEXT), '商品', CAST(100001 + %1 / 50000 AS TEXT), '仓库', CASE WHEN %2 "
            "% 2 = 0 THEN 10 ELSE 3 END, 5, CASE WHEN %2 % 2 = 0 THEN 50 ELSE 27 END, 0, 0, %3, 5, %3 * 5, "
            "'' FROM n")
            .arg(c, k, kc, twoDigits(k + QStringLiteral(" + 1")), twoDigits(QStringLiteral("i % 28 + 1"))));
    // The stock agrees with the card's last row (the first 100,000 cards have seven rows, the rest six),
    // but for one goods in a hundred.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) ") +
        BenchShop::Numbers(kCards) +
        QStringLiteral(
            "SELECT 'G' || CAST((i - 1) % 50000 + 1 AS TEXT), CAST(100001 + (i - 1) / 50000 AS TEXT), "
            "CASE WHEN i <= 100000 THEN 31 ELSE 21 END + CASE WHEN i % 100 = 0 THEN 1 ELSE 0 END, "
            "CASE WHEN i <= 100000 THEN 31 ELSE 21 END + CASE WHEN i % 100 = 0 THEN 1 ELSE 0 END, 5, 0 "
            "FROM n"));
}

void use(benchmark::State& state) {
    BenchShop::UseOn(state.range(1) != 0, 0, fillShop);
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = Comm::canSeeCost = true;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

const Comm::LatestRows kCardRows{QStringLiteral("jxc_goodslist"),
                                 {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
                                 QStringLiteral("gl_kdrq")};

// On the server: its processor time per iteration since `from`, steadier than wall time on a busy machine.
void serverCpu(benchmark::State& state, qint64 from) {
    if (from > 0 && state.iterations() > 0)
        state.counters["server_cpu_ms"] = (BenchShop::ServerCpuNs() - from) / 1e6 / state.iterations();
}

void BM_StockQuery(benchmark::State& state) {
    use(state);
    if (state.range(0) == 0) {
        const QString bare = QStringLiteral(
            "SELECT g_sn, SUM(kc_sl), SUM(kc_zsl), SUM(kc_xssl), SUM(kc_zsl * kc_cbj) FROM jxc_kcsp GROUP BY "
            "g_sn");
        const qint64 cpu = BenchShop::ServerCpuNs();
        for (auto _ : state) benchmark::DoNotOptimize(DBO::OpenSelectSql(bare).count());
        serverCpu(state, cpu);
        state.counters["rows"] = DBO::OpenSelectSql(bare).count();
        return;
    }
    TF_Kccx* w = F_Kccx();
    w->FormActivate();
    const qint64 cpu = BenchShop::ServerCpuNs();
    for (auto _ : state) {
        w->btnCx1Click();
        benchmark::DoNotOptimize(w->cxGrid1->totalRowCount());
        w->cxGrid1->refreshFooter();
    }
    serverCpu(state, cpu);
    state.counters["rows"] = w->cxGrid1->totalRowCount();
}

void BM_History(benchmark::State& state) {
    use(state);
    if (state.range(0) == 0) {
        Comm::LatestRows last = kCardRows;
        last.filter = QStringLiteral("ck_sn = ?");
        last.filterParams = {QStringLiteral("100001")};
        const Comm::SqlPart ids = last.idsSql(Comm::DayBound::UpToEnd, QStringLiteral("2023-05-31"));
        for (auto _ : state) benchmark::DoNotOptimize(DBO::OpenSelectSql(ids.sql, ids.params).count());
        state.counters["rows"] = DBO::OpenSelectSql(ids.sql, ids.params).count();
        return;
    }
    TF_Kccx* w = F_Kccx();
    w->FormActivate();
    w->pageControl->setCurrentIndex(1);
    w->tdate1->setDate(QDate(2023, 5, 31));
    for (auto _ : state) {
        w->btnSearch1Click();
        benchmark::DoNotOptimize(w->cxGrid2->totalRowCount());
        w->cxGrid2->refreshFooter();
    }
    state.counters["rows"] = w->cxGrid2->totalRowCount();
}

void BM_Check(benchmark::State& state) {
    use(state);
    if (state.range(0) == 0) {
        const Comm::SqlPart ids = kCardRows.idsSql(Comm::DayBound::Any);
        for (auto _ : state) benchmark::DoNotOptimize(DBO::OpenSelectSql(ids.sql, ids.params).count());
        state.counters["rows"] = DBO::OpenSelectSql(ids.sql, ids.params).count();
        return;
    }
    TF_kccx_Hd* w = F_kccx_Hd();
    w->FormActivate();
    for (auto _ : state) {
        w->btnSearch1Click();
        benchmark::DoNotOptimize(w->cxGrid1->totalRowCount());
        w->cxGrid1->refreshFooter();
    }
    state.counters["rows"] = w->cxGrid1->totalRowCount();
}

void BM_Recompute(benchmark::State& state) {
    use(state);
    if (state.range(0) == 0) {
        // The figures the recomputation gives: the shop's balances are right, but each row's opening
        // (gl_sqsl, gl_sqje) is 0 where it is the card's previous balance. Writing back what is stored
        // would be no update at all: SQLite leaves a row whose bytes do not change untouched and writes
        // no page.
        const DBO::Rows rows = DBO::OpenSelectSql(QStringLiteral(
            "SELECT id, COALESCE(LAG(gl_kc) OVER w, 0), COALESCE(LAG(gl_kczje) OVER w, 0), gl_pjjj, gl_kc, "
            "gl_kczje FROM jxc_goodslist WINDOW w AS (PARTITION BY g_sn, ck_sn ORDER BY gl_kdrq, id) "
            "ORDER BY id"));
        for (auto _ : state) {
            Comm::Transaction tx;
            for (int i = 0; i < rows.count(); ++i)
                DBO::ExecSqlText(
                    QStringLiteral("UPDATE jxc_goodslist SET gl_sqsl = ?, gl_sqje = ?, gl_pjjj = ?, "
                                   "gl_kc = ?, gl_kczje = ? WHERE id = ?"),
                    {rows.data[i][1], rows.data[i][2], rows.data[i][3], rows.data[i][4], rows.data[i][5],
                     rows.data[i][0]});
            tx.commit();
        }
        state.counters["rows"] = rows.count();
        // The shop as it was, for the recomputation to find the openings to mend.
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET gl_sqsl = 0, gl_sqje = 0"));
        tx.commit();
        return;
    }
    double longest = 0;
    int cards = 0;
    for (auto _ : state) {
        const StockRepair::RecomputeResult r =
            StockRepair::Recompute(QStringLiteral("-1"), QStringLiteral("2000-01-01"));
        cards = r.cards;
        longest = r.longestTransactionMs;
        if (!r.failed.isEmpty()) state.SkipWithError("a card failed");
    }
    state.counters["cards"] = cards;
    state.counters["longest_tx_ms"] = longest;
}

void serverArgs(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{0, 1}, BenchShop::OnServer() ? std::vector<int64_t>{0, 1} : std::vector<int64_t>{0}});
}

}  // namespace

BENCHMARK(BM_StockQuery)->Apply(serverArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_History)->Apply(serverArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Apply(serverArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompute)->Apply(serverArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
