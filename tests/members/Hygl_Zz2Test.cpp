/*
 * Exercises the operations on a single member: moving stored value to another card, changing the
 * card number, setting a password and adjusting points or consumption. The windows are driven with
 * keys, and the outcome is read from the member rows, the transaction rows in jxc_hyxf, the
 * messages in jxc_smshy and the log. Answers to boxes and modal windows are queued in `ui` before
 * the action that raises them. The first test goes through the member list and its password check,
 * while transfer() opens the transfer window directly.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSettings.h"
#include "kit/doc/QuickPicker.h"
#include "members/Hygl.h"
#include "members/Hygl_Hk.h"
#include "members/Hygl_Je.h"
#include "members/Hygl_Jf.h"
#include "members/Hygl_Pwd.h"
#include "members/Hygl_Zz2.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Three members: A01 with 80 of stored value and a password, B02 and C03 empty; bands 0-99 default and
// 100-199 silver.
class Hygl_Zz2Test : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
        Comm::SetPasswordIterations(20);
        // The bands meet at 99 and 100, so taking 30 from the 120 points of A01 crosses into level
        // 100001.
        exec("UPDATE jxc_hyfl SET hl_jfxx = 0, hl_jfsx = 99 WHERE hl_sn = '100001'");
        exec("UPDATE jxc_hyfl SET hl_name = '银卡', hl_jfxx = 100, hl_jfsx = 199 WHERE hl_sn = '100002'");
        member("100002", "A01", "张三", "13800000001", 80, 120, Comm::HashPassword(QStringLiteral("pw")));
        member("100003", "B02", "李四", "", 5, 0, QString());
        // This password is stored as plain text, unlike the hash of A01, so that old entries are
        // covered too.
        member("100004", "C03", "王五", "13900000003", 0, 0, QStringLiteral("legacy"));
        ui = std::make_unique<UiScript>();
    }
    void TearDown() override {
        ui.reset();
        KitFixture::TearDown();
    }
    // Mind the order: the balance comes before the points. The points fill both hy_jf and hy_zjf,
    // and hy_zje starts at 10. Every member is put on level 100002 without the automatic level,
    // whatever the points say.
    static void member(const char* sn, const char* card, const char* name, const char* mobile, double balance,
                       double points, const QString& password) {
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_mobile, hl_sn, hh_sn, hy_status, hy_jf, hy_zjf, "
            "hy_zhje, hy_zje, hy_mm, hy_sj) VALUES (?, ?, ?, ?, '100002', '100001', 1, ?, ?, ?, 10, ?, 0)",
            {sn, card, QString::fromUtf8(name), mobile, points, points, balance, password});
    }
    static double balance(const char* sn) {
        return num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {QString::fromLatin1(sn)});
    }
    // The transfer window on A01: the receiving card typed and taken with Enter, then `body`.
    void transfer(const QString& card, const std::function<void(Person&)>& body) {
        TF_Hygl_Zz2* t = F_Hygl_Zz2();
        t->hySn = QStringLiteral("100002");
        t->FormActivate();
        Person p(t);
        // An empty card leaves the receiving side unpicked, which the refusal test needs.
        if (!card.isEmpty()) {
            p.type(QStringLiteral("edtBh"), card);
            p.press(Qt::Key_Return);
        }
        body(p);
    }
    std::unique_ptr<UiScript> ui;
};

// A01 hands its whole 80 to B02, which already holds 5. The steps are the password check, the
// choice of the receiving card and the confirmation, followed by two transaction rows and two
// messages.
TEST_F(Hygl_Zz2Test, TheWholeBalanceMovesUnderOneNumberAfterThePasswordAndBothAreTold) {
    Comm::csSms = QStringLiteral("1");
    Comm::smsSign = QStringLiteral("小店");
    // SetUp gives B02 no mobile number; without one it would get no message.
    exec("UPDATE jxc_hyxx SET hy_mobile = '13700000002' WHERE hy_sn = '100003'");
    TF_Hygl* list = F_Hygl();
    list->FormActivate();
    // list->transfer() works on the current row of the grid, so A01 has to be selected first.
    list->cxGrid1->locate(QStringLiteral("hy_bh"), QStringLiteral("A01"));
    const int cashRows = count("SELECT count(*) FROM jxc_xjyh");
    ui->modal(QStringLiteral("TF_Hygl_Zz"), [](QDialog& d) {
        Person p(&d);
        p.type(QStringLiteral("edtPwd"), QStringLiteral("wrong"));
        p.press(Qt::Key_F5);
        // The window stays open after the wrong password, and the blanks around the right one are
        // ignored.
        p.type(QStringLiteral("edtPwd"), QStringLiteral(" pw "));
        p.press(Qt::Key_F5);
        return d.result();
    });
    // Queued after the password window but used while it is still open, when its first F5 meets
    // the wrong password.
    ui->enter(QStringLiteral("密码不正确，请重新输入！"));
    ui->modal(QStringLiteral("TF_Hygl_Zz2"), [](QDialog& d) {
        Person p(&d);
        EXPECT_EQ(p.shown(QStringLiteral("lblYe")), QStringLiteral("80.00"));
        // The card is found regardless of case: "b02" picks B02.
        p.type(QStringLiteral("edtBh"), QStringLiteral("b02"));
        p.press(Qt::Key_Return);
        EXPECT_EQ(p.shown(QStringLiteral("lblName2")), QStringLiteral("李四"));
        p.press(Qt::Key_F5);
        return d.result();
    });
    ui->enter(QStringLiteral("转账成功"));
    list->transfer();
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(balance("100002"), 0);
    // 5 held before plus 80 received.
    EXPECT_DOUBLE_EQ(balance("100003"), 85);
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT gl_djh, hy_sn, xf_je, xf_xj, xf_zt, xf_note FROM jxc_hyxf ORDER BY id"));
    ASSERT_EQ(rows.count(), 2);
    // The shared gl_djh is what ties the two halves of one transfer together.
    EXPECT_EQ(rows.text(0, QStringLiteral("gl_djh")), rows.text(1, QStringLiteral("gl_djh")));
    // The digits after "XF" are the date of the fixed clock, 2024-04-12.
    EXPECT_TRUE(rows.text(0, QStringLiteral("gl_djh")).startsWith(QStringLiteral("XF240412")));
    // The giving side is written first and with a negative amount, the receiving side second and
    // positive.
    EXPECT_DOUBLE_EQ(rows.num(0, QStringLiteral("xf_je")), -80);
    EXPECT_DOUBLE_EQ(rows.num(1, QStringLiteral("xf_xj")), 80);
    EXPECT_EQ(rows.text(0, QStringLiteral("xf_note")),
              QStringLiteral("2024-04-12 09:30:00:向会员B02转出80元"));
    EXPECT_EQ(rows.text(1, QStringLiteral("xf_zt")), QStringLiteral("会员转帐"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh"), cashRows);  // no cash row for a transfer
    const DBO::Rows sms =
        DBO::OpenSelectSql(QStringLiteral("SELECT gl_djh, hy_sn, sms_note FROM jxc_smshy ORDER BY id"));
    ASSERT_EQ(sms.count(), 2);
    // The two messages share one number as well, just like the transaction rows.
    EXPECT_EQ(sms.text(0, QStringLiteral("gl_djh")), sms.text(1, QStringLiteral("gl_djh")));
    // The amount is written as 80, without decimals, and the text ends with the signature set in
    // smsSign.
    EXPECT_EQ(
        sms.text(1, QStringLiteral("sms_note")),
        QStringLiteral("李四 您好：您的会员卡：B02 收到从其他会员卡转入的金额：80元。特此提醒！【小店】"));
}

// The cases run against the same unchanged members, so a single refused transfer that wrote
// something would show in the final counts.
TEST_F(Hygl_Zz2Test, RefusedTransfersWriteNothing) {
    const struct {
        const char* card;
        const char* part;  // typed after "部分金额", or none
        const char* message;
    } cases[] = {
        {"", nullptr, "请选择转入会员！"},
        {"A01", nullptr, "请选择转入会员！"},
        {"B02", "120", "转出金额不能大于会员卡余额！"},
        {"B02", "0", "转账金额必须大于0！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        transfer(QString::fromLatin1(c.card), [&](Person& p) {
            // The view compares the text; comparing the two char pointers would depend on where
            // the literals are stored.
            if (QByteArrayView(c.card) == "A01") {
                // The list never offers the giving card: typed over a picked row, the pick is gone.
                p.type(QStringLiteral("edtBh"), QStringLiteral("B02"));
                p.press(Qt::Key_Return);
                // No Enter follows, so B02 is no longer picked and A01 has not been picked either.
                p.type(QStringLiteral("edtBh"), QStringLiteral("A01"));
            }
            // Without a part amount the window keeps offering the whole balance.
            if (c.part) {
                p.click(QStringLiteral("rbPart"));
                p.type(QStringLiteral("edtJe"), QString::fromLatin1(c.part));
            }
            ui->enter(QString::fromUtf8(c.message));
            p.press(Qt::Key_F5);
        });
        // Checked for every case, so a message that did not appear is reported with the case that
        // missed it.
        EXPECT_TRUE(ui->finished());
    }
    // "全部金额" over a balance lowered by a sale meanwhile is refused too.
    transfer(QStringLiteral("B02"), [&](Person& p) {
        // The window was opened with 80 and still means to move 80, but only 50 are left in the
        // table when F5 is pressed.
        exec("UPDATE jxc_hyxx SET hy_zhje = 50 WHERE hy_sn = '100002'");
        ui->enter(QStringLiteral("转出金额不能大于会员卡余额！"));
        p.press(Qt::Key_F5);
    });
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_DOUBLE_EQ(balance("100003"), 5);
}

// Browsing the list after a card was taken must not change the receiver: the credit goes to the
// member shown as picked, not to the current row of the grid.
TEST_F(Hygl_Zz2Test, TheMemberCheckedIsTheOneCreditedAndAMemberWithoutMobileGetsNoMessage) {
    Comm::csSms = QStringLiteral("1");
    transfer(QStringLiteral("B02"), [&](Person& p) {
        p.click(QStringLiteral("rbPart"));
        p.type(QStringLiteral("edtJe"), QStringLiteral("30.5"));
        // The list's row moves on to C03 after B02 was taken.
        F_Hygl_Zz2()->btnQueryClick();
        // F_Hygl_Zz2() gives the same window that transfer() opened, so this moves the list behind
        // the picked card.
        F_Hygl_Zz2()->pnlHy->grid->locate(QStringLiteral("hy_bh"), QStringLiteral("C03"));
        F_Hygl_Zz2()->pnlHy->hide();
        ui->enter(QStringLiteral("转账成功"));
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    // 80 - 30.5 = 49.5 for A01 and 5 + 30.5 = 35.5 for B02.
    EXPECT_DOUBLE_EQ(balance("100002"), 49.5);
    EXPECT_DOUBLE_EQ(balance("100003"), 35.5);
    EXPECT_DOUBLE_EQ(balance("100004"), 0);
    // B02 has no mobile number, so the single message goes to the giving member, and the transfer
    // succeeds all the same.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy"), 1);
    EXPECT_EQ(value("SELECT hy_sn FROM jxc_smshy"), QStringLiteral("100002"));
}

TEST_F(Hygl_Zz2Test, ACardTypedOverThePickedOneDropsThePickUntilItIsPickedItself) {
    transfer(QStringLiteral("B02"), [&](Person& p) {
        EXPECT_EQ(p.shown(QStringLiteral("lblName2")), QStringLiteral("李四"));
        p.click(QStringLiteral("rbPart"));
        p.type(QStringLiteral("edtJe"), QStringLiteral("20"));
        // Typed without Enter, which is enough to drop B02 but not to pick C03.
        p.type(QStringLiteral("edtBh"), QStringLiteral("C03"));
        // The panel no longer shows B02 and the save is refused.
        EXPECT_EQ(p.shown(QStringLiteral("lblBh2")), QString());
        EXPECT_EQ(p.shown(QStringLiteral("lblName2")), QString());
        ui->enter(QStringLiteral("请选择转入会员！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui->finished());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
        // Picked with Enter, the typed card is shown and is the one credited.
        p.press(Qt::Key_Return);
        EXPECT_EQ(p.shown(QStringLiteral("lblName2")), QStringLiteral("王五"));
        ui->enter(QStringLiteral("转账成功"));
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    // Of the 80, 20 went to C03 on the second attempt; the refused first one took nothing.
    EXPECT_DOUBLE_EQ(balance("100002"), 60);
    EXPECT_DOUBLE_EQ(balance("100003"), 5);
    EXPECT_DOUBLE_EQ(balance("100004"), 20);
}

TEST_F(Hygl_Zz2Test, ACardChangeNeedsTheOldPasswordAndAFreeNumber) {
    TF_Hygl_Hk* h = F_Hygl_Hk();
    h->hySn = QStringLiteral("100004");  // a password stored before hashing
    h->FormActivate();
    Person p(h);
    // Each case breaks one rule and keeps the others: a blank card with the right password, a free
    // card with a wrong one, and a taken card with the right one.
    const struct {
        const char* card;
        const char* old;
        const char* message;
    } cases[] = {
        {" ", "legacy", "会员编号必须填写！"},
        {"D04", "wrong", "旧卡密码不正确！"},
        {"A01", "legacy", "会员编号不能重复！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        p.type(QStringLiteral("edtNewBh"), QString::fromUtf8(c.card));
        p.type(QStringLiteral("edtOldPwd"), QString::fromLatin1(c.old));
        ui->enter(QString::fromUtf8(c.message));
        p.press(Qt::Key_F5);
    }
    // None of the three refusals may have changed the card.
    EXPECT_EQ(value("SELECT hy_bh FROM jxc_hyxx WHERE hy_sn = '100004'"), QStringLiteral("C03"));
    p.type(QStringLiteral("edtNewBh"), QStringLiteral("D04"));
    // The old password is accepted although it is stored as plain text.
    p.type(QStringLiteral("edtOldPwd"), QStringLiteral("legacy"));
    p.type(QStringLiteral("edtPwd"), QStringLiteral("n1"));
    p.type(QStringLiteral("edtPwd2"), QStringLiteral("n1"));
    ui->enter(QStringLiteral("换卡成功！"));
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(value("SELECT hy_bh FROM jxc_hyxx WHERE hy_sn = '100004'"), QStringLiteral("D04"));
    // The new password is saved together with the new card number, under the unchanged hy_sn.
    EXPECT_TRUE(Comm::MemberPasswordMatches(QStringLiteral("100004"), QStringLiteral("n1")));
}

// Three windows are used one after the other, each with its own Person bound to it. The password
// goes to B02, points and consumption to A01.
TEST_F(Hygl_Zz2Test, PasswordPointsAndConsumptionAdjustments) {
    TF_Hygl_Pwd* pwd = F_Hygl_Pwd();
    pwd->hySn = QStringLiteral("100003");
    pwd->FormActivate();
    {
        Person p(pwd);
        p.type(QStringLiteral("edtPwd"), QStringLiteral("abc"));
        p.type(QStringLiteral("edtPwd2"), QStringLiteral("abc"));
        // B02 has no password yet, and the window asks for the new one and its repeat without an
        // old one.
        ui->enter(QStringLiteral("密码修改成功"));
        p.press(Qt::Key_F5);
    }
    EXPECT_TRUE(Comm::MemberPasswordMatches(QStringLiteral("100003"), QStringLiteral("abc")));

    // -30 from 120 in the silver band: 90 falls into the default band whatever hy_sj says.
    TF_Hygl_Jf* jf = F_Hygl_Jf();
    jf->hySn = QStringLiteral("100002");
    jf->FormActivate();
    {
        Person p(jf);
        p.type(QStringLiteral("edtJf"), QStringLiteral("-30"));
        p.press(Qt::Key_F5);
    }
    // 120 - 30 = 90; the adjustment lowers the accumulated and the spendable points alike.
    EXPECT_DOUBLE_EQ(num("SELECT hy_zjf FROM jxc_hyxx WHERE hy_sn = '100002'"), 90);
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '100002'"), 90);
    EXPECT_EQ(value("SELECT hl_sn FROM jxc_hyxx WHERE hy_sn = '100002'"), QStringLiteral("100001"));
    // The log keeps the points before the change and the signed difference, so the new total can
    // be worked out from the line.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = "
                    "'修改会员积分‘A01，张三’，原积分：120，增加积分：-30'"),
              1);

    TF_Hygl_Je* je = F_Hygl_Je();
    je->hySn = QStringLiteral("100002");
    je->FormActivate();
    {
        Person p(je);
        p.press(Qt::Key_F5);  // 0: closes without writing
        EXPECT_FALSE(je->isVisible());
    }
    // The window closed itself after the 0, so it is activated again for a real amount.
    je->FormActivate();
    {
        Person p(je);
        p.type(QStringLiteral("edtJe"), QStringLiteral("12.5"));
        p.press(Qt::Key_F5);
    }
    // Member rows start with 10 in hy_zje, and 10 + 12.5 = 22.5.
    EXPECT_DOUBLE_EQ(num("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = '100002'"), 22.5);
    // Exactly one line: the run with 0 left no log entry either.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note LIKE '修改会员消费金额%'"), 1);
    // The password change queued the single answer; no box was scripted for the points and
    // consumption windows.
    EXPECT_TRUE(ui->finished());
}

}  // namespace
