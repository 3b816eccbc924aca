// 10,000 suppliers and a partner ledger of 100,000 or 1,000,000 rows: the same 10,000 rows in March 2024,
// the rest spread over 2019 to 2023. The payables window's detail view (each supplier's opening row from
// its last row before March, then its March rows) and summary view of March, with the footers.
// Arguments: BM_PartnerLedgerView {view, rows, server}: view 0 明细表, 1 汇总表; rows 0 a hundred
// thousand, 1 a million.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QRadioButton>
#include <algorithm>

#include "bench/support/BenchShop.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "finance/Yfkgl.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"

namespace {

constexpr int kSuppliers = 10000;
constexpr int kInMarch = 10000;

void fillShop(int rows) {
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) ") +
                     BenchShop::Numbers(kSuppliers) +
                     QStringLiteral("SELECT CAST(300000 + i AS TEXT), '供货商' || CAST(i AS TEXT), 'GHS', 0, "
                                    "'-1' FROM n"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, "
                       "k_flag, k_type, k_djlx, k_djtxt, k_note, u_sn, a_name, k_ghskh) ") +
        BenchShop::Numbers(rows) +
        QStringLiteral("SELECT 'YF' || CAST(i AS TEXT), %1, '应付款', 10, i % 3, 0, 0, i % 1000, 1, 'ghs', "
                       "'YF', '增加应付款', '', '100001', 'admin', CAST(300001 + i % %2 AS TEXT) FROM n")
            .arg(BenchShop::MarchOrEarlier(QStringLiteral("i"), kInMarch))
            .arg(kSuppliers));
}

void logIn() {
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = Comm::canSeeCost = true;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

void BM_PartnerLedgerView(benchmark::State& state) {
    const int view = int(state.range(0));
    const bool million = state.range(1) != 0;
    BenchShop::UseOn(state.range(2) != 0, million ? 1 : 0,
                     [million] { fillShop(million ? 1000000 : 100000); });
    // A shop's autovacuum visits a table after so many new rows; its visibility map lets the openings
    // read the ledger's index alone.
    BenchShop::Vacuum({QStringLiteral("jxc_ysyfk")});
    logIn();
    TF_Yfkgl* w = F_Yfkgl();
    w->FormActivate();
    if (view == 1) w->findChild<QRadioButton*>(QStringLiteral("rHzb"))->click();
    DataGrid* grid = w->pageGrid(view);
    const qint64 serverStart = BenchShop::ServerCpuNs();
    for (auto _ : state) {
        w->searchPage(view);
        benchmark::DoNotOptimize(grid->totalRowCount());
        grid->refreshFooter();
        benchmark::DoNotOptimize(
            grid->footerText(view == 0 ? QStringLiteral("k_yfje") : QStringLiteral("wfje")));
    }
    state.counters["rows"] = grid->totalRowCount();
    if (state.range(2) != 0)
        state.counters["server_cpu_ms"] = double(BenchShop::ServerCpuNs() - serverStart) / 1e6 /
                                          double(std::max<int64_t>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_PartnerLedgerView)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->ArgsProduct(
            {{0, 1}, {0, 1}, BenchShop::OnServer() ? std::vector<int64_t>{0, 1} : std::vector<int64_t>{0}});
    })
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
