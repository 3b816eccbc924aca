// The cash account "现金" with 10,000 or 1,000,000 audited rows over two years: the same 400 rows in
// March 2024, the rest spread over April 2022 to February 2024; today is the 31st of March 2024. The
// cash window's summary and detail of March (its first page and footer), the audit of a receipt dated
// today and of one dated 30 days back, and one hand-written UPDATE setting the balances of the rows the
// back-dated audit rewrites.
// Arguments: BM_CashLedger {case, rows, server}: case 0 汇总表, 1 明细表, 2 audit today, 3 audit 30 days
// back, 4 the hand-written UPDATE; rows 0 ten thousand, 1 a million.
#include <benchmark/benchmark.h>

#include <QDate>

#include "bench/support/BenchShop.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "finance/Xjyh.h"
#include "platform/DataGrid.h"

namespace {

QString twoDigits(const QString& expr) {
    return QStringLiteral("CASE WHEN %1 < 10 THEN '0' || CAST(%1 AS TEXT) ELSE CAST(%1 AS TEXT) END")
        .arg(expr);
}

constexpr int kInMarch = 400;

void fillCash(int rows) {
    // Month m runs over April 2022 (3) to February 2024 (25); the first rows are March 2024's.
    const QString month = QStringLiteral("(CASE WHEN i <= %1 THEN 26 ELSE i % 23 + 3 END)").arg(kInMarch);
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_xjyh (gl_djh, xj_rq, xj_chk, xj_dlx, u_name, xj_je, xj_ljje, xj_kmmc, "
            "xj_note, a_name, ghs_name, ghs_sn, ck_name) ") +
        BenchShop::Numbers(rows) +
        QStringLiteral(
            "SELECT 'LS' || CAST(i AS TEXT), CAST(2022 + %1 / 12 AS TEXT) || '-' || %2 || '-' || %3, "
            "'1', '商品销售', '', (i % 7) - 2.5, 0, '现金', '', 'admin', '', '', '' FROM n")
            .arg(month, twoDigits(month + QStringLiteral(" % 12 + 1")),
                 twoDigits(QStringLiteral("i % 28 + 1"))));
    Comm::RecomputeCashLedger(QStringLiteral("现金"), QStringLiteral("0000"));
}

void logIn() {
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

void BM_CashLedger(benchmark::State& state) {
    const int what = int(state.range(0));
    const bool million = state.range(1) != 0;
    const bool server = state.range(2) != 0;
    logIn();  // before the shop is made: its opening rows are dated today
    BenchShop::UseOn(server, million ? 11 : 10, [million] { fillCash(million ? 1000000 : 10000); });
    if (what <= 1) {
        TF_Xjyh* w = F_Xjyh();
        w->FormActivate();
        w->showPage(TF_Xjyh::Statistics);
        w->showSummary(what == 0);
        DataGrid* grid = w->visibleGrid();
        for (auto _ : state) {
            w->searchPage(TF_Xjyh::Statistics);
            benchmark::DoNotOptimize(grid->totalRowCount());
            grid->refreshFooter();
            benchmark::DoNotOptimize(grid->footerText(QStringLiteral("xj_je")));
        }
        state.counters["rows"] = grid->totalRowCount();
        return;
    }
    const QString day = what == 2 ? QStringLiteral("2024-03-31") : QStringLiteral("2024-03-01");
    qint64 rewritten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Comm::Transaction outer;
        const QString number = Comm::SaveCashDocument(
            {QStringLiteral("XJ"), day, QStringLiteral("现金"), {}, QStringLiteral("admin"), {}, 100});
        state.ResumeTiming();
        if (what == 4)
            rewritten =
                DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xjyh SET xj_ljje = xj_ljje + 100 WHERE xj_kmmc = "
                                                "'现金' AND xj_chk = '1' AND xj_rq >= ?"),
                                 {day});
        else
            Comm::AuditCashDocument(number);
        state.PauseTiming();
        outer.rollback();
        state.ResumeTiming();
    }
    if (what == 4) state.counters["rows"] = double(rewritten);
    BenchShop::Vacuum({QStringLiteral("jxc_xjyh")});
}

}  // namespace

BENCHMARK(BM_CashLedger)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->ArgsProduct({{0, 1, 2, 3, 4},
                        {0, 1},
                        BenchShop::OnServer() ? std::vector<int64_t>{0, 1} : std::vector<int64_t>{0}});
    })
    ->Unit(benchmark::kMillisecond);
