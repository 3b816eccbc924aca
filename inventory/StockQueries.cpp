#include "inventory/StockQueries.h"

#include "core/database/LatestRows.h"
#include "core/posting/CommStock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"

namespace StockQueries {

namespace {

const QString kDiscountGoods = QStringLiteral("00000000");

Comm::LatestRows cardRows() {
    return {QStringLiteral("jxc_goodslist"),
            {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
            QStringLiteral("gl_kdrq")};
}

// "any of the columns contains the key", nothing for an empty key.
void addKey(QStringList& where, const QStringList& columns, const QString& key, DBO::Params& params) {
    if (key.isEmpty()) return;
    QStringList exprs;
    for (const QString& c : columns) exprs << QStringLiteral("COALESCE(%1, '')").arg(c);
    where << DBO::Dialect::ContainsAnyCI(exprs, {key}, params);
}

void addClass(QStringList& where, const QString& classCode, DBO::Params& params) {
    if (classCode.isEmpty()) return;
    where << QStringLiteral("g.gc_sn LIKE ?");
    params << DBO::Dialect::PrefixParam(classCode);
}

// What the key of the history and the check is looked for in: the goods and the card row's warehouse.
QStringList cardRowKeyColumns() {
    return {QStringLiteral("g.g_sn"),    QStringLiteral("g.g_name"),     QStringLiteral("g.g_jm"),
            QStringLiteral("g.gg_name"), QStringLiteral("g.color_name"), QStringLiteral("gl.ck_name")};
}

QString comparison(const QString& op) {
    static const QStringList allowed{QStringLiteral("="),  QStringLiteral(">="), QStringLiteral("<="),
                                     QStringLiteral("<>"), QStringLiteral(">"),  QStringLiteral("<")};
    return allowed.contains(op) ? op : QString();
}

}  // namespace

namespace {

// The conditions on the goods themselves, with their bound values.
void addGoodsConditions(const StockFilter& f, QStringList& where, DBO::Params& params) {
    where << QStringLiteral("g.g_sn <> ?");
    params << kDiscountGoods;
    addClass(where, f.classCode, params);
    addKey(where,
           {QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name"),
            QStringLiteral("g.g_sccs"), QStringLiteral("g.gg_name"), QStringLiteral("g.g_sptm"),
            QStringLiteral("g.color_name")},
           f.key, params);
    if (!f.showDisabled) where << QStringLiteral("COALESCE(g.g_jy, 0) = 0");
    if (f.supplierGiven) {
        where << QStringLiteral("g.ghs_sn = ?");
        params << f.supplierSn;
    }
}

// The conditions on a goods' stock quantity `kcsl` (of one stock row, or summed).
QStringList stockConditions(const StockFilter& f, const QString& kcsl, DBO::Params& params) {
    QStringList out;
    if (f.hideZero) out << kcsl + QStringLiteral(" <> 0");
    const QString op = comparison(f.quantityOperator);
    if (!op.isEmpty()) {
        out << QStringLiteral("%1 %2 ?").arg(kcsl, op);
        params << f.quantity;
    }
    return out;
}

// The stock rows summed over "所有仓库": warehouses deleted since are left out; a bound operator sums
// only his own.
QString summedWarehouses(DBO::Params& params) {
    QString seen;
    if (Comm::settings.operatorWarehouseBinding() && Comm::roleSn != Comm::kAdminRoleSn) {
        seen = QStringLiteral(" AND ") + Comm::OperatorListCondition(QStringLiteral("c.ck_asn"));
        params << Comm::OperatorListParam(Comm::adminSn);
    }
    return QStringLiteral("k.ck_sn IN (SELECT c.ck_sn FROM jxc_ckxx c WHERE 1 = 1%1)").arg(seen);
}

// The average over the warehouses: weighted by book stock `kczsl` (`value` the sum of book stock x
// cost), the goods' own average `pjjj` where the book stock sums to 0.
QString summedAverage(const QString& kczsl, const QString& value, const QString& pjjj) {
    return QStringLiteral("COALESCE(CASE WHEN %1 <> 0 THEN abs(%2) ELSE NULL END, %3, 0)")
        .arg(
            kczsl,
            DBO::Dialect::RoundRealPlain(QStringLiteral("%1 / %2").arg(value, kczsl), Comm::AmountDecimals()),
            pjjj);
}

QString stockValue(const QString& cbjj, const QString& kcsl) {
    return DBO::Dialect::RoundRealPlain(QStringLiteral("(%1) * %2").arg(cbjj, kcsl),
                                        Comm::StockValueDecimals());
}

}  // namespace

DBO::Query StockList(const StockFilter& f) {
    DBO::Query q;
    // Each goods is read with its stock rows in code order, so a page stops after its own goods and the
    // count and footer sums read the inner rows only; the names and the class of a page's goods are
    // looked up outside for that page alone.
    QStringList where;
    QString kcsl, kczsl, xssl, cbjj, grouped;
    // The goods columns the figures use, beside one stock row or beside the sums of a goods' stock rows.
    QString sj = QStringLiteral("g.g_sj");
    if (!f.warehouse.isEmpty()) {
        where << QStringLiteral("k.ck_sn = ?");
        q.params << f.warehouse;
        kcsl = QStringLiteral("COALESCE(k.kc_sl, 0)");
        kczsl = QStringLiteral("COALESCE(k.kc_zsl, 0)");
        xssl = QStringLiteral("COALESCE(k.kc_xssl, 0)");
        cbjj = QStringLiteral("COALESCE(%1, g.g_pjjj, 0)")
                   .arg(DBO::Dialect::RoundRealPlain(QStringLiteral("COALESCE(k.kc_cbj, 0)"),
                                                     Comm::AmountDecimals()));
    } else {
        where << summedWarehouses(q.params);
        kcsl = QStringLiteral("COALESCE(SUM(k.kc_sl), 0)");
        kczsl = QStringLiteral("COALESCE(SUM(k.kc_zsl), 0)");
        xssl = QStringLiteral("COALESCE(SUM(k.kc_xssl), 0)");
        sj = DBO::Dialect::GroupedColumn(sj);
        cbjj = summedAverage(kczsl, QStringLiteral("SUM(k.kc_zsl * k.kc_cbj)"),
                             DBO::Dialect::GroupedColumn(QStringLiteral("g.g_pjjj")));
        grouped = QStringLiteral(" GROUP BY g.g_sn");
    }
    addGoodsConditions(f, where, q.params);
    // Conditions on the stock figures: per stock row, or on the goods' sums.
    const QStringList onStock = stockConditions(f, kcsl, q.params);
    QString having;
    if (grouped.isEmpty())
        where << onStock;
    else if (!onStock.isEmpty())
        having = QStringLiteral(" HAVING ") + onStock.join(QStringLiteral(" AND "));

    const QString inner =
        QStringLiteral(
            "SELECT g.g_sn, %1 AS kcsl, %2 AS kczsl, %3 AS xssl, %4 AS cbjj, %5 AS kczje, %6 * %1 AS xszje "
            "FROM jxc_goods g JOIN jxc_kcsp k ON k.g_sn = g.g_sn WHERE %7%8%9 ORDER BY g.g_sn ")
            .arg(kcsl, kczsl, xssl, cbjj, stockValue(cbjj, kcsl), sj, where.join(QStringLiteral(" AND ")),
                 grouped, having) +
        SqlRowModel::kPageCut;
    q.sql =
        QStringLiteral(
            "SELECT q.g_sn AS g_sn, g.g_name, g.g_jm, g.gc_sn AS gc_sn, g.dw_name, g.gg_name, g.color_name, "
            "g.g_scjj, g.g_sj, "
            "g.g_jy, g.g_bz, g.g_sccs, g.g_zdkc, g.g_zhxs, g.g_pjjj, g.ghs_sn, gc.gc_name, q.kcsl, q.kczsl, "
            "q.xssl, q.cbjj, q.kczje, q.xszje, CASE WHEN COALESCE(g.g_zhxs, 0) <> 0 THEN %1 ELSE 0 END "
            "AS fzkc FROM (%2) q JOIN jxc_goods g ON g.g_sn = q.g_sn LEFT JOIN jxc_goodsclass gc ON "
            "gc.gc_sn = g.gc_sn ORDER BY q.g_sn")
            .arg(DBO::Dialect::RoundReal(QStringLiteral("q.kcsl / g.g_zhxs"), Comm::QuantityDecimals()),
                 inner);
    return q;
}

DBO::Query StockTotals(const StockFilter& f) {
    if (!f.warehouse.isEmpty()) return {};
    // The stock rows are summed per goods first and their goods joined after: the list's own rows join
    // every goods to its stock rows before summing, which for a count of every goods costs a seek per
    // goods and a sort of all their stock rows.
    DBO::Query q;
    const QString summed = summedWarehouses(q.params);
    QStringList where;
    addGoodsConditions(f, where, q.params);
    where << stockConditions(f, QStringLiteral("s.kcsl"), q.params);
    const QString cbjj =
        summedAverage(QStringLiteral("s.kczsl"), QStringLiteral("s.zj"), QStringLiteral("g.g_pjjj"));
    q.sql =
        QStringLiteral(
            "SELECT s.kcsl, s.kczsl, s.xssl, %1 AS kczje, g.g_sj * s.kcsl AS xszje FROM (SELECT k.g_sn, "
            "COALESCE(SUM(k.kc_sl), 0) AS kcsl, COALESCE(SUM(k.kc_zsl), 0) AS kczsl, "
            "COALESCE(SUM(k.kc_xssl), 0) AS xssl, SUM(k.kc_zsl * k.kc_cbj) AS zj FROM jxc_kcsp k WHERE %2 "
            "GROUP BY k.g_sn) s JOIN jxc_goods g ON g.g_sn = s.g_sn WHERE %3")
            .arg(stockValue(cbjj, QStringLiteral("s.kcsl")), summed, where.join(QStringLiteral(" AND ")));
    return q;
}

DBO::Query History(const QString& warehouse, const QString& day, const QString& classCode,
                   const QString& key) {
    // Each stocked goods' card is sought from its end (one seek a stock row, then that row), so the cost
    // follows the warehouse's goods whatever the server guesses of how many cards there are.
    Comm::LatestRows last = cardRows();
    last.keySource =
        QStringLiteral("SELECT DISTINCT g_sn, ck_sn FROM jxc_kcsp WHERE g_sn <> ? AND ck_sn = ?");
    last.keySourceParams = {kDiscountGoods, warehouse};
    QStringList columns{QStringLiteral("gl_pjjj"), QStringLiteral("gl_kc"), QStringLiteral("gl_kczje")};
    if (!key.isEmpty()) columns << QStringLiteral("ck_name");  // the key is looked for in it too
    const Comm::SqlPart cards = last.rowsByIdSql(Comm::DayBound::UpToEnd, day, columns);
    DBO::Query q;
    q.params = cards.params;
    QStringList where{QStringLiteral("COALESCE(g.g_jy, 0) = 0")};
    addClass(where, classCode, q.params);
    addKey(where, cardRowKeyColumns(), key, q.params);
    q.sql =
        QStringLiteral(
            "SELECT g.g_sn, g.g_name, gc.gc_name, g.dw_name, g.gg_name, g.color_name, gl.gl_pjjj, gl.gl_kc, "
            "gl.gl_kczje FROM (%1) gl JOIN jxc_goods g ON g.g_sn = gl.g_sn LEFT JOIN jxc_goodsclass gc ON "
            "gc.gc_sn = g.gc_sn WHERE %2 ORDER BY g.g_sn")
            .arg(cards.sql, where.join(QStringLiteral(" AND ")));
    return q;
}

QString CheckedQuantityColumn() {
    return Comm::settings.goodsReceiptOn() || Comm::settings.goodsIssueOn() ? QStringLiteral("kc_zsl")
                                                                            : QStringLiteral("kc_sl");
}

DBO::Query Check(const QString& warehouse, const QString& key) {
    // One seek from the end of each stock row's card, as the history does.
    Comm::LatestRows last = cardRows();
    last.keySource = QStringLiteral("SELECT DISTINCT g_sn, ck_sn FROM jxc_kcsp WHERE g_sn <> ?");
    last.keySourceParams = {kDiscountGoods};  // it has no card of its own to compare
    if (warehouse != QLatin1String("-1")) {
        last.keySource += QStringLiteral(" AND ck_sn = ?");
        last.keySourceParams << warehouse;
    }
    const Comm::SqlPart cards =
        last.rowsByIdSql(Comm::DayBound::Any, {},
                         {QStringLiteral("gl_kc"), QStringLiteral("gl_kczje"), QStringLiteral("ck_name")});
    DBO::Query q;
    q.params = cards.params;
    QStringList where{QStringLiteral("k.%1 <> gl.gl_kc").arg(CheckedQuantityColumn())};
    addKey(where, cardRowKeyColumns(), key, q.params);
    q.sql =
        QStringLiteral(
            "SELECT g.g_sn, g.g_name, g.g_jm, g.dw_name, g.g_pjjj, g.gg_name, g.color_name, k.kc_sl, "
            "k.kc_zsl, k.ck_sn, COALESCE(c.ck_name, gl.ck_name) AS ck_name, gl.gl_kc, gl.gl_kczje FROM (%1) "
            "gl "
            "JOIN jxc_goods g ON g.g_sn = gl.g_sn JOIN jxc_kcsp k ON k.g_sn = gl.g_sn AND k.ck_sn = gl.ck_sn "
            "LEFT JOIN jxc_ckxx c ON c.ck_sn = k.ck_sn WHERE %2 ORDER BY g.g_sn, k.ck_sn")
            .arg(cards.sql, where.join(QStringLiteral(" AND ")));
    return q;
}

qint64 LastCardRow(const QString& gSn, const QString& ckSn) {
    return DBO::QueryValue(
               QStringLiteral("SELECT id FROM jxc_goodslist WHERE g_sn = ? AND ck_sn = ? ORDER BY "
                              "gl_kdrq DESC, id DESC LIMIT 1"),
               {gSn, ckSn})
        .toLongLong();
}

}  // namespace StockQueries
