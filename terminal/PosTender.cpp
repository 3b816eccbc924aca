/*
 * Works out how a till sale is paid. start splits the due between card balance and cash, the field
 * handlers then move the amounts the dialog filled in around those the cashier typed, and refusal
 * checks the result before a save. enter, keyReleased and roundOffReleased raise tenderUpdating
 * while they write and then recompute the change text, which refusal reads back as a number. start
 * must come first, because it resets the amounts, the typed marks and the limits the others rely
 * on.
 */
#include "terminal/PosTender.h"

#include <algorithm>
#include <cmath>

#include "core/database/CommNumbers.h"
#include "core/posting/CommSales.h"

namespace PosTender {

namespace {

constexpr double kHighestCash = 99999;

// Amounts compare at the cent, so a sum like 0.1 + 0.2 is not read as above 0.3.
double cents(double v) { return Comm::RoundAmount(v, 2); }

}  // namespace

QString CutDue(const QString& total, int decimals) {
    const QString t = total.trimmed();
    const int point = t.indexOf(QLatin1Char('.'));
    // The cut works on the text: "12.99" gives "12" at 0 decimals and "12.9" at 1. ".5" and "-.5"
    // have no whole digits, so they become "0".
    if (decimals <= 0) {
        const QString whole = point < 0 ? t : t.left(point);
        return whole.isEmpty() || whole == QLatin1String("-") ? QStringLiteral("0") : whole;
    }
    return point < 0 ? t : t.left(point + 1 + decimals);
}

void Model::start(const QString& total, int decimals, const QString& balanceShown, double maxOff) {
    tenderUpdating = true;
    combined = false;
    dueText = CutDue(total, decimals);
    due = dueText.toDouble();
    balanceText = balanceShown.trimmed().isEmpty() ? QStringLiteral("0") : balanceShown.trimmed();
    balance = balanceText.toDouble();
    tender.fill(0);
    typed.fill(false);
    roundOff = 0;
    changeText = QStringLiteral("0");
    tender[Cash] = due;
    storedEnabled = balance != 0;
    // For a due of 50, a balance of 80 pays it all by card, 30 leaves 20 in cash, and a negative
    // one leaves cash the whole due.
    if (storedEnabled && balance >= due) {
        tender[Cash] = 0;
        tender[Stored] = due;
    } else if (storedEnabled && balance > 0) {
        tender[Stored] = balance;
        tender[Cash] = cents(due - balance);
    }
    maxRoundOff = maxOff;
    tenderUpdating = false;
}

double Model::sum() const {
    double s = 0;
    for (double t : tender) s += t;
    return s;
}

void Model::setJeChg() {
    if (tenderUpdating || dueText.isEmpty()) return;
    changeText = QString::number(cents(sum() + roundOff - due), 'f', 2);
    // A zero with a negative sign would otherwise be shown as "-0.00".
    if (changeText == QLatin1String("-0.00")) changeText = QStringLiteral("0.00");
}

void Model::clearFilled(int keep) {
    for (int i = 0; i < kTenders; ++i)
        if (i != keep && !typed[i]) tender[i] = 0;
}

void Model::enter(Tender x) {
    if (tenderUpdating) return;
    // Filled amounts are cleared before the rest is computed: with 100 due and 40 typed in cash,
    // entering Bank gives 60. A typed 0 is not refilled.
    if (!combined && !typed[x] && cents(tender[x]) == 0) {
        tenderUpdating = true;
        clearFilled(x);
        double rest = cents(due - roundOff - sum());
        if (x == Stored) rest = std::min(rest, std::max(balance, 0.0));
        tender[x] = std::max(rest, 0.0);
        tenderUpdating = false;
    }
    setJeChg();
}

void Model::keyReleased(Tender x, double value) {
    tender[x] = value;
    typed[x] = true;
    if (tenderUpdating) return;
    tenderUpdating = true;
    if (x == Stored) tender[x] = std::min(tender[x], std::max(balance, 0.0));
    if (!combined && tender[x] > 0) clearFilled(x);
    tenderUpdating = false;
    setJeChg();
}

void Model::roundOffReleased(double value) {
    roundOff = value;
    if (tenderUpdating) return;
    tenderUpdating = true;
    if (roundOff > maxRoundOff) roundOff = maxRoundOff;
    if (roundOff < 0) roundOff = 0;
    // Only an amount the dialog filled in follows the round-off; a typed one stays as typed.
    for (int i = 0; i < kTenders; ++i) {
        // The first filled tender above 0 absorbs the round-off: 100 due, all in cash, with 5 off
        // gives 100 - 5 - 0 = 95.
        if (typed[i] || !(tender[i] > 0)) continue;
        tender[i] = std::max(cents(due - roundOff - (sum() - tender[i])), 0.0);
        break;
    }
    tenderUpdating = false;
    setJeChg();
}

void Model::setCombined(bool on) {
    if (combined == on) return;
    combined = on;
    if (tenderUpdating) return;
    clearFilled();
    setJeChg();
}

QString Model::refusal() const {
    for (double t : tender)
        if (cents(t) < 0) return QStringLiteral("付款金额不能为负数，不能保存！");
    if (cents(roundOff) < 0) return QStringLiteral("抹零金额不能为负数，不能保存！");
    // This reads the shown change, so setJeChg must have run since the amounts last changed.
    if (change() < 0) return QStringLiteral("付款金额不足，不能保存！");
    if (cents(roundOff) > cents(maxRoundOff))
        return QStringLiteral("您的最大抹零金额为：") + Comm::NumText(maxRoundOff) +
               QStringLiteral("元，不能超过这一数值！");
    // Cash above the limit still passes when it does not exceed the due.
    if (tender[Cash] > due && tender[Cash] > kHighestCash) return QStringLiteral("付款金额太高，不能保存！");
    // Only cash gives change: a card, voucher or scan payment above what is due would pay out money.
    if (cents(sum() - tender[Cash]) > cents(due - roundOff))
        return QStringLiteral(
            "银行卡、储值卡、代金券、微信和支付宝的合计不能超过应付金额，只有现金可以找零！");
    return {};
}

bool Model::asksBalance(const QString& memberSn) const {
    return storedEnabled && memberSn != Comm::kWalkInMemberSn && balance < due;
}

}  // namespace PosTender
