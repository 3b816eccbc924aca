// BM_LossAudit {ledger, server}: a pending loss of 200 goods audited (and rolled back) with the goods
// ledger at 10,000 or 1,000,000 rows of 5,000 goods over 2019 to 2023: its cost should not grow with
// the ledger. BM_LossQuery {view, outside, server}: the query tab's view (0 单据表, 1 汇总表, 2 明细表) for
// March 2024 over 1,000 audited losses of March, alone or with 100,000 more of 2019 to 2023 (two
// lines each): the period's index keeps the others out of the way.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QTabWidget>
#include <memory>

#include "bench/support/BenchShop.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommLossPost.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "inventory/Bsby.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "platform/DataGrid.h"

namespace {

constexpr int kGoods = 5000;
constexpr int kAuditLines = 200;
constexpr int kMarchDocs = 1000;
const QString kPending = QStringLiteral("BS24030510001");

void goods() {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_jy, gc_sn) ") +
        BenchShop::Numbers(kGoods) +
        QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '商品' || CAST(i AS TEXT), 'SP', '个', 5, "
                       "100, 0, '' FROM n"));
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) ") +
                     BenchShop::Numbers(kGoods) +
                     QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '100001', 100, 100, 5, 0 FROM n"));
}

// The ledger's rows (each goods' card with its running figures), then the pending loss of G1..G200.
void auditShop(int ledger) {
    goods();
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, ck_name, gl_dj, "
            "gl_sl, gl_zje, gl_je, gl_sqsl, gl_sqje, gl_kc, gl_kczje, gl_pjjj, gl_dzl) ") +
        BenchShop::Numbers(ledger) +
        QStringLiteral("SELECT 'cj', 'CJ' || CAST(i AS TEXT), %1, 'G' || CAST(i % %2 + 1 AS TEXT), '商品', "
                       "'100001', '主仓库', 5, 1, 5, 5, 99, 495, 100, 500, 5, 1 FROM n")
            .arg(BenchShop::MarchOrEarlier(QStringLiteral("i"), 0))
            .arg(kGoods));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status, bs_checker, bs_chkrq, "
                       "u_sn, bs_note, a_name) VALUES (?, '100001', '2024-03-05', 0, '', '', "
                       "'100001', '', 'admin')"),
        {kPending});
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, bs_note, a_name) ") +
            BenchShop::Numbers(kAuditLines) +
            QStringLiteral("SELECT ?, 'G' || CAST(i AS TEXT), 2, 5, 10, '', 'admin' FROM n"),
        {kPending});
    // The month's stock rows stand, as they do in a shop that has worked in March.
    Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
}

// Audited losses: the first 1,000 in March 2024, the rest over 2019 to 2023; two lines each. As in a
// shop, the newest documents have the highest numbers.
void queryShop(int docs) {
    goods();
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status, bs_checker, bs_chkrq, "
                       "u_sn, bs_note, a_name) ") +
        BenchShop::Numbers(docs) +
        QStringLiteral("SELECT 'BS' || CAST(200000000 - i AS TEXT), '100001', %1, 1, 'admin', "
                       "'2024-03-31', '100001', CASE WHEN i % 10 = 0 THEN '盘点库存报损' ELSE '' END, "
                       "'admin' FROM n")
            .arg(BenchShop::MarchOrEarlier(QStringLiteral("i"), kMarchDocs)));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, bs_note, a_name) ") +
        BenchShop::Numbers(docs * 2) +
        QStringLiteral("SELECT 'BS' || CAST(200000000 - ((i - 1) / 2 + 1) AS TEXT), "
                       "'G' || CAST(i % %1 + 1 AS TEXT), 2, 5, 10, '', 'admin' FROM n")
            .arg(kGoods));
}

void logIn() {
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeCost = true;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

bool serverWanted(benchmark::State& state, bool server) {
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return false;
    }
    return true;
}

void BM_LossAudit(benchmark::State& state) {
    const int ledger = int(state.range(0));
    const bool server = state.range(1) != 0;
    if (!serverWanted(state, server)) return;
    BenchShop::UseOn(server, ledger, [ledger] { auditShop(ledger); });
    BenchShop::Vacuum(
        {"jxc_goodslist", "jxc_kcsp", "jxc_goods", "jxc_kcjs", "jxc_bsd", "jxc_yyfy", "jxc_log"});
    logIn();
    bool audited = false;
    for (auto _ : state) {
        auto tx = std::make_unique<Comm::Transaction>();
        audited = Comm::AuditLossOverflow(kPending);
        state.PauseTiming();
        tx.reset();  // rolls back: the next iteration audits the same pending loss
        state.ResumeTiming();
    }
    state.counters["audited"] = audited ? 1 : 0;
}

void BM_LossQuery(benchmark::State& state) {
    const int view = int(state.range(0));
    const bool outside = state.range(1) != 0;
    const bool server = state.range(2) != 0;
    if (!serverWanted(state, server)) return;
    const int docs = kMarchDocs + (outside ? 100000 : 0);
    BenchShop::UseOn(server, 10 + int(outside), [docs] { queryShop(docs); });
    logIn();
    TF_Bsby* w = F_Bsby();
    w->FormActivate();
    AuditedQueryTab* q = w->queryTab;
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
    q->showView(view);
    for (auto _ : state) {
        q->search();
        benchmark::DoNotOptimize(q->grid(view)->totalRowCount());
        q->grid(view)->refreshFooter();
    }
    state.counters["rows"] = q->grid(view)->totalRowCount();
}

void serverArgs(benchmark::internal::Benchmark* b, std::initializer_list<std::vector<int64_t>> ranges) {
    std::vector<std::vector<int64_t>> r(ranges);
    r.push_back(BenchShop::OnServer() ? std::vector<int64_t>{0, 1} : std::vector<int64_t>{0});
    b->ArgsProduct(r);
}

}  // namespace

BENCHMARK(BM_LossAudit)
    ->Apply([](benchmark::internal::Benchmark* b) {
        serverArgs(b, {{10000, 1000000}});
    })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LossQuery)
    ->Apply([](benchmark::internal::Benchmark* b) {
        serverArgs(b, {{0, 1, 2}, {0, 1}});
    })
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
