#pragma once
// Count-card consumption at the counter, without a window: the member's ticked count-card lines
// (jxc_hycs, ticks and counts stored as the operator enters them) become one audited front-desk sale
// paid with uses.
#include <QString>

namespace CountCardUse {

// The uses the operator typed on a line, checked against the uses left: the count to store, or -1
// when the text is no whole number from 0 to 999.
int TypedCount(const QString& text);

struct Used {
    QString number;  // the sale's "XS" number
    int uses = 0;    // the uses taken together
};

// One transaction: the member's ticked lines with a count above 0 read again (another workplace may
// have used them), an "XS" number drawn, the lines and the audited header of channel "qtxs" with
// payment code 6 and zero prices, the uses off the lines and hy_cs, the handler's counter, the "xs"
// ledger rows with a sale's stock step in the default warehouse, every ticked line of the member
// unticked, the log. Refused (Comm::Refusal, nothing written) with "请输入本次消费次数！" when no
// ticked line has a count, with "消费次数大于剩余次数！" when a count exceeds the uses left, and with
// the stock message when the default warehouse lacks the goods and issuing below zero is not allowed.
Used Record(const QString& memberSn, const QString& note);

// The stock test of the ticked uses in the default warehouse, asked before Record as a sale asks:
// true to go on. A shortage is a question when issuing below zero is allowed, else a refusal shown.
bool StockAllows(const QString& memberSn);

// The member's message after the commit: the consumption template with amount and points 0, the
// uses taken and the uses left. Nothing for the walk-in member or with messages off.
void SendMessage(const QString& memberSn, int uses);

}  // namespace CountCardUse
