#include "core/posting/ReportSets.h"

#include "core/database/CommNumbers.h"
#include "core/posting/DocQueries.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"

namespace ReportSets {

namespace {

QString dayEnd(const QString& to) { return to + QStringLiteral(" 23:59:59"); }

// The margin rate in percent to two places over sums `lr`, `zje` and `je`, 0 without a divisor.
QString marginOf(const QString& sums, MarginOver margin) {
    return DBO::Dialect::MarginRate(
        sums.arg(QStringLiteral("lr")),
        sums.arg(margin == MarginOver::Total ? QStringLiteral("zje") : QStringLiteral("je")));
}

SalesFilter periodFilter(const QString& from, const QString& to) {
    return {{QStringLiteral("gl.gl_kdrq >= ? AND gl.gl_kdrq <= ?")}, {from, dayEnd(to)}, {}, {}};
}

// The sums the statistics show per goods or class, and the margin's divisor: the amount without tax
// comes along only where it divides.
QStringList salesSums(MarginOver margin) {
    QStringList sums{QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")};
    if (margin == MarginOver::Amount) sums << QStringLiteral("je");
    return sums;
}

// Each of the sums as `pattern` gives it from the field's name ("%1").
QString eachSum(const QStringList& sums, const QString& pattern) {
    QStringList out;
    for (const QString& f : sums) out << pattern.arg(f);
    return out.join(QStringLiteral(", "));
}

// The sales and customer returns under the filter's ledger conditions summed per goods.
QString perGoodsSums(const SalesFilter& filter, const QString& innerFields, const QStringList& sums) {
    QString where = QStringLiteral("gl.gl_flag IN ('xs', 'xt')");
    for (const QString& c : filter.conditions) where += QStringLiteral(" AND ") + c;
    return QStringLiteral("SELECT gl.g_sn, %1%2 FROM jxc_goodslist gl WHERE %3 GROUP BY gl.g_sn")
        .arg(innerFields, eachSum(sums, QStringLiteral("COALESCE(SUM(gl.gl_%1), 0) AS %1")), where);
}

// The join of those sums `t` to their goods `g` under the filter's goods conditions. Summing first looks
// each goods up once instead of once for every one of its rows; a goods has one class, so its class
// decides on all its rows alike.
QString goodsOfSums(const SalesFilter& filter) {
    QString goods = QStringLiteral("JOIN jxc_goods g ON g.g_sn = t.g_sn");
    for (const QString& c : filter.goodsConditions) goods += QStringLiteral(" AND ") + c;
    return goods;
}

QString perGoodsSales(const SalesFilter& filter, const QString& innerFields, const QStringList& sums) {
    return QStringLiteral("(%1) t %2").arg(perGoodsSums(filter, innerFields, sums), goodsOfSums(filter));
}

Dataset salesDataset(const QString& name, const QString& sql, const SalesFilter& filter,
                     std::vector<Column> keyColumns) {
    Dataset d;
    d.name = name;
    d.sql = sql;
    d.params = filter.params;
    d.params << filter.goodsParams;
    d.columns = std::move(keyColumns);
    d.columns.insert(d.columns.end(),
                     {{QStringLiteral("销售数量"), QStringLiteral("sl"), Format::Quantity},
                      {QStringLiteral("总销售额"), QStringLiteral("zje"), Format::Amount},
                      {QStringLiteral("毛利"), QStringLiteral("lr"), Format::Amount},
                      {QStringLiteral("毛利率(%)"), QStringLiteral("lrl"), Format::Percent}});
    return d;
}

}  // namespace

QString PatternOf(Format format) {
    switch (format) {
        case Format::Text:
            break;
        case Format::Amount:
            return Comm::AmountPattern(Comm::csXsws, Comm::csHbfh);
        case Format::Quantity:
            return Comm::QtyPattern(Comm::csCbjs);
        case Format::Percent:
            return QStringLiteral("0.00;-0.00");
        case Format::Rate:
            return QStringLiteral("0.0000;-0.0000");
    }
    return {};
}

Dataset Q_Sptj2(const SalesFilter& filter, MarginOver margin) {
    const QStringList sums = salesSums(margin);
    // The latest supplier is the goods' own, set by its last posted purchase (a sale row's partner is
    // the customer). The sums are made apart: PostgreSQL would otherwise sort every row of the period by
    // goods, so that its grouping hands the join and the order their goods in turn; hashing the rows and then
    // sorting the summed goods costs a fraction of that.
    return salesDataset(
        QStringLiteral("Q_Sptj2"),
        QStringLiteral(
            "WITH t AS MATERIALIZED (%1) SELECT t.g_sn, g.g_name AS gname, "
            "COALESCE((SELECT s.ghs_name FROM jxc_ghsxx s WHERE s.ghs_sn = g.ghs_sn ORDER BY s.id LIMIT 1), "
            "'') AS ghsname, %2, %3 AS lrl FROM t %4 ORDER BY t.g_sn")
            .arg(perGoodsSums(filter, QString(), sums), eachSum(sums, QStringLiteral("t.%1")),
                 marginOf(QStringLiteral("t.%1"), margin), goodsOfSums(filter)),
        filter,
        {{QStringLiteral("商品编号"), QStringLiteral("g_sn")},
         {QStringLiteral("商品名称"), QStringLiteral("gname")},
         {QStringLiteral("最近供货商名称"), QStringLiteral("ghsname")}});
}

Dataset Q_Sptj3(const SalesFilter& filter, MarginOver margin) {
    const QStringList sums = salesSums(margin);
    return salesDataset(
        QStringLiteral("Q_Sptj3"),
        QStringLiteral("SELECT c.gc_sn, MAX(c.gc_name) AS gcname, %1, %2 AS lrl FROM %3 "
                       "JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn GROUP BY c.gc_sn ORDER BY c.gc_sn")
            .arg(eachSum(sums, QStringLiteral("COALESCE(SUM(t.%1), 0) AS %1")),
                 marginOf(QStringLiteral("COALESCE(SUM(t.%1), 0)"), margin),
                 perGoodsSales(filter, QString(), sums)),
        filter, {{QStringLiteral("类别名称"), QStringLiteral("gcname")}});
}

Dataset Q_Sptj2(const QString& from, const QString& to) {
    return Q_Sptj2(periodFilter(from, to), MarginOver::Amount);
}

Dataset Q_Sptj3(const QString& from, const QString& to) {
    return Q_Sptj3(periodFilter(from, to), MarginOver::Amount);
}

Dataset Q_Lsxsd(const QString& from, const QString& to) {
    // The sales query's document list over the period, without the window's own filters.
    DocQueries::Filter f;
    f.from = from;
    f.end = dayEnd(to);
    const DBO::Query q = DocQueries::Documents(DocQueries::Side::Sales, f);
    Dataset d;
    d.name = QStringLiteral("Q_Lsxsd");
    d.sql = q.sql;
    d.params = q.params;
    d.columns = {{QStringLiteral("单据号"), QStringLiteral("gl_djh")},
                 {QStringLiteral("开单日期"), QStringLiteral("rq")},
                 {QStringLiteral("会员名称"), QStringLiteral("hy_name")},
                 {QStringLiteral("仓库名称"), QStringLiteral("ck_name")},
                 {QStringLiteral("应收金额"), QStringLiteral("yfje"), Format::Amount},
                 {QStringLiteral("实收金额"), QStringLiteral("sfje"), Format::Amount},
                 {QStringLiteral("欠款金额"), QStringLiteral("wfje"), Format::Amount},
                 {QStringLiteral("回款金额"), QStringLiteral("hkje"), Format::Amount},
                 {QStringLiteral("优惠金额"), QStringLiteral("yhje"), Format::Amount},
                 {QStringLiteral("单据类型"), QStringLiteral("gtype")},
                 {QStringLiteral("审核人"), QStringLiteral("checker")},
                 {QStringLiteral("审核日期"), QStringLiteral("chkrq")},
                 {QStringLiteral("经办人"), QStringLiteral("u_name")},
                 {QStringLiteral("操作员"), QStringLiteral("a_name")},
                 {QStringLiteral("原始单号"), QStringLiteral("gl_djh2")},
                 {QStringLiteral("备注"), QStringLiteral("dnote")}};
    return d;
}

QString ReceiptScopeConditions(const ReceiptScope& scope, DBO::Params& params) {
    QString sql;
    if (scope.binding && Comm::settings.operatorWarehouseBinding() && Comm::roleSn != Comm::kAdminRoleSn) {
        sql += QStringLiteral(" AND gl.ck_sn IN (SELECT c.ck_sn FROM jxc_ckxx c WHERE %1)")
                   .arg(Comm::OperatorListCondition(QStringLiteral("c.ck_asn")));
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    if (!scope.supplierSn.isEmpty()) {
        sql += QStringLiteral(" AND gl.ghs_sn = ?");
        params << scope.supplierSn;
    }
    if (!scope.keyword.isEmpty()) {
        sql += QStringLiteral(" AND (%1 OR %2 OR %3)")
                   .arg(DBO::Dialect::ContainsCI(QStringLiteral("gl.g_sn")),
                        DBO::Dialect::ContainsCI(QStringLiteral("gl.g_jm")),
                        DBO::Dialect::ContainsCI(QStringLiteral("gl.g_name")));
        for (int i = 0; i < 3; ++i) params << DBO::Dialect::ContainsParam(scope.keyword);
    }
    return sql;
}

namespace {

// Purchase receipts and returns summed per supplier, goods and `period` (a day or a month), with the
// goods' texts the reports show; nothing they do not show travels with every row.
// The goods join each ledger row before the grouping (a goods number is unique, so a group's texts are
// its goods' own) and the groups are formed in the order the report lists them: one sort yields both,
// where grouping apart and joining after would sort the wide rows a second time. The order repeats the
// grouping's expressions: by the period's column name SQLite reads the rows about twice as slowly.
Dataset receiptSums(const QString& name, const QString& alias, const QString& period,
                    const QString& periodCondition, const DBO::Params& bounds, const ReceiptScope& scope) {
    Dataset d;
    d.name = name;
    d.params = bounds;
    const QString conditions = ReceiptScopeConditions(scope, d.params);
    d.sql = QStringLiteral(
                "SELECT gl.ghs_name, gl.g_sn, %2 AS %1, gl.ghs_sn, COALESCE(SUM(gl.gl_sl), 0) AS sl, "
                "COALESCE(SUM(gl.gl_zje), 0) AS zje, COALESCE(SUM(gl.gl_je), 0) AS je, "
                "COALESCE(SUM(gl.gl_taxje), 0) AS taxje, MAX(g.g_name) AS g_name, MAX(g.dw_name) AS dw_name, "
                "MAX(g.gg_name) AS gg_name, MAX(g.color_name) AS color_name, MAX(g.g_bz) AS g_bz "
                "FROM jxc_goodslist gl LEFT JOIN jxc_goods g ON g.g_sn = gl.g_sn "
                "WHERE gl.gl_flag IN ('cj', 'ct') AND %3%4 "
                "GROUP BY %2, gl.g_sn, gl.ghs_name, gl.ghs_sn "
                "ORDER BY %2 DESC, gl.g_sn, gl.ghs_name, gl.ghs_sn")
                .arg(alias, period, periodCondition, conditions);
    return d;
}

std::vector<Column> receiptColumns(const Column& period, const QString& totalCaption) {
    return {{QStringLiteral("供货商名称"), QStringLiteral("ghs_name")},
            period,
            {QStringLiteral("商品编号"), QStringLiteral("g_sn")},
            {QStringLiteral("商品名称"), QStringLiteral("g_name")},
            {QStringLiteral("单位"), QStringLiteral("dw_name")},
            {QStringLiteral("规格型号"), QStringLiteral("gg_name")},
            {QStringLiteral("颜色"), QStringLiteral("color_name")},
            {QStringLiteral("数量"), QStringLiteral("sl"), Format::Quantity},
            {QStringLiteral("金额"), QStringLiteral("je"), Format::Amount},
            {QStringLiteral("税额"), QStringLiteral("taxje"), Format::Amount},
            {totalCaption, QStringLiteral("zje"), Format::Amount},
            {QStringLiteral("备注"), QStringLiteral("g_bz")}};
}

}  // namespace

Dataset Q_GhsDJ(const QString& from, const QString& to, const ReceiptScope& scope) {
    Dataset d =
        receiptSums(QStringLiteral("Q_GhsDJ"), QStringLiteral("gl_kdrq"), QStringLiteral("gl.gl_kdrq"),
                    QStringLiteral("gl.gl_kdrq >= ? AND gl.gl_kdrq <= ?"), {from, dayEnd(to)}, scope);
    d.columns =
        receiptColumns({QStringLiteral("日期"), QStringLiteral("gl_kdrq")}, QStringLiteral("合计金额"));
    return d;
}

Dataset Q_GHsGh(const QString& fromMonth, const QString& toMonth, const ReceiptScope& scope) {
    Dataset d = receiptSums(QStringLiteral("Q_GHsGh"), QStringLiteral("tjrq"),
                            QStringLiteral("substr(gl.gl_kdrq, 1, 7)"),
                            QStringLiteral("substr(gl.gl_kdrq, 1, 7) >= ? AND substr(gl.gl_kdrq, 1, 7) <= ?"),
                            {fromMonth, toMonth}, scope);
    d.columns = receiptColumns({QStringLiteral("月份"), QStringLiteral("tjrq")}, QStringLiteral("总金额"));
    return d;
}

Dataset Q_Xstj5(const QString& operatorName) {
    Dataset d;
    d.name = QStringLiteral("Q_Xstj5");
    d.sql = QStringLiteral(
        "SELECT g_sn, hz_txt1, hz_txt2, hz_flag, hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, "
        "hz_glkc, hz_glkczje FROM jxc_jxchz WHERE a_name = ? ORDER BY g_sn, hz_flag, id");
    d.params = {operatorName};
    d.columns = {{QStringLiteral("业务员编号"), QStringLiteral("g_sn")},
                 {QStringLiteral("业务员姓名"), QStringLiteral("hz_txt1")},
                 {QStringLiteral("统计类别"), QStringLiteral("hz_txt2")},
                 {QStringLiteral("销售金额"), QStringLiteral("hz_kc"), Format::Amount},
                 {QStringLiteral("可提成金额"), QStringLiteral("hz_kczje"), Format::Amount},
                 {QStringLiteral("提成数量"), QStringLiteral("hz_cksl"), Format::Quantity},
                 {QStringLiteral("提成比例"), QStringLiteral("hz_glkczje"), Format::Rate},
                 {QStringLiteral("提成金额"), QStringLiteral("hz_ckzje"), Format::Amount}};
    return d;
}

}  // namespace ReportSets
