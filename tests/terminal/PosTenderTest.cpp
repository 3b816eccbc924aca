/*
 * Checks the arithmetic of a checkout without a window or database: cutting the total to the due,
 * splitting it over the tenders, and judging the result before a save. The cases drive a Model as
 * a payment form would: start sets the due, the card balance and the round-off limit, then enter,
 * keyReleased, setCombined and roundOffReleased change the amounts. After these steps the tests
 * read the tenders, changeText and refusal. Much depends on whether an amount was filled in by the
 * model or typed, since filled-in ones may be replaced.
 */
#include <gtest/gtest.h>

#include <functional>

#include "terminal/PosTender.h"

namespace {

using namespace PosTender;

TEST(PosTenderTest, TheDueIsTheTotalCutNotRounded) {
    const struct {
        const char* total;
        int decimals;
        // Compared as text, so the format counts too: 15 at two decimals stays "15" without
        // padding, and 0.5 at none gives "0".
        const char* due;
    } cases[] = {{"12.99", 0, "12"}, {"12.99", 1, "12.9"}, {"12.99", 2, "12.99"}, {"12.99", 3, "12.99"},
                 {"15", 2, "15"},    {"15", 0, "15"},      {"0.5", 0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " at " + std::to_string(c.decimals));
        EXPECT_EQ(CutDue(QString::fromLatin1(c.total), c.decimals), QLatin1String(c.due));
    }
}

TEST(PosTenderTest, TheBalancePrefillsTheCardAndCashTakesTheRest) {
    const struct {
        const char* balance;
        double stored, cash;
        // Not the same as having money to spend: a balance of -5 prefills nothing and leaves 80 in
        // cash, yet the card field stays enabled, while 0 and an empty balance disable it.
        bool cardOn;
    } cases[] = {{"50", 50, 30, true}, {"100", 80, 0, true}, {"80", 80, 0, true},
                 {"0", 0, 80, false},  {"", 0, 80, false},   {"-5", 0, 80, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        Model m;
        m.start(QStringLiteral("80"), 2, QString::fromLatin1(c.balance), 0);
        EXPECT_DOUBLE_EQ(m.tender[Stored], c.stored);
        EXPECT_DOUBLE_EQ(m.tender[Cash], c.cash);
        EXPECT_EQ(m.storedEnabled, c.cardOn);
        EXPECT_EQ(m.changeText, "0");
        EXPECT_TRUE(m.refusal().isEmpty());
    }
}

// A checkout of 80 with a card of 30, as the cashier leaves it, and what the save checks say.
TEST(PosTenderTest, EnteringAndTypingMoveTheAmountsAndTheChecksFollow) {
    const struct {
        const char* why;
        std::function<void(Model&)> act;
        const char* change;
        const char* refusal;
    } cases[] = {
        {"entering the bank card moves the whole due there", [](Model& m) { m.enter(Bank); }, "0.00", ""},
        {"a smaller bank amount without combined payment leaves cash at 0",
         [](Model& m) {
             m.enter(Bank);
             m.keyReleased(Bank, 20);
         },
         "-60.00", "付款金额不足，不能保存！"},
        {"combined payment keeps cash beside the bank card",
         [](Model& m) {
             // Sets the field directly, so the prefilled 30 on the card and 50 in cash are not
             // dropped as setCombined would do; the next two lines put both amounts right by hand.
             m.combined = true;
             m.keyReleased(Stored, 0);
             m.keyReleased(Cash, 30);
             m.enter(Bank);
             m.keyReleased(Bank, 50);
         },
         "0.00", ""},
        {"the card is capped at its balance",
         [](Model& m) {
             m.enter(Stored);
             m.keyReleased(Stored, 70);
         },
         "-50.00", "付款金额不足，不能保存！"},
        {"typing on the card without combined payment clears the cash",
         [](Model& m) { m.keyReleased(Stored, 30); }, "-50.00", "付款金额不足，不能保存！"},
        {"cash above the due up to 99999 is change",
         [](Model& m) {
             m.enter(Cash);
             m.keyReleased(Cash, 99999);
         },
         "99919.00", ""},
        {"cash above 99999 is refused",
         [](Model& m) {
             m.enter(Cash);
             m.keyReleased(Cash, 100000);
         },
         "99920.00", "付款金额太高，不能保存！"},
        {"a negative tender is refused",
         [](Model& m) {
             // The prefilled 30 stays on the card: 30 - 5 + 100 is 125, 45 above the due. The
             // refusal therefore comes from the sign and not from a shortage.
             m.combined = true;
             m.keyReleased(Voucher, -5);
             m.keyReleased(Cash, 100);
         },
         "45.00", "付款金额不能为负数，不能保存！"},
        {"the round-off is cut to the limit and the first tender takes the rest",
         [](Model& m) { m.roundOffReleased(0.5); }, "0.00", ""},
        {"a card or bank amount above the due is refused: only cash makes change",
         [](Model& m) {
             // Drops the prefilled cash of 50, so card 30 and bank 60 make 90 against 80. The
             // change of 10 has no cash to come from.
             m.setCombined(true);
             m.keyReleased(Stored, 30);
             m.keyReleased(Bank, 60);
         },
         "10.00", "银行卡、储值卡、代金券、微信和支付宝的合计不能超过应付金额，只有现金可以找零！"},
        {"typed tenders stay when the cashier enters another field, which takes the rest",
         [](Model& m) {
             m.keyReleased(Cash, 10);
             m.enter(Bank);
         },
         "0.00", ""},
        {"a round-off above a limit set after it is refused",
         [](Model& m) {
             // The limit falls after 0.3 was accepted, which shows that refusal compares with the
             // current limit and does not rely on the earlier cut.
             m.roundOffReleased(0.3);
             m.maxRoundOff = 0.2;
         },
         "0.00", "您的最大抹零金额为：0.2元，不能超过这一数值！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Model m;
        // The split before each act is 30 on the card and 50 in cash, with a round-off of at most
        // 0.3.
        m.start(QStringLiteral("80"), 2, QStringLiteral("30"), 0.3);
        c.act(m);
        EXPECT_EQ(m.changeText, QLatin1String(c.change));
        EXPECT_EQ(m.refusal(), QString::fromUtf8(c.refusal));
    }
}

TEST(PosTenderTest, TheRoundOffAdjustsTheFirstPositiveTenderOnly) {
    Model m;
    m.start(QStringLiteral("80"), 2, QStringLiteral("30"), 0.3);
    m.roundOffReleased(0.5);
    EXPECT_DOUBLE_EQ(m.roundOff, 0.3);
    // Cash comes before the card in the order, so 50 gives up the 0.3 and the due of 79.7 is still
    // met exactly.
    EXPECT_DOUBLE_EQ(m.tender[Cash], 49.7);
    EXPECT_DOUBLE_EQ(m.tender[Stored], 30);
    // With nothing tendered nothing moves.
    m.enter(Bank);
    m.keyReleased(Bank, 0);
    m.roundOffReleased(0.2);
    EXPECT_DOUBLE_EQ(m.sum(), 0);
    // The round-off still lowers the due with no tender to adjust: 0 - (80 - 0.2) = -79.80.
    EXPECT_EQ(m.changeText, "-79.80");
}

TEST(PosTenderTest, OnlyFilledInAmountsGiveWayAndFollowTheRoundOff) {
    Model m;
    m.start(QStringLiteral("80"), 2, QStringLiteral("0"), 1);
    m.keyReleased(Cash, 10);
    m.enter(Bank);
    EXPECT_DOUBLE_EQ(m.tender[Cash], 10);
    EXPECT_DOUBLE_EQ(m.tender[Bank], 70);
    // The filled-in bank amount follows the round-off; a negative one counts as none.
    m.roundOffReleased(-5);
    EXPECT_DOUBLE_EQ(m.roundOff, 0);
    m.roundOffReleased(0.5);
    // The due is now 79.5. The typed 10 in cash is kept, so the bank amount drops from 70 to 69.5.
    EXPECT_DOUBLE_EQ(m.tender[Bank], 69.5);
    EXPECT_DOUBLE_EQ(m.tender[Cash], 10);
    // A field already holding an amount is not refilled; combined payment drops what was filled in.
    m.enter(Cash);
    EXPECT_DOUBLE_EQ(m.tender[Cash], 10);
    m.setCombined(true);
    EXPECT_DOUBLE_EQ(m.tender[Bank], 0);
    // Only the typed 10 is left against 79.5.
    EXPECT_EQ(m.changeText, "-69.50");
    m.enter(Voucher);
    // With combined payment on, entering a field does not fill in the missing 69.50; the cashier
    // has to type it.
    EXPECT_DOUBLE_EQ(m.tender[Voucher], 0);
}

TEST(PosTenderTest, TheBalanceQuestionComesForACardBelowTheDueWhateverWasTendered) {
    Model m;
    m.start(QStringLiteral("80"), 2, QStringLiteral("30"), 0);
    m.keyReleased(Cash, 80);
    EXPECT_DOUBLE_EQ(m.tender[Stored], 0);
    // The balance of 30 is what counts here, below the due of 80, although cash already covers the
    // sale and the card tender is 0.
    EXPECT_TRUE(m.asksBalance(QStringLiteral("200001")));
    EXPECT_FALSE(m.asksBalance(QStringLiteral("100001")));
    m.start(QStringLiteral("80"), 2, QStringLiteral("100"), 0);
    EXPECT_FALSE(m.asksBalance(QStringLiteral("200001")));
    m.start(QStringLiteral("80"), 2, QStringLiteral("0"), 0);
    // An empty card raises no question, though 0 is also below the due.
    EXPECT_FALSE(m.asksBalance(QStringLiteral("200001")));
}

}  // namespace
