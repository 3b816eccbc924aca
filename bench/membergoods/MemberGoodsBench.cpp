// The member card settings over generated shops of 1,000 and 50,000 goods (one in fifty marked as
// special-points goods, one in fifty as gifts): opening the points page and the gift page, and one
// keystroke in the gift page's goods filter. Each opening reads both lists' first pages with their true
// counts, as the shop owner sees them once the window settles, so the larger shop should cost about
// what the smaller does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "bench/support/BenchShop.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "members/Hyksz.h"

namespace {

void useShop(int goods) {
    BenchShop::Use(goods, [goods] {
        DBO::ExecSqlText(
            BenchShop::Numbers(goods) +
            QStringLiteral(
                " INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, gc_sn, g_jy, "
                "g_tssp, "
                "g_tsjf, g_iszp, g_zpjf, g_kc, g_pjjj) SELECT substr(CAST(10000000 + i AS TEXT), 2), "
                "'商品' || i, 'SP' || i, '个', '', '', '0101', CASE WHEN i % 97 = 0 THEN 1 ELSE 0 END, "
                "CASE WHEN i % 50 = 1 THEN 1 ELSE 0 END, CASE WHEN i % 50 = 1 THEN 5 ELSE 0 END, "
                "CASE WHEN i % 50 = 2 THEN 1 ELSE 0 END, CASE WHEN i % 50 = 2 THEN 300 ELSE 0 END, 10, 5 "
                "FROM n"));
    });
}

TF_Hyksz& openWindow(int goods) {
    useShop(goods);
    // A server vacuums freshly loaded tables by itself (autovacuum, off on the test server): the lists'
    // counts read their covering index alone there, as they do here.
    BenchShop::Vacuum({QStringLiteral("jxc_goods")});
    static TF_Hyksz* w = nullptr;
    delete w;
    w = new TF_Hyksz;
    w->show();
    w->FormActivate();
    QApplication::processEvents();
    return *w;
}

// The window settles: the deferred counts are read and the page painted.
void settle(TF_Hyksz& w) {
    QApplication::processEvents();
    w.repaint();
}

void pageOpening(benchmark::State& state, int page) {
    TF_Hyksz& w = openWindow(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.cxPage->setCurrentIndex(0);
        w.cxPage->setCurrentIndex(page);
        settle(w);
    }
    SqlRowModel* all = page == 1 ? w.Q_Goods2 : w.Q_Goods3;
    SqlRowModel* marked = page == 1 ? w.Q_Tssp : w.Q_Zpsp;
    state.counters["all"] = all->totalRowCount();
    state.counters["marked"] = marked->totalRowCount();
}

void BM_PointsPageOpen(benchmark::State& state) { pageOpening(state, 1); }
BENCHMARK(BM_PointsPageOpen)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_GiftPageOpen(benchmark::State& state) { pageOpening(state, 2); }
BENCHMARK(BM_GiftPageOpen)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// "编号或名称：" on the gift page: a digit typed after "1", then taken back, one keystroke each turn.
void BM_GiftFilterKeystroke(benchmark::State& state) {
    TF_Hyksz& w = openWindow(static_cast<int>(state.range(0)));
    w.cxPage->setCurrentIndex(2);
    w.tKey3->setFocus();
    QTest::keyClicks(w.tKey3, QStringLiteral("1"));
    settle(w);
    bool add = true;
    for (auto _ : state) {
        if (add)
            QTest::keyClick(w.tKey3, Qt::Key_2);
        else
            QTest::keyClick(w.tKey3, Qt::Key_Backspace);
        add = !add;
        settle(w);
    }
    state.counters["rows"] = w.Q_Goods3->totalRowCount();
}
BENCHMARK(BM_GiftFilterKeystroke)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
