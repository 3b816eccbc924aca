// Speed of the postings on a shop with a long history: 50,000 goods in two warehouses, a goods
// ledger of 10,000 or 1,000,000 rows over two years, 500 suppliers, a supplier with 5,000 ledger rows.
//
// Every iteration posts inside a transaction that is rolled back (outside the timing), so each one
// sees the same database. On PostgreSQL set VELMORA_TEST_PG as for the tests
// ("host=... port=... user=... password=...").
//
// Besides the 50-line receipts, receipts of 1,000 and 3,000 goods dated today, audited on both databases
// in one run (BM_PostLargeReceipt/<lines>/<0: SQLite, 1: server>). An audit holds the write lock from its
// first write to its commit and a till's scan waits at most 5 s for it (Timings::lockWaitMs), so the goal
// is a 3,000-line audit well under that on the server, at little more than the writes it makes: each
// card is read with a few hundred others in one statement and written with them, not line by line.
//
// Lock held by the audit: real time per iteration, Release, 10,000-row ledger, the medians of three rounds
// (5, 5 and 7 runs, before and after taking turns) on the shared 8-core machine at a load average of
// 14-18, before and after the cards were read together:
//   server, 3,000 lines   2,263 / 2,780 / 2,878 ms  ->  1,192 / 1,101 / 1,548 ms
//   server, 1,000 lines     868 / 1,155 / 1,121 ms  ->    368 /   421 /   386 ms
//   SQLite, 3,000 lines     334 /   441 /   387 ms  ->    272 /   874 /   340 ms
//   SQLite, 1,000 lines     202 /   174 /   142 ms  ->    145 /   777 /   248 ms
// The server now posts 1,900-2,700 lines/s where it posted 900-1,300. On SQLite, where a read costs no
// round trip, nothing changed beyond the load's swings (processor time per 3,000-line audit 300-410 ms
// before, 265-405 ms after). The 50-line receipts on the server: 108 -> 32 ms dated today, 235 -> 211 ms
// thirty days back on the 1,000,000-row ledger.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <memory>
#include <optional>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"

namespace {

constexpr int kGoods = 50000;
constexpr int kLines = 50;
constexpr int kLargeLines = 3000;
constexpr int kMidLines = 1000;
const QString kReceipt = QStringLiteral("CJ25010210001");
const QString kLargeReceipt = QStringLiteral("CJ25010210002");
const QString kMidReceipt = QStringLiteral("CJ25010210003");
const QDate kToday(2025, 1, 2);
const QString kSupplier = QStringLiteral("200001");

void exec(const QString& sql, const DBO::Params& params = {}) { DBO::ExecSqlText(sql, params); }

// Numbers 1..n as a row source that both databases understand.
QString series(int n) {
    return QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) ")
        .arg(n);
}

void fillShop(int ledgerRows) {
    Comm::Transaction tx;
    exec(QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_default) VALUES ('100002', '二仓', 0)"));
    exec(series(kGoods) +
         QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jj, g_pjjj, g_kc, g_cgpl) "
                        "SELECT CAST(1000000 + n AS TEXT), 'goods', 'SP', 'pc', 10, 10, 200, 0 FROM seq"));
    exec(QStringLiteral(
        "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) SELECT g.g_sn, c.ck_sn, "
        "100, 100, 10, 0 FROM jxc_goods g CROSS JOIN jxc_ckxx c WHERE g.g_sn <> '00000000'"));
    exec(series(500) + QStringLiteral("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_lwje) "
                                      "SELECT CAST(200000 + n AS TEXT), 'supplier', 0 FROM seq"));
    // Two years of days before today.
    exec(QStringLiteral("CREATE TABLE bench_days (k integer, d varchar(10))"));
    exec(QStringLiteral("CREATE INDEX bench_days_k ON bench_days (k)"));
    for (int k = 0; k < 730; ++k)
        exec(QStringLiteral("INSERT INTO bench_days VALUES (?, ?)"),
             {k, kToday.addDays(-730 + k).toString("yyyy-MM-dd")});
    // The ledger: rows spread over every goods, both warehouses and every day.
    exec(series(ledgerRows) +
         QStringLiteral(
             "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, gl_je, "
             "gl_zje, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje) "
             "SELECT 'cj', 'CJ' || CAST(n / 20 AS TEXT), d.d, CAST(1000001 + (n % %1) AS TEXT), 'goods', "
             "CASE WHEN (n / %1) % 2 = 0 THEN '100001' ELSE '100002' END, 10, 1, 10, 10, 99, 990, 100, 10, "
             "1000 "
             "FROM seq JOIN bench_days d ON d.k = (n * 7) % 730")
             .arg(kGoods));
    exec(series(5000) +
             QStringLiteral(
                 "INSERT INTO jxc_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje, "
                 "k_flag, gl_djh) SELECT ?, 'ghs', d.d, 0, 10, 5, 5 * n, 1, 'CJ' || CAST(n AS TEXT) "
                 "FROM seq JOIN bench_days d ON d.k = (n * 11) % 730"),
         {kSupplier});
    exec(series(100000) +
         QStringLiteral("INSERT INTO jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_ljje, xj_chk, gl_djh) "
                        "SELECT '现金', d.d, 1, n, '1', 'XS' || CAST(n AS TEXT) FROM seq JOIN bench_days d "
                        "ON d.k = (n * 13) % 730"));
    // The documents posted: a receipt of 50 goods dated today, the same 30 days back, a payment.
    struct Receipt {
        QString no;
        QDate date;
        int lines;
    };
    for (const auto& [no, date, lines] :
         {Receipt{kReceipt, kToday, kLines},
          Receipt{QStringLiteral("CJ24120310001"), kToday.addDays(-30), kLines},
          Receipt{kLargeReceipt, kToday, kLargeLines}, Receipt{kMidReceipt, kToday, kMidLines}}) {
        exec(QStringLiteral(
                 "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
                 "j_sn2, j_fpno, j_fpje, j_status, j_jsfs, j_kmmc) VALUES (?, ?, '100001', ?, 5000, 4000, "
                 "'100001', '', 'admin', '', '', 0, 0, 1, '现金')"),
             {no, kSupplier, date.toString("yyyy-MM-dd")});
        exec(series(lines) +
                 QStringLiteral("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, "
                                "jh_taxdj, jh_taxje, jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) "
                                "SELECT ?, CAST(1000000 + n * 997 % %1 + 1 AS TEXT), 11, 10, 110, 110, 0, "
                                "11, 0, 0, 0, 1, '', 'admin' FROM seq")
                     .arg(kGoods),
             {no});
    }
    exec(QStringLiteral(
             "INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_mlje, "
             "k_flag, k_type, k_djlx, k_djtxt, gl_djh2, k_note, k_check, u_sn, a_name, k_ghskh) VALUES "
             "('FK25010210001', ?, '现金', 0, 300, 0, 0, 0.5, 1, 'ghs', 'FK', '付款单', '', '', 0, "
             "'100001', 'admin', ?)"),
         {kToday.toString("yyyy-MM-dd"), kSupplier});
    // The month rows exist already: the main window makes them at its first activation of a month.
    Comm::EnsureMonthStockRows(kToday.toString("yyyy-MM"));
    Comm::EnsureMonthStockRows(kToday.addDays(-30).toString("yyyy-MM"));
    tx.commit();
}

// The tables a posting writes.
void vacuumPostingTables() {
    BenchShop::Vacuum({"jxc_goodslist", "jxc_kcsp", "jxc_goods", "jxc_jhsp", "jxc_jhd", "jxc_xjyh",
                       "jxc_ysyfk", "jxc_ghsxx", "jxc_kcjs", "jxc_log", "jxc_user"});
}

// The shop on the run's default database (useShop) or on the one asked for (useShopOn: false for SQLite,
// true for the server, which needs VELMORA_TEST_PG).
void prepareShop() {
    // Each case starts without the dead rows the iterations before it rolled back.
    vacuumPostingTables();
    Comm::ResetState();
    Comm::adminName = QStringLiteral("admin");
    Comm::Clock::set(QDateTime(kToday, QTime(10, 0)));
}

void useShop(int ledgerRows) {
    BenchShop::Use(ledgerRows, [ledgerRows] { fillShop(ledgerRows); });
    prepareShop();
}

bool useShopOn(benchmark::State& state, bool server, int ledgerRows) {
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return false;
    }
    BenchShop::UseOn(server, ledgerRows, [ledgerRows] { fillShop(ledgerRows); });
    prepareShop();
    return true;
}

template <typename Work>
void rolledBack(benchmark::State& state, Work work) {
    for (auto _ : state) {
        auto tx = std::make_unique<Comm::Transaction>();
        work();
        state.PauseTiming();
        tx.reset();  // rolls back
        state.ResumeTiming();
    }
}

void BM_PostPurchaseToday(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    rolledBack(state, [] { Comm::PostPurchase(kReceipt); });
}
BENCHMARK(BM_PostPurchaseToday)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A today-dated posting on a busy day: each of its 50 goods already has `range(1)` rows today. Its
// cost should not grow with them.
void BM_PostPurchaseAfterSameDayRows(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const int sameDay = static_cast<int>(state.range(1));
    const QString today = kToday.toString("yyyy-MM-dd");
    const auto busyDay = [&](bool add) {
        Comm::Transaction tx;
        if (add)
            exec(
                series(sameDay) +
                    QStringLiteral(
                        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, "
                        "gl_sl, "
                        "gl_je, gl_zje, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje) "
                        "SELECT 'xs', 'BUSYDAY', ?, l.g_sn, 'goods', '100001', 10, 1, 10, 10, 100, 1000, 99, "
                        "10, 990 FROM seq CROSS JOIN jxc_jhsp l WHERE l.j_sn = 'CJ25010210001'"),
                {today});
        else
            exec(QStringLiteral("DELETE FROM jxc_goodslist WHERE gl_djh = 'BUSYDAY'"));
        tx.commit();
    };
    busyDay(true);
    vacuumPostingTables();  // planned with the busy day's rows counted
    rolledBack(state, [] { Comm::PostPurchase(kReceipt); });
    busyDay(false);
}
BENCHMARK(BM_PostPurchaseAfterSameDayRows)
    ->Args({10000, 10})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_PostPurchase30DaysBack(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    rolledBack(state, [] { Comm::PostPurchase(QStringLiteral("CJ24120310001")); });
}
BENCHMARK(BM_PostPurchase30DaysBack)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The inserts and updates today's posting makes, with their values known: no reads but the new ledger
// rows' ids, no arithmetic. Second argument: the lines of the receipt (50 or 3,000). Third: 1 makes them
// in a transaction of their own inside the rolled-back one, the shape the posting runs in here (its own
// transaction becomes a savepoint, whose undo records SQLite keeps as it writes); 0 without.
void BM_PurchaseBareWrites(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    const QString no = state.range(1) == kLargeLines ? kLargeReceipt : kReceipt;
    const bool ownTransaction = state.range(2) != 0;
    const QString today = kToday.toString("yyyy-MM-dd");
    const DBO::Rows lines =
        DBO::OpenSelectSql(QStringLiteral("SELECT g_sn FROM jxc_jhsp WHERE j_sn = ? ORDER BY id"), {no});
    rolledBack(state, [&] {
        std::optional<Comm::Transaction> tx;
        if (ownTransaction) tx.emplace();
        exec(QStringLiteral(
                 "INSERT INTO jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, "
                 "xj_kmmc, xj_note, a_name, xj_chk, xj_ljje) VALUES (?, ?, '采购进货', -4000, '', '', ?, '', "
                 "'现金', '', 'admin', '1', 0)"),
             {today, no, kSupplier});
        exec(QStringLiteral("UPDATE jxc_xjyh SET xj_ljje = ? WHERE gl_djh = ?"), {-4000.0, no});
        exec(QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, "
                            "k_ljje, k_yfje, "
                            "k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) VALUES (?, 'admin', "
                            "'100001', '现金', "
                            "4000, 0, 0, 1000, 5000, 'ghs', 'CJ', '采购进货单', '', 1, ?, ?)"),
             {kSupplier, today, no});
        exec(QStringLiteral("UPDATE jxc_ysyfk SET k_ljje = ? WHERE gl_djh = ?"), {1000.0, no});
        exec(QStringLiteral("UPDATE jxc_ghsxx SET ghs_lwje = ? WHERE ghs_sn = ?"), {1000.0, kSupplier});
        exec(QStringLiteral("UPDATE jxc_jhsp SET jh_rksl = jh_sl WHERE j_sn = ?"), {no});
        exec(QStringLiteral("UPDATE jxc_jhsp SET id2 = id, jh_qxsl = 0 WHERE j_sn = ?"), {no});
        exec(QStringLiteral(
                 "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, "
                 "gl_je, "
                 "gl_zje, gl_kc, gl_pjjj, gl_kczje, gl_sqsl, gl_sqje, id2) SELECT 'cj', ?, ?, l.g_sn, "
                 "g.g_name, "
                 "'100001', l.jh_dj, l.jh_sl, l.jh_je, l.jh_zje, 0, g.g_pjjj, 0, 0, 0, l.id2 FROM jxc_jhsp l "
                 "JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.j_sn = ? ORDER BY l.id"),
             {no, today, no});
        // The new rows' ids, as a posting learns them, so each balance is written by its key.
        const DBO::Rows posted = DBO::OpenSelectSql(
            QStringLiteral("SELECT id FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id"), {no});
        for (int i = 0; i < lines.count(); ++i) {
            const QString g = lines.text(i, "g_sn");
            exec(QStringLiteral(
                     "UPDATE jxc_kcsp SET kc_sl = kc_sl + ?, kc_zsl = kc_zsl + ?, kc_xssl = kc_xssl + ? "
                     "WHERE g_sn = ? AND ck_sn = ?"),
                 {10.0, 10.0, 0.0, g, QStringLiteral("100001")});
            exec(
                QStringLiteral(
                    "UPDATE jxc_goodslist SET gl_sqsl = ?, gl_sqje = ?, gl_pjjj = ?, gl_kc = ?, gl_kczje = ? "
                    "WHERE id = ?"),
                {100.0, 1000.0, 10.09, 110.0, 1109.9, posted.value(i, "id")});
            exec(QStringLiteral("UPDATE jxc_kcsp SET kc_cbj = ? WHERE g_sn = ? AND ck_sn = ?"),
                 {10.09, g, QStringLiteral("100001")});
            exec(QStringLiteral(
                     "UPDATE jxc_goods SET g_kc = g_kc + ?, g_cgpl = g_cgpl + 1, g_pjjj = ?, g_scjj = ?, "
                     "ghs_sn = ? WHERE g_sn = ?"),
                 {10.0, 10.05, 11.0, kSupplier, g});
        }
        exec(QStringLiteral("INSERT INTO jxc_log (log_time, a_name, log_note) VALUES ('2025-01-02 10:00:00', "
                            "'admin', ?)"),
             {QStringLiteral("审核采购进货单") + no});
        exec(QStringLiteral(
                 "UPDATE jxc_kcjs SET js_sl = ?, js_zje = ? WHERE js_rq = '2025-01' AND ck_sn = '100001'"),
             {5000000.0, 50000000.0});
        exec(QStringLiteral("UPDATE jxc_user SET u_cgpl = u_cgpl + 1 WHERE u_sn = '100001'"));
        if (tx) tx->commit();
    });
}
BENCHMARK(BM_PurchaseBareWrites)
    ->ArgsProduct({{10000, 1000000}, {kLines}, {0, 1}})
    ->ArgsProduct({{10000}, {kLargeLines}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A 1,000- or 3,000-line receipt audited (first argument) on SQLite (second argument 0) or on the server
// (1), whatever the run's default; compare with its bare writes above. Its audit holds the write lock
// all along, so the time per iteration is how long a till waits behind it, and the lines posted per
// second say how that grows with the document.
void BM_PostLargeReceipt(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    if (!useShopOn(state, state.range(1) != 0, 10000)) return;
    const QString no = lines == kLargeLines ? kLargeReceipt : kMidReceipt;
    rolledBack(state, [&no] { Comm::PostPurchase(no); });
    state.counters["lines/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time: the server's part of the work is what keeps the lock held.
BENCHMARK(BM_PostLargeReceipt)
    ->ArgsProduct({{kMidLines, kLargeLines}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PostPaymentToSupplierWith5000Rows(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    rolledBack(state, [] { Comm::PostPayment(QStringLiteral("FK25010210001")); });
}
BENCHMARK(BM_PostPaymentToSupplierWith5000Rows)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The month's stock totals every posting refreshes: a sum over the warehouse's 50,000 stock rows.
void BM_UpdateMonthStockTotals(benchmark::State& state) {
    useShop(static_cast<int>(state.range(0)));
    rolledBack(state,
               [] { Comm::UpdateMonthStockTotals(QStringLiteral("100001"), kToday.toString("yyyy-MM")); });
}
BENCHMARK(BM_UpdateMonthStockTotals)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::Run(argc, argv, false); }
