// The statistics windows over one month against the shop's whole history. 单据查询 (the document query
// over all kinds) lists March 2024 (2,000 documents, 200 of each of the ten kinds) in a shop of 20,000
// documents and in one of 200,000: the header date indexes keep the first page of the larger shop within
// 1.5 times the smaller's. Arguments: database (0 SQLite, 1 the server VELMORA_TEST_PG names), shop
// (0 20,000 documents, 1 200,000); both databases in one run.
//
// The document queries over a shop of 50,000 goods and 1,000,000 goods-ledger rows over 2023 and 2024 of
// every kind, with the heads and lines of the purchases, returns, sales and customer returns behind them:
// a year of the sales query's goods summary and of its daily chart against one hand-written aggregate
// over the same rows, and the detail's first page for a year against that for a month. The business
// analysis's summary page and daily table, the income statement and the stock cost by month over a year of
// the same shop, each against hand-written aggregates of the same figures.
#include <benchmark/benchmark.h>

#include <QDateEdit>
#include <QTabWidget>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/DocQueries.h"
#include "core/posting/ReportSets.h"
#include "core/state/CommClock.h"
#include "finance/Cwbb.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "reports/Djcx.h"
#include "reports/Jxctj_Tb.h"
#include "reports/Spcgtj.h"
#include "reports/Spxsph.h"
#include "reports/Spxstj.h"
#include "reports/Spxstj_Fx.h"
#include "reports/StockCost.h"
#include "reports/StockMovement.h"
#include "reports/Ywyxstj.h"
#include "reports/Yyfx.h"

namespace {

constexpr int kMonthPerKind = 200;

struct Kind {
    const char* prefix;
    const char* header;  // table (columns): the number, date, warehouse, staff, remark, state
    const char* columns;
    const char* values;  // after number and date
    const char* lines;   // line table (number, goods, quantity)
};

void fillShop(int documents) {
    const int perKind = documents / 10;
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, gc_sn) ") + BenchShop::Numbers(200) +
        QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '商品' || CAST(i AS TEXT), '个', '1000' FROM n"));
    const Kind kinds[] = {
        {"CJ", "jxc_jhd", "j_sn, j_jhrq, ghs_sn, ck_sn, u_sn, j_note, j_yfje, j_sfje, j_status",
         "'100001', '100001', '100001', '', 100, 100, 1", "jxc_jhsp (j_sn, g_sn, jh_sl)"},
        {"CT", "jxc_thd", "gl_djh, th_thrq, ghs_sn, ck_sn, u_sn, th_note, th_yfje, th_sfje, th_status",
         "'100001', '100001', '100001', '', 10, 10, 1", "jxc_thsp (gl_djh, g_sn, th_sl)"},
        {"XS", "jxc_lsxsd", "gl_djh, ls_xsrq, kh_sn, ck_sn, u_sn, ls_note, ls_yfje, ls_sfje, ls_status",
         "'100001', '100001', '100001', '', 50, 50, 1", "jxc_lsxssp (gl_djh, g_sn, ls_sl)"},
        {"XT", "jxc_xsthd", "gl_djh, th_xsrq, kh_sn, ck_sn, u_sn, th_note, th_yfje, th_sfje, th_status",
         "'100001', '100001', '100001', '', 5, 5, 1", "jxc_xsthsp (gl_djh, g_sn, th_sl)"},
        {"DB", "jxc_kcdbd", "gl_djh, db_dbrq, ck_out, ck_in, u_sn, db_note, db_status",
         "'100001', '100001', '100001', '', 1", "jxc_dbsp (gl_djh, g_sn, db_sl)"},
        {"DH", "jxc_dhd", "gl_djh, dh_dhrq, hy_sn, ck_sn, dh_note", "'100001', '100001', ''",
         "jxc_dhzp (gl_djh, g_sn, dh_sl)"},
        {"BS", "jxc_bsd", "gl_djh, bs_bsrq, ck_sn, u_sn, bs_note, bs_status", "'100001', '100001', '', 1",
         "jxc_bssp (gl_djh, g_sn, bs_sl)"},
        {"BY", "jxc_byd", "gl_djh, by_byrq, ck_sn, u_sn, by_note, by_status", "'100001', '100001', '', 1",
         "jxc_bysp (gl_djh, g_sn, by_sl)"},
        {"CF", "jxc_cfd", "gl_djh, cf_cfrq, ck_sn, u_sn, cf_note, cf_status", "'100001', '100001', '', 1",
         "jxc_cfsp (gl_djh, g_sn, cf_sl)"},
        {"KB", "jxc_kbd", "gl_djh, kb_kbrq, ck_sn, u_sn, kb_note, kb_status", "'100001', '100001', '', 1",
         "jxc_kbsp (gl_djh, g_sn, kb_sl)"},
    };
    for (const Kind& k : kinds) {
        const QString number =
            QStringLiteral("'%1' || CAST(10000000 + i AS TEXT)").arg(QLatin1String(k.prefix));
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO %1 (%2) ").arg(QLatin1String(k.header), QLatin1String(k.columns)) +
            BenchShop::Numbers(perKind) +
            QStringLiteral("SELECT %1, %2 || ' 10:00:00', %3 FROM n")
                .arg(number, BenchShop::MarchOrEarlier(QStringLiteral("i"), kMonthPerKind),
                     QString::fromUtf8(k.values)));
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 ").arg(QLatin1String(k.lines)) +
                         BenchShop::Numbers(perKind) +
                         QStringLiteral("SELECT %1, 'G' || CAST(i % 200 + 1 AS TEXT), 2 FROM n").arg(number));
    }
}

void useShop(const benchmark::State& state) {
    const bool server = state.range(0) != 0;
    const int size = static_cast<int>(state.range(1));
    BenchShop::UseOn(server, size, [size] { fillShop(size ? 200000 : 20000); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = Comm::canSeeCost = true;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

// March's documents: the first page of the list and the lines of its first document.
void BM_DocumentQuery(benchmark::State& state) {
    useShop(state);
    TF_Djcx* w = F_Djcx();
    w->FormActivate();
    for (auto _ : state) {
        w->pageFrom(0)->setDate(QDate(2024, 3, 1));
        w->searchPage(0);
        benchmark::DoNotOptimize(w->grid()->rowCount());
        benchmark::DoNotOptimize(w->pageLinesModel(0)->rowCount());
    }
    state.counters["documents"] = w->grid()->totalRowCount();
}

BENCHMARK(BM_DocumentQuery)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"server", "large"})
    ->Unit(benchmark::kMillisecond);

// ---- the document queries over two years of a larger shop ----

constexpr int kLedgerGoods = 50000;
constexpr int kLedgerRows = 1000000;
constexpr int kRowsPerDocument = 10;

// The goods' classes and last suppliers the sales statistics group by: twenty classes, fifty suppliers.
void addSalesStatisticsMasters() {
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_goodsclass (gc_sn, gc_name, gc_key) ") +
                     BenchShop::Numbers(20) +
                     QStringLiteral("SELECT CAST(9 + i AS TEXT), '类别' || CAST(i AS TEXT), 100 + i FROM n"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) ") +
        BenchShop::Numbers(50) +
        QStringLiteral("SELECT CAST(200000 + i AS TEXT), '供货商' || CAST(i AS TEXT), 'GHS', 0 FROM n"));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET ghs_sn = CAST(200001 + id % 50 AS TEXT)"));
}

void fillLedgerShop() {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_jy) ") +
        BenchShop::Numbers(kLedgerGoods) +
        QStringLiteral("SELECT 'G' || CAST(100000 + i AS TEXT), '商品' || CAST(i AS TEXT), 'SP', '个', "
                       "CAST(10 + i % 20 AS TEXT), 5, 0 FROM n"));
    DBO::ExecSqlText(QStringLiteral("CREATE TABLE bench_days (k integer, d varchar(10))"));
    DBO::ExecSqlText(QStringLiteral("CREATE INDEX bench_days_k ON bench_days (k)"));
    const QDate first(2023, 1, 1);
    for (int k = 0; k < 731; ++k)
        DBO::ExecSqlText(QStringLiteral("INSERT INTO bench_days VALUES (?, ?)"),
                         {k, first.addDays(k).toString(QStringLiteral("yyyy-MM-dd"))});
    // Eight kinds in turn, ten rows per document; a document's rows share its day.
    const QString kind = QStringLiteral(
                             "CASE (i / %1) % 8 WHEN 0 THEN 'cj' WHEN 1 THEN 'ct' WHEN 2 THEN 'xs' WHEN 3 "
                             "THEN 'xt' WHEN 4 THEN 'db' "
                             "WHEN 5 THEN 'pd' WHEN 6 THEN 'bs' ELSE 'qc' END")
                             .arg(kRowsPerDocument);
    const QString prefix = QStringLiteral(
                               "CASE (i / %1) % 8 WHEN 0 THEN 'CJ' WHEN 1 THEN 'CT' WHEN 2 THEN 'XS' WHEN 3 "
                               "THEN 'XT' WHEN 4 THEN 'DB' "
                               "WHEN 5 THEN 'PD' WHEN 6 THEN 'BS' ELSE 'QC' END")
                               .arg(kRowsPerDocument);
    DBO::ExecSqlText(
        BenchShop::Numbers(kLedgerRows) +
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, ck_sn, ck_name, "
            "ghs_sn, "
            "ghs_name, gl_dj, gl_sl, gl_je, gl_zje, gl_taxje, gl_lr, gl_checker, gl_chkrq, u_name, a_name) "
            "SELECT %1, %2 || CAST(10000000 + i / %3 AS TEXT), d.d, 'G' || CAST(100001 + (i % %4) * 7919 % "
            "%4 AS "
            "TEXT), "
            "'商品', '个', '100001', '主仓库', '100001', '往来', 10, 1 + i % 5, 10, 10 * (1 + i % 5), 0, 3, "
            "'admin', "
            "d.d, '', 'admin' FROM n JOIN bench_days d ON d.k = (i / %3) % 731")
            .arg(kind, prefix)
            .arg(kRowsPerDocument)
            .arg(kLedgerGoods));
    // The heads and lines of the trade documents behind the ledger rows.
    const struct {
        const char* flag;
        const char* head;
        const char* lines;
    } trade[] = {
        {"cj",
         "INSERT INTO jxc_jhd (j_sn, j_jhrq, ghs_sn, ck_sn, u_sn, j_note, j_yfje, j_sfje, j_yhje, j_hkje, "
         "j_th, "
         "j_status, a_name, j_chkrq, j_checker) SELECT gl_djh, MIN(gl_kdrq), '100001', '100001', '100001', "
         "'', "
         "SUM(gl_zje), SUM(gl_zje), 0, 0, 0, 1, 'admin', MIN(gl_kdrq), 'admin'",
         "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, a_name) SELECT gl_djh, g_sn, gl_dj, "
         "gl_sl, gl_zje, gl_je, 'admin'"},
        {"ct",
         "INSERT INTO jxc_thd (gl_djh, th_thrq, ghs_sn, ck_sn, u_sn, th_note, th_yfje, th_sfje, th_hkje, "
         "th_status, a_name, th_chkrq, th_checker) SELECT gl_djh, MIN(gl_kdrq), '100001', '100001', "
         "'100001', "
         "'', SUM(gl_zje), SUM(gl_zje), 0, 1, 'admin', MIN(gl_kdrq), 'admin'",
         "INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, a_name) SELECT gl_djh, g_sn, "
         "gl_dj, "
         "gl_sl, gl_zje, gl_je, 'admin'"},
        {"xs",
         "INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, kh_sn, ck_sn, u_sn, ls_note, ls_yfje, ls_sfje, ls_yhje, "
         "ls_hkje, ls_th, ls_status, a_name, ls_chkrq, ls_checker) SELECT gl_djh, MIN(gl_kdrq), '100001', "
         "'100001', '100001', '', SUM(gl_zje), SUM(gl_zje), 0, 0, 0, 1, 'admin', MIN(gl_kdrq), 'admin'",
         "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, a_name) SELECT gl_djh, g_sn, "
         "gl_dj, "
         "gl_sl, gl_zje, gl_je, 'admin'"},
        {"xt",
         "INSERT INTO jxc_xsthd (gl_djh, th_xsrq, kh_sn, ck_sn, u_sn, th_note, th_yfje, th_sfje, th_hkje, "
         "th_status, a_name, th_chkrq, th_checker) SELECT gl_djh, MIN(gl_kdrq), '100001', '100001', "
         "'100001', "
         "'', SUM(gl_zje), SUM(gl_zje), 0, 1, 'admin', MIN(gl_kdrq), 'admin'",
         "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, a_name) SELECT gl_djh, g_sn, "
         "gl_dj, gl_sl, gl_zje, gl_je, 'admin'"},
    };
    for (const auto& t : trade) {
        DBO::ExecSqlText(QString::fromUtf8(t.head) +
                             QStringLiteral(" FROM jxc_goodslist WHERE gl_flag = ? GROUP BY gl_djh"),
                         {QString::fromLatin1(t.flag)});
        DBO::ExecSqlText(QString::fromUtf8(t.lines) + QStringLiteral(" FROM jxc_goodslist WHERE gl_flag = ?"),
                         {QString::fromLatin1(t.flag)});
    }
    addSalesStatisticsMasters();
}

void useLedgerShop(const benchmark::State& state) {
    BenchShop::UseOn(state.range(0) != 0, 2, fillLedgerShop);
    // A server's autovacuum visits tables that many rows were added to (off on the test server): their
    // visibility maps let the statistics read covering indexes alone there, as SQLite does here.
    BenchShop::Vacuum({"jxc_goodslist", "jxc_goods", "jxc_jhd", "jxc_jhsp", "jxc_thd", "jxc_thsp",
                       "jxc_lsxsd", "jxc_lsxssp", "jxc_xsthd", "jxc_xsthsp"});
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::Clock::set(QDateTime(QDate(2024, 12, 31), QTime(12, 0)));
}

DocQueries::Filter period(const char* from, const char* to) {
    DocQueries::Filter f;
    f.from = QString::fromLatin1(from);
    f.end = QString::fromLatin1(to) + QStringLiteral(" 23:59:59");
    f.binding = true;
    return f;
}

// The reference: the year's sales and customer returns summed per goods in one hand-written statement.
void BM_HandAggregateYear(benchmark::State& state) {
    useLedgerShop(state);
    for (auto _ : state) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, SUM(gl_sl) AS sl, SUM(gl_zje) AS zje, SUM(gl_je) AS je, "
                           "SUM(gl_taxje) AS taxje FROM jxc_goodslist WHERE gl_flag IN ('xs', 'xt') "
                           "AND gl_kdrq >= ? AND gl_kdrq <= ? GROUP BY g_sn"),
            {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31 23:59:59")});
        benchmark::DoNotOptimize(r.count());
    }
}

// A view's whole statement read as the window reads it.
void readAll(benchmark::State& state, const DBO::Query& q) {
    for (auto _ : state) {
        const DBO::Rows r = DBO::OpenSelectSql(q.sql, q.params);
        benchmark::DoNotOptimize(r.count());
        state.counters["rows"] = r.count();
    }
}

void BM_SalesSummaryYear(benchmark::State& state) {
    useLedgerShop(state);
    readAll(state, DocQueries::Summary(DocQueries::Side::Sales, period("2024-01-01", "2024-12-31")));
}

void BM_SalesDailyChartYear(benchmark::State& state) {
    useLedgerShop(state);
    readAll(state, DocQueries::DailyChart(period("2024-01-01", "2024-12-31")));
}

// A statement's first page as a grid reads it, its count and sums following later.
void readFirstPage(benchmark::State& state, const DBO::Query& q) {
    SqlRowModel model;
    model.setGridMode(true);
    for (auto _ : state) {
        model.setQuery(q.sql, q.params);
        model.open();
        benchmark::DoNotOptimize(model.value(0, 0));
    }
}

void BM_SalesDetailFirstPage(benchmark::State& state) {
    useLedgerShop(state);
    const bool year = state.range(1) != 0;
    readFirstPage(state,
                  DocQueries::Detail(DocQueries::Side::Sales, year ? period("2024-01-01", "2024-12-31")
                                                                   : period("2024-06-01", "2024-06-30")));
}

// ---- the salesman performance and the purchase statistics over the same year ----

const QString kYearFrom = QStringLiteral("2024-01-01");
const QString kYearEnd = QStringLiteral("2024-12-31 23:59:59");

DBO::Query statement(const QString& sql, const DBO::Params& params) {
    DBO::Query q;
    q.sql = sql;
    q.params = params;
    return q;
}

void readEach(benchmark::State& state, const std::vector<DBO::Query>& queries) {
    for (auto _ : state)
        for (const DBO::Query& q : queries) {
            const DBO::Rows r = DBO::OpenSelectSql(q.sql, q.params);
            benchmark::DoNotOptimize(r.count());
        }
}

// The reference: the same sums per salesman, one hand-written aggregate per source, nothing joined.
void BM_HandPerformanceYear(benchmark::State& state) {
    useLedgerShop(state);
    const DBO::Params year{kYearFrom, kYearEnd};
    readEach(
        state,
        {statement(QStringLiteral(
                       "SELECT u_sn, SUM(ls_yfje), SUM(ls_sfje), SUM(ls_yfje - ls_sfje - ls_yhje - ls_hkje) "
                       "FROM jxc_lsxsd WHERE ls_status = 1 AND ls_xsrq >= ? AND ls_xsrq <= ? GROUP BY u_sn"),
                   year),
         statement(
             QStringLiteral("SELECT u_sn, SUM(th_yfje), SUM(th_sfje) FROM jxc_xsthd WHERE th_status = 1 "
                            "AND th_xsrq >= ? AND th_xsrq <= ? GROUP BY u_sn"),
             year),
         statement(QStringLiteral(
                       "SELECT u_sn, SUM(k_sfje), SUM(k_yfje) FROM jxc_ysyfk WHERE k_djlx IN ('SK', 'YS') "
                       "AND k_rq >= ? AND k_rq <= ? GROUP BY u_sn"),
                   year),
         statement(
             QStringLiteral("SELECT a.u_name, SUM(a.gl_zje), SUM(a.gl_sl * g.g_tc), SUM(a.gl_lr * g.g_tc) "
                            "FROM jxc_goodslist a JOIN jxc_goods g ON g.g_sn = a.g_sn WHERE a.gl_flag IN "
                            "('xs', 'xt') AND g.g_tclb IN (1, 2, 3) AND a.gl_kdrq >= ? AND a.gl_kdrq <= ? "
                            "GROUP BY a.u_name, g.g_tclb"),
             year),
         statement(
             QStringLiteral("SELECT d.u_sn, SUM(p.ls_sl * g.g_tc) FROM jxc_lsxssp p JOIN jxc_lsxsd d ON "
                            "d.gl_djh = p.gl_djh JOIN jxc_goods g ON g.g_sn = p.g_sn WHERE p.t_zp = '(赠品)' "
                            "AND g.g_tclb IN (1, 3) AND d.ls_xsrq >= ? AND d.ls_xsrq <= ? GROUP BY d.u_sn"),
             year)});
}

// Tab 2 of the salesman statistics: its one statement over the year.
void BM_PerformanceYear(benchmark::State& state) {
    useLedgerShop(state);
    ReportSearch s;
    s.from = kYearFrom;
    s.end = kYearEnd;
    const QString sql = YwyxstjSql::Performance(s);
    readAll(state, statement(sql, s.params));
}

void BM_HandPurchaseYear(benchmark::State& state) {
    useLedgerShop(state);
    const DBO::Params year{kYearFrom, kYearEnd.left(10)};
    readEach(state,
             {statement(QStringLiteral(
                            "SELECT g_sn, SUM(gl_sl), SUM(gl_zje), SUM(gl_je), SUM(gl_taxje) FROM "
                            "jxc_goodslist WHERE gl_flag IN ('cj', 'ct') AND gl_kdrq >= ? AND gl_kdrq <= ? "
                            "GROUP BY g_sn"),
                        year),
              statement(QStringLiteral(
                            "SELECT g.gc_sn, SUM(a.gl_sl), SUM(a.gl_zje), SUM(a.gl_je), SUM(a.gl_taxje) "
                            "FROM jxc_goodslist a JOIN jxc_goods g ON g.g_sn = a.g_sn WHERE a.gl_flag IN "
                            "('cj', 'ct') AND a.gl_kdrq >= ? AND a.gl_kdrq <= ? GROUP BY g.gc_sn"),
                        year)});
}

// The purchase statistics per goods and per class, as the window builds them for the year.
void BM_PurchaseYear(benchmark::State& state) {
    useLedgerShop(state);
    TF_Spcgtj* w = F_Spcgtj();
    w->FormActivate();
    w->pageFrom(0)->setDate(QDate(2024, 1, 1));
    w->pageTo(0)->setDate(QDate(2024, 12, 31));
    std::vector<DBO::Query> queries;
    for (int page : {TF_Spcgtj::Goods, TF_Spcgtj::Classes}) {
        ReportSearch s = w->pageSearch(page);
        const QString sql = w->listSpec().pages[page].statement(s);
        queries.push_back(statement(sql, s.params));
    }
    readEach(state, queries);
}

BENCHMARK(BM_HandPerformanceYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerformanceYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandPurchaseYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurchaseYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);

BENCHMARK(BM_HandAggregateYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesSummaryYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesDailyChartYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesDetailFirstPage)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"server", "year"})
    ->Unit(benchmark::kMillisecond);

// ---- the stock movement statistics and the receipt report over the same ledger ----

StockMovement::Filter movementPeriod(const char* from, const char* to) {
    StockMovement::Filter f;
    f.from = QString::fromLatin1(from);
    f.to = QString::fromLatin1(to);
    return f;
}

// The reference: the year's receipts and issues of every goods and each goods and warehouse's stock
// after its last row up to the year's end and before its start, written by hand in one statement.
void BM_HandMovementYear(benchmark::State& state) {
    useLedgerShop(state);
    const QString in = QStringLiteral(
        "gl_flag IN ('cj', 'xt', 'pd', 'qc', 'by') OR (gl_flag IN ('db', 'xs') AND gl_sl > 0) ");
    for (auto _ : state) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT g_sn, SUM(rk) AS rk, SUM(ck) AS ck, SUM(kc) AS kc FROM ("
                "SELECT g_sn, SUM(CASE WHEN %1 THEN ABS(gl_je) ELSE 0 END) AS rk, "
                "SUM(CASE WHEN %1 THEN 0 ELSE ABS(gl_je) END) AS ck, 0 AS kc FROM jxc_goodslist "
                "WHERE gl_kdrq >= ? AND gl_kdrq <= ? GROUP BY g_sn UNION ALL "
                "SELECT g_sn, 0, 0, gl_kc FROM (SELECT g_sn, gl_kc, ROW_NUMBER() OVER (PARTITION BY g_sn, "
                "ck_sn ORDER BY gl_kdrq DESC, id DESC) AS n FROM jxc_goodslist WHERE gl_kdrq <= ?) e "
                "WHERE n = 1 UNION ALL "
                "SELECT g_sn, 0, 0, gl_kc FROM (SELECT g_sn, gl_kc, ROW_NUMBER() OVER (PARTITION BY g_sn, "
                "ck_sn ORDER BY gl_kdrq DESC, id DESC) AS n FROM jxc_goodslist WHERE gl_kdrq < ?) b "
                "WHERE n = 1) t GROUP BY g_sn")
                .arg(in),
            {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31 23:59:59"),
             QStringLiteral("2024-12-31 23:59:59"), QStringLiteral("2024-01-01")});
        benchmark::DoNotOptimize(r.count());
    }
}

void BM_MovementSummaryYear(benchmark::State& state) {
    useLedgerShop(state);
    StockMovement::Filter f = movementPeriod("2024-01-01", "2024-12-31");
    f.thisPeriod = state.range(1) != 0;
    readAll(state, StockMovement::Summary(f));
}

void BM_MovementDetailFirstPage(benchmark::State& state) {
    useLedgerShop(state);
    const bool year = state.range(1) != 0;
    readFirstPage(state, StockMovement::Detail(year ? movementPeriod("2024-01-01", "2024-12-31")
                                                    : movementPeriod("2024-06-01", "2024-06-30")));
}

// The reference of the receipt report: the year's purchases and returns summed per supplier, goods and day.
void BM_HandReceiptsYear(benchmark::State& state) {
    useLedgerShop(state);
    readAll(state,
            DBO::Query{QStringLiteral("SELECT ghs_name, g_sn, gl_kdrq, ghs_sn, SUM(gl_sl), SUM(gl_zje), "
                                      "SUM(gl_je), SUM(gl_taxje) FROM jxc_goodslist WHERE gl_flag IN "
                                      "('cj', 'ct') AND gl_kdrq >= ? AND gl_kdrq <= ? "
                                      "GROUP BY ghs_name, g_sn, gl_kdrq, ghs_sn"),
                       {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31 23:59:59")},
                       {}});
}

void BM_ReceiptDailyYear(benchmark::State& state) {
    useLedgerShop(state);
    const ReportSets::Dataset d =
        ReportSets::Q_GhsDJ(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), {{}, {}, true});
    readAll(state, DBO::Query{d.sql, d.params, {}});
}

BENCHMARK(BM_HandMovementYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovementSummaryYear)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"server", "thisPeriod"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovementDetailFirstPage)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"server", "year"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandReceiptsYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptDailyYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);

// ---- re-pricing one month with 100,000 or 1,000,000 ledger rows behind it ----

constexpr int kRepriceGoods = 200;
constexpr int kRepriceMonthRows = 2000;

// The same June 2024 in both shops (2,000 sales and losses of 200 goods, their costs off) after a
// history of receipts and sales of the same goods over the years before.
void fillRepriceShop(int history) {
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, g_jj, g_jy) ") +
                     BenchShop::Numbers(kRepriceGoods) +
                     QStringLiteral("SELECT 'R' || CAST(1000 + i AS TEXT), '商品', '个', 5, 0 FROM n"));
    const auto rows = [](int count, const QString& day, const QString& kind) {
        DBO::ExecSqlText(
            BenchShop::Numbers(count) +
            QStringLiteral(
                "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, ck_sn, ck_name, "
                "gl_dj, gl_cbj, gl_zcb, gl_sl, gl_je, gl_zje, gl_lr, gl_pjjj, gl_kc, gl_kczje, a_name) "
                "SELECT %1, 'D' || CAST(i AS TEXT), %2, 'R' || CAST(1000 + i % %3 + 1 AS TEXT), '商品', "
                "'个', "
                "'100001', '主仓库', 10, 7, 7, 1, 10, 10, 3, 8 + i % 3, 100, 800, 'admin' FROM n")
                .arg(kind, day)
                .arg(kRepriceGoods));
    };
    rows(history, QStringLiteral("CASE WHEN i % 2 = 0 THEN '2019-01-01' ELSE '2023-12-31' END"),
         QStringLiteral("CASE WHEN i % 2 = 0 THEN 'cj' ELSE 'xs' END"));
    rows(kRepriceMonthRows,
         QStringLiteral("'2024-06-' || CASE WHEN i % 28 < 9 THEN '0' ELSE '' END || "
                        "CAST(i % 28 + 1 AS TEXT)"),
         QStringLiteral("CASE WHEN i % 4 = 0 THEN 'bs' ELSE 'xs' END"));
}

void BM_RepriceMonth(benchmark::State& state) {
    const bool large = state.range(1) != 0;
    BenchShop::UseOn(state.range(0) != 0, large ? 11 : 10,
                     [large] { fillRepriceShop(large ? 1000000 : 100000); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    TF_Jxctj_Tb* d = F_Jxctj_Tb();
    d->FormActivate();
    for (auto _ : state) {
        // Each iteration re-prices the month afresh: the run's own transactions nest in this one.
        Comm::Transaction outer;
        const TF_Jxctj_Tb::Run run = d->reprice(QStringLiteral("2024-06-01"), QStringLiteral("-1"));
        state.counters["pairs"] = run.total;
        outer.rollback();
    }
    BenchShop::Vacuum({QStringLiteral("jxc_goodslist")});
}

BENCHMARK(BM_RepriceMonth)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"server", "large"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// ---- goods sales statistics and rankings over the same year ----

void yearOf(QDateEdit* from) { from->setDate(QDate(2024, 1, 1)); }

// The goods sales statistics' first tab on one of its pages, over a year or (lines) a month.
void BM_GoodsSalesStatistics(benchmark::State& state) {
    useLedgerShop(state);
    TF_Spxstj* w = F_Spxstj();
    w->FormActivate();
    const int page = static_cast<int>(state.range(1));
    if (page == TF_Spxstj::LinesPage && state.range(2) == 0)
        w->pageFrom(TF_Spxstj::SalesTab)->setDate(QDate(2024, 12, 1));
    else
        yearOf(w->pageFrom(TF_Spxstj::SalesTab));
    w->cxPage->setCurrentIndex(page);
    for (auto _ : state) {
        w->searchPage(TF_Spxstj::SalesTab);
        benchmark::DoNotOptimize(w->visibleGrid()->rowCount());
    }
}

BENCHMARK(BM_GoodsSalesStatistics)
    ->ArgsProduct({{0, 1}, {TF_Spxstj::GoodsPage, TF_Spxstj::ClassPage}, {1}})
    ->ArgsProduct({{0, 1}, {TF_Spxstj::LinesPage}, {0, 1}})
    ->ArgNames({"server", "page", "year"})
    ->Unit(benchmark::kMillisecond);

// The supplier tab over a year with the lines of its first supplier.
void BM_SupplierSalesYear(benchmark::State& state) {
    useLedgerShop(state);
    TF_Spxstj* w = F_Spxstj();
    w->FormActivate();
    w->pageTabs()->setCurrentIndex(TF_Spxstj::SupplierTab);
    yearOf(w->pageFrom(TF_Spxstj::SupplierTab));
    for (auto _ : state) {
        w->searchPage(TF_Spxstj::SupplierTab);
        benchmark::DoNotOptimize(w->pageGrid(TF_Spxstj::SupplierTab)->rowCount());
    }
}

BENCHMARK(BM_SupplierSalesYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);

// The rankings of goods by quantity and of the slow movers over a year.
void BM_SalesRankingYear(benchmark::State& state) {
    useLedgerShop(state);
    TF_Spxsph* w = F_Spxsph();
    w->FormActivate();
    const int tab = static_cast<int>(state.range(1));
    w->pageTabs()->setCurrentIndex(tab);
    yearOf(w->pageFrom(tab));
    for (auto _ : state) {
        w->searchPage(tab);
        benchmark::DoNotOptimize(w->pageGrid(tab)->rowCount());
    }
}

BENCHMARK(BM_SalesRankingYear)
    ->ArgsProduct({{0, 1}, {TF_Spxsph::GoodsTab, TF_Spxsph::SlowTab}})
    ->ArgNames({"server", "tab"})
    ->Unit(benchmark::kMillisecond);

// On the server: its processor time per iteration since `from`, steadier than wall time on a busy machine.
void serverCpu(benchmark::State& state, qint64 from) {
    if (from > 0 && state.iterations() > 0)
        state.counters["server_cpu_ms"] = (BenchShop::ServerCpuNs() - from) / 1e6 / state.iterations();
}

// The single-goods analysis against one hand-written aggregate over the year's sale and return lines.
void BM_SingleGoodsAnalysis(benchmark::State& state) {
    useLedgerShop(state);
    const qint64 cpu = BenchShop::ServerCpuNs();
    for (auto _ : state)
        benchmark::DoNotOptimize(SpxstjFx::Analyse(QStringLiteral("G100001"), QDate(2024, 12, 31)));
    serverCpu(state, cpu);
}

void BM_HandAggregateDocumentLinesYear(benchmark::State& state) {
    useLedgerShop(state);
    const qint64 cpu = BenchShop::ServerCpuNs();
    for (auto _ : state) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT SUM(t.sl) AS sl, SUM(t.je) AS je FROM (SELECT a.ls_sl AS sl, a.ls_zje AS je "
                "FROM jxc_lsxssp a JOIN jxc_lsxsd b ON b.gl_djh = a.gl_djh WHERE b.ls_xsrq >= ? AND "
                "b.ls_xsrq < ? UNION ALL SELECT -a.th_sl, -a.th_zje FROM jxc_xsthsp a JOIN jxc_xsthd b "
                "ON b.gl_djh = a.gl_djh WHERE b.th_xsrq >= ? AND b.th_xsrq < ?) t"),
            {QStringLiteral("2024"), QStringLiteral("2025"), QStringLiteral("2024"), QStringLiteral("2025")});
        benchmark::DoNotOptimize(r.count());
    }
    serverCpu(state, cpu);
}

BENCHMARK(BM_SingleGoodsAnalysis)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandAggregateDocumentLinesYear)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"server"})
    ->Unit(benchmark::kMillisecond);

// ---- the business analysis, the income statement and the stock cost by month over the same ledger ----

// Stock-cost rows for every month of both years, as the month-end routine keeps them.
void addStockCostRows() {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_kcjs"));
    for (int year : {2023, 2024})
        for (int month = 1; month <= 12; ++month)
            DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) VALUES (?, "
                                            "'100001', ?, ?)"),
                             {QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0')),
                              month * 100, month * 1000.5});
}

// The reference of the summary page: each figure's source summed by its own hand-written aggregate.
void BM_HandAnalysisSummaryYear(benchmark::State& state) {
    useLedgerShop(state);
    const DBO::Params year{kYearFrom, kYearEnd};
    const auto docs = [&year](const char* head, const char* key, const char* status, const char* date,
                              const char* lines, const char* lineKey, const char* sums) {
        const QString where = QStringLiteral(" WHERE h.%1 = 1 AND h.%2 >= ? AND h.%2 <= ?")
                                  .arg(QLatin1String(status), QLatin1String(date));
        return std::vector<DBO::Query>{
            statement(QStringLiteral("SELECT COUNT(*) FROM %1 h").arg(QLatin1String(head)) + where, year),
            statement(QStringLiteral("SELECT %1 FROM %2 h JOIN %3 l ON l.%4 = h.%5")
                              .arg(QLatin1String(sums), QLatin1String(head), QLatin1String(lines),
                                   QLatin1String(lineKey), QLatin1String(key)) +
                          where,
                      year)};
    };
    std::vector<DBO::Query> all;
    for (const auto& part :
         {docs("jxc_jhd", "j_sn", "j_status", "j_jhrq", "jxc_jhsp", "j_sn", "SUM(l.jh_sl), SUM(l.jh_zje)"),
          docs("jxc_thd", "gl_djh", "th_status", "th_thrq", "jxc_thsp", "gl_djh",
               "SUM(l.th_sl), SUM(l.th_zje)"),
          docs("jxc_lsxsd", "gl_djh", "ls_status", "ls_xsrq", "jxc_lsxssp", "gl_djh",
               "SUM(l.ls_sl), SUM(l.ls_zje)"),
          docs("jxc_xsthd", "gl_djh", "th_status", "th_xsrq", "jxc_xsthsp", "gl_djh",
               "SUM(l.th_sl), SUM(l.th_zje)"),
          docs("jxc_kcdbd", "gl_djh", "db_status", "db_dbrq", "jxc_dbsp", "gl_djh", "SUM(l.db_sl)"),
          docs("jxc_bsd", "gl_djh", "bs_status", "bs_bsrq", "jxc_bssp", "gl_djh",
               "SUM(l.bs_sl), SUM(l.bs_zje)"),
          docs("jxc_byd", "gl_djh", "by_status", "by_byrq", "jxc_bysp", "gl_djh",
               "SUM(l.by_sl), SUM(l.by_zje)")})
        all.insert(all.end(), part.begin(), part.end());
    all.push_back(
        statement(QStringLiteral("SELECT SUM(k.kc_sl), SUM(k.kc_sl * k.kc_cbj) FROM jxc_kcsp k JOIN "
                                 "jxc_goods g ON g.g_sn = k.g_sn WHERE g.g_jy = 0 AND k.g_sn <> '00000000'"),
                  {}));
    for (const char* side : {"ghs", "kh"})
        all.push_back(
            statement(QStringLiteral("SELECT COUNT(*), SUM(k_yfje), SUM(k_sfje) FROM jxc_ysyfk WHERE "
                                     "k_type = ? AND k_rq >= ? AND k_rq <= ?"),
                      {QString::fromLatin1(side), kYearFrom, kYearEnd}));
    all.push_back(
        statement(QStringLiteral("SELECT SUM(gl_zcb), SUM(gl_lr), SUM(gl_zje) FROM jxc_goodslist WHERE "
                                 "gl_flag IN ('xs', 'xt') AND gl_kdrq >= ? AND gl_kdrq <= ?"),
                  year));
    readEach(state, all);
}

// The summary page's one statement over the year, all warehouses.
void BM_AnalysisSummaryYear(benchmark::State& state) {
    useLedgerShop(state);
    DBO::Params params;
    const QString sql = Yyfx::SummarySql(kYearFrom, kYearEnd, QStringLiteral("-1"), params);
    readAll(state, statement(sql, params));
}

// The reference of the daily tab: the year's purchases and sales summed per ledger day.
void BM_HandAnalysisDailyYear(benchmark::State& state) {
    useLedgerShop(state);
    readAll(state,
            statement(QStringLiteral("SELECT gl_kdrq, gl_flag, SUM(gl_sl), SUM(gl_je), SUM(gl_taxje), "
                                     "SUM(gl_zje), SUM(gl_lr) FROM jxc_goodslist WHERE gl_flag IN ('cj', "
                                     "'ct', 'xs', 'xt') AND gl_kdrq >= ? AND gl_kdrq <= ? "
                                     "GROUP BY gl_kdrq, gl_flag"),
                      {kYearFrom, kYearEnd}));
}

void BM_AnalysisDailyYear(benchmark::State& state) {
    useLedgerShop(state);
    TF_Yyfx* w = F_Yyfx();
    w->FormActivate();
    ReportSearch s;
    s.from = kYearFrom;
    s.end = kYearEnd;
    const QString sql = w->dailyStatement(s);
    readAll(state, statement(sql, s.params));
}

// The reference of the income statement: the sales cost over all time and the period in one pass, the
// partner-ledger sums and the types', each by hand.
void BM_HandIncomeStatementYear(benchmark::State& state) {
    useLedgerShop(state);
    readEach(
        state,
        {statement(QStringLiteral("SELECT SUM(gl_zcb), SUM(CASE WHEN gl_kdrq >= ? AND gl_kdrq <= ? THEN "
                                  "gl_zcb ELSE 0 END) FROM jxc_goodslist WHERE gl_flag IN ('xs', 'xt')"),
                   {kYearFrom, kYearEnd}),
         statement(QStringLiteral("SELECT k_djlx, SUM(k_yfje), SUM(k_sfje) FROM jxc_ysyfk GROUP BY k_djlx"),
                   {}),
         statement(QStringLiteral("SELECT fy_sc, fy_lx, SUM(fy_je) FROM jxc_yyfy GROUP BY fy_sc, fy_lx"),
                   {})});
}

void BM_IncomeStatementYear(benchmark::State& state) {
    useLedgerShop(state);
    DBO::Params params;
    const QString sql = Cwbb::StatementSql(kYearFrom, kYearEnd, params);
    readAll(state, statement(sql, params));
}

// The reference of the stock cost: the year's purchases and sales summed per month in one statement.
void BM_HandStockCostYear(benchmark::State& state) {
    useLedgerShop(state);
    addStockCostRows();
    readAll(state,
            statement(QStringLiteral("SELECT substr(gl_kdrq, 1, 7), gl_flag, SUM(gl_sl), SUM(gl_zje), "
                                     "SUM(gl_je), SUM(gl_taxje), SUM(gl_lr), SUM(gl_zcb) FROM jxc_goodslist "
                                     "WHERE gl_flag IN ('cj', 'ct', 'xs', 'xt') AND gl_kdrq >= ? AND "
                                     "gl_kdrq <= ? GROUP BY substr(gl_kdrq, 1, 7), gl_flag"),
                      {kYearFrom, kYearEnd}));
}

void BM_StockCostYear(benchmark::State& state) {
    useLedgerShop(state);
    addStockCostRows();
    StockCostScope scope;
    scope.fromMonth = QStringLiteral("2024-01");
    scope.toMonth = QStringLiteral("2024-12");
    scope.warehouseName = QStringLiteral("所有仓库");
    DBO::Params params;
    const QString sql = StockCostMonthsSql(scope, params);
    readAll(state, statement(sql, params));
}

BENCHMARK(BM_HandAnalysisSummaryYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisSummaryYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandAnalysisDailyYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisDailyYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandIncomeStatementYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeStatementYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandStockCostYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockCostYear)->Arg(0)->Arg(1)->ArgNames({"server"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
