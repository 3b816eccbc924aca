// 10,000 suppliers and an invoice ledger of 100,000 or 1,000,000 audited rows: the same 10,000 rows in
// March 2024, the rest spread over 2019 to 2023. The purchase invoice window's statistics page for
// March: its detail (each supplier's opening from its last row before March, then its March rows) and
// its summary, with the footers.
// Arguments: BM_InvoiceStatistics {view, rows, server}: view 0 明细表, 1 汇总表; rows 0 a hundred
// thousand, 1 a million.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

#include "bench/support/BenchShop.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "finance/Fpcg.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"

namespace {

constexpr int kInvoiceSuppliers = 10000;
constexpr int kInvoicesInMarch = 10000;

void fillInvoices(int rows) {
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) ") +
                     BenchShop::Numbers(kInvoiceSuppliers) +
                     QStringLiteral("SELECT CAST(300000 + i AS TEXT), '供货商' || CAST(i AS TEXT), 'GHS', 0, "
                                    "'-1' FROM n"));
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_fpdjb (gl_djh, fp_rq, fp_no, fp_yfje, fp_sfje, fp_kpje, fp_qcje, "
            "fp_ljje, fp_flag, fp_type, fp_djlx, fp_djtxt, fp_note, fp_ghskh, fp_check, fp_checker, "
            "fp_chkrq, fp_kprq, u_sn, a_name) ") +
        BenchShop::Numbers(rows) +
        QStringLiteral("SELECT 'CJ' || CAST(i AS TEXT), %1, '', 10, 0, i % 3, 0, i % 1000, 1, 'ghs', 'CJ', "
                       "'采购进货单', '', CAST(300001 + i % %2 AS TEXT), 1, 'admin', '', '', '100001', "
                       "'admin' FROM n")
            .arg(BenchShop::MarchOrEarlier(QStringLiteral("i"), kInvoicesInMarch))
            .arg(kInvoiceSuppliers));
}

void BM_InvoiceStatistics(benchmark::State& state) {
    const int view = int(state.range(0));
    const bool million = state.range(1) != 0;
    BenchShop::UseOn(state.range(2) != 0, million ? 21 : 20,
                     [million] { fillInvoices(million ? 1000000 : 100000); });
    // A shop's autovacuum visits a table after so many new rows; its visibility map lets the openings
    // read the ledger's index alone.
    BenchShop::Vacuum({QStringLiteral("jxc_fpdjb")});
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
    TF_Fpcg* w = F_Fpcg();
    w->FormActivate();
    w->pageTabs()->setCurrentIndex(1);
    if (view == 1) w->rHzb->click();
    DataGrid* grid = view == 0 ? w->pageGrid(1) : w->summaryGrid(1);
    const qint64 serverStart = BenchShop::ServerCpuNs();
    for (auto _ : state) {
        w->searchPage(1);
        benchmark::DoNotOptimize(grid->totalRowCount());
        grid->refreshFooter();
        benchmark::DoNotOptimize(
            grid->footerText(view == 0 ? QStringLiteral("fp_yfje") : QStringLiteral("wfje")));
    }
    state.counters["rows"] = grid->totalRowCount();
    if (state.range(2) != 0)
        state.counters["server_cpu_ms"] = double(BenchShop::ServerCpuNs() - serverStart) / 1e6 /
                                          double(std::max<int64_t>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_InvoiceStatistics)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->ArgsProduct(
            {{0, 1}, {0, 1}, BenchShop::OnServer() ? std::vector<int64_t>{0, 1} : std::vector<int64_t>{0}});
    })
    ->Unit(benchmark::kMillisecond);
