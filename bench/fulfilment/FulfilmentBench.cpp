// The goods receipt window's "待入库单据查询" list (over all time) and its picker's first page, on a shop
// of 10,000 or 1,000,000 audited purchase lines of which 2,000 are still outstanding, and the goods
// issue's "待出库单据查询" and picker the same over audited sales lines: the larger shop should cost at
// most half as much again as the smaller. The first argument picks the size (0: 10,000,
// 1: 1,000,000), the second SQLite (0) or the server VELMORA_TEST_PG names (1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <functional>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "purchasing/Cgrk.h"
#include "purchasing/Cgrk_Add.h"
#include "sales/Spck.h"
#include "sales/Spck_Add.h"

namespace {

constexpr int kGoods = 50000;
constexpr int kSuppliers = 500;
constexpr int kLinesPerReceipt = 10;
constexpr int kOpenReceipts = 200;  // 2,000 outstanding lines, all of one supplier
const QString kSupplier = QStringLiteral("200007");

int linesOf(int size) { return size == 0 ? 10000 : 1000000; }

void fillGoods() {
    DBO::ExecSqlText(
        BenchShop::Numbers(kGoods) +
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_jj, g_cgpl, "
                       "g_jy) SELECT CAST(10000000 + i AS TEXT), 'G' || CAST(i AS TEXT), 'SP', '1000', "
                       "'PC', 0, 1, 0, 0 FROM n"));
}

void fillShop(int lines) {
    fillGoods();
    DBO::ExecSqlText(
        BenchShop::Numbers(kSuppliers) +
        QStringLiteral("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, "
                       "ghs_lwje, ghs_forbid) SELECT CAST(200000 + i AS TEXT), 'S' || CAST(i AS TEXT), "
                       "'S', '', '', '', 0, 0 FROM n"));
    // The first receipts are the open ones, all of one supplier; the rest are received in full.
    DBO::ExecSqlText(
        BenchShop::Numbers(lines / kLinesPerReceipt) +
        QStringLiteral(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_note, j_status, "
            "j_th, j_dhdid, j_crk) SELECT 'CJ' || CAST(1000000 + i AS TEXT), CASE WHEN i <= %1 THEN "
            "'%2' ELSE CAST(200000 + i % %3 AS TEXT) END, '100001', '100001', '2024-03-01', 100, 100, "
            "'', 1, 0, '', CASE WHEN i <= %1 THEN 0 ELSE 1 END FROM n")
            .arg(kOpenReceipts)
            .arg(kSupplier)
            .arg(kSuppliers));
    DBO::ExecSqlText(
        BenchShop::Numbers(lines) +
        QStringLiteral(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
            "jh_dzl, jh_bz, a_name, jh_rksl, jh_qxsl) SELECT 'CJ' || CAST(1000000 + (i - 1) / %1 + 1 AS "
            "TEXT), CAST(10000001 + (i * 7) % %2 AS TEXT), 10, 2, 20, 20, 0, 10, 0, 1, '', 'admin', "
            "CASE WHEN (i - 1) / %1 + 1 <= %3 THEN 0 ELSE 2 END, 0 FROM n")
            .arg(kLinesPerReceipt)
            .arg(kGoods)
            .arg(kOpenReceipts));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET id2 = id"));
}

// Connects to the case's shop (shops `first` and `first` + 1 by size) on the case's database; false
// when the server is asked for and not set.
bool useCase(benchmark::State& state, int first, void (*fill)(int lines)) {
    const int size = int(state.range(0));
    const bool server = state.range(1) != 0;
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return false;
    }
    BenchShop::UseOn(server, size + first, [size, fill] { fill(linesOf(size)); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    return true;
}

bool useShop(benchmark::State& state) {
    if (!useCase(state, 1, fillShop)) return false;
    Comm::canSeeCost = true;
    Comm::csSprk = QStringLiteral("1");
    return true;
}

// Runs `step` as the measured body; the rows it found and the shop's lines are the counters.
void measure(benchmark::State& state, const std::function<int()>& step) {
    int total = 0;
    for (auto _ : state) total = step();
    state.counters["rows"] = total;
    state.counters["lines"] = linesOf(int(state.range(0)));
}

// The window on the supplier of the open receipts, its source tab over all time.
TF_Cgrk* receiptWindow() {
    TF_Cgrk* w = F_Cgrk();
    w->FormActivate();
    Comm::argGhsSn = kSupplier;
    w->sourceTab->enter();
    w->sourceTab->from()->setDate(QDate(2000, 1, 1));
    w->sourceTab->to()->setDate(QDate(2030, 12, 31));
    return w;
}

void BM_PurchasesToReceive(benchmark::State& state) {
    if (!useShop(state)) return;
    TF_Cgrk* w = receiptWindow();
    measure(state, [w] {
        w->sourceTab->search();  // the first page and the first purchase's outstanding lines
        return w->sourceTab->model(0)->totalRowCount();
    });
}

void BM_ReceiptPickerFirstPage(benchmark::State& state) {
    if (!useShop(state)) return;
    TF_Cgrk* w = receiptWindow();
    TF_Cgrk_Add* p = F_Cgrk_Add();
    p->setWindow(w);
    Comm::argDocKind = QStringLiteral("cgjh");
    measure(state, [p] {
        p->FormActivate();
        return p->goodsModel1()->totalRowCount();
    });
}

// ---- Goods issues ----

constexpr int kMembers = 500;
constexpr int kLinesPerSale = 10;
constexpr int kOpenSales = 200;  // 2,000 outstanding lines, of many members

void fillSales(int lines) {
    fillGoods();
    DBO::ExecSqlText(
        BenchShop::Numbers(kMembers) +
        QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_name, hy_jm, hl_sn, hh_sn, hy_zje) SELECT "
                       "CAST(200000 + i AS TEXT), 'M' || CAST(i AS TEXT), 'M', '100002', "
                       "'100001', 0 FROM n"));
    // The first sales are the open ones; the rest are issued in full.
    DBO::ExecSqlText(
        BenchShop::Numbers(lines / kLinesPerSale) +
        QStringLiteral(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_note, "
            "ls_status, ls_th, ls_crk) SELECT 'XS' || CAST(1000000 + i AS TEXT), CAST(200000 + i % %1 AS "
            "TEXT), '100001', '100001', '2024-03-01', 100, 100, '', 1, 0, CASE WHEN i <= %2 THEN 0 ELSE 1 "
            "END FROM n")
            .arg(kMembers)
            .arg(kOpenSales));
    DBO::ExecSqlText(
        BenchShop::Numbers(lines) +
        QStringLiteral(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, ls_taxje, "
            "ls_dzl, ls_bz, a_name, ls_cksl, ls_qxsl, ls_cbj) SELECT 'XS' || CAST(1000000 + (i - 1) / %1 + 1 "
            "AS TEXT), CAST(10000001 + (i * 7) % %2 AS TEXT), 10, 2, 20, 20, 0, 10, 0, 1, '', 'admin', "
            "CASE WHEN (i - 1) / %1 + 1 <= %3 THEN 0 ELSE 2 END, 0, 5 FROM n")
            .arg(kLinesPerSale)
            .arg(kGoods)
            .arg(kOpenSales));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET id2 = id"));
}

bool useSalesShop(benchmark::State& state) {
    if (!useCase(state, 3, fillSales)) return false;
    Comm::canSeeSalePrice = true;
    Comm::csSpck = QStringLiteral("1");
    return true;
}

// The issue window with its source tab over all time.
TF_Spck* issueWindow() {
    TF_Spck* w = F_Spck();
    w->FormActivate();
    w->sourceTab->enter();
    w->sourceTab->from()->setDate(QDate(2000, 1, 1));
    w->sourceTab->to()->setDate(QDate(2030, 12, 31));
    return w;
}

void BM_SalesToIssue(benchmark::State& state) {
    if (!useSalesShop(state)) return;
    TF_Spck* w = issueWindow();
    measure(state, [w] {
        w->sourceTab->search();  // the first page and the first sale's outstanding lines
        return w->sourceTab->model(0)->totalRowCount();
    });
}

void BM_IssuePickerFirstPage(benchmark::State& state) {
    if (!useSalesShop(state)) return;
    TF_Spck* w = issueWindow();
    TF_Spck_Add* p = F_Spck_Add();
    p->setWindow(w);
    Comm::argDocKind = QStringLiteral("spck");
    measure(state, [p] {
        p->FormActivate();
        return p->goodsModel1()->totalRowCount();
    });
}

BENCHMARK(BM_PurchasesToReceive)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptPickerFirstPage)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesToIssue)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssuePickerFirstPage)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
