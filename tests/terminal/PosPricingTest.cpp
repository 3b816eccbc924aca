/*
 * Checks the till's pricing rules and the reading of scale labels as plain functions, without a
 * window or a database. Goods and a customer go into NewLine for a line being added, or into
 * Repriced when the customer of existing lines changes, and a price and a discount come out. Most
 * tests walk through a table whose case name is shown with a failure. The label tests pass such a
 * price and discount on to DecodeScaleLabel, which works out quantity and amount from the digits.
 */
#include <gtest/gtest.h>

#include <optional>

#include "terminal/PosPricing.h"

namespace {

using namespace PosPricing;

// The walk-in customer is number 100001 with level 1; member("1") differs from it in the number
// alone.
Customer walkIn() { return {QStringLiteral("100001"), QStringLiteral("1"), false, 1}; }
Customer member(const char* level) {
    return {QStringLiteral("100007"), QString::fromLatin1(level), false, 1};
}

// No discount, special price or flag is set, so a test adds just what its case is about.
Goods plain(double price = 10) {
    Goods g;
    g.price = price;
    return g;
}

TEST(PosPricingTest, NewLinePrecedence) {
    struct Case {
        const char* name;
        Goods goods;
        Customer customer;
        double price, discount;
    };
    // Each variant is a copy of an earlier one and keeps its values. The special goods thus still
    // carry the goods discount of 0.95, and an expected 8 with discount 1 shows that the two are
    // not combined.
    Goods own = plain();
    own.goodsDiscount = 0.95;
    Goods perLevel = own;
    perLevel.perLevelDiscount = 0.8;
    Goods special = own;
    special.specialActive = true;
    special.special = 8;
    special.memberPrice = 7;
    Goods specialNoMemberPrice = special;
    specialNoMemberPrice.memberPrice = 0;
    Goods specialAndPerLevel = special;
    specialAndPerLevel.perLevelDiscount = 0.8;
    Customer memberDay = member("0.9");
    memberDay.memberDay = true;
    memberDay.memberDayFactor = 0.85;
    Customer walkInOnMemberDay = walkIn();
    walkInOnMemberDay.memberDay = true;
    walkInOnMemberDay.memberDayFactor = 0.85;

    // A member price of 0 means none: with level 0.9 the line then costs 10 at 0.9, not the
    // special 8. On a member day the factor applies to the full price, giving 8.5, although the
    // member price of 7 would be lower.
    const Case cases[] = {
        {"walk-in, nothing", plain(), walkIn(), 10, 1},
        {"walk-in takes the goods discount", own, walkIn(), 10, 0.95},
        {"the level beats the goods discount", own, member("0.9"), 10, 0.9},
        {"a level of 1 leaves the goods discount", own, member("1"), 10, 0.95},
        {"a member without a level gets the goods discount", own, member(""), 10, 0.95},
        {"the per-level discount beats the level", perLevel, member("0.9"), 10, 0.8},
        {"walk-in gets the special price", special, walkIn(), 8, 1},
        {"a member gets the member price", special, member("0.9"), 7, 1},
        {"a member never gets the special price", specialNoMemberPrice, member("0.9"), 10, 0.9},
        {"a per-level discount beats the special price", specialAndPerLevel, walkIn(), 10, 0.8},
        {"member day: the day's factor and nothing else", special, memberDay, 10, 0.85},
        {"member day, walk-in: no discount at all", special, walkInOnMemberDay, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Price p = NewLine(c.goods, c.customer);
        EXPECT_DOUBLE_EQ(p.price, c.price);
        EXPECT_DOUBLE_EQ(p.discount, c.discount);
    }
}

// Repricing ignores the goods discount, takes a per-level discount only for flagged goods, and
// gives a member the special price when there is no member price.
TEST(PosPricingTest, RepricingDiffersFromANewLineInItsFourWays) {
    struct Case {
        const char* name;
        Goods goods;
        Customer customer;
        double price, discount;
    };
    Goods own = plain();
    own.goodsDiscount = 0.95;
    Goods unflagged = plain();
    unflagged.perLevelDiscount = 0.8;
    Goods flagged = unflagged;
    flagged.perLevelFlag = true;
    Goods specialOnly = plain();
    specialOnly.specialActive = true;
    specialOnly.special = 8;
    Goods both = specialOnly;
    both.memberPrice = 7;

    const Case cases[] = {
        {"the goods discount is ignored", own, member("0.9"), 10, 0.9},
        {"no level text: no discount", own, member(""), 10, 1},
        {"a per-level discount only for flagged goods", unflagged, member("0.9"), 10, 0.9},
        {"flagged goods take it", flagged, member("0.9"), 10, 0.8},
        {"a member without a member price gets the special price", specialOnly, member("0.9"), 8, 1},
        {"the member price comes after the special price", both, member("0.9"), 7, 1},
        {"walk-in gets the special price only", both, walkIn(), 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Price p = Repriced(c.goods, c.customer);
        EXPECT_DOUBLE_EQ(p.price, c.price);
        EXPECT_DOUBLE_EQ(p.discount, c.discount);
    }
    // A new line of the same goods for the same member keeps the goods discount: the rules differ.
    EXPECT_DOUBLE_EQ(NewLine(own, member("1")).discount, 0.95);
    // Level 1 gives no discount of its own, so the new line falls back on 0.95 while repricing
    // stays at 1.
    EXPECT_DOUBLE_EQ(Repriced(own, member("1")).discount, 1);
}

// With the second argument false the window is not looked at, so empty ends do no harm. Times
// can't be compared as plain text: "2024-3-20 8:00" would sort after "2024-03-20 09:00:00",
// because 3 is greater than 0.
TEST(PosPricingTest, SpecialPriceWindowIncludesBothEnds) {
    const QString from = QStringLiteral("2024-03-20 08:00:00"), to = QStringLiteral("2024-03-21 20:00:00");
    EXPECT_TRUE(SpecialActive(true, false, QString(), QString(), QStringLiteral("2030-01-01 00:00:00")));
    EXPECT_FALSE(SpecialActive(false, false, from, to, QStringLiteral("2024-03-20 09:00:00")));
    EXPECT_TRUE(SpecialActive(true, true, from, to, QStringLiteral("2024-03-20 08:00:00")));
    EXPECT_TRUE(SpecialActive(true, true, from, to, QStringLiteral("2024-03-21 20:00:00")));
    EXPECT_FALSE(SpecialActive(true, true, from, to, QStringLiteral("2024-03-21 20:00:01")));
    EXPECT_FALSE(SpecialActive(true, true, from, to, QStringLiteral("2024-03-20 07:59:59")));
    // Hours without a leading zero, as some shops typed them.
    EXPECT_TRUE(SpecialActive(true, true, QStringLiteral("2024-3-20 8:00"), to,
                              QStringLiteral("2024-03-20 09:00:00")));
}

TEST(PosPricingTest, GetSubStrPutsThePointBeforeTheLastDigits) {
    EXPECT_DOUBLE_EQ(getSubStr(QStringLiteral("1234"), 2), 12.34);
    EXPECT_DOUBLE_EQ(getSubStr(QStringLiteral("1234"), 0), 1234);
    EXPECT_DOUBLE_EQ(getSubStr(QStringLiteral("01250"), 3), 1.25);
    // With fewer digits than decimals the point goes before those there are, without filling up
    // with zeros: 0.7 and not 0.07.
    EXPECT_DOUBLE_EQ(getSubStr(QStringLiteral("7"), 2), 0.7);
}

TEST(PosPricingTest, ScaleLabels) {
    // A label is a prefix of two characters, five for the goods, five for each value and one at
    // the end. So 24 12345 01250 7 holds 01250, which is 1.25 with three decimals.
    ScaleLayout l;
    l.weighedPrefix = QStringLiteral("24");
    l.countedPrefix = QStringLiteral("25");
    l.weightDecimals = 3;
    l.amountDecimals = 2;
    l.priceDecimals = 2;
    struct Case {
        const char* name;
        int type;
        const char* code;
        double price, discount;  // as priced for the customer
        ScaleLine line;
    };
    // Type 2 holds 00600, an amount of 6.00, and at price 8 that makes 0.75; the customer's
    // discount is left out as the amount is final. In the short type 3 code only the last
    // character, 7, remains for the amount: 0.7 / 1.5 is 0.467 after rounding. Type 4 takes 15.5
    // from the label and not the 9 passed in: 2 x 15.5 x 0.9 = 27.9.
    const Case cases[] = {
        {"1: weight at the goods' price", 1, "2412345012507", 20, 1, {1.25, 20, 25, 1}},
        {"1: the customer's discount applies", 1, "2412345012507", 20, 0.9, {1.25, 20, 22.5, 0.9}},
        {"2: amount, quantity from the price", 2, "2412345006007", 8, 0.9, {0.75, 8, 6, 1}},
        {"2: price 0 counts one piece", 2, "2412345006007", 0, 1, {1, 0, 6, 1}},
        {"3: weight and amount", 3, "241234501500030001", 9, 1, {1.5, 20, 30, 1}},
        {"3: zero weight keeps the amount as price", 3, "241234500000030001", 9, 1, {0, 30, 30, 1}},
        {"3: a 13-character code has one character of amount",
         3,
         "2412345015007",
         9,
         1,
         {1.5, 0.467, 0.7, 1}},
        {"4: weight and unit price", 4, "241234502000015501", 9, 0.9, {2, 15.5, 27.9, 0.9}},
        {"5: amount and weight", 5, "241234503000015001", 9, 1, {1.5, 20, 30, 1}},
        {"5: zero weight keeps the amount as price", 5, "241234503000000001", 9, 1, {0, 30, 30, 1}},
        {"6: unit price and weight", 6, "251234501550020001", 9, 1, {2, 15.5, 31, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        l.type = c.type;
        const QString code = QString::fromLatin1(c.code);
        // Fatal, since decoding only makes sense for a code that was accepted as a label.
        ASSERT_TRUE(LooksLikeScaleLabel(code, l));
        EXPECT_EQ(ScaleGoodsCode(code), QStringLiteral("12345"));
        const ScaleLine s = DecodeScaleLabel(code, l, c.price, c.discount);
        EXPECT_NEAR(s.quantity, c.line.quantity, 1e-9);
        EXPECT_NEAR(s.price, c.line.price, 1e-9);
        EXPECT_NEAR(s.amount, c.line.amount, 1e-9);
        EXPECT_NEAR(s.discount, c.line.discount, 1e-9);
    }
    // A code is turned down for its length, its prefix, or type 0, which refuses even the code
    // that type 1 accepts.
    l.type = 1;
    EXPECT_FALSE(LooksLikeScaleLabel(QStringLiteral("241234501250"), l));   // 12 characters
    EXPECT_FALSE(LooksLikeScaleLabel(QStringLiteral("2612345012507"), l));  // another prefix
    l.type = 0;
    EXPECT_FALSE(LooksLikeScaleLabel(QStringLiteral("2412345012507"), l));  // scales off
}

}  // namespace
