#pragma once
// Posting of the loss (BS) and overflow (BY) documents: goods written off in a warehouse or found in
// it, valued at the cost the lines took when they were entered.

#include <QString>

namespace Comm {

// What differs between a loss and an overflow, by the number's prefix ("BS" or "BY").
struct LossOverflowKind {
    QString prefix, header, lines, p;  // "BS", jxc_bsd, jxc_bssp, "bs_"
    QString dateColumn;                // bs_bsrq
    QString name;                      // "商品报损": the ledger rows' party and the document's name
    double sign = -1;                  // a loss takes out, an overflow puts in
    bool isLoss() const { return sign < 0; }
};
const LossOverflowKind& LossKind();
const LossOverflowKind& OverflowKind();
// The kind of a number; the loss for anything not "BY".
const LossOverflowKind& LossOverflowKindOf(const QString& number);

// Posts the loss or overflow `number` whose header was just marked audited: one ledger row per line
// (whoever entered it), stock rows, goods totals and month totals moved relatively, each touched card
// recomputed once, the log and the cost-difference voucher of a non-zero total. Throws Comm::Refusal
// (before writing) when the document's warehouse or a line's goods no longer exists.
void PostLossOverflow(const QString& number);

// The whole audit of a pending loss or overflow: the header marked audited and the posting, in one
// transaction; false when it was audited already or has no header (nothing posted).
bool AuditLossOverflow(const QString& number);

}  // namespace Comm
