#include "inventory/StockQueries.h"

#include "core/CommRights.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/CommStock.h"
#include "core/LatestRows.h"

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

DBO::Query StockList(const StockFilter& f) {
    DBO::Query q;
    const int price = Comm::AmountDecimals();
    QString stock;
    if (!f.warehouse.isEmpty()) {
        stock = QStringLiteral(
                    "SELECT g_sn, COALESCE(kc_sl, 0) AS kcsl, COALESCE(kc_zsl, 0) AS kczsl, "
                    "COALESCE(kc_xssl, 0) AS xssl, %1 AS "
                    "cbjj FROM jxc_kcsp "
                    "WHERE ck_sn = ?")
                    .arg(DBO::Dialect::RoundReal(QStringLiteral("COALESCE(kc_cbj, 0)"), price));
        q.params << f.warehouse;
    } else {
        // Warehouses deleted since are left out; a bound operator sums only his own. The stock rows are
        // read in goods order, each warehouse looked up in the short list of those that count.
        QString seen;
        if (Comm::settings.operatorWarehouseBinding() && Comm::roleSn != Comm::kAdminRoleSn) {
            seen = QStringLiteral(" AND ") + Comm::OperatorListCondition(QStringLiteral("c.ck_asn"));
            q.params << Comm::OperatorListParam(Comm::adminSn);
        }
        stock = QStringLiteral(
                    "SELECT k.g_sn, COALESCE(SUM(k.kc_sl), 0) AS kcsl, COALESCE(SUM(k.kc_zsl), 0) AS kczsl, "
                    "COALESCE(SUM(k.kc_xssl), 0) AS xssl, "
                    "SUM(k.kc_zsl * k.kc_cbj) AS zje FROM jxc_kcsp k WHERE k.ck_sn IN (SELECT c.ck_sn FROM "
                    "jxc_ckxx c WHERE 1 = 1%1) GROUP BY k.g_sn")
                    .arg(seen);
        // Weighted by book stock; the goods' own average where the book stock sums to 0.
        stock = QStringLiteral(
                    "SELECT s.*, CASE WHEN s.kczsl <> 0 THEN abs(%1) ELSE NULL END AS cbjj FROM (%2) s")
                    .arg(DBO::Dialect::RoundReal(QStringLiteral("s.zje / s.kczsl"), price), stock);
    }

    QStringList where{QStringLiteral("g.g_sn <> ?")};
    q.params << kDiscountGoods;
    addClass(where, f.classCode, q.params);
    addKey(where,
           {QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name"),
            QStringLiteral("g.g_sccs"), QStringLiteral("g.gg_name"), QStringLiteral("g.g_sptm"),
            QStringLiteral("g.color_name")},
           f.key, q.params);
    if (f.hideZero) where << QStringLiteral("s.kcsl <> 0");
    if (!f.showDisabled) where << QStringLiteral("COALESCE(g.g_jy, 0) = 0");
    if (f.supplierGiven) {
        where << QStringLiteral("g.ghs_sn = ?");
        q.params << f.supplierSn;
    }
    const QString op = comparison(f.quantityOperator);
    if (!op.isEmpty()) {
        where << QStringLiteral("s.kcsl %1 ?").arg(op);
        q.params << f.quantity;
    }

    const QString inner =
        QStringLiteral(
            "SELECT g.g_sn, g.g_name, g.g_jm, g.gc_sn, g.dw_name, g.gg_name, g.color_name, g.g_scjj, g.g_sj, "
            "g.g_jy, g.g_bz, g.g_sccs, g.g_zdkc, g.g_zhxs, g.g_pjjj, g.ghs_sn, gc.gc_name, s.kcsl, s.kczsl, "
            "s.xssl, COALESCE(s.cbjj, g.g_pjjj, 0) AS cbjj FROM (%1) s JOIN jxc_goods g ON g.g_sn = s.g_sn "
            "LEFT JOIN jxc_goodsclass gc "
            "ON gc.gc_sn = g.gc_sn WHERE %2")
            .arg(stock, where.join(QStringLiteral(" AND ")));
    q.sql =
        QStringLiteral(
            "SELECT q.*, %1 AS kczje, q.g_sj * q.kcsl AS xszje, CASE WHEN COALESCE(q.g_zhxs, 0) <> 0 THEN "
            "%2 ELSE 0 END AS fzkc FROM (%3) q ORDER BY q.g_sn")
            .arg(DBO::Dialect::RoundReal(QStringLiteral("q.cbjj * q.kcsl"), Comm::StockValueDecimals()),
                 DBO::Dialect::RoundReal(QStringLiteral("q.kcsl / q.g_zhxs"), Comm::QuantityDecimals()),
                 inner);
    return q;
}

DBO::Query History(const QString& warehouse, const QString& day, const QString& classCode,
                   const QString& key) {
    // Each stocked goods' card is sought from its end (one seek a stock row, its figures brought along),
    // so the cost follows the warehouse's goods whatever the server guesses of how many cards there are.
    Comm::LatestRows last = cardRows();
    last.keySource =
        QStringLiteral("SELECT DISTINCT g_sn, ck_sn FROM jxc_kcsp WHERE g_sn <> ? AND ck_sn = ?");
    last.keySourceParams = {kDiscountGoods, warehouse};
    QStringList columns{QStringLiteral("gl_pjjj"), QStringLiteral("gl_kc"), QStringLiteral("gl_kczje")};
    if (!key.isEmpty()) columns << QStringLiteral("ck_name");  // the key is looked for in it too
    const Comm::SqlPart cards = last.rowsSql(Comm::DayBound::UpToEnd, day, columns);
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
        last.rowsSql(Comm::DayBound::Any, {},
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
