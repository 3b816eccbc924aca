/*
 * Tests the window that takes payment for a sale: what it fills in on opening, which entries it
 * refuses on F5, and the question it asks when the card cannot cover the amount. open() writes the
 * balance and the round-off limit to the database before it hands the sale to the window; a Person
 * then types and presses keys while a UiScript holds the dialogs expected. The outcome is read
 * from Comm::argCaller, "1" once paid and empty otherwise.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "core/state/CommArgs.h"
#include "frontdesk/Qtxs_Fk.h"
#include "platform/NumberEdit.h"
#include "tests/frontdesk/DeskFixture.h"

namespace {

class Qtxs_FkTest : public DeskFixture {
protected:
    // The window as the sale shows it for member 200001, whose stored balance is `stored` now.
    TF_Qtxs_Fk* open(double due, const QString& balanceText, double stored, double maxRoundOff = 0) {
        // `balanceText` is what the sale passes in and `stored` what the database holds; they
        // differ only in the case "a balance spent meanwhile".
        exec("UPDATE jxc_hyxx SET hy_zhje = ? WHERE hy_sn = '200001'", {stored});
        exec("UPDATE jxc_admin SET a_zreoje = ? WHERE a_name = 'admin'", {maxRoundOff});
        TF_Qtxs_Fk* w = F_Qtxs_Fk();
        w->setSale(due, balanceText, QStringLiteral("200001"), true);
        w->FormActivate();
        return w;
    }
};

TEST_F(Qtxs_FkTest, OpensWithTheCardPayingWhenItHoldsEnough) {
    TF_Qtxs_Fk* w = open(30, "50", 50);
    EXPECT_TRUE(w->tczk->isEnabled());
    EXPECT_DOUBLE_EQ(w->tczk->value(), 30);
    EXPECT_DOUBLE_EQ(w->txj->value(), 0);
    EXPECT_EQ(w->zlje->text(), "0.00");

    w = open(30, "0", 0);
    EXPECT_FALSE(w->tczk->isEnabled());
    EXPECT_DOUBLE_EQ(w->txj->value(), 30);
    Person p(w);
    UiScript ui;  // no balance question for a card without stored value
    p.press(Qt::Key_F5);
    EXPECT_EQ(Comm::argCaller, "1");
    EXPECT_TRUE(ui.finished());
}

TEST_F(Qtxs_FkTest, TheConfirmTestsInTheirOrder) {
    struct Case {
        const char* why;
        double due;
        const char* balanceText;
        double stored;  // the balance in the database at the confirm
        double maxRoundOff;
        // Field name and text, typed in this order with a Tab after each, over what the window
        // filled in when it opened.
        std::vector<std::pair<const char*, const char*>> typed;
        const char* refusal;  // empty: paid
        // Tenders plus round-off less the amount due, so the first case gives 0.6 + 100 - 99.6 =
        // 1.00 and a shortfall is negative.
        const char* change;
    };
    const Case cases[] = {
        {"round-off within the limit", 99.6, "0", 0, 1, {{"tmlje", "0.6"}, {"txj", "100"}}, "", "1.00"},
        {"round-off over the limit",
         99.6,
         "0",
         0,
         0.5,
         {{"tmlje", "1"}, {"txj", "99"}},
         "您的最大抹零金额为：0.5元，不能超过这一数值！",
         "0.40"},
        {"too little", 30, "0", 0, 0, {{"txj", "29"}}, "付款金额不足，不能保存！", "-1.00"},
        {"cash far above a small amount",
         10,
         "0",
         0,
         0,
         {{"txj", "100000"}},
         "付款金额太高，不能保存！",
         "99990.00"},
        {"large cash on a larger amount",
         150000,
         "0",
         0,
         0,
         {{"txj", "100000"}, {"tyhk", "50000"}},
         "",
         "0.00"},
        {"split over cash and WeChat", 20, "0", 0, 0, {{"txj", "10"}, {"twxje", "10"}}, "", "0.00"},
        {"stored value above the balance",
         80,
         "50",
         50,
         0,
         {{"tczk", "60"}, {"txj", "20"}},
         "储值卡金额不能大于账户余额！",
         "0.00"},
        {"stored value above the amount due",
         30,
         "500",
         500,
         0,
         {{"tczk", "40"}},
         "储值卡金额不能大于应付金额！",
         "10.00"},
        {"a balance spent meanwhile", 30, "50", 20, 0, {}, "储值卡金额不能大于账户余额！", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TF_Qtxs_Fk* w = open(c.due, QLatin1String(c.balanceText), c.stored, c.maxRoundOff);
        Person p(w);
        for (const auto& [field, text] : c.typed) {
            p.type(QLatin1String(field), QLatin1String(text));
            p.tab();
        }
        EXPECT_EQ(w->zlje->text(), QLatin1String(c.change));
        UiScript ui;
        if (*c.refusal) ui.info(QString::fromUtf8(c.refusal));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        // The first case leaves "1" behind, so the refusal after it also shows that the value is
        // cleared before the next confirm.
        EXPECT_EQ(Comm::argCaller, *c.refusal ? QString() : QStringLiteral("1"));
        EXPECT_EQ(w->isVisible(), *c.refusal != 0);
    }
}

// With 10 on the card against 30 due, cash opens at the full 30, not at the 20 missing. The test
// types the split itself, which makes the sum right and leaves only the question between F5 and
// payment.
TEST_F(Qtxs_FkTest, ACardShortOfTheAmountAsksBeforeTakingCash) {
    TF_Qtxs_Fk* w = open(30, "10", 10);
    EXPECT_DOUBLE_EQ(w->txj->value(), 30);
    Person p(w);
    p.type("tczk", "10");
    p.type("txj", "20");
    p.tab();
    const QString question = QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n确认结账吗？");
    {
        UiScript ui;
        ui.esc(question);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        EXPECT_TRUE(Comm::argCaller.isEmpty());
    }
    // The entries survive the Esc above, so the second F5 confirms the same split without
    // retyping.
    UiScript ui;
    ui.enter(question);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(Comm::argCaller, "1");
    const DeskSale::Tenders t = w->tenders();
    EXPECT_DOUBLE_EQ(t.stored, 10);
    EXPECT_DOUBLE_EQ(t.cash, 20);
    EXPECT_DOUBLE_EQ(t.received(), 30);
}

}  // namespace
