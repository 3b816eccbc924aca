#pragma once
// A return at the till without its windows: the sale it is taken against, the return lines copied from
// that sale, the refund amount and the confirmation that books the return in one transaction.
#include <QString>
#include <array>

#include "terminal/PosTender.h"

namespace PosReturn {

// What the return keeps of the sale it was loaded from.
struct Sale {
    QString saleNo;  // stored on the return (th_fdmc): later returns of the sale see what it took back
    QString uSn, ckSn, khSn, hySn;
    QString memberNo;  // hy_bh, shown
    QString saleDate;  // ls_xsrq, shown
};

// The till sale `typed` names (trimmed and sanitised first). found is false when there is none;
// refusal holds the message when the sale cannot be returned at the till.
struct Found {
    bool found = false;
    Sale sale;
    QString refusal;
};
Found FindSale(const QString& typed);

// Whether the refund may go onto a stored-value card: only a named member holds one. The walk-in
// customer's posting moves no card, so a refund booked there would reach nobody.
bool RefundsToCard(const Sale& sale);

// The sale's number as FindSale reads it from the field's text.
QString SaleNumber(const QString& typed);

// What the card may still take back of sale `saleNo`: what the sale paid from it less the card
// refunds of its earlier returns (never below 0).
double CardRefundLeft(const QString& saleNo);

// One write transaction: the return number checked again (another till's lines or a booked return
// under it take a fresh one), the operator's lines under it replaced by what is left of each line of
// the sale (sold less what its earlier returns took back), each line naming its sale line (id2).
// A sale with nothing left is refused. Returns the number the lines stand under.
QString CopySaleLines(const QString& saleNo, const QString& returnNo);

// Sum of th_zje over the lines of `returnNo` (0 without lines).
double LinesTotal(const QString& returnNo);
// A refund rounded up to `decimals` places: 12.345 gives 12.35 with 2, 12.4 with 1 and 13 with 0.
double RoundRefundUp(double total, int decimals);

struct Refund {
    double amount = 0;  // R, rounded up
    std::array<double, PosTender::kTenders> tender{};
    QString changeText = QStringLiteral("0");
    QString note;
};

// One write transaction: the number renewed when another till took it meanwhile (the operator's lines
// move with it), the negative terminal lines, the terminal head with the refund split, the audited
// return head with its profit, its posting and the till's marker on its ledger rows. The lines are
// checked against what is left of the sale, and the stored-value refund against what the sale paid
// from the card, under the write lock, so two tills cannot return one sale twice; a stored-value
// refund without a card to take it is refused too. Nothing is written when any step fails. Returns
// the number the return was booked under.
QString Confirm(const QString& returnNo, const Sale& sale, const Refund& refund);

}  // namespace PosReturn
