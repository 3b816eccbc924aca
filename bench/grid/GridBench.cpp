// The goods list in grid mode over a long table: the first rows, a scroll to the end, a header
// re-sort and the footer sums. Showing the first rows must not depend on the length of the list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"

namespace {

// The list is ordered by g_sn, while the rows are inserted with scrambled numbers, so neither id
// nor insertion order gives the displayed order.
const QString kGoods = QStringLiteral(
    "SELECT id, g_sn, g_name, dw_name, gg_name, g_kc, g_jj, g_sj, g_jy FROM jxc_goods ORDER BY g_sn");

// One database per list length, filled once and reopened when a benchmark switches to it.
void useGoodsDatabase(int rows) {
    BenchShop::Use(rows, [rows] {
        // Goods already in the new shop are cleared first, so the list holds exactly `rows` goods.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goods"));
        // The goods number is i * 7919 modulo the prime 1000003, padded to eight digits: i = 1
        // gives 00007919 and i = 127 gives 00005710, so the numbers jump about yet stay distinct
        // for i below 1000003. The int product fits only up to i = 271181, which a longer list
        // would have to respect.
        for (int i = 0; i < rows; ++i)
            DBO::ExecSqlText(
                QStringLiteral(
                    "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name, g_kc, g_jj, g_sj, g_jy) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("%1").arg(i * 7919 % 1000003, 8, 10, QLatin1Char('0')),
                 QStringLiteral("商品名称%1号").arg(i), QStringLiteral("个"),
                 QStringLiteral("规格%1").arg(i % 50), (i % 97) * 1.25, 1 + (i % 1000) * 0.37,
                 2 + (i % 800) * 0.55, i % 11 == 0 ? 1 : 0});
    });
}

// The field names must match the columns selected in kGoods. The footer has three figures to work
// out: a count under g_name and sums of g_kc and g_jj.
std::vector<GridColumn> goodsColumns() {
    return {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 40),
        GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号")),
        GridColumn::number(QStringLiteral("g_kc"), QStringLiteral("当前库存"), QStringLiteral("#0.00;-#.00"))
            .sum(),
        GridColumn::number(QStringLiteral("g_jj"), QStringLiteral("预设进价"),
                           QStringLiteral("￥,0.00;-￥,0.00"))
            .sum(),
        GridColumn::number(QStringLiteral("g_sj"), QStringLiteral("预设售价"),
                           QStringLiteral("￥,0.00;-￥,0.00")),
        GridColumn::flag(QStringLiteral("g_jy"), QStringLiteral("禁用"))};
}

// The grid keeps a pointer to the model, so the model is declared first: members are destroyed in
// reverse order, and the grid goes while its model still exists.
struct GoodsGrid {
    SqlRowModel model;
    DataGrid grid;
    GoodsGrid() {
        model.setGridMode(true, 100);
        model.setQuery(kGoods);
        grid.resize(900, 600);
        grid.setColumns(goodsColumns());
        grid.setModel(&model);
        grid.show();
        QApplication::processEvents();  // exposed, so repaint() really paints
    }
    // repaint() draws at once, inside the timed region; update() would only queue a paint event,
    // and the benchmark loops never run the event loop.
    void paint() { grid.view()->viewport()->repaint(); }
};

// Opening the list: first page, true total, footer, and the visible rows painted.
void BM_GridFirstRows(benchmark::State& state) {
    useGoodsDatabase(static_cast<int>(state.range(0)));
    GoodsGrid g;
    for (auto _ : state) {
        g.model.open();
        g.paint();
    }
    // Divided by the iterations, the counter reads as statements per opening, whatever number of
    // passes the library chooses.
    state.counters["statements"] = g.model.statementsRun() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridFirstRows)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same opening without the paint, so the gap to BM_GridFirstRows is the cost of drawing.
void BM_GridOpenOnly(benchmark::State& state) {
    useGoodsDatabase(static_cast<int>(state.range(0)));
    GoodsGrid g;
    for (auto _ : state) g.model.open();
}
BENCHMARK(BM_GridOpenOnly)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_GridScrollToEnd(benchmark::State& state) {
    useGoodsDatabase(static_cast<int>(state.range(0)));
    GoodsGrid g;
    for (auto _ : state) {
        // Reopening off the clock makes each pass scroll from a freshly opened list, not from the
        // end the previous pass reached.
        state.PauseTiming();
        g.model.open();
        state.ResumeTiming();
        g.grid.view()->scrollToBottom();
        g.paint();
    }
}
BENCHMARK(BM_GridScrollToEnd)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_GridHeaderResort(benchmark::State& state) {
    useGoodsDatabase(static_cast<int>(state.range(0)));
    GoodsGrid g;
    g.model.open();
    bool descending = false;
    for (auto _ : state) {
        // The direction flips on each pass, so every sort asks for an order other than the current
        // one. g_kc takes only 97 values, leaving about 515 of the 50,000 rows tied on each.
        g.model.sortBy(QStringLiteral("g_kc"), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        g.paint();
        descending = !descending;
    }
}
BENCHMARK(BM_GridHeaderResort)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_GridFooterSums(benchmark::State& state) {
    useGoodsDatabase(static_cast<int>(state.range(0)));
    GoodsGrid g;
    // Opened once before the loop, so only the footer's refresh is timed.
    g.model.open();
    for (auto _ : state) g.grid.refreshFooter();
}
BENCHMARK(BM_GridFooterSums)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
