// The till's checkout on a shop with a long history: 20,000 goods, a goods ledger of 10,000 or
// 1,000,000 rows over two years, 100,000 cash rows. One sale of 20 lines for a card member, paid half in
// cash and half from the card with a round-off, saved through the posting and the ledger marker. The
// large ledger should cost at most 1.5 times the small one; both databases are measured in one run
// (the server's cases need VELMORA_TEST_PG, "host=... port=... user=... password=...").
//
// Every iteration saves inside a transaction that is rolled back (outside the timing), so each one sees
// the same database.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <memory>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "terminal/PosCheckout.h"

namespace {

constexpr int kGoods = 20000;
constexpr int kLines = 20;
const QString kSale = QStringLiteral("XS25010210001");
const QDate kToday(2025, 1, 2);

void exec(const QString& sql, const DBO::Params& params = {}) { DBO::ExecSqlText(sql, params); }

void fillShop(int ledgerRows) {
    Comm::Transaction tx;
    exec(BenchShop::Numbers(kGoods) +
         QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jj, g_pjjj, g_sj, g_kc) "
                        "SELECT CAST(1000000 + i AS TEXT), 'goods', 'SP', 'pc', 10, 10, 15, 200 FROM n"));
    exec(
        QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) SELECT g_sn, "
                       "'100001', 200, 200, 10, 0 FROM jxc_goods WHERE g_sn <> '00000000'"));
    exec(QStringLiteral("CREATE TABLE bench_days (k integer, d varchar(10))"));
    exec(QStringLiteral("CREATE INDEX bench_days_k ON bench_days (k)"));
    for (int k = 0; k < 730; ++k)
        exec(QStringLiteral("INSERT INTO bench_days VALUES (?, ?)"),
             {k, kToday.addDays(-730 + k).toString("yyyy-MM-dd")});
    exec(BenchShop::Numbers(ledgerRows) +
         QStringLiteral("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, "
                        "gl_sl, gl_je, gl_zje, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje) "
                        "SELECT 'cj', 'CJ' || CAST(i / 20 AS TEXT), d.d, CAST(1000001 + (i % %1) AS TEXT), "
                        "'goods', '100001', 10, 1, 10, 10, 99, 990, 100, 10, 1000 "
                        "FROM n JOIN bench_days d ON d.k = (i * 7) % 730")
             .arg(kGoods));
    exec(BenchShop::Numbers(100000) +
         QStringLiteral("INSERT INTO jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_ljje, xj_chk, gl_djh) "
                        "SELECT '现金', d.d, 1, i, '1', 'XS' || CAST(i AS TEXT) FROM n JOIN bench_days d "
                        "ON d.k = (i * 13) % 730"));
    exec(QStringLiteral(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, hy_dqrq, "
        "hy_mm, hy_jf, hy_zhje, hy_zje) VALUES ('200001', 'VIP01', 'member', 'M', '', '100001', '100001', 1, "
        "'', '', 0, 100000, 0)"));
    // The open sale's working lines, as the till's scanning leaves them.
    exec(
        BenchShop::Numbers(kLines) +
            QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_dhdj, "
                           "ls_cbj, a_name, t_zp) SELECT ?, CAST(1000000 + i * 997 % %1 + 1 AS TEXT), 15, 2, "
                           "30, 1, 15, 10, 'admin', '' FROM n")
                .arg(kGoods),
        {kSale});
    Comm::EnsureMonthStockRows(kToday.toString("yyyy-MM"));
    tx.commit();
}

void BM_TillCheckout(benchmark::State& state) {
    const int ledgerRows = static_cast<int>(state.range(0));
    const bool server = state.range(1) != 0;
    if (server && !BenchShop::OnServer()) return state.SkipWithError("VELMORA_TEST_PG is not set");
    BenchShop::UseOn(server, ledgerRows, [ledgerRows] { fillShop(ledgerRows); });
    BenchShop::Vacuum({"jxc_goodslist", "jxc_kcsp", "jxc_goods", "jxc_lsxssp", "jxc_lsxsd", "jxc_xjyh",
                       "jxc_ysyfk", "jxc_hyxx", "jxc_kcjs", "jxc_log", "jxc_user"});
    Comm::ResetState();
    Comm::adminName = QStringLiteral("admin");
    Comm::csXsjgts = QStringLiteral("0");
    Comm::Clock::set(QDateTime(kToday, QTime(10, 0)));
    PosCheckout::Sale sale;
    sale.saleNo = kSale;
    sale.memberSn = QStringLiteral("200001");
    sale.ckSn = sale.uSn = QStringLiteral("100001");
    sale.dueText = QString::number(kLines * 30);
    sale.tender[PosTender::Cash] = kLines * 15 - 0.5;
    sale.tender[PosTender::Stored] = kLines * 15;
    sale.roundOff = 0.5;
    sale.changeText = QStringLiteral("0.00");
    for (auto _ : state) {
        auto tx = std::make_unique<Comm::Transaction>();
        PosCheckout::Save(sale);
        state.PauseTiming();
        tx.reset();  // rolls back
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TillCheckout)
    ->ArgNames({"ledger", "server"})
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::Run(argc, argv, false); }
