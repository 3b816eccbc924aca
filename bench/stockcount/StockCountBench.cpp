// The stock count on generated shops, on SQLite and on the PostgreSQL server in one run (the second
// argument: 0 SQLite, 1 the server, which needs VELMORA_TEST_PG):
// - its goods picker opened over 1,000 and 50,000 goods stocked in the count's warehouse: only the
//   first page is read, so the larger shop costs about what the smaller does;
// - the audit of a 200-line count (the refusal test, then the posting) with the goods ledger at
//   10,000 and 1,000,000 rows: every step looks up its goods through indexes, so the ledger's length
//   does not show. Each audit is rolled back outside the timing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <memory>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommStocktake.h"
#include "inventory/Kcpd.h"
#include "inventory/Kcpd_Add.h"
#include "kit/SqlRowModel.h"

namespace {

constexpr int kAuditGoods = 5000;
constexpr int kCountLines = 200;
const QString kCount = QStringLiteral("PD24032010001");

void logIn() {
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeCost = true;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
}

// `goods` goods, each with 10 in stock at 2.5 in the main warehouse.
void stockedGoods(int goods) {
    DBO::ExecSqlText(
        BenchShop::Numbers(goods) +
        QStringLiteral(" INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_jj, "
                       "g_pjjj, g_jy) SELECT 'G' || CAST(100000 + i AS varchar(8)), "
                       "'商品名称' || CAST(i AS varchar(8)) || '号', 'SP', '1000', '个', 10, 2.5, "
                       "2.5, 0 FROM n"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                       "SELECT g_sn, '100001', 10, 10, 2.5, 0 FROM jxc_goods"));
}

bool onServer(benchmark::State& state) {
    const bool server = state.range(1) == 1;
    if (server && !BenchShop::OnServer()) state.SkipWithError("VELMORA_TEST_PG is not set");
    return server;
}

void BM_CountPicker(benchmark::State& state) {
    const bool server = onServer(state);
    if (server && !BenchShop::OnServer()) return;
    const int goods = static_cast<int>(state.range(0));
    BenchShop::UseOn(server, goods, [goods] { stockedGoods(goods); });
    logIn();
    TF_Kcpd* w = F_Kcpd();
    w->FormActivate();
    TF_Kcpd_Add* p = F_Kcpd_Add();
    p->setWindow(w);
    Comm::argDocKind = QStringLiteral("kcpd");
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
    p->hide();
}

// The ledger of `rows` movements of the goods over 2019 to 2023, and a pending count of 200 of them
// dated after it, each counted one below its stock.
void auditShop(int rows) {
    stockedGoods(kAuditGoods);
    DBO::ExecSqlText(
        BenchShop::Numbers(rows) +
        QStringLiteral(
            " INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, "
            "gl_je, gl_zje, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje) "
            "SELECT 'cj', 'CJ' || CAST(i / 20 AS varchar(12)), ") +
        BenchShop::MarchOrEarlier(QStringLiteral("i"), 0) +
        QStringLiteral(
            ", 'G' || CAST(100001 + i % %1 AS varchar(8)), 'goods', '100001', 2.5, 1, 2.5, 2.5, 9, "
            "22.5, 10, 2.5, 25 FROM n")
            .arg(kAuditGoods));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_rq, pd_note, pd_status, pd_checker, "
                       "pd_chkrq, ck_sn, u_sn, a_name) VALUES (?, 1800, 2000, '2024-03-20', '', 0, '', '', "
                       "'100001', '100001', 'admin')"),
        {kCount});
    DBO::ExecSqlText(
        BenchShop::Numbers(kCountLines) +
            QStringLiteral(
                " INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, a_name) "
                "SELECT ?, 'G' || CAST(100000 + i * 23 AS varchar(8)), 9, 10, 10, 2.5, -2.5, 'admin' "
                "FROM n"),
        {kCount});
    Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
}

void BM_CountAudit(benchmark::State& state) {
    const bool server = onServer(state);
    if (server && !BenchShop::OnServer()) return;
    const int rows = static_cast<int>(state.range(0));
    BenchShop::UseOn(server, rows, [rows] { auditShop(rows); });
    BenchShop::Vacuum({"jxc_goodslist", "jxc_kcsp", "jxc_goods", "jxc_kcpd", "jxc_kcpdsp", "jxc_kcjs",
                       "jxc_yyfy", "jxc_log"});
    logIn();
    for (auto _ : state) {
        auto scope = std::make_unique<Comm::Transaction>();
        if (!Comm::StocktakeLaterBusiness(kCount, QStringLiteral("2024-03-20"), QStringLiteral("100001"))
                 .isEmpty() ||
            !Comm::AuditStocktake(kCount)) {
            state.SkipWithError("the count was not audited");
            break;
        }
        state.PauseTiming();
        scope.reset();  // rolls back
        state.ResumeTiming();
    }
    state.counters["ledger"] = DBO::QueryDouble(QStringLiteral("SELECT count(*) FROM jxc_goodslist"));
}

BENCHMARK(BM_CountPicker)
    ->Args({1000, 0})
    ->Args({50000, 0})
    ->Args({1000, 1})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountAudit)
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
