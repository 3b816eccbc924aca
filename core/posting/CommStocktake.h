#pragma once
// The audit of a stock count (PD): every counted goods whose counted quantity differs from the stock
// recorded on its line gets a "pd" goods-ledger row, its stock row takes the counted quantity, the
// goods total and the month's stock total move by the difference, and the sum of the differences'
// amounts is booked as one expense or income voucher.
#include <QString>

namespace Comm {

// The audit's refusal test: empty when the count may be audited, else the message naming the first
// later movement (by ledger id) of a counted goods in the warehouse after the count's day.
QString StocktakeLaterBusiness(const QString& number, const QString& date, const QString& ckSn);

// The save's test of the same kind over the lines stored under `number`: whether a counted goods has a
// ledger row in the warehouse after `date` (any document).
bool StocktakeGoodsMovedAfter(const QString& number, const QString& date, const QString& ckSn);

// Posts the count `number` whose header was just marked audited (inside the audit's transaction).
// Throws Comm::Refusal, before writing, when the warehouse or a counted goods is gone or a counted
// goods moved after the count's day meanwhile.
void PostStocktake(const QString& number);

// The whole audit of a pending count in one transaction; false when it was audited already.
bool AuditStocktake(const QString& number);

}  // namespace Comm
