#pragma once
// Posting of audited sales (XS) and customer returns (XT), balancing a sale to the amount received,
// the default price of a new sales line and the handler's sales counter.
//
// Each posting is one transaction; called inside the caller's transaction (the one that marks the
// header audited) it joins it, so a failure leaves the document pending and nothing posted. Member
// balances change by relative updates, so a till and the back office posting for one member at the
// same moment both count.

#include <QString>

#include "core/members/CommMembers.h"

namespace Comm {

// Posts an audited sale: cash row, customer ledger, invoice row (csKp), goods-ledger rows with stock
// and the card recomputed, log line, month totals, then the member: consumption, a due consumption
// gift, points with their multipliers and referrers, level, cash back and the stored-value payment.
// argFlag := the points earned ("0" when points are off and for the walk-in customer).
void PostSale(const QString& glDjh);

// Posts an audited customer return, the mirror of PostSale: the goods come back into stock and the
// member loses the consumption, points and cash back they had earned. argFlag is not touched.
void PostSaleReturn(const QString& glDjh);

// A count-card consumption is an audited sale paid with code 6: zero prices, its quantities the uses.
inline constexpr int kCountCardTender = 6;

// Posts the goods side of a count-card consumption: "xs" goods-ledger rows of the quantities with no
// money in them and a sale's stock step (stock rows, goods totals, cards recomputed, month totals).
// No money rows, consumption or points.
void PostCountCardUse(const QString& glDjh);

// Inside a sale's cancel: a count-card consumption gives its uses back to the member's lines (the
// first line of each goods) and to hy_cs. Any other sale: nothing.
void ReturnCountCardUses(const QString& glDjh);

// Posts the audited customer return of quantities given up on a sale (the goods never left): the
// books only, as one given up on a purchase: cash, customer and invoice rows, "xt" goods-ledger rows
// linked to the sales lines (id2), book stock up and sold quantity down with each card recomputed
// once, the month totals and the member's consumption down by the return's amount (which the
// cancel of the return adds back). The current stock, the goods totals and points stay. The log
// names the sale `saleNo`.
void PostGivenUpSaleReturn(const QString& glDjh, const QString& saleNo);

// Balances the lines of a saved sale to the received amount: a discount line of goods "00000000"
// (csXsjgts "1") or the difference spread over the ordinary lines (csXsjgts "0").
void SettleSaleDifference(const QString& glDjh, double received, double receivable);
// The same for a customer return's lines, before its header is written: the lines come to the
// amount refunded, so its goods-ledger rows carry what went back to the customer.
void SettleSaleReturnDifference(const QString& glDjh, double refunded, double due);

// Default unit price of a new sales line: the last price the goods sold at (csXsdj "1"), else its
// preset sale price; plain decimal text at price decimals.
QString DefaultSalePrice(const QString& gSn);

// The till's price and quantity of its sale line `id` (jxc_lsxssp): unit price `price`, quantity,
// discount, list price `listPrice`. `wholeSale` gives the discount to every other line the logged-in
// cashier holds under `saleNo`; `permanent` makes `price` the goods' sale price. One transaction.
struct SaleLinePrice {
    qint64 id = 0;
    double price = 0, quantity = 0, discount = 0, listPrice = 0;
    bool wholeSale = false, permanent = false;
};
void RepriceSaleLine(const SaleLinePrice& line, const QString& saleNo);

// u_xspl += 1 on the staff row.
void CountSaleUse(const QString& uSn);

}  // namespace Comm
