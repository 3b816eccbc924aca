#pragma once
// The cashier shift row and the cashiers' cash movements.
#include <QString>

namespace Comm {

// ---- Shift ----
// Appends one jxc_jbgl2 row for adminName starting now with zero amounts; clears tmpFlag2.
void OpenShift();

// ---- Cash in and out ----
// One movement of cash into the till ("r", numbered "RK") or out of it ("c", "CK"). The back office
// and the tills write them alike, so they share one number sequence per prefix and day.
struct CashEntry {
    QString flag;          // "r" or "c"
    QString shownNumber;   // the number the entry was shown under; empty: none shown
    QString when;          // crk_rq: "yyyy-MM-dd" (back office) or "yyyy-MM-dd HH:mm:ss" (till)
    double amount = 0;     // as entered: no amount is refused here
    QString cashier;       // a_name
    QString operatorName;  // a_name2: who entered it; empty at the till
};
// The number a new entry of `flag` is shown under: today's next of its prefix.
QString NextCashEntryNo(const QString& flag);
// Writes the entry in one transaction and returns the number it carries: the shown one while it is of
// today and no entry holds it, else today's next free number, drawn under the write lock, so the
// number names one entry in lists and prints even when a till or another dialog took the shown one.
QString WriteCashEntry(const CashEntry& entry);

}  // namespace Comm
