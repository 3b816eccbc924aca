#pragma once
// The tenders of a till checkout without a window: the amount due, the six tenders, the round-off and
// the change, the rules that move amounts between them as the cashier enters fields and types, and the
// checks before a save. The checkout dialog is a view of one Model.
#include <QString>
#include <array>

namespace PosTender {

enum Tender { Cash, Stored, Bank, Voucher, WeChat, Alipay };
inline constexpr int kTenders = 6;

// The sale total `total` (the till's total label) cut, not rounded, to `decimals` places: 0 keeps the
// whole units, otherwise the text up to the point and that many digits after it.
QString CutDue(const QString& total, int decimals);

class Model {
public:
    // Opens a checkout: the cut due, the member's balance as the till shows it ("" counts as "0"), the
    // operator's largest round-off. Cash takes the due, or the card pays what its balance covers.
    void start(const QString& total, int decimals, const QString& balanceText, double maxRoundOff);

    // The cashier enters tender field `x`: without combined payment a field he has not typed in and that
    // stands at 0 takes what is still due (the card no more than its balance); the amounts the dialog
    // put elsewhere give way to it, what he typed stays.
    void enter(Tender x);
    // A key was released in tender field `x`, which now holds `value`: it counts as typed from now on.
    void keyReleased(Tender x, double value);
    // A key was released in the round-off field, which now holds `value` (never below 0).
    void roundOffReleased(double value);
    // Combined payment on or off: the amounts the dialog filled in go, so only typed tenders remain.
    void setCombined(bool on);
    // Change := every tender + round-off - due, as shown with two decimals.
    void setJeChg();

    // The first of the save checks that fails (its message), empty when all pass; the balance question
    // is separate.
    QString refusal() const;
    // Whether the save must first ask about a balance below the due: the card field is on and the
    // member is not the walk-in customer, whatever was tendered.
    bool asksBalance(const QString& memberSn) const;

    QString dueText;  // the yfje label
    double due = 0;
    QString balanceText = QStringLiteral("0");
    double balance = 0;
    bool storedEnabled = false;
    double maxRoundOff = 0;
    std::array<double, kTenders> tender{};
    // Whether the cashier typed the tender (or the gateway confirmed it); the others are the dialog's.
    std::array<bool, kTenders> typed{};
    double roundOff = 0;
    QString changeText = QStringLiteral("0");
    bool combined = false;  // 使用联合结账
    // True while the dialog itself writes the fields: the handlers and the change then do nothing.
    bool tenderUpdating = false;

    double change() const { return changeText.toDouble(); }
    double sum() const;  // the six tenders

private:
    // The tenders the dialog filled in, not the cashier, other than `keep`, back to 0.
    void clearFilled(int keep = -1);
};

}  // namespace PosTender
