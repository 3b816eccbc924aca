/*
 * Drives the gift exchange dialog with key presses, scans and typed text, then reads the database
 * to see what a confirmation or a refusal left behind. The fixture seeds goods, stock and one
 * member before it fetches the dialog, and a test's steps run inside the modal handler while the
 * dialog is open. Messages and questions are queued on `ui` ahead of the key that raises them. A
 * confirmation touches the exchange document, the goods ledger, the stock and the member's points,
 * so the tests look at these together.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/state/CommArgs.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "terminal/Dhzp.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

// Gifts of the main warehouse: 200001 毛巾 (10 points, 5 in stock at cost 4), 200002 环保袋 (0 points),
// 200003 雨伞 (10 points, none in stock); member 8801 张三 with 30 points.
class DhzpTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        const struct {
            const char *sn, *name;
            double points, stock;
        } gifts[] = {{"200001", "毛巾", 10, 5}, {"200002", "环保袋", 0, 5}, {"200003", "雨伞", 10, 0}};
        for (const auto& g : gifts) {
            // The stock figure goes into jxc_goods and jxc_kcsp alike, because a confirmation
            // lowers both. The barcode is 69 in front of the goods number, 200001 giving 69200001,
            // so a test can scan either.
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_sptm, g_iszp, g_zpjf, g_kc) VALUES (?, ?, ?, 1, ?, "
                "?)",
                {g.sn, QString::fromUtf8(g.name), QStringLiteral("69") + g.sn, g.points, g.stock});
            exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) VALUES (?, '100001', ?, ?, 4)",
                 {g.sn, g.stock, g.stock});
        }
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_mobile, hl_sn, hh_sn, hy_status, hy_jf) VALUES "
            "('100011', '8801', '张三', '13900001111', '100001', '100001', 1, 30)");
        w = F_Dhzp();
    }
    // Opens the dialog and runs `steps` in it as the cashier; the dialog closes with Esc at the end.
    void atTheDialog(const std::function<void(Person&)>& steps) {
        // Registered before Modal::Show, since the steps have to run while the dialog is open.
        ui->modal("TF_Dhzp", [&](QDialog& d) {
            Person p(&d);
            steps(p);
            // With unsaved gifts this Esc raises the save question, so such steps must queue its
            // answer as their last act. The key is skipped when the steps have already closed the
            // dialog.
            if (d.isVisible()) p.press(Qt::Key_Escape);
            return d.result();
        });
        Modal::Show(*w);
        EXPECT_TRUE(ui->finished());
    }
    // F2 moves to the gift field first. Without it the code would land in the field that has the
    // focus, which right after opening takes a member.
    static void gift(Person& p, const char* code) {
        p.press(Qt::Key_F2);
        p.scan(QString::fromLatin1(code));
    }
    double points() const { return num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '100011'"); }
    double stock(const char* sn) const {
        return num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = '100001'",
                   {QString::fromLatin1(sn)});
    }
    TF_Dhzp* w = nullptr;
};

TEST_F(DhzpTest, AMemberSpendsPointsAndTheGiftsLeaveTheStock) {
    atTheDialog([&](Person& p) {
        EXPECT_EQ(w->currentNo, "DH24032010001");
        p.scan("13900001111");
        EXPECT_EQ(w->lHymc->text(), "张三");
        EXPECT_EQ(w->lHyjf->text(), "30");
        // The goods number and the barcode find the same gift but make two lines, so the quantity
        // change below touches the second one and leaves the first at 1.
        gift(p, "200001");
        gift(p, "69200001");
        p.press(Qt::Key_F4);
        p.keys("2");
        p.press(Qt::Key_Return);  // 2 + 1 pieces: 30 points
        // Points and pieces read as whole numbers on either database, with the footer's sums.
        EXPECT_EQ(w->cxGrid1->shownText(1, "dh_sl"), "2");
        EXPECT_EQ(w->cxGrid1->shownText(1, "dh_jf"), "20");
        EXPECT_EQ(w->cxGrid1->footerText("dh_jf"), "30");
        // A gift of 0 points still fits after the 30 points are used up.
        gift(p, "200002");
        ui->info("赠品兑换成功！");
        p.press(Qt::Key_F5);
        // A successful confirmation leaves the dialog open on the next number with an empty grid.
        EXPECT_EQ(w->currentNo, "DH24032010002");
        EXPECT_EQ(w->Q_Dhzp->rowCount(), 0);
    });
    EXPECT_DOUBLE_EQ(points(), 0);
    EXPECT_EQ(text("SELECT hy_sn || '/' || dh_dhrq || '/' || ck_sn FROM jxc_dhd"),
              "100011/2024-03-20/100001");
    // Pieces are 1 + 2 + 1 = 4 and points 10 + 20 + 0 = 30, both summed into the one document. The
    // towel's stock drops by its two lines together, 5 - 3 = 2.
    EXPECT_DOUBLE_EQ(num("SELECT dh_sl FROM jxc_dhd"), 4);
    EXPECT_DOUBLE_EQ(num("SELECT dh_jf FROM jxc_dhd"), 30);
    EXPECT_DOUBLE_EQ(stock("200001"), 2);
    EXPECT_DOUBLE_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = '200001'"), 2);
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral(
        "SELECT * FROM jxc_goodslist WHERE gl_flag = 'dh' AND gl_djh = 'DH24032010001' ORDER BY id"));
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.text(0, "g_name"), "毛巾");
    EXPECT_DOUBLE_EQ(r.num(0, "gl_sl"), 1);
    // The ledger price is the stock cost of 4, so the second line's two pieces come to 8.
    EXPECT_DOUBLE_EQ(r.num(0, "gl_dj"), 4);
    EXPECT_DOUBLE_EQ(r.num(1, "gl_zje"), 8);
    EXPECT_EQ(r.text(0, "ghs_name"), "张三");
    EXPECT_EQ(r.text(0, "gl_checker"), "admin");
    EXPECT_EQ(r.text(0, "gl_chkrq"), "2024-03-20");
    EXPECT_DOUBLE_EQ(r.num(1, "gl_sl"), 2);
}

TEST_F(DhzpTest, RefusalsLeaveTheExchangeAsItWas) {
    atTheDialog([&](Person& p) {
        ui->info("请先选择会员！");
        p.click("tzpbh");
        p.keys("2");
        EXPECT_TRUE(w->tzpbh->text().isEmpty());
        // Tab and Shift only move on: no message, the focus leaves the gift field
        p.press(Qt::Key_Shift);
        p.tab();
        EXPECT_NE(p.focus(), w->tzpbh);
        // Checked in mid-dialog to prove that the one queued message has been used up before the
        // next is queued; otherwise a message raised by Tab or Shift could go unnoticed.
        EXPECT_TRUE(ui->finished());
        ui->info("该会员信息不存在，请重新输入！");
        p.type("thybh", "9999");
        p.press(Qt::Key_Return);
        p.type("thybh", "8801");
        p.press(Qt::Key_Return);
        gift(p, "200001");
        p.press(Qt::Key_F4);
        p.keys("0");
        ui->info("数量必须大于0！");
        p.press(Qt::Key_Return);
        // The refused 0 leaves the quantity entry open, so 4 is typed without another F4.
        p.keys("4");
        p.press(Qt::Key_Return);  // 40 points
        ui->info("积分不足，不能兑换！");
        p.press(Qt::Key_F5);
        // An ordinary customer takes only gifts of no points.
        p.press(Qt::Key_F7);
        EXPECT_FALSE(w->thybh->isEnabled());
        // The towel line taken for the member is still in the grid and costs points, which the
        // ordinary customer cannot pay.
        ui->info("您只能兑换积分为0的商品！");
        p.press(Qt::Key_F5);
        // Answers the Esc pressed by atTheDialog. No also has to clear the working lines, hence
        // the count on jxc_dhzp below.
        ui->askYesNoCancel(Prompt::Answer::No, "当前单据还未保存，是否保存？");
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_dhzp"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_dhd"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goodslist"), 0);
    EXPECT_DOUBLE_EQ(points(), 30);
}

TEST_F(DhzpTest, AnOrdinaryCustomersGiftWithoutStockStillLeavesTheWarehouse) {
    atTheDialog([&](Person& p) {
        p.press(Qt::Key_F7);
        gift(p, "200002");
        ui->ask(true, "该商品库存为0或负数，要继续吗？");
        // The umbrella is seeded at 10 points, which would be refused for an ordinary customer
        // before its stock mattered.
        exec("UPDATE jxc_goods SET g_zpjf = 0 WHERE g_sn = '200003'");
        gift(p, "200003");
        ui->info("赠品兑换成功！");
        p.press(Qt::Key_F5);
    });
    // Going on in spite of the warning books the piece out anyway: 0 - 1 = -1.
    EXPECT_DOUBLE_EQ(stock("200003"), -1);
    EXPECT_DOUBLE_EQ(stock("200002"), 4);
    EXPECT_EQ(text("SELECT COALESCE(hy_sn, '') FROM jxc_dhd"), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goodslist WHERE gl_flag = 'dh' AND COALESCE(ghs_sn, '') = '' "
                    "AND COALESCE(ghs_name, '') = ''"),
              2);
    EXPECT_DOUBLE_EQ(points(), 30);
}

TEST_F(DhzpTest, TwoTillsCannotSpendTheSamePoints) {
    atTheDialog([&](Person& p) {
        p.scan("8801");
        gift(p, "200001");
        gift(p, "200001");  // 20 of the 30 points
        // Another till takes 15 of them while this one confirms.
        ui->info("积分不足，不能兑换！");
        // The dialog read 30 points at the scan, but the confirmation meets 30 - 15 = 15, too few
        // for the 20 asked. It must therefore check the balance as it stands in the database, not
        // the figure on screen.
        ASSERT_TRUE(MeanwhileOnAnotherConnection(
            {QStringLiteral("UPDATE jxc_hyxx SET hy_jf = hy_jf - 15 WHERE hy_sn = '100011'")},
            [&] { p.press(Qt::Key_F5); }));
        ui->askYesNoCancel(Prompt::Answer::No, "当前单据还未保存，是否保存？");
    });
    // Just the other till's 15 points are gone.
    EXPECT_DOUBLE_EQ(points(), 15);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_dhd"), 0);
    EXPECT_DOUBLE_EQ(stock("200001"), 5);
}

TEST_F(DhzpTest, AFailingStatementInTheConfirmationLeavesNothing) {
    SKIP_ON_POSTGRES("the failure is made by a SQLite trigger");
    // The ledger insert fails inside the confirmation, so the document, points and stock stay
    // untouched only if they share its transaction.
    exec(
        "CREATE TRIGGER no_ledger BEFORE INSERT ON jxc_goodslist BEGIN SELECT RAISE(ABORT, 'ledger full'); "
        "END");
    atTheDialog([&](Person& p) {
        p.scan("8801");
        gift(p, "200001");
        ui->info();  // the database's refusal
        p.press(Qt::Key_F5);
        ui->askYesNoCancel(Prompt::Answer::No, "当前单据还未保存，是否保存？");
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_dhd"), 0);
    EXPECT_DOUBLE_EQ(points(), 30);
    EXPECT_DOUBLE_EQ(stock("200001"), 5);
}

}  // namespace
