#pragma once
// Posting of audited purchase receipts and returns, balancing a receipt to the amount paid, and the
// staff's purchase count.
//
// The window marks the header audited and calls the posting inside one transaction: if anything
// fails, the document stays pending and nothing is posted (each routine opens a savepoint when the
// caller already holds a transaction, and its own transaction otherwise).

#include <QString>

namespace Comm {

// Posts the audited purchase receipt j_sn: cash row, supplier ledger, invoice ledger (when invoices
// are kept), one goods-ledger row per line, stock, goods totals and average cost, log line, month
// totals, the handler's count and purchase-order progress.
void PostPurchase(const QString& jSn);
// Posts the audited purchase return gl_djh the same way, with negative quantities.
void PostPurchaseReturn(const QString& glDjh);
// Posts the audited return of quantities given up on a purchase receipt: the books only (money
// rows, goods-ledger rows linked to the purchase lines, book stock and its cost); the current stock
// and the goods totals stay, since the goods never arrived.
void PostGivenUpReturn(const QString& glDjh);
// Balances the lines of a saved receipt to the amount paid: a discount line, or the difference
// spread over the goods lines, as cs_xsjgts says.
void SettlePurchaseDifference(const QString& jSn, double paid, double payable);
// Adds 1 to the staff member's purchase count.
void CountPurchaseUse(const QString& uSn);

}  // namespace Comm
