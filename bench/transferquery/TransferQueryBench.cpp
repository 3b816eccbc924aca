// 50,000 goods in three warehouses and 1,000,000 transfer lines (four a transfer) over the two years up
// to March 2024. Each view of the query tab for March (its rows, its footer and the lines of its first
// row) against the bare aggregate statement of the same transfers or lines; the picker's first page over
// the 50,000 goods of the source against a shop of 1,000.
// Arguments: BM_TransferView {view, tab, server}: view 0 单据表, 1 汇总表, 2 明细表; tab 0 the bare
// statement, 1 the tab. BM_TransferPicker {goods, server}: goods 0 a thousand, 1 fifty thousand.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTabWidget>

#include "bench/support/BenchShop.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "inventory/Kcdb.h"
#include "inventory/Kcdb_Add.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "platform/DataGrid.h"

namespace {

constexpr int kTransfers = 250000;
constexpr int kLinesEach = 4;

QString twoDigits(const QString& x) {
    return QStringLiteral("CASE WHEN %1 < 10 THEN '0' || CAST(%1 AS TEXT) ELSE CAST(%1 AS TEXT) END").arg(x);
}

// Goods with a stock row in the first warehouse; transfers among the three warehouses, one a month in
// turn from April 2022 to March 2024, each of four lines.
void fillShop(int goods, int transfers) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm, ck_asn) VALUES "
                       "('100002', '二号仓', 'EHC', ''), ('100003', '三号仓', 'SHC', '')"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jj, g_sj, g_kc, g_jy, "
                       "gc_sn) ") +
        BenchShop::Numbers(goods) +
        QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '商品' || CAST(i AS TEXT), 'SP', '个', 5, 9, "
                       "100, 0, '' FROM n"));
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) ") +
                     BenchShop::Numbers(goods) +
                     QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '100001', 100, 100, 5, 0 FROM n"));
    if (transfers == 0) return;
    const QString month = QStringLiteral("(i % 24 + 3)");
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, "
            "u_sn, db_note, a_name) ") +
        BenchShop::Numbers(transfers) +
        QStringLiteral(
            "SELECT 'DB' || CAST(i AS TEXT), CAST(100001 + i % 3 AS TEXT), "
            "CAST(100001 + (i + 1) % 3 AS TEXT), CAST(2022 + %1 / 12 AS TEXT) || '-' || %2 || '-' || %3, "
            "1, 'admin', '2024-03-31', '100001', '', 'admin' FROM n")
            .arg(month, twoDigits(month + QStringLiteral(" % 12 + 1")),
                 twoDigits(QStringLiteral("i % 28 + 1"))));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name) ") +
        BenchShop::Numbers(transfers * kLinesEach) +
        QStringLiteral("SELECT 'DB' || CAST((i - 1) / %1 + 1 AS TEXT), 'G' || CAST(i % %2 + 1 AS TEXT), "
                       "2, 5, 9, 10, 'admin' FROM n")
            .arg(kLinesEach)
            .arg(goods));
}

void logIn() {
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = Comm::canSeeCost = true;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

// The same rows as each view reads for March, with nothing but their count and sums.
const char* const kBare[] = {
    "SELECT count(*) FROM jxc_kcdbd a WHERE a.db_status = 1 AND a.db_dbrq >= '2024-03-01' AND "
    "a.db_dbrq <= '2024-03-31 23:59:59'",
    "SELECT count(*), sum(t.sl), sum(t.zje) FROM (SELECT b.g_sn, sum(b.db_sl) AS sl, sum(b.db_zje) AS zje "
    "FROM jxc_dbsp b JOIN jxc_kcdbd a ON a.gl_djh = b.gl_djh WHERE a.db_status = 1 AND a.db_dbrq >= "
    "'2024-03-01' AND a.db_dbrq <= '2024-03-31 23:59:59' GROUP BY b.g_sn) t",
    "SELECT count(*), sum(b.db_sl), sum(b.db_zje) FROM jxc_dbsp b JOIN jxc_kcdbd a ON a.gl_djh = b.gl_djh "
    "WHERE a.db_status = 1 AND a.db_dbrq >= '2024-03-01' AND a.db_dbrq <= '2024-03-31 23:59:59'",
};

void BM_TransferView(benchmark::State& state) {
    const int view = int(state.range(0));
    const bool tab = state.range(1) != 0;
    BenchShop::UseOn(state.range(2) != 0, 0, [] { fillShop(50000, kTransfers); });
    logIn();
    if (!tab) {
        for (auto _ : state) benchmark::DoNotOptimize(DBO::OpenSelectSql(QString::fromLatin1(kBare[view])));
        state.counters["rows"] = DBO::QueryInt(QString::fromLatin1(kBare[view]));
        return;
    }
    TF_Kcdb* w = F_Kcdb();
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

void BM_TransferPicker(benchmark::State& state) {
    const bool many = state.range(0) != 0;
    if (many)
        BenchShop::UseOn(state.range(1) != 0, 0, [] { fillShop(50000, kTransfers); });
    else
        BenchShop::UseOn(state.range(1) != 0, 1, [] { fillShop(1000, 0); });
    logIn();
    TF_Kcdb* w = F_Kcdb();
    w->FormActivate();
    TF_Kcdb_Add* picker = F_Kcdb_Add();
    picker->setWindow(w);
    Comm::argDocKind = QStringLiteral("kcdb");
    for (auto _ : state) {
        picker->FormActivate();
        benchmark::DoNotOptimize(picker->goodsModel1()->rowCount());
    }
    state.counters["rows"] = picker->goodsModel1()->rowCount();
}

void serverArgs(benchmark::internal::Benchmark* b, std::initializer_list<std::vector<int64_t>> ranges) {
    std::vector<std::vector<int64_t>> r(ranges);
    r.push_back(BenchShop::OnServer() ? std::vector<int64_t>{0, 1} : std::vector<int64_t>{0});
    b->ArgsProduct(r);
}

}  // namespace

BENCHMARK(BM_TransferView)
    ->Apply([](benchmark::internal::Benchmark* b) {
        serverArgs(b, {{0, 1, 2}, {0, 1}});
    })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferPicker)
    ->Apply([](benchmark::internal::Benchmark* b) {
        serverArgs(b, {{0, 1}});
    })
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
