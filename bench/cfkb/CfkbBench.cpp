// The split and bundle window's goods lists on generated shops of 1,000 and 50,000 goods kept in three
// warehouses: the header-goods panel of either entry tab and the two component pickers, each up to its
// first page. Only a page is read, so the larger shop costs about what the smaller does. The second
// argument chooses the database: 0 SQLite, 1 the PostgreSQL server (needs VELMORA_TEST_PG).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "inventory/Cfkb.h"
#include "inventory/Cfkb_Add.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"

namespace {

bool useShop(benchmark::State& state) {
    const bool server = state.range(1) == 1;
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return false;
    }
    const int goods = static_cast<int>(state.range(0));
    BenchShop::UseOn(server, goods, [goods] {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) VALUES "
                           "('100002', '二号仓', '', 0), ('100003', '三号仓', '', 0)"));
        DBO::ExecSqlText(
            BenchShop::Numbers(goods) +
            QStringLiteral(" INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_jj, "
                           "g_pjjj, g_cgpl, g_jy) SELECT 'G' || CAST(100000 + i AS varchar(8)), "
                           "'商品名称' || CAST(i AS varchar(8)) || '号', 'SP', '1000', '个', 30, 2.5, "
                           "2.5, i % 50, 0 FROM n"));
        for (const char* ck : {"100001", "100002", "100003"})
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                               "SELECT g_sn, ?, 10, 10, 2.5, 0 FROM jxc_goods"),
                {QString::fromLatin1(ck)});
    });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeCost = true;
    return true;
}

// The header-goods panel of the split (goods with a stock row in the warehouse) or the bundle (every
// goods) as the goods button opens it.
void BM_CfkbHeaderGoods(benchmark::State& state, bool split) {
    if (!useShop(state)) return;
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    if (!split) w->initcxTab2();  // the bundle tab is made ready when it is shown
    CfkbEntry& e = w->entry(split);
    for (auto _ : state) {
        w->openGoods(e);
        e.goodsPanel->grid->repaint();
    }
    state.counters["rows"] = e.goodsPanel->grid->rowCount();
}

// The split's and the bundle's component picker opened over the entry tab.
void BM_CfkbPicker(benchmark::State& state, bool split) {
    if (!useShop(state)) return;
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    if (!split) w->initcxTab2();
    w->pickingSplit = split;
    GoodsPicker* p = split ? static_cast<GoodsPicker*>(F_Cfkb_Add()) : F_Cfkb_Add2();
    p->setWindow(w);
    Comm::argDocKind = QStringLiteral("cfkb");
    p->show();
    QApplication::processEvents();
    const int before = p->goodsModel1()->rowsRead();
    for (auto _ : state) {
        p->FormActivate();
        p->repaint();
    }
    state.counters["rows"] = p->goodsModel1()->rowCount();
    state.counters["read"] =
        (p->goodsModel1()->rowsRead() - before) / static_cast<double>(state.iterations());
    p->hide();
}

void shops(benchmark::internal::Benchmark* b) {
    b->Args({1000, 0})->Args({50000, 0})->Args({1000, 1})->Args({50000, 1})->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_CfkbHeaderGoods, split, true)->Apply(shops);
BENCHMARK_CAPTURE(BM_CfkbHeaderGoods, bundle, false)->Apply(shops);
BENCHMARK_CAPTURE(BM_CfkbPicker, split, true)->Apply(shops);
BENCHMARK_CAPTURE(BM_CfkbPicker, bundle, false)->Apply(shops);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
