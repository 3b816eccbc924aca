// The terminal reports' searches over March 2024 (10,000 ledger rows, 2,000 sales) in a shop whose goods
// ledger holds 1,000,000 rows and 200,000 sales, against a shop holding only that month. The period
// conditions read their index, so the long history costs at most about twice as much.
#include <benchmark/benchmark.h>

#include <QDateEdit>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "frontdesk/Posxs_Hy.h"
#include "frontdesk/Posxs_Lsz.h"
#include "frontdesk/Posxs_Ph.h"
#include "frontdesk/Posxs_Sytj.h"
#include "frontdesk/Posxs_Tj.h"
#include "kit/SqlRowModel.h"

namespace {

// Five ledger rows go to each sale, so the two figures must keep that ratio: row 10,000 falls on
// sale (10000 - 1) / 5 + 1 = 2000, the last one. With fewer sales, the later ledger rows would
// name sales that do not exist.
constexpr int kMonthLedger = 10000;
constexpr int kMonthSales = 2000;

// The cashiers, the member and 500 goods come first, because the later inserts repeat their names
// and numbers as plain text. Everything derives from the row number i, so a given size yields the
// same rows.
void fillShop(int ledger, int sales) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jyt) VALUES "
                       "('100002', '收银一', '100001', '', 0), ('100003', '收银二', '100001', '', 0)"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn) VALUES "
                       "('200001', 'VIP01', '会员一', 'HYY', '13900000001', '100002')"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_kc) ") +
        BenchShop::Numbers(500) +
        QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '商品' || CAST(i AS TEXT), 'SP', '个', '1000', 0 "
                       "FROM n"));
    // An SQL expression over i, not a value: spliced into both the sale heads and their goods
    // lines, it gives each head exactly one line under the same number.
    const QString sale = QStringLiteral("'XS' || CAST(i AS TEXT)");
    // One sale in ten is 'qtxs', one in three belongs to the member inserted above, and the
    // cashiers alternate. Keep the space in "i % 2": written as "%2", arg() would put the date
    // expression there.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_lsxsd (gl_djh, ls_zt, ls_xsrq, ck_sn, u_sn, hy_sn, a_name, ls_yfje, ls_sfje, "
            "pos_xj, pos_sdjf, ls_note) ") +
        BenchShop::Numbers(sales) +
        QStringLiteral(
            "SELECT %1, CASE WHEN i % 10 = 0 THEN 'qtxs' ELSE 'pos' END, %2 || ' 10:00:00', '100001', "
            "'100001', CASE WHEN i % 3 = 0 THEN '200001' ELSE '100001' END, "
            "CASE WHEN i % 2 = 0 THEN '收银一' ELSE '收银二' END, 50, 50, 50, 5, '' FROM n")
            .arg(sale, BenchShop::MarchOrEarlier(QStringLiteral("i"), kMonthSales)));
    // The amounts agree with the heads: 2 pieces at 25 make 50, and at a cost of 15 they cost 30.
    // The goods number i % 500 + 1 stays within G1 to G500, the goods inserted above.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_cbj, ls_zcb, a_name, "
            "t_zp) ") +
        BenchShop::Numbers(sales) +
        QStringLiteral("SELECT %1, 'G' || CAST(i % 500 + 1 AS TEXT), 25, 2, 50, 1, 15, 30, "
                       "CASE WHEN i % 2 = 0 THEN '收银一' ELSE '收银二' END, '' FROM n")
            .arg(sale));
    // Ledger rows: five per sale number, so the month's rows point at the month's sales.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, gl_dj, gl_sl, gl_zje, "
            "gl_lr, a_name, u_name, ck_sn, ck_name, gl_fdmc) ") +
        BenchShop::Numbers(ledger) +
        QStringLiteral(
            "SELECT CASE WHEN i % 20 = 0 THEN 'xt' ELSE 'xs' END, 'XS' || CAST((i - 1) / 5 + 1 AS TEXT), "
            "%1, 'G' || CAST(i % 500 + 1 AS TEXT), '商品' || CAST(i % 500 + 1 AS TEXT), 'SP', 25, "
            "CASE WHEN i % 20 = 0 THEN -1 ELSE 2 END, CASE WHEN i % 20 = 0 THEN -25 ELSE 50 END, "
            "CASE WHEN i % 20 = 0 THEN -10 ELSE 20 END, CASE WHEN i % 2 = 0 THEN '收银一' ELSE '收银二' END, "
            "'默认员工', '100001', '主仓库', '99' FROM n")
            .arg(BenchShop::MarchOrEarlier(QStringLiteral("((i - 1) / 5 + 1)"), kMonthSales)));
}

// Arg 0: the month alone; arg 1: the month in the long history.
void useShop(int full) {
    // The first argument only tells the two shops apart here; the sizes are in the fill functions.
    if (full)
        BenchShop::Use(1, [] { fillShop(1000000, 200000); });
    else
        BenchShop::Use(0, [] { fillShop(kMonthLedger, kMonthSales); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = Comm::canSeeCost = true;
    // searchMarch sets only the start of the period, so the program's date is held at the month's
    // last day.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

// A search of one page of a report window over March, read to its total and footer.
void searchMarch(benchmark::State& state, ListWindow* w, int page) {
    useShop(static_cast<int>(state.range(0)));
    w->FormActivate();
    w->showPage(page);
    for (auto _ : state) {
        // Where the pages share their filters, the date box of page 0 is the one to set.
        w->pageFrom(w->listSpec().sharedFilters ? 0 : page)->setDate(QDate(2024, 3, 1));
        w->searchPage(page);
        // The count and the footer are inside the timing, and DoNotOptimize keeps the unused count
        // from being dropped.
        benchmark::DoNotOptimize(w->pageGrid(page)->totalRowCount());
        w->pageGrid(page)->refreshFooter();
    }
    state.counters["rows"] = w->pageGrid(page)->totalRowCount();
}

// The last argument is the page, counted from 0.
void BM_Journal(benchmark::State& s) { searchMarch(s, F_Posxs_Lsz(), 0); }
void BM_JournalLines(benchmark::State& s) { searchMarch(s, F_Posxs_Lsz(), 1); }
void BM_Statistics(benchmark::State& s) { searchMarch(s, F_Posxs_Tj(), 0); }
void BM_RankGoods(benchmark::State& s) { searchMarch(s, F_Posxs_Ph(), 0); }
void BM_RankCashiers(benchmark::State& s) { searchMarch(s, F_Posxs_Ph(), 1); }
void BM_RankClasses(benchmark::State& s) { searchMarch(s, F_Posxs_Ph(), 2); }
void BM_MemberDocuments(benchmark::State& s) { searchMarch(s, F_Posxs_Hy(), 0); }
void BM_CashierLines(benchmark::State& s) { searchMarch(s, F_Posxs_Sytj(), 0); }
void BM_CashierTotals(benchmark::State& s) { searchMarch(s, F_Posxs_Sytj(), 1); }

// Each search is reported twice, as /0 for the month alone and /1 for the long history; compare
// the two.
#define POS_BENCH(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
POS_BENCH(BM_Journal);
POS_BENCH(BM_JournalLines);
POS_BENCH(BM_Statistics);
POS_BENCH(BM_RankGoods);
POS_BENCH(BM_RankCashiers);
POS_BENCH(BM_RankClasses);
POS_BENCH(BM_MemberDocuments);
POS_BENCH(BM_CashierLines);
POS_BENCH(BM_CashierTotals);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
