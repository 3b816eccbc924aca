// The counter's goods picker opened headlessly on shops of 1,000 and 50,000 goods, every one stocked in
// the sale's warehouse: the opening (first page of the most sold goods), a header re-sort (on the goods
// number, and on the stock column) and searches typed into the box; the true counts apart. The larger
// shop should cost about what the smaller does: every step reads one page, never the whole list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/support/BenchShop.h"
#include "bench/support/BenchTarget.h"
#include "bench/support/TimedSteps.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "frontdesk/Qtxs_Add2.h"
#include "kit/SqlRowModel.h"

namespace {

void fill(int goods) {
    DBO::ExecSqlText(
        BenchShop::Numbers(goods) +
        QStringLiteral(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_sj, g_jj, g_lsj, "
            "g_xspl, g_cgpl, g_jy, g_tjsp, g_tjqx, g_tj, g_hyj) SELECT CAST(10000000 + i AS TEXT), "
            "'商品' || CAST(i AS TEXT), 'SP' || CAST(i % 500 AS TEXT), '1000', '个', 1 + i % 40, "
            "2 + (i % 1000) * 0.5, 1 + (i % 1000) * 0.37, 3 + (i % 1000) * 0.5, (i * 7) % 997, 0, 0, "
            "0, 0, 0, 0 FROM n"));
    DBO::ExecSqlText(
        BenchShop::Numbers(goods) +
        QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) SELECT "
                       "1 + i % 40, 1, 1 + i % 40, 0, CAST(10000000 + i AS TEXT), '100001' FROM n"));
}

TF_Qtxs_Add2* openShop(benchmark::State& state) {
    const int goods = static_cast<int>(state.range(0));
    BenchShop::Use(goods, [goods] { fill(goods); });
    // A server vacuums freshly loaded tables by itself (autovacuum, off on the test server): the counts
    // read the indexes alone there, as they do here.
    BenchShop::Vacuum({QStringLiteral("jxc_goods"), QStringLiteral("jxc_kcsp")});
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = true;
    Comm::csKc = QStringLiteral("0");
    static BenchTarget target(QString(), QStringLiteral("100001"), QStringLiteral("100001"));
    TF_Qtxs_Add2* p = F_Qtxs_Add2();
    p->setWindow(&target);
    p->show();
    QApplication::processEvents();
    return p;
}

void BM_FrontdeskPicker(benchmark::State& state) {
    TF_Qtxs_Add2* p = openShop(state);
    SqlRowModel* m = p->goodsModel1();
    // Each step reads its first page. The true counts (read when the event loop turns, for the footer)
    // are timed by the benchmark below: run between these steps they left only the larger shop's next
    // step behind a long pause, and any pause of that length slows the next step of either shop alike.
    BenchShop::RunTimedSteps(
        state, {{"open", [p] { p->FormActivate(); }},
                {"resort", [m] { m->sortBy(QStringLiteral("g_sn"), Qt::DescendingOrder); }},
                {"resort_stock", [m] { m->sortBy(QStringLiteral("kc_sl"), Qt::DescendingOrder); }},
                {"search", [p] { p->tkey->setText(QStringLiteral("SP12")); }},
                // A goods code typed in full: one goods in either shop, where "SP12" finds 22 of 1,000
                // and 1,100 of 50,000 (its cost follows what it finds).
                {"search_code", [p] { p->tkey->setText(QStringLiteral("10000777")); }},
                {"clear", [p] { p->tkey->clear(); }}});
}

// The true counts of the opened list and of a search, each after the page it belongs to.
void BM_FrontdeskPickerCount(benchmark::State& state) {
    TF_Qtxs_Add2* p = openShop(state);
    SqlRowModel* m = p->goodsModel1();
    int total = 0;
    BenchShop::RunTimedSteps(state, {{"open", [p] { p->FormActivate(); }},
                                     {"count", [m, &total] { total = m->totalRowCount(); }},
                                     {"search", [p] { p->tkey->setText(QStringLiteral("SP12")); }},
                                     {"search_count", [m] { m->totalRowCount(); }},
                                     {"clear", [p] { p->tkey->clear(); }}});
    state.counters["rows"] = total;
}

BENCHMARK(BM_FrontdeskPicker)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontdeskPickerCount)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
