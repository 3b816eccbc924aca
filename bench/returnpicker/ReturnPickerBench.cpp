// The purchase return picker with returns kept to the supplier's goods, opened headlessly on a shop of
// 50,000 goods, 500 suppliers and 1,000,000 audited purchase lines, against the bare count of the
// supplier's distinct goods: the opening should cost little more than that count. Argument 0 runs on
// SQLite, 1 on the server VELMORA_TEST_PG names; both in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>

#include "bench/support/BenchShop.h"
#include "bench/support/TimedSteps.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "purchasing/Cgth.h"
#include "purchasing/Cgth_Add.h"

namespace {

constexpr int kGoods = 50000;
constexpr int kSuppliers = 500;
constexpr int kLines = 1000000;
constexpr int kLinesPerReceipt = 10;
const QString kSupplier = QStringLiteral("200123");

// Rows numbered 0..n-1 for an INSERT ... SELECT, on both databases.
QString numbers(int n) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
        .arg(n - 1);
}

void fillShop() {
    DBO::ExecSqlText(
        numbers(kGoods) +
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_jj, "
                       "g_cgpl, g_jy) SELECT CAST(10000000 + i AS TEXT), 'G' || CAST(i AS TEXT), "
                       "'SP', '1000', 'PC', i % 97, 1 + (i % 1000) * 0.37, i % 50, 0 FROM n"));
    // Half the goods have a stock row in the default warehouse.
    DBO::ExecSqlText(numbers(kGoods / 2) +
                     QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) "
                                    "SELECT i % 40, 1, i % 40, 0, CAST(10000000 + i * 2 AS TEXT), '100001' "
                                    "FROM n"));
    DBO::ExecSqlText(numbers(kSuppliers) +
                     QStringLiteral("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, "
                                    "ghs_address, ghs_lwje, ghs_forbid) SELECT CAST(200000 + i AS TEXT), "
                                    "'S' || CAST(i AS TEXT), 'S', '', '', '', 0, 0 FROM n"));
    DBO::ExecSqlText(
        numbers(kLines / kLinesPerReceipt) +
        QStringLiteral("INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, "
                       "j_note, j_status, j_th, j_dhdid) SELECT 'CJ' || CAST(1000000 + i AS TEXT), "
                       "CAST(200000 + i % %1 AS TEXT), '100001', '100001', '2024-03-01', 100, 100, "
                       "'', 1, 0, '' FROM n")
            .arg(kSuppliers));
    // Line i belongs to receipt i / 10; each supplier's 2,000 lines fall on about 2,000 goods.
    DBO::ExecSqlText(
        numbers(kLines) +
        QStringLiteral(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, "
            "jh_taxdj, jh_taxje, jh_dzl, jh_bz, a_name) SELECT "
            "'CJ' || CAST(1000000 + i / %1 AS TEXT), CAST(10000000 + (i / %1 * 13 + i % %1 * 5003) % "
            "%2 AS TEXT), 10, 1, 10, 10, 0, 10, 0, 1, '', 'admin' FROM n")
            .arg(kLinesPerReceipt)
            .arg(kGoods));
}

bool useShop(benchmark::State& state) {
    const bool server = state.range(0) != 0;
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return false;
    }
    BenchShop::UseOn(server, 1, fillShop);
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeCost = true;
    Comm::csCt = QStringLiteral("1");
    Comm::csKc = QStringLiteral("1");
    return true;
}

// The server's own CPU per iteration: its share is steadier than the wall time on a busy machine.
void countServerCpu(benchmark::State& state, qint64 serverStart) {
    if (state.range(0) != 0)
        state.counters["server_cpu_ms"] = double(BenchShop::ServerCpuNs() - serverStart) / 1e6 /
                                          double(std::max<int64_t>(1, state.iterations()));
}

// The picker as the return window opens it for the supplier.
TF_Cgth_Add* returnPicker() {
    TF_Cgth* w = F_Cgth();
    w->FormActivate();
    Comm::argGhsSn = kSupplier;
    TF_Cgth_Add* p = F_Cgth_Add();
    p->setWindow(w);
    Comm::argDocKind = QStringLiteral("cgth");
    return p;
}

void BM_ReturnPickerOpen(benchmark::State& state) {
    if (!useShop(state)) return;
    TF_Cgth_Add* p = returnPicker();
    p->show();
    QApplication::processEvents();
    int total = 0;
    // Where an opening's time goes: the opening's steps and first page, the painting, the true count
    // (read at once instead of when the event loop turns, as the footer would).
    BenchShop::RunTimedSteps(state, {{"activate", [p] { p->FormActivate(); }},
                                     {"paint", [p] { p->repaint(); }},
                                     {"count", [p, &total] { total = p->goodsModel1()->totalRowCount(); }}});
    state.counters["rows"] = total;
}

// The same work as the bare count on the picker's side: its list's first page and true count, read
// by the statements the opening runs, without the window's other steps and its painting.
void BM_ReturnPickerList(benchmark::State& state) {
    if (!useShop(state)) return;
    TF_Cgth_Add* p = returnPicker();
    p->FormActivate();
    int total = 0;
    const qint64 serverStart = BenchShop::ServerCpuNs();
    for (auto _ : state) {
        p->loadGoods();
        total = p->goodsModel1()->totalRowCount();
    }
    state.counters["rows"] = total;
    countServerCpu(state, serverStart);
}

void BM_SupplierGoodsCount(benchmark::State& state) {
    if (!useShop(state)) return;
    int goods = 0;
    const qint64 serverStart = BenchShop::ServerCpuNs();
    for (auto _ : state)
        goods = DBO::QueryInt(
            QStringLiteral("SELECT count(DISTINCT s.g_sn) FROM jxc_jhd h JOIN jxc_jhsp s ON s.j_sn = h.j_sn "
                           "WHERE h.ghs_sn = ? AND h.j_status = 1"),
            {kSupplier});
    state.counters["goods"] = goods;
    countServerCpu(state, serverStart);
}

BENCHMARK(BM_SupplierGoodsCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReturnPickerList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReturnPickerOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
