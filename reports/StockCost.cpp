/*
 * Builds the SQL for a monthly stock-cost list joined with that month's purchases and sales from
 * the goods ledger. StockCostMonthsSql runs stockCostLedger once for the purchases and once for
 * the sales, and all three parts take their warehouse condition from stockCostWarehouse. Each
 * helper returns text and appends its values to the shared params, so the calls must run in the
 * order in which their placeholders stand in the finished statement.
 */
#include "reports/StockCost.h"

#include "kit/ReportSearch.h"

namespace {

// The conditions on one part: the chosen warehouse, or all of them under the binding.
QString stockCostWarehouse(const StockCostScope& scope, const QString& column, DBO::Params& params) {
    ReportSearch s;
    s.warehouseKey = scope.warehouseKey;
    // With key "-1" and no binding no condition is added: the result is an empty string and params
    // gain no value, so text and values still match.
    if (scope.warehouseKey != QLatin1String("-1") || scope.binding) s.warehouse(column);
    params << s.params;
    return s.conditions.isEmpty() ? QString()
                                  : QStringLiteral(" AND ") + s.conditions.join(QStringLiteral(" AND "));
}

// The ledger rows of the months: a month's days sort between the month itself and the month followed by
// '~', so the day index serves the range.
QString stockCostLedger(const StockCostScope& scope, const QString& kinds, const QString& columns,
                        DBO::Params& params) {
    // The month bounds go in before the warehouse values because their placeholders stand before
    // %3 in the text.
    params << scope.fromMonth << scope.toMonth + QLatin1Char('~');
    const QString where = stockCostWarehouse(scope, QStringLiteral("gl.ck_sn"), params);
    return QStringLiteral(
               "SELECT substr(gl.gl_kdrq, 1, 7) AS m, %1 FROM jxc_goodslist gl WHERE gl.gl_flag IN (%2) "
               "AND gl.gl_kdrq >= ? AND gl.gl_kdrq < ?%3 GROUP BY substr(gl.gl_kdrq, 1, 7)")
        .arg(columns, kinds, where);
}

}  // namespace

QString StockCostMonthsSql(const StockCostScope& scope, DBO::Params& params) {
    // The name comes first because its placeholder is in the SELECT list, ahead of the month
    // bounds and everything in the joins.
    params << scope.warehouseName << scope.fromMonth << scope.toMonth;
    const QString stockWhere = stockCostWarehouse(scope, QStringLiteral("j.ck_sn"), params);
    const QString purchases =
        stockCostLedger(scope, QStringLiteral("'cj', 'ct'"),
                        QStringLiteral("SUM(gl.gl_sl) AS cgsl, SUM(gl.gl_zje) AS cgje, "
                                       "SUM(gl.gl_je) AS cgje3, SUM(gl.gl_taxje) AS cgtaxje3"),
                        params);
    const QString cost =
        scope.costFromAmount ? QStringLiteral("SUM(gl.gl_je - gl.gl_lr)") : QStringLiteral("SUM(gl.gl_zcb)");
    const QString sales =
        stockCostLedger(scope, QStringLiteral("'xs', 'xt'"),
                        QStringLiteral("SUM(gl.gl_sl) AS xssl, SUM(gl.gl_zje) AS xsje, "
                                       "SUM(gl.gl_je) AS xsje3, SUM(gl.gl_taxje) AS xstaxje3, "
                                       "SUM(gl.gl_lr) AS xslr, ") +
                            cost + QStringLiteral(" AS xscb"),
                        params);
    // The stock-cost months drive the LEFT JOINs: a month without sales has NULL in the s columns,
    // the test against 0 is then not true, and lrl becomes 0.
    return QStringLiteral(
               "SELECT k.js_rq, CAST(? AS VARCHAR(64)) AS ckname, k.sl, %1 AS zje, p.cgsl, p.cgje, p.cgje3, "
               "p.cgtaxje3, s.xssl, s.xsje, s.xsje3, s.xstaxje3, s.xslr, s.xscb, "
               "CASE WHEN s.xsje3 > 0 THEN %2 ELSE 0 END AS lrl "
               "FROM (SELECT j.js_rq, SUM(j.js_sl) AS sl, SUM(j.js_zje) AS zje FROM jxc_kcjs j "
               "JOIN jxc_ckxx c ON c.ck_sn = j.ck_sn WHERE j.js_rq >= ? AND j.js_rq <= ?%3 GROUP BY j.js_rq) "
               "k "
               "LEFT JOIN (%4) p ON p.m = k.js_rq LEFT JOIN (%5) s ON s.m = k.js_rq ORDER BY k.js_rq DESC")
        .arg(DBO::Dialect::RoundReal(QStringLiteral("k.zje"), 2),
             DBO::Dialect::MarginRate(QStringLiteral("s.xslr"), QStringLiteral("s.xsje3")), stockWhere,
             purchases, sales);
}
