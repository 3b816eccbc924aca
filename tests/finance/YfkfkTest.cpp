/*
 * Checks payments to suppliers from the dialog down to the tables. The tests cover what an audit
 * posts, what deleting a pending payment gives back on its receipt, and what the list prints. Each
 * answer to a question is queued before the action that asks it.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/money/CommRegisters.h"
#include "finance/Yfkfk.h"
#include "finance/Yfkfk_Sele.h"
#include "kit/report/Report.h"
#include "tests/finance/RegisterFixture.h"

namespace {

class YfkfkTest : public RegisterFixture {};

TEST_F(YfkfkTest, APaymentPostsThroughTheAccountAndTheKeyFieldIsClearedOnActivation) {
    registration("YF24030110001", "300001", "2024-03-01", 80);
    Comm::AuditRegistration("YF24030110001");
    TF_Yfkfk* w = F_Yfkfk();
    w->FormActivate();
    Person p(w);
    pick(p, "tkey", "华");
    dialog("TF_Yfkfk_Sele", [](Person& q) {
        EXPECT_EQ(q.shown("lblYe"), "80");
        auto* accounts = q.find<QComboBox>("comYhzh");
        EXPECT_EQ(accounts->count(), 3);
        q.type("tje", "30");
    });
    p.click("btn_Add");
    ui->enter("您确定要审核该付款信息吗！");
    menuItem(*w, "审核(&Z)")->trigger();
    // 80 owed less 30 paid leaves 50, in the ledger and in the supplier's own row; the cash
    // account gets the 30 as a negative amount.
    EXPECT_EQ(Comm::LedgerBalance("300001", "ghs"), "50");
    EXPECT_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '300001'"), 50);
    EXPECT_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = 'FK24032010001'"), -30);

    p.type("tkey2", "FK");
    w->FormActivate();
    EXPECT_EQ(p.shown("tkey2"), "");
}

TEST_F(YfkfkTest, DeletingAPendingPaymentForAReceiptGivesItsOpenAmountBack) {
    exec("INSERT INTO jxc_jhd (j_sn, ghs_sn, j_hkje) VALUES ('CJ24030110001', '300001', 25)");
    registration("FK24031010001", "300001", "2024-03-10", 40);
    // Ties the payment to the receipt; no WHERE is needed while the table holds one row.
    exec("UPDATE jxc_ysyfk_dj SET gl_djh2 = 'CJ24030110001'");
    TF_Yfkfk* w = F_Yfkfk();
    w->FormActivate();
    Person p(w);
    ui->esc("您确定要删除该付款信息吗！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj"), 1);
    ui->enter("您确定要删除该付款信息吗！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj"), 0);
    // 25 less 40 would be -15, but the receipt is expected at 0.
    EXPECT_EQ(num("SELECT j_hkje FROM jxc_jhd"), 0);
    EXPECT_TRUE(numbers(*w).isEmpty());
}

TEST_F(YfkfkTest, TheListPrintsThroughItsTemplateAndNotAtAllWhenEmpty) {
    TF_Yfkfk* w = F_Yfkfk();
    w->FormActivate();
    Person p(w);
    p.click("btn_Prin");  // nothing, not even an empty preview
    EXPECT_TRUE(ui->finished());
    registration("FK24031010001", "300002", "2024-03-10", 40);
    // The row was added after the window was activated, so the list has to be read again.
    p.press(Qt::Key_F2);
    Report list;
    w->prepareList(list);
    const QString text = list.prepare().plainText();
    EXPECT_TRUE(text.contains("付款登记表") && text.contains("百货") && text.contains("2024-03-01"))
        << text.toStdString();
    expectPreview();
    p.click("btn_Prin");
}

}  // namespace
