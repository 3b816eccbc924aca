/*
 * Works out what a goods line costs from facts the caller passes in, with no database or screen
 * access. NewLine and Repriced choose a unit price and a discount factor; special and member
 * prices count in them only when specialActive is set, the question SpecialActive answers. For a
 * scale label, DecodeScaleLabel combines the label's digits with that price and discount into
 * quantity, price and amount.
 */
#include "terminal/PosPricing.h"

#include <QDateTime>

#include "core/database/CommNumbers.h"

namespace PosPricing {

// "0.9" gives 0.9; empty or unreadable text gives 1, the full price.
double Customer::levelDiscount() const {
    bool ok = false;
    const double d = levelDiscountText.trimmed().toDouble(&ok);
    return ok ? d : 1;
}

bool SpecialActive(bool special, bool timeLimited, const QString& start, const QString& end,
                   const QString& nowText) {
    if (!special) return false;
    if (!timeLimited) return true;
    // The texts carry a date and a time; read as date-times so "2024-3-5 8:00" compares right too.
    const auto read = [](const QString& t) {
        // Tried in order until one fits; a date without a time reads as midnight at its start.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-M-d H:mm:ss", "yyyy-M-d H:mm",
                              "yyyy-MM-dd", "yyyy-M-d"}) {
            const QDateTime d = QDateTime::fromString(t.trimmed(), QString::fromLatin1(f));
            if (d.isValid()) return d;
        }
        return QDateTime();
    };
    const QDateTime now = read(nowText), from = read(start), to = read(end);
    // A time-limited special with an unreadable start or end is not active.
    if (!from.isValid() || !to.isValid()) return false;
    return from <= now && now <= to;
}

namespace {

// The special or member price wins over the discounts when no per-level discount exists.
void applySpecial(const Goods& g, const Customer& c, Price& p) {
    if (!g.specialActive || g.perLevelDiscount) return;
    if (c.realMember() && g.memberPrice != 0) p = {g.memberPrice, 1};
    if (!c.realMember() && g.special != 0) p = {g.special, 1};
}

}  // namespace

// Later rules overwrite earlier ones. At price 10, level discount 0.9 and goods discount 0.8, a
// member keeps 0.9 and the walk-in customer gets 0.8; a per-level discount of 0.85 would replace
// either.
Price NewLine(const Goods& g, const Customer& c) {
    Price p{g.price, 1};
    // Member day ends the rules here: no goods discount or special price applies, and a customer
    // who is no real member pays the plain price.
    if (c.memberDay) {
        if (c.realMember()) p.discount = c.memberDayFactor;
        return p;
    }
    if (c.realMember()) p.discount = c.levelDiscount();
    if (g.goodsDiscount != 1 && p.discount == 1) p.discount = g.goodsDiscount;
    if (g.perLevelDiscount) p.discount = *g.perLevelDiscount;
    applySpecial(g, c, p);
    return p;
}

Price Repriced(const Goods& g, const Customer& c) {
    Price p{g.price, c.levelDiscountText.trimmed().isEmpty() ? 1 : c.levelDiscount()};
    const bool perLevel = g.perLevelFlag && g.perLevelDiscount;
    if (perLevel) p.discount = *g.perLevelDiscount;
    if (g.specialActive && !perLevel) {
        // The order matters: with special 8 and member price 7 a real member first gets 8, then 7;
        // with member price 0 the 8 stays.
        if (!c.memberSn.isEmpty() && g.special != 0) p = {g.special, 1};
        if (!c.walkIn() && g.memberPrice != 0) p = {g.memberPrice, 1};
    }
    return p;
}

bool LooksLikeScaleLabel(const QString& code, const ScaleLayout& layout) {
    if (layout.type == 0 || (code.size() != 13 && code.size() != 18)) return false;
    const QString prefix = code.left(2);
    return (!layout.weighedPrefix.isEmpty() && prefix == layout.weighedPrefix) ||
           (!layout.countedPrefix.isEmpty() && prefix == layout.countedPrefix);
}

QString ScaleGoodsCode(const QString& code) { return code.mid(2, 5); }

double getSubStr(const QString& digits, int decimals) {
    const QString d = digits.trimmed();
    if (decimals <= 0) return d.toDouble();
    // Shorter than the decimals: what there is stands after the point.
    const qsizetype whole = qMax<qsizetype>(0, d.size() - decimals);
    // "01234" with 2 decimals becomes 012.34, and "5" becomes .5; text that is no number gives 0.
    return (d.left(whole) + QLatin1Char('.') + d.mid(whole)).toDouble();
}

ScaleLine DecodeScaleLabel(const QString& code, const ScaleLayout& l, double price, double discount) {
    // Only an 18-character label fills the second field; types 1 and 2 use the first alone, so 13
    // characters are enough for them.
    const QString f1 = code.mid(7, 5), f2 = code.mid(12, 5);
    const auto r3 = [](double v) { return Comm::RoundAmount(v, 3); };
    // Amount and quantity known, the unit price follows (the amount itself for a zero quantity).
    const auto fromAmount = [&](double qty, double amount) {
        return ScaleLine{qty, qty > 0 ? r3(amount / qty) : amount, amount, 1};
    };
    switch (l.type) {
        case 1: {
            // "01250" with 3 decimals is 1.25; at price 8 and discount 0.9 the amount is 9.
            const double q = getSubStr(f1, l.weightDecimals);
            return {q, price, q * price * discount, discount};
        }
        case 2: {
            const double a = getSubStr(f1, l.amountDecimals);
            // The printed amount stands, so the discount is 1: 15.00 at price 4 gives quantity
            // 3.75. Without a price the quantity is 1.
            return {price > 0 ? r3(a / price) : 1, price, a, 1};
        }
        case 3:
            return fromAmount(getSubStr(f1, l.weightDecimals), getSubStr(f2, l.amountDecimals));
        case 4: {
            const double q = getSubStr(f1, l.weightDecimals), p = getSubStr(f2, l.priceDecimals);
            return {q, p, q * p * discount, discount};
        }
        case 5:
            return fromAmount(getSubStr(f2, l.weightDecimals), getSubStr(f1, l.amountDecimals));
        case 6: {
            const double p = getSubStr(f1, l.priceDecimals), q = getSubStr(f2, l.weightDecimals);
            return {q, p, q * p * discount, discount};
        }
        default:
            return {1, price, price * discount, discount};
    }
}

}  // namespace PosPricing
