#pragma once
// Posting of the stock documents that turn goods into other goods (splits CF, bundles KB), and the
// voucher every stock document books when its audit changes the value of stock.
//
// The audit marks the header audited and posts inside one transaction (Comm::AuditDocument): a
// failure leaves stock, averages, month totals and vouchers as they were, and a document two
// machines audit at once is posted once.

#include <QString>

namespace Comm {

// The value a stock document's audit adds to (+) or takes from (−) stock, booked as one operating
// expense or income voucher in jxc_yyfy under the document's number.
struct CostDifference {
    QString docNo, date, handlerSn;
    QString note;  // "拆分单CF…成本差额"
    double amount = 0;
    QString kind = QStringLiteral("费用");  // fy_lx and fy_sc: "费用" or "收入"
    QString flag = QStringLiteral("1");     // fy_flag: "1" expense, "2" income
};
// Appends the voucher unless the amount is 0 at the stored scale of amounts (six decimals), so the
// noise of summing doubles books nothing while any real remainder does. No cash row. Whether written.
bool BookCostDifference(const CostDifference& difference);

// The refusal of an audit whose header goods, a line's goods or one of their warehouses is missing:
// the text to show, empty when everything is there. `kind` "CF" or "KB".
QString StockDocumentMissingData(const QString& number, const QString& kind);

// Posts the split / bundle `number` whose header was just marked audited: ledger rows (header goods
// first, then the lines in line order), stock rows, goods totals, the component side's average
// cost, each touched card recomputed once, month totals, the log and the cost-difference voucher.
// Throws Comm::Refusal (before writing) when goods or warehouses are missing.
void PostSplit(const QString& number);
void PostBundle(const QString& number);

// The whole audit of a pending split / bundle: the header marked audited and the posting, in one
// transaction; false when it was audited already (nothing written).
bool AuditSplit(const QString& number);
bool AuditBundle(const QString& number);

}  // namespace Comm
