#pragma once
// The working lines of a purchase receipt (jxc_jhsp) as the line editor writes them: a new line under
// the operator's receipt number and the figures of a line already there.

#include <QString>
#include <QtGlobal>

namespace Comm {

// A purchase line's figures: price, quantity, total, amount, tax rate, tax-inclusive price, tax amount,
// discount, the quantity counted as received and the remark.
struct PurchaseLineFigures {
    double dj = 0, sl = 0, zje = 0, je = 0, tax = 0, taxdj = 0, taxje = 0, dzl = 0, rksl = 0;
    QString remark;
};

// Adds a line of goods `gSn` to the logged-in operator's receipt shown as `shown`. When another operator
// took that number meanwhile, the operator's lines move first to the next free number of `prefix` for
// `dateText`. One transaction; returns the number the line went under.
QString AddPurchaseLine(const QString& shown, const QString& prefix, const QString& dateText,
                        const QString& gSn, const PurchaseLineFigures& figures);

// Rewrites the figures of working line `id`.
void UpdatePurchaseLine(qint64 id, const PurchaseLineFigures& figures);

}  // namespace Comm
