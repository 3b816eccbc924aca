// March 2024 (10,000 goods-ledger rows, 2,000 customer-ledger rows) in a shop whose goods ledger holds
// 1,000,000 rows and whose customer ledger holds 200,000, against a shop holding only that month: the
// commission and the member ranking read their periods through the date indexes, so the long history
// costs at most about twice as much. The stock alarm over 50,000 goods against 1,000.
// Arguments: {size, server}: size 0 the month alone, 1 the long history; server 1 on VELMORA_TEST_PG.
#include <benchmark/benchmark.h>

#include <QDate>

#include "bench/support/BenchShop.h"
#include "core/database/DBO.h"
#include "core/money/CommCommission.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "inventory/Kcbj.h"
#include "kit/SqlRowModel.h"
#include "members/Pfzw.h"
#include "platform/DataGrid.h"

namespace {

// Row counts of the short shop; the long one passes 1,000,000 and 200,000 to fillSales. Both keep
// five ledger rows to one sale, which the document numbers below rely on.
constexpr int kMonthLedger = 10000;
constexpr int kMonthCustomer = 2000;
constexpr int kMembers = 2000;

// Three staff members, one per rule; goods of every commission class; sales with one line each and
// their customer-ledger rows; ledger rows of the staff and the members.
void fillSales(int ledger, int customer) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs, u_jy) VALUES "
                       "('100002', '员工一', 0, 5, 0, 1, 0), ('100003', '员工二', 1, 10, 2, 1, 0), "
                       "('100004', '员工三', 1, 10, 0, 1, 0)"));
    // Number and name come from the same remainder, so they always mean the same person: i = 4
    // leaves 1, which gives 100003 and 员工二. %1 is filled with the row's counter column later.
    const QString staff = QStringLiteral("CAST(100002 + %1 % 3 AS TEXT)");
    const QString staffName =
        QStringLiteral("CASE WHEN %1 % 3 = 0 THEN '员工一' WHEN %1 % 3 = 1 THEN '员工二' ELSE '员工三' END");
    // The remainder i % 4 spreads the goods evenly over the classes 0 to 3.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, g_tclb, g_tc) ") +
        BenchShop::Numbers(500) +
        QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '商品' || CAST(i AS TEXT), 'SP', '个', 0, "
                       "i % 4, 2 FROM n"));
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn) ") +
                     BenchShop::Numbers(kMembers) +
                     QStringLiteral("SELECT 'M' || CAST(i AS TEXT), 'K' || CAST(i AS TEXT), '会员' || "
                                    "CAST(i AS TEXT), 'HY', '100001', '100001' FROM n"));
    // The sale, its line and its customer-ledger row are all built from the same i, so this one
    // expression ties the three tables together.
    const QString sale = QStringLiteral("'XS' || CAST(i AS TEXT)");
    // The arg calls apply to the last literal only, before it is joined to the rest. The first
    // call fills %1 to %3 in one pass, and the second puts the member count into %4.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_lsxsd (gl_djh, ls_zt, ls_xsrq, ck_sn, u_sn, hy_sn, ls_status, ls_yfje, "
            "ls_sfje) ") +
        BenchShop::Numbers(customer) +
        QStringLiteral("SELECT %1, 'pf', %2, '100001', %3, 'M' || CAST(i % %4 + 1 AS TEXT), 1, 50, 40 FROM n")
            .arg(sale, BenchShop::MarchOrEarlier(QStringLiteral("i"), kMonthCustomer),
                 staff.arg(QStringLiteral("i")))
            .arg(kMembers));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, t_zp) ") +
        BenchShop::Numbers(customer) +
        QStringLiteral("SELECT %1, 'G' || CAST(i % 500 + 1 AS TEXT), 25, 2, 50, '' FROM n").arg(sale));
    // Date, staff member and the amounts 50 and 40 repeat those of the sale with the same i, so
    // the two tables agree.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ysyfk (gl_djh, k_type, k_rq, k_djlx, k_yfje, k_sfje, u_sn) ") +
        BenchShop::Numbers(customer) +
        QStringLiteral("SELECT %1, 'kh', %2, 'XS', 50, 40, %3 FROM n")
            .arg(sale, BenchShop::MarchOrEarlier(QStringLiteral("i"), kMonthCustomer),
                 staff.arg(QStringLiteral("i"))));
    // Five ledger rows share a document: i = 5 still gives XS1, i = 6 gives XS2. Every twentieth
    // row is of kind xt with negative figures: i = 20 has quantity -1 at price 25 and cost 15,
    // hence amount -25 and profit -10. Here u_name holds the staff name, not the number.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_dzl, gl_cbj, "
            "gl_sl, gl_zje, gl_lr, u_name, ghs_sn, ck_sn) ") +
        BenchShop::Numbers(ledger) +
        QStringLiteral(
            "SELECT CASE WHEN i % 20 = 0 THEN 'xt' ELSE 'xs' END, 'XS' || CAST((i - 1) / 5 + 1 AS TEXT), %1, "
            "'G' || CAST(i % 500 + 1 AS TEXT), '商品' || CAST(i % 500 + 1 AS TEXT), 25, 1, 15 + i % 10, "
            "CASE WHEN i % 20 = 0 THEN -1 ELSE 2 END, CASE WHEN i % 20 = 0 THEN -25 ELSE 50 END, "
            "CASE WHEN i % 20 = 0 THEN -10 ELSE 20 END, %2, 'M' || CAST(i % %3 + 1 AS TEXT), '100001' FROM n")
            .arg(BenchShop::MarchOrEarlier(QStringLiteral("i"), kMonthLedger),
                 staffName.arg(QStringLiteral("i")))
            .arg(kMembers));
}

// Goods with stock around their minimum, twenty of them short whatever the number of goods.
void fillGoods(int goods) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100002', '二号仓', '')"));
    // goods / 20 is the spacing of the short goods: 1,000 goods give every 50th and 50,000 every
    // 2,500th, twenty in both cases. These have 1 in stock against a minimum of 5, the others 20.
    // Fewer than 20 goods would make the divisor 0.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, g_zdkc, g_jy) ") +
        BenchShop::Numbers(goods) +
        QStringLiteral("SELECT 'A' || CAST(i AS TEXT), '商品' || CAST(i AS TEXT), 'SP', '个', "
                       "CASE WHEN i % %1 = 0 THEN 1 ELSE 20 END, 5, 0 FROM n")
            .arg(goods / 20));
    // Uses the same condition as above, so the stock in warehouse 100001 equals the total kept
    // with the goods. Warehouse 100002 gets no stock rows here.
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) ") +
                     BenchShop::Numbers(goods) +
                     QStringLiteral("SELECT 'A' || CAST(i AS TEXT), '100001', CASE WHEN i % %1 = 0 THEN 1 "
                                    "ELSE 20 END FROM n")
                         .arg(goods / 20));
}

void logIn() {
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = Comm::canSeeCost = true;
    // Fixes the program's clock inside the month that the benchmarks read, so the result doesn't
    // depend on the day they are run.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

void useSales(const benchmark::State& state) {
    const bool server = state.range(1) != 0;
    // The second argument of UseOn tells the shops apart: 0 and 1 here, 2 and 3 in BM_StockAlarm.
    // A new shop with other contents needs its own number.
    if (state.range(0))
        BenchShop::UseOn(server, 1, [] { fillSales(1000000, 200000); });
    else
        BenchShop::UseOn(server, 0, [] { fillSales(kMonthLedger, kMonthCustomer); });
    logIn();
}

void BM_Commission(benchmark::State& state) {
    useSales(state);
    Comm::CommissionScope scope;
    scope.giftAndDiscountSum = true;
    for (auto _ : state)
        Comm::BuildCommissionRows(QStringLiteral("admin"), QStringLiteral("2024-03-01"),
                                  QStringLiteral("2024-03-31"), scope);
    // Counted after the loop, so this query isn't part of the measured time.
    state.counters["rows"] =
        DBO::QueryInt(QStringLiteral("SELECT COUNT(*) FROM jxc_jxchz WHERE a_name = 'admin'"));
}

void BM_MemberRanking(benchmark::State& state) {
    useSales(state);
    // The window is activated and its page shown before the loop, so only the search, the row
    // count and the footer are timed.
    TF_Pfzw* w = F_Pfzw();
    w->FormActivate();
    w->showPage(3);
    for (auto _ : state) {
        w->searchPage(3);
        benchmark::DoNotOptimize(w->pageGrid(3)->totalRowCount());
        w->pageGrid(3)->refreshFooter();
    }
    state.counters["rows"] = w->pageGrid(3)->totalRowCount();
}

void BM_StockAlarm(benchmark::State& state) {
    const int goods = state.range(0) ? 50000 : 1000;
    // Adding the size to 2 gives the shops numbers 2 and 3, clear of the sales shops. The lambda
    // copies goods, which decides how many rows are made.
    BenchShop::UseOn(state.range(1) != 0, 2 + int(state.range(0)), [goods] { fillGoods(goods); });
    logIn();
    TF_Kcbj* w = F_Kcbj();
    w->FormActivate();
    for (auto _ : state) {
        // One round is what a user waits for after pressing the query button: the search, the
        // number of rows and the footer.
        w->btnQueryClick();
        benchmark::DoNotOptimize(w->cxGrid1->totalRowCount());
        w->cxGrid1->refreshFooter();
    }
    state.counters["rows"] = w->cxGrid1->totalRowCount();
}

// {size, server}; the server runs only when VELMORA_TEST_PG names it.
void sizes(benchmark::internal::Benchmark* b) {
    // Apply calls this while the benchmarks are being registered, before main runs, so the server
    // must be known by then. Without it two runs remain, {0, 0} and {1, 0}; with it there are
    // four.
    for (int server : {0, 1}) {
        if (server && !BenchShop::OnServer()) continue;
        for (int size : {0, 1}) b->Args({size, server});
    }
}
BENCHMARK(BM_Commission)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberRanking)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockAlarm)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

// Two of the benchmarks open windows, and Qt widgets need an application object before they are
// built.
int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
