#pragma once
// The statements of the stock query, its history and the stock check, apart from their windows so
// tests and the benchmark run them as the windows do.
#include <QString>

#include "core/database/DBO.h"

namespace StockQueries {

// The stock list's conditions.
struct StockFilter {
    QString warehouse;  // ck_sn; empty: summed over the warehouses the operator may see
    QString classCode;  // gc_sn prefix; empty: every class
    QString key;        // sanitised search text; empty: none
    bool hideZero = false;
    bool showDisabled = false;
    // The find dialog's conditions, for the one query after it: a supplier typed (its number as picked,
    // empty when typed but not picked) and a quantity comparison.
    bool supplierGiven = false;
    QString supplierSn;
    QString quantityOperator;  // "=", ">=", "<=", "<>", ">", "<"; empty: none
    double quantity = 0;
};

// Per goods: the goods columns the list, its colours and its print show, gc_name, kcsl, kczsl, xssl, cbjj,
// kczje, xszje, fzkc; ordered by code.
DBO::Query StockList(const StockFilter& filter);
// The rows the stock list's count and footer read: per listed goods kcsl, kczsl, xssl, kczje and xszje
// as the list gives them, read more cheaply from the stock rows summed first. Empty for one warehouse,
// where the list's own rows count as cheaply.
DBO::Query StockTotals(const StockFilter& filter);

// Each goods' last stock-card row in the warehouse up to the end of `day` ("yyyy-MM-dd"), with the
// goods' columns: g_sn, g_name, gc_name, dw_name, gg_name, color_name, gl_pjjj, gl_kc, gl_kczje.
DBO::Query History(const QString& warehouse, const QString& day, const QString& classCode,
                   const QString& key);

// The stock quantity the check compares with the card: the book quantity kc_zsl while goods receipts
// or goods issues are on (it may then differ from kc_sl), else kc_sl.
QString CheckedQuantityColumn();
// Goods and warehouses whose stock quantity differs from the last stock-card balance; warehouse "-1"
// for all. Columns: g_sn, g_name, g_jm, dw_name, g_pjjj, gg_name, color_name, kc_sl, kc_zsl, ck_sn,
// ck_name, gl_kc, gl_kczje.
DBO::Query Check(const QString& warehouse, const QString& key);
// The id of the last stock-card row of a goods in a warehouse, as the check reads it; 0 when none.
qint64 LastCardRow(const QString& gSn, const QString& ckSn);

}  // namespace StockQueries
