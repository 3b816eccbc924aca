// The purchase goods picker opened headlessly over a receipt on generated shops: class tree, the
// first page of goods, the true count in the footer and an empty basket. Only a page is read, so
// the larger shop costs about what the smaller does.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "purchasing/Cgjh.h"
#include "purchasing/Cgjh_Add.h"

namespace {

void usePickerShop(int goods) {
    BenchShop::Use(goods, [goods] {
        for (int i = 0; i < goods; ++i)
            DBO::ExecSqlText(
                QStringLiteral(
                    "INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_jj, g_cgpl, "
                    "g_jy) VALUES (?, ?, 'SP', '1000', ?, ?, ?, ?, 0)"),
                {QStringLiteral("%1").arg((i + 1) * 7919 % 1000003, 8, 10, QLatin1Char('0')),
                 QStringLiteral("商品名称%1号").arg(i), QStringLiteral("个"), (i % 97) * 1.25,
                 1 + (i % 1000) * 0.37, i % 50});
    });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeCost = true;
}

void BM_PurchasePickerOpen(benchmark::State& state) {
    usePickerShop(static_cast<int>(state.range(0)));
    TF_Cgjh* w = F_Cgjh();
    w->FormActivate();
    TF_Cgjh_Add* p = F_Cgjh_Add();
    p->setWindow(w);
    Comm::argDocKind = QStringLiteral("cgjh");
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
}
BENCHMARK(BM_PurchasePickerOpen)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
