#pragma once
// Turns the till's open sale into a finished sale: its working lines finalised, the audited head with the
// split of the payment, the round-off settled, the sale posted and its ledger rows marked as the till's,
// all in one transaction; then the member's consumption message.
#include <QString>
#include <array>

#include "terminal/PosTender.h"

namespace PosCheckout {

struct Sale {
    QString saleNo;    // the open sale's number (its lines: jxc_lsxssp under it and the operator)
    QString memberSn;  // "100001": the walk-in customer
    QString ckSn, uSn;
    QString note;     // as typed
    QString dueText;  // the amount due as shown
    std::array<double, PosTender::kTenders> tender{};
    double roundOff = 0;
    QString changeText;  // the change as shown
};

struct Saved {
    QString saleNo;  // the number the sale was saved under
    QString points;  // the points it earned
};

// One write transaction. Refused (Comm::Refusal, nothing written) when the stored-value tender is above
// the member's balance read there. When a head already holds the number, the operator's lines move to
// a fresh one first.
Saved Save(const Sale& sale);

// After the commit: the consumption message of a member sale (sent and logged when messages are on).
void SendSaleSms(const Sale& sale, const Saved& saved);

// ls_note of the head: trimmed, sanitised, at most 32 characters.
QString HeadNote(const QString& typed);

}  // namespace PosCheckout
