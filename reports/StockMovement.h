#pragma once
// The statements of the stock movement statistics: every movement kind of the goods ledger written once
// as data, and the detail, the summary and the opening entries generated from it. Read-only: the
// summary sums its passes in one statement instead of filling scratch rows, so it takes no write lock
// and two workstations of one operator never share results.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/database/DBO.h"

namespace StockMovement {

// One kind of ledger row as the detail lists it. Expressions are over the ledger row `gl`.
struct Kind {
    const char* caption;   // dnote, "采购入库单"
    const char* flag;      // gl_flag
    const char* quantity;  // the condition on gl_sl besides the flag ("> 0"); empty: none
    bool receipt;          // the receipt side (rkdj, rksl, rkje), else the issue side
    const char* price;     // the shown price, quantity and amount
    const char* qty;
    const char* amount;
    const char* costPrice;  // at cost: the price, quantity and amount instead; nullptr: as above
    const char* costQty;
    const char* costAmount;
    // The summary adds gl_sl and gl_je with their signs (opening entries, counts) instead of the
    // absolute values; its condition is the flag alone.
    bool signedInSummary;
};

// The 27 kinds in the detail's order.
const std::vector<Kind>& Kinds();

// The filters of one search.
struct Filter {
    QString from;  // "yyyy-MM-dd"
    QString to;    // "yyyy-MM-dd"
    QString keyword;
    bool exact = false;                           // "精确查询": equal instead of contains
    QString warehouseKey = QStringLiteral("-1");  // "-1": every warehouse the operator may see
    QString classSn;                              // empty: every class
    bool atCost = false;                          // "按成本价统计"
    bool thisPeriod = true;                       // "统计本期"
    bool zeroHidden = false;                      // "数量为0不显示" (opening entries)
    // How the detail finds its page; every way gives the same rows in the same order.
    enum class Walk {
        Chosen,       // by how many rows the period holds (below)
        ByDate,       // the period's rows by their date, sorted: quick for a short period
        InListOrder,  // the ledger in the list's order until the page is full: quick for a long one
    };
    Walk walk = Walk::Chosen;
};

// "明细表": every ledger row of the period with its kind, side, before and after, ordered by
// warehouse, goods, date and id.
DBO::Query Detail(const Filter& f);
// Whether the detail walks the ledger in its own order: the period holds so many rows that sorting
// them all costs more than passing over the rows outside it until a page is full.
bool WalksInListOrder(const Filter& f);
// "查看期初建账信息": the opening entries, without a period.
DBO::Query OpeningEntries(const Filter& f);
// "汇总表": one row per goods: opening (gl_kc, gl_kczje), receipts (rksl, rkzje), issues (cksl,
// ckzje) and closing (glkc, glkczje), the last two read from each warehouse's latest ledger row.
DBO::Query Summary(const Filter& f);

}  // namespace StockMovement
