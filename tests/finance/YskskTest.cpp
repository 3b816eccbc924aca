/*
 * Drives the collection window as a user would, with typed keys, clicks and menu actions, and
 * checks what reaches the database. Each test first enters documents with registration(), then
 * activates the window from F_Ysksk() and works it through a Person. Answers to dialogs and
 * message boxes are queued before the action that raises them, because that action runs to its end
 * before the next test line.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/money/CommRegisters.h"
#include "finance/Ysksk.h"
#include "finance/Ysksk_Sele.h"
#include "kit/report/Report.h"
#include "tests/finance/RegisterFixture.h"

namespace {

class YskskTest : public RegisterFixture {
protected:
    // 张三 owes 105 since March 1st.
    void owes105() {
        registration("YS24030110001", "200001", "2024-03-01", 105);
        Comm::AuditRegistration("YS24030110001");
    }
};

TEST_F(YskskTest, ACollectionWithAWriteOffClearsTheDebtAndItsCancelRestoresIt) {
    owes105();
    const double cashBefore = Comm::CashBalance("工行帐号").toDouble();
    TF_Ysksk* w = F_Ysksk();
    w->FormActivate();
    Person p(w);
    pick(p, "tKhName1", "ZS");
    dialog("TF_Ysksk_Sele", [](Person& q) {
        EXPECT_EQ(q.window()->windowTitle(), "增加收款");
        EXPECT_EQ(q.shown("lblYe"), "105");
        EXPECT_EQ(q.shown("comYhzh"), "现金");
        q.type("tje", "100");
        q.tab();
        q.type("tmlje", "5");
        q.tab();
        q.choose("comYhzh", "工行帐号");
    });
    p.click("btn_Add");
    const QString no = "SK24032010001";
    // ASSERT stops the test here, since later checks look the document up by this number. The rest
    // of the text is k_fkfs 工行帐号, chosen in place of the 现金 first shown, then k_djtxt 收款 and
    // k_flag -1.
    ASSERT_EQ(text("SELECT gl_djh || k_fkfs || k_djtxt || k_flag FROM jxc_ysyfk_dj WHERE k_djlx = 'SK'"),
              no + "工行帐号收款-1");
    ui->enter("您确定要审核该收款信息吗！");
    menuItem(*w, "审核(&Z)")->trigger();
    EXPECT_EQ(Comm::LedgerBalance("200001", "kh"), "0");
    // The ledger falls by 105, the 100 collected plus the 5 written off, but the bank account
    // gains only the 100.
    EXPECT_DOUBLE_EQ(Comm::CashBalance("工行帐号").toDouble(), cashBefore + 100);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE g_sn = '00000000' AND gl_je = -5"), 1);

    // The cancel asks first, then removes all three and restores 105.
    ui->esc("您确定要取消审核该收款信息吗！");
    // Esc declines the cancel, so the balance must still be 0 afterwards; a cancel that ignored
    // the answer would already show 105.
    menuItem(*w, "取消审核(&Z)")->trigger();
    EXPECT_EQ(Comm::LedgerBalance("200001", "kh"), "0");
    ui->enter("您确定要取消审核该收款信息吗！");
    menuItem(*w, "取消审核(&Z)")->trigger();
    EXPECT_EQ(Comm::LedgerBalance("200001", "kh"), "105");
    EXPECT_DOUBLE_EQ(Comm::CashBalance("工行帐号").toDouble(), cashBefore);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE gl_djh2 = ? OR gl_djh = ?", {no, no}), 0);
    // The document survives its cancel and only goes back to k_check 0, while the rows it had
    // booked are gone.
    EXPECT_EQ(text("SELECT k_check FROM jxc_ysyfk_dj WHERE gl_djh = ?", {no}), "0");
}

TEST_F(YskskTest, ANegativeCollectionRaisesTheDebtAZeroOneIsRefused) {
    owes105();
    TF_Ysksk* w = F_Ysksk();
    w->FormActivate();
    Person p(w);
    pick(p, "tKhName1", "张");
    ui->modal("TF_Ysksk_Sele", [this](QDialog& d) {
        Person q(&d);
        q.type("tmlje", "3");  // a write-off alone cannot be saved
        ui->info("收款不能为0！");
        // Refused because tje is still 0. The dialog stays open and keeps the 3, so the second F5
        // saves -20 and 3 together.
        q.press(Qt::Key_F5);
        q.type("tje", "-20");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Add");
    ui->enter();
    menuItem(*w, "审核(&Z)")->trigger();
    EXPECT_EQ(Comm::LedgerBalance("200001", "kh"), "122");  // 105 + 20 - 3 written off
    // Only the -20 moves cash; the 3 written off changes the ledger alone.
    EXPECT_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = 'SK24032010001'"), -20);
}

TEST_F(YskskTest, TheKeyFieldStaysOnActivationThePreviewUsesTheReceiptForm) {
    registration("SK24031010001", "200001", "2024-03-10", 12.5);
    registration("SK24031110001", "200002", "2024-03-11", 7);
    TF_Ysksk* w = F_Ysksk();
    w->FormActivate();
    Person p(w);
    // The key matches inside the number: SK24031110001 contains 031110, SK24031010001 does not.
    p.type("tkey", "031110");
    p.press(Qt::Key_F2);
    EXPECT_EQ(numbers(*w), QStringList{"SK24031110001"});
    w->FormActivate();
    EXPECT_EQ(p.shown("tkey"), "031110");
    EXPECT_EQ(numbers(*w), QStringList{"SK24031110001"});

    Report r;
    w->prepareDocument("SK24031110001", r);
    const QString page = r.prepare().plainText();
    EXPECT_TRUE(page.contains("李四")) << page.toStdString();
    EXPECT_EQ(r.variables().value("yf"), "柒元整");
    expectPreview();
    p.click("btn_ChaKan");

    // The list prints with its title and sum, empty or not.
    Report list;
    w->prepareList(list);
    EXPECT_TRUE(list.prepare().plainText().contains("收款登记表"));
    // A key that matches nothing empties the list, so the print below runs without rows.
    p.type("tkey", "无此单");
    p.press(Qt::Key_F2);
    expectPreview();
    p.click("btn_Prin");
    EXPECT_TRUE(ui->finished());
}

}  // namespace
