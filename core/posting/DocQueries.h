#pragma once
// The statements of the purchase and sales document queries: the audited documents of both kinds of
// a side as one union, the ledger rows of one document, the goods summary with the ledger rows of one
// goods, the detail of ledger rows and the sales by day. Each view is one read-only statement built
// here, so the windows, the daily mail and the benchmarks read the same rows.
#include <QString>

#include "core/database/DBO.h"

namespace DocQueries {

enum class Side { Purchase, Sales };

// The filters of one search. Every value is bound.
struct Filter {
    QString from;  // "yyyy-MM-dd"
    QString end;   // the upper bound as compared: a bare day, or a day with " 23:59:59"
    // Empty: both kinds; "cj"/"xs" the receipts or sales; "ct"/"xt" the returns; "qk" the documents that
    // still owe (for the ledger views: the rows of those documents).
    QString kind;
    QString keyword;       // trimmed and sanitised; empty: none
    QString warehouseKey;  // empty: every warehouse
    QString operatorName;  // empty: every operator
    QString classPrefix;   // goods class number prefix; empty: every class
    bool byAuditDate = false;
    bool ascending = false;
    // The operator sees only warehouses whose operator list holds him (when the setting binds him).
    bool binding = false;
};

// Audited receipts and returns (sales and customer returns) as one list, newest first unless
// ascending. Columns of a purchase row: djh, ghs_sn, ghs_name, ghs_jm; of a sales row: gl_djh, kh_sn,
// hy_name, hy_jm (the member's); both: id, ck_sn, ck_name, u_sn, u_name, a_name, rq, yfje, sfje, wfje,
// yhje, hkje, gtype, dnote, dsort, checker, chkrq, the source number (j_sn2 / gl_djh2) and the whole-
// return mark (j_th / ls_th, as text).
DBO::Query Documents(Side side, const Filter& filter);
// The goods-ledger rows of one document, by id (sales rows add sj = price × discount).
DBO::Query DocumentLines(const QString& number);
// Per goods: sl, zje, je, taxje with the goods' facts and class, by the goods' id.
DBO::Query Summary(Side side, const Filter& filter);
// The ledger rows of one goods under the filters, in the detail's order.
DBO::Query GoodsRows(Side side, const Filter& filter, const QString& goodsSn);
// Every ledger row of the side under the filters (sales rows add lr and lrl, the margin in percent).
DBO::Query Detail(Side side, const Filter& filter);
// Sales and customer returns per day (ls_xsrq): xssl, xsje, xslr and gsn, the greatest goods number.
// Only the period, keyword and binding apply.
DBO::Query DailyChart(const Filter& filter);
// One goods' sales of any state per sale day (no returns): xssl, xsje, xslr at the preset purchase
// price, gsn; both bounds bare days.
DBO::Query GoodsChart(const QString& goodsSn, const QString& from, const QString& to);

}  // namespace DocQueries
