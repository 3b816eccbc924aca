// One barcode scan in the wholesale sales window with the newest sale price (csXsdj "1") and the cost at
// the document's date, on a shop of 100,000 goods with barcodes and either 1,000,000 or 10,000 sales
// lines and goods-ledger rows: the large shop's scan should cost at most 1.5 times the small one's.
// Argument 0 runs on SQLite, 1 on the server VELMORA_TEST_PG names; both in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "sales/Spxs.h"

namespace {

constexpr int kGoods = 100000;
constexpr int kLinesPerSale = 10;

// Rows numbered 0..n-1 for an INSERT ... SELECT, on both databases.
QString numbers(int n) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
        .arg(n - 1);
}

// Goods i has the barcode 690000000 + i and a stock row; the lines and ledger rows spread over all goods.
void fillShop(int rows) {
    DBO::ExecSqlText(
        numbers(kGoods) +
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_sptm, g_kc, g_jj, "
                       "g_pjjj, g_sj, g_dzll, g_lsj, g_cgpl, g_xspl, g_jy) SELECT "
                       "CAST(10000000 + i AS TEXT), 'G' || CAST(i AS TEXT), 'SP', '1000', 'PC', "
                       "CAST(690000000 + i AS TEXT), 500, 4, 4, 10, 1, 12, 0, 0, 0 FROM n"));
    DBO::ExecSqlText(
        numbers(kGoods) +
        QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) SELECT "
                       "500, 4, 500, 0, CAST(10000000 + i AS TEXT), '100001' FROM n"));
    DBO::ExecSqlText(
        numbers(rows / kLinesPerSale) +
        QStringLiteral("INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, "
                       "ls_sfje, ls_status, ls_jsfs, ls_zt) SELECT 'XS' || CAST(1000000 + i AS TEXT), "
                       "'100001', '100001', '100001', '100001', '2024-02-01', 100, 100, 1, 1, 'pf' "
                       "FROM n"));
    DBO::ExecSqlText(
        numbers(rows) +
        QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, a_name, ls_sl, ls_dj, ls_dzl, ls_tax, "
                       "ls_taxdj, ls_je, ls_taxje, ls_zje, ls_cbj, ls_zcb, ls_cksl, ls_qxsl, ls_bz, "
                       "t_zp) SELECT 'XS' || CAST(1000000 + i / %1 AS TEXT), "
                       "CAST(10000000 + (i * 37) % %2 AS TEXT), 'admin', 1, 9.5, 1, 0, 9.5, 9.5, 0, "
                       "9.5, 4, 4, 1, 0, '', '' FROM n")
            .arg(kLinesPerSale)
            .arg(kGoods));
    DBO::ExecSqlText(
        numbers(rows) +
        QStringLiteral("INSERT INTO jxc_goodslist (g_sn, ck_sn, gl_kdrq, gl_pjjj, gl_sl, gl_flag) "
                       "SELECT CAST(10000000 + (i * 37) % %1 AS TEXT), '100001', "
                       "'2024-01-' || CAST(10 + i % 20 AS TEXT), 4.2, 1, 'xs' FROM n")
            .arg(kGoods));
}

bool useShop(benchmark::State& state) {
    const bool server = state.range(0) != 0;
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return false;
    }
    const int rows = static_cast<int>(state.range(1));
    BenchShop::UseOn(server, rows, [rows] { fillShop(rows); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = true;
    Comm::csXsdj = QStringLiteral("1");
    Comm::csKc = QStringLiteral("0");
    Comm::csPossk = QStringLiteral("0");
    Comm::csXsje = QStringLiteral("0");
    return true;
}

void BM_SaleScan(benchmark::State& state) {
    if (!useShop(state)) return;
    TF_Spxs* w = F_Spxs();
    w->FormActivate();
    int i = 0;
    for (auto _ : state) {
        // A different goods each time, so no cache of the previous scan answers.
        w->tSptm->setText(QString::number(690000000 + (qint64(i++) * 104729) % kGoods));
        w->tSptmKeyDown();
        w->flushLines();
        if (i % 50 == 0) {
            state.PauseTiming();
            DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_lsxssp WHERE gl_djh = ?"), {w->currentDocNo});
            w->openGridViewData(w->currentDocNo);
            state.ResumeTiming();
        }
    }
    state.counters["lines"] = static_cast<double>(state.range(1));
}

BENCHMARK(BM_SaleScan)
    ->Args({0, 10000})
    ->Args({0, 1000000})
    ->Args({1, 10000})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
