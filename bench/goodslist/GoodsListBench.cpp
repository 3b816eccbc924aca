// The goods list window opened headlessly on generated shops: the class tree, the first goods and
// the footer. Nothing may load every goods, so the larger shop costs about what the smaller does.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "masterdata/Spxxgl.h"

namespace {

void useShop(int goods) {
    BenchShop::Use(goods, [goods] {
        for (int c = 0; c < 20; ++c)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) "
                               "VALUES (?, 1, ?, ?, ?, '')"),
                {c + 3, c + 3, QString::number(1001 + c), QStringLiteral("类别%1").arg(c)});
        for (int i = 0; i < goods; ++i)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, gc_sn, dw_name, g_kc, g_jj, g_sj, g_jy, "
                               "g_zhxs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                {QStringLiteral("%1").arg((i + 1) * 7919 % 1000003, 8, 10, QLatin1Char('0')),
                 QStringLiteral("商品名称%1号").arg(i), QString::number(1001 + i % 20), QStringLiteral("个"),
                 (i % 97) * 1.25, 1 + (i % 1000) * 0.37, 2 + (i % 800) * 0.55, i % 11 == 0 ? 1 : 0});
    });
}

void BM_GoodsListOpen(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    TF_Spxxgl w;
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
        w.FormActivate();
        w.repaint();
    }
    state.counters["rows"] = w.model()->rowCount();
}
BENCHMARK(BM_GoodsListOpen)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
