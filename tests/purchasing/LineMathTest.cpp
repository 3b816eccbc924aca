/*
 * Checks line arithmetic on tables of worked figures. An edit row passes a line, a field and the
 * typed text through FieldOf and Apply; a confirm row passes typed figures through Confirmed;
 * expectLine compares the results. The decimals come from global settings, so these are set before
 * a calculation and reset at the end of a test. A last test compares stored amounts exactly, which
 * the tables do not.
 */
#include <gtest/gtest.h>

#include "core/state/CommSettings.h"
#include "kit/doc/LineMath.h"

namespace {

// Prices, quantity and rates may differ by four units in the last place and amounts by 1e-9, so
// binary residue passes while an amount wrong by a cent fails.
void expectLine(const LineMath::Line& l, const LineMath::Line& want) {
    EXPECT_DOUBLE_EQ(l.dj, want.dj);
    EXPECT_DOUBLE_EQ(l.sl, want.sl);
    EXPECT_DOUBLE_EQ(l.tax, want.tax);
    EXPECT_DOUBLE_EQ(l.taxdj, want.taxdj);
    EXPECT_DOUBLE_EQ(l.dzl, want.dzl);
    EXPECT_NEAR(l.je, want.je, 1e-9);
    EXPECT_NEAR(l.zje, want.zje, 1e-9);
    EXPECT_NEAR(l.taxje, want.taxje, 1e-9);
}

// Braced lines follow the order dj, sl, tax, taxdj, dzl, je, zje, taxje, so after also shows which
// fields the edit must leave alone.
struct EditCase {
    const char* name;
    const char* zjews;  // csZjews
    const char* jews;   // csJews
    LineMath::Line before;
    const char* field;
    const char* typed;
    LineMath::Line after;
};

// One line, one edit: the fields the edit sets and the amounts that follow. Price decimals are 2.
TEST(LineMathTest, EditsTable) {
    // taxed carries 13 percent: 10 × 1.13 = 11.3 each, twice that is 22.6, and less the 20 before
    // tax leaves 2.6. Typing 20 as dj or 22.6 as taxdj must end in the same line.
    const LineMath::Line base{10, 2, 0, 10, 1, 20, 20, 0};
    const LineMath::Line taxed{10, 2, 13, 11.3, 1, 20, 22.6, 2.6};
    const EditCase cases[] = {
        {"quantity", "0", "2", base, "sl", "3", {10, 3, 0, 10, 1, 30, 30, 0}},
        {"quantity 0 becomes 1", "0", "2", base, "sl", "0", {10, 1, 0, 10, 1, 10, 10, 0}},
        {"negative quantity becomes 1", "0", "2", base, "sl", "-4", {10, 1, 0, 10, 1, 10, 10, 0}},
        {"empty quantity becomes 1", "0", "2", base, "sl", "", {10, 1, 0, 10, 1, 10, 10, 0}},
        {"negative price becomes 0", "0", "2", base, "dj", "-5", {0, 2, 0, 0, 1, 0, 0, 0}},
        {"price with tax", "0", "2", taxed, "dj", "20", {20, 2, 13, 22.6, 1, 40, 45.2, 5.2}},
        {"tax rate keeps the amount before tax",
         "0",
         "2",
         {10, 2, 0, 10, 1, 19.99, 20, 0},
         "tax",
         "10",
         {10, 2, 10, 11, 1, 19.99, 22, 2}},
        {"tax-inclusive price", "0", "2", taxed, "taxdj", "22.6", {20, 2, 13, 22.6, 1, 40, 45.2, 5.2}},
        {"discount", "0", "2", base, "dzl", "0.85", {10, 2, 0, 10, 0.85, 17, 17, 0}},
        {"discount 0 becomes 1", "0", "2", base, "dzl", "0", {10, 2, 0, 10, 1, 20, 20, 0}},
        {"text that is no number", "0", "2", base, "sl", "abc", {10, 1, 0, 10, 1, 10, 10, 0}},
        // Amounts round to the totals decimals when those are kept apart, half away from zero.
        {"totals decimals",
         "1",
         "0",
         {3.35, 1, 0, 3.35, 1, 0, 0, 0},
         "sl",
         "3",
         {3.35, 3, 0, 3.35, 1, 10, 10, 0}},
        {"price decimals otherwise",
         "0",
         "0",
         {3.335, 1, 0, 3.335, 1, 0, 0, 0},
         "sl",
         "1",
         {3.335, 1, 0, 3.335, 1, 3.34, 3.34, 0}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Comm::settings = {};
        Comm::csXsws = 2;
        Comm::csZjews = QString::fromLatin1(c.zjews);
        Comm::csJews = QString::fromLatin1(c.jews);
        const auto field = LineMath::FieldOf(QString::fromLatin1(c.field));
        // The next line dereferences field, so an unknown name has to stop the test here.
        ASSERT_TRUE(field);
        const LineMath::Line l = LineMath::Apply(c.before, *field, QString::fromLatin1(c.typed));
        expectLine(l, c.after);
    }
    Comm::settings = {};
    // je is worked out from the other fields and cannot be edited itself, so its name gives no
    // field.
    EXPECT_FALSE(LineMath::FieldOf(QStringLiteral("je")));
}

// totalTyped decides where zje comes from: the typed figure, or the rounded prices, quantity and
// discount.
struct ConfirmCase {
    const char* name;
    const char* zjews;
    const char* jews;
    bool totalTyped;
    LineMath::Line typed;  // dj, sl, tax, taxdj, dzl, je (ignored), zje
    LineMath::Line written;
};

// What a line editor's confirm writes from the typed figures (price decimals 2).
TEST(LineMathTest, ConfirmedFiguresTable) {
    // In the first row 36 / 3 gives the price 12, while tax and discount fall back to 0 and 1. In
    // the second the typed 20 stays, yet taxje is 11.3 × 2 × 0.9 − 18 = 2.34, not 20 − 18.
    const ConfirmCase cases[] = {
        {"only a total gives the price",
         "0",
         "2",
         true,
         {0, 3, 13, 0, 0.5, 0, 36},
         {12, 3, 0, 12, 1, 36, 36, 0}},
        {"typed total stands, prices rounded",
         "0",
         "2",
         true,
         {10.004, 2, 13, 11.3049, 0.9, 0, 20},
         {10, 2, 13, 11.3, 0.9, 18, 20, 2.34}},
        {"amounts to the price decimals without totals decimals",
         "0",
         "2",
         true,
         {3.33, 3, 0, 3.33, 0.8765, 0, 8.76},
         {3.33, 3, 0, 3.33, 0.8765, 8.76, 8.76, 0}},
        {"amounts to the totals decimals",
         "1",
         "0",
         true,
         {3.33, 3, 0, 3.33, 1, 0, 10},
         {3.33, 3, 0, 3.33, 1, 10, 10, 0}},
        {"total from the rounded prices",
         "0",
         "2",
         false,
         {10, 2, 13, 11.3, 0.9, 0, 0},
         {10, 2, 13, 11.3, 0.9, 18, 20.34, 2.34}},
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.name);
        Comm::settings = {};
        Comm::csXsws = 2;
        Comm::csZjews = QString::fromLatin1(c.zjews);
        Comm::csJews = QString::fromLatin1(c.jews);
        const LineMath::Line l = LineMath::Confirmed(c.typed, c.totalTyped);
        expectLine(l, c.written);
    }
    Comm::settings = {};
}

// Products of prices and quantities are stored as the figure shown, not with the residue of binary
// fractions (4.8 × 3 is 14.399999999999999 in doubles): compared exactly, not within a tolerance.
TEST(LineMathTest, StoredAmountsAreExactlyTheRoundedFigures) {
    // Both settings lead to two decimals here, one by csXsws and the other by csJews, so either
    // way must give the same doubles.
    for (const char* zjews : {"0", "1"}) {
        SCOPED_TRACE(zjews);
        Comm::settings = {};
        Comm::csXsws = 2;
        Comm::csZjews = QString::fromLatin1(zjews);
        Comm::csJews = QStringLiteral("2");
        const LineMath::Line l = LineMath::Confirmed({4.8, 3, 0, 4.8, 1, 0, 0, 0}, false);
        EXPECT_EQ(l.zje, 14.4);
        EXPECT_EQ(l.je, 14.4);
        EXPECT_EQ(LineMath::EditorTotal(4.8, 1, 3), 14.4);
        EXPECT_EQ(LineMath::Confirmed({0, 3, 0, 0, 1, 0, 14.400000000000002}, true).zje, 14.4);
        EXPECT_EQ(LineMath::RoundedAmount(0.1 + 0.2), 0.3);
    }
    Comm::settings = {};
}

}  // namespace
