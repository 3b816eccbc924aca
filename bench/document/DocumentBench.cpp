// The purchase receipt window on a generated shop of 100,000 goods with barcodes and a goods ledger of
// 10,000 or 1,000,000 rows. A scanned barcode should cost little more than looking the barcode up and
// inserting the line; saving and auditing a 200-line receipt should not grow with the ledger.
//
// Every iteration runs inside a transaction rolled back outside the timing, so each sees the same shop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <memory>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/state/CommState.h"
#include "platform/Prompt.h"
#include "purchasing/Cgjh.h"

namespace {

constexpr int kGoods = 100000;
const QDate kToday(2025, 1, 2);

void exec(const QString& sql, const DBO::Params& params = {}) { DBO::ExecSqlText(sql, params); }

QString series(int n) {
    return QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) ")
        .arg(n);
}

QString barcode(int n) { return QStringLiteral("69%1").arg(n, 8, 10, QLatin1Char('0')); }

void useShop(int ledgerRows) {
    BenchShop::Use(ledgerRows, [ledgerRows] {
        exec(series(kGoods) +
             QStringLiteral(
                 "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_jj, g_pjjj, g_scjj, "
                 "g_kc, g_cgpl, g_jy) SELECT CAST(1000000 + n AS TEXT), 'goods', 'SP', 'pc', "
                 // the barcode by addition: PostgreSQL's substr takes no start from the end
                 "CAST(6900000000 + n AS TEXT), 10, 10, 10, 100, 0, 0 FROM seq"));
        exec(QStringLiteral(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) SELECT g_sn, '100001', "
            "100, 100, 10, 0 FROM jxc_goods WHERE g_sn <> '00000000'"));
        exec(
            series(ledgerRows) +
            QStringLiteral(
                "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, "
                "gl_je, gl_zje, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje) SELECT 'cj', 'CJ' || CAST(n / 20 "
                "AS TEXT), '2024-12-' || substr('0' || CAST(1 + n % 28 AS TEXT), -2, 2), "
                "CAST(1000001 + (n % %1) AS TEXT), 'goods', '100001', 10, 1, 10, 10, 99, 990, 100, 10, "
                "1000 FROM seq")
                .arg(kGoods));
        Comm::EnsureMonthStockRows(kToday.toString("yyyy-MM"));
    });
    Comm::ResetState();
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeCost = true;
    Comm::csXsws = 2;
    Comm::csCbjs = 2;
    Comm::csJews = QStringLiteral("2");
    for (QString* off : {&Comm::csZjews, &Comm::csSprk, &Comm::csPossk, &Comm::csKp, &Comm::csCgje,
                         &Comm::csCgdj, &Comm::csCs016, &Comm::csCs011})
        *off = QStringLiteral("0");
    Comm::csShdj = QStringLiteral("1");
    Comm::Clock::set(QDateTime(kToday, QTime(10, 0)));
    Prompt::setHandler([](const Prompt::Request&) { return Prompt::Reply{Prompt::Answer::Yes, {}}; });
}

template <typename Work>
void rolledBack(benchmark::State& state, Work work) {
    int i = 0;
    for (auto _ : state) {
        auto tx = std::make_unique<Comm::Transaction>();
        work(i++);
        state.PauseTiming();
        tx.reset();
        state.ResumeTiming();
    }
}

// The floor: the barcode looked up by its index and the line inserted, nothing else.
void BM_BareLookupAndInsert(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    rolledBack(state, [](int i) {
        const QString g = DBO::QueryValue(QStringLiteral("SELECT g_sn FROM jxc_goods WHERE g_sptm = ?"),
                                          {barcode(1 + i * 7919 % kGoods)});
        exec(QStringLiteral(
                 "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
                 "jh_rksl, jh_qxsl, jh_dzl, a_name) VALUES ('CJ25010210001', ?, 10, 1, 10, 10, 0, 10, 0, 1, "
                 "0, 1, 'admin')"),
             {g});
    });
}
BENCHMARK(BM_BareLookupAndInsert)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A scan in the window: the goods and its prices read, the priced line written (second argument 0; the
// list waits for the event loop, so a burst of scans refreshes once), or with the list and the total
// refreshed after every scan (1), as when scans come slowly.
void BM_ScanBarcode(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const bool refresh = state.range(1) == 1;
    TF_Cgjh w;
    w.FormActivate();
    rolledBack(state, [&w, refresh](int i) {
        w.tSptm->setText(barcode(1 + i * 7919 % kGoods));
        w.tSptmKeyDown();
        if (refresh) w.flushLines();
    });
}
BENCHMARK(BM_ScanBarcode)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// Saving a 200-line receipt that is audited at once (posted through the goods ledger).
void BM_SaveAndAudit200Lines(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    TF_Cgjh w;
    w.FormActivate();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tx = std::make_unique<Comm::Transaction>();
        exec(series(200) +
                 QStringLiteral("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, "
                                "jh_taxdj, jh_taxje, jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) SELECT ?, "
                                "CAST(1000000 + (n * 389 + ?) % %1 + 1 AS TEXT), 11, 10, 110, 110, 0, 11, 0, "
                                "10, 0, 1, '', 'admin' FROM seq")
                     .arg(kGoods),
             {w.currentDocNo, n++ * 17});
        w.openGridViewData(w.currentDocNo);
        w.updateBottomJe();
        state.ResumeTiming();
        w.btnOKClick();
        state.PauseTiming();
        if (DBO::QueryInt(QStringLiteral("SELECT count(*) FROM jxc_jhd WHERE j_status = 1")) != 1)
            state.SkipWithError("the receipt was not audited");
        tx.reset();
        w.FormActivate();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAndAudit200Lines)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
