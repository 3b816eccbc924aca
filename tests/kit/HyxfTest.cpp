/*
 * Drives the top-up window TF_Hyxf from typed amount to stored result, with the charge window
 * TF_Hygl_Sf opening inside its save. SetUp creates the member and activates the window; a test
 * then types an amount, queues the payment with chargeWith() and presses F5. Anything that save
 * will open, whether charge window or message, must be queued before that key, in the order it
 * appears. Results are read from the member's balance, the payment and cash rows, and
 * Comm::argCaller, which holds "ok" after a saved top-up.
 */
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <memory>

#include "core/database/InstallSettings.h"
#include "core/members/CommSms.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "kit/dialogs/Hygl_Sf.h"
#include "kit/dialogs/Hyxf.h"
#include "kit/report/Report.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// A member of a deposit mode with factor 1.2, 30 on the card, points earned at top-up (10 a point).
class HyxfTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
        exec(
            "INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) VALUES "
            "('100002', '存款优惠1.2', 0, 1.2, 0, 0)");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_zhje, hy_jf, hy_zjf, hy_mobile) "
            "VALUES ('100002', 'C001', '张三', '100002', '100002', 30, 0, 0, '')");
        Comm::jfJfgz = QStringLiteral("0");
        // One point for each 10 paid: a top-up of 100 earns 10 points, one of 500 earns 50.
        Comm::jfMfje = QStringLiteral("10");
        ui = std::make_unique<UiScript>();
        // The member's number has to be in argMode before FormActivate, which loads that member
        // into the window.
        Comm::argMode = QStringLiteral("100002");
        w = F_Hyxf();
        w->FormActivate();
    }
    void TearDown() override {
        ui.reset();
        KitFixture::TearDown();
    }
    // The charge window, paid by `pay` (or left with Esc when it is empty).
    void chargeWith(const std::function<void(Person&)>& pay) {
        // `pay` is captured by value because the script runs later, at the test's F5, when
        // chargeWith() has already returned.
        ui->modal(QStringLiteral("TF_Hygl_Sf"), [pay](QDialog& d) {
            Person p(&d);
            if (pay)
                pay(p);
            else
                p.press(Qt::Key_Escape);
            return d.result();
        });
    }
    double balance() const { return num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '100002'"); }
    std::unique_ptr<UiScript> ui;
    TF_Hyxf* w = nullptr;
};

TEST_F(HyxfTest, TheActualTopUpFollowsTheFactorAndIsCreditedThroughTheChargeWindow) {
    Person p(w);
    EXPECT_EQ(p.shown("lblBh"), QStringLiteral("C001"));
    EXPECT_EQ(p.shown("lblYe"), QStringLiteral("30.00"));
    EXPECT_EQ(p.shown("lblYhfs"), QStringLiteral("存款优惠1.2"));
    p.type("edtJe", "100");
    EXPECT_EQ(w->edtSj->value(), 120);
    p.type("edtNote", "春节活动");
    bool hiddenBox = false;
    chargeWith([&](Person& c) {
        EXPECT_EQ(c.shown("lblYsje"), QStringLiteral("100"));
        // One F5 and one Esc on screen: the charge window's.
        EXPECT_FALSE(w->btnSave->isVisible());
        EXPECT_FALSE(w->btnExit->isVisible());
        // isHidden() tells whether the box itself was hidden. isVisible() would also be false for
        // a box in a closed window, which matters for the check after the save.
        hiddenBox = c.find<QCheckBox>("chkPrint")->isHidden();
        // The charge window starts with the whole amount as cash, so cash is set to 0 before the
        // 100 goes on the card.
        c.type("edtXj", "0");
        c.tab();
        c.type("edtXyk", "100");
        c.press(Qt::Key_F5);
    });
    p.press(Qt::Key_F5);
    EXPECT_TRUE(hiddenBox);
    EXPECT_FALSE(F_Hygl_Sf()->chkPrint->isHidden());  // shown again for the next opener
    EXPECT_EQ(Comm::argCaller, QStringLiteral("ok"));
    EXPECT_FALSE(w->isVisible());
    // The card gains the factored amount, 30 + 100 × 1.2 = 150, while the payment row below keeps
    // the 100 actually paid.
    EXPECT_DOUBLE_EQ(balance(), 150);
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '100002'"), 10);
    const DBO::Rows row = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_hyxf"));
    ASSERT_EQ(row.count(), 1);
    EXPECT_DOUBLE_EQ(row.num(0, "xf_je"), 100);
    EXPECT_DOUBLE_EQ(row.num(0, "xf_xyk"), 100);
    EXPECT_EQ(row.text(0, "xf_note"), QStringLiteral("春节活动"));
    EXPECT_EQ(text("SELECT xj_kmmc || '/' || xj_dlx || '/' || xj_note FROM jxc_xjyh WHERE gl_djh LIKE 'XF%'"),
              QStringLiteral("现金/储值卡续费/春节活动"));
    EXPECT_TRUE(ui->finished());
}

TEST_F(HyxfTest, NothingIsWrittenForZeroOrACancelledPaymentAndARefundIsTaken) {
    Person p(w);
    // Zero is refused before the charge window opens, so only the message is queued here.
    ui->enter(QStringLiteral("储值金额不能为零！"));
    p.press(Qt::Key_F5);
    EXPECT_EQ(p.focus(), p.find("edtJe"));
    p.type("edtJe", "100");
    chargeWith({});
    p.press(Qt::Key_F5);
    EXPECT_TRUE(w->isVisible());  // the top-up stays open, unsaved
    EXPECT_TRUE(Comm::argCaller.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_DOUBLE_EQ(balance(), 30);

    // A refund pays out only what the card holds: −50 would take 60 off the 30 and is refused unwritten.
    p.type("edtJe", "-50");
    chargeWith([](Person& c) { c.press(Qt::Key_F5); });
    // This refusal comes after the charge window has accepted the payment, hence its place behind
    // chargeWith(). The top-up window stays open, which lets the next amount be typed straight
    // away.
    ui->info(QStringLiteral("卡内余额不足，不能退款！"));
    p.press(Qt::Key_F5);
    EXPECT_DOUBLE_EQ(balance(), 30);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh LIKE 'XF%'"), 0);

    // −25 paid back in cash takes exactly the 30 and lowers the cash account.
    p.type("edtJe", "-25");
    // F5 alone settles the refund because the cash field already holds -25, the figure checked in
    // xf_xj below.
    chargeWith([](Person& c) { c.press(Qt::Key_F5); });
    p.press(Qt::Key_F5);
    EXPECT_DOUBLE_EQ(balance(), 0);
    EXPECT_DOUBLE_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh LIKE 'XF%'"), -25);
    EXPECT_DOUBLE_EQ(num("SELECT xf_xj FROM jxc_hyxf"), -25);
    EXPECT_TRUE(ui->finished());
}

TEST_F(HyxfTest, TheReceiptPrintsOnceWhenAsked) {
    Report::installShippedTemplates();
    Report::capturePrintsInto(home());
    Person p(w);
    p.type("edtJe", "10");
    p.press(Qt::Key_F4);
    chargeWith([](Person& c) { c.press(Qt::Key_F5); });
    p.press(Qt::Key_F5);
    // Exactly one job: the charge window inside the save must not print a receipt of its own.
    ASSERT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(Report::printJobs()[0].copies, 1);
    Report::capturePrintsInto({});
}

TEST_F(HyxfTest, TheTopUpMessageCarriesTheGiftInTheNewBalance) {
    SmsGatewayStub stub;
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the stub's address is in place before the message is sent.
    QSettings(InstallSettings::filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("SmsGateway/Host"), QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    exec(
        "INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) VALUES "
        "('100003', '充值赠送', 2, 1, 0, 0)");
    exec(
        "INSERT INTO jxc_hyczzs (hs_sn, hs_zsfs, hs_txt, hs_myje, hs_czje, hs_zsje, hs_note) VALUES "
        "('100001', 0, '一次赠送', 0, 500, 50, '充500送50')");
    exec("UPDATE jxc_hyxx SET hh_sn = '100003', hy_mobile = '13800000001' WHERE hy_sn = '100002'");
    Comm::csSms = QStringLiteral("1");
    Comm::smsUser = QStringLiteral("shop01");
    Comm::smsPwd = QStringLiteral("pw");
    Comm::smsSign = QStringLiteral("小店");
    Comm::smsCznote = QStringLiteral("{hyname}充值{czje}，余额{czkje}，本次积分{bcjf}，总积分{zjf}");
    // SetUp activated the window with the old mode, so it is activated again to pick up the
    // changed mode and mobile number.
    w->FormActivate();
    Person p(w);
    p.type("edtJe", "500");
    chargeWith([](Person& c) { c.press(Qt::Key_F5); });
    p.press(Qt::Key_F5);
    ASSERT_EQ(stub.requests().size(), 1);
    // The balance includes the gift, 30 + 500 + 50 = 580, but points count only the 500 paid: 500
    // / 10 = 50. The signature is part of both the sent and the logged text.
    const QString sent = QStringLiteral("张三充值500，余额580，本次积分50，总积分50【小店】");
    EXPECT_TRUE(stub.requests()[0].body.contains("msg=" + Comm::SmsFormEncode(sent)));
    EXPECT_EQ(text("SELECT sms_note FROM jxc_smshy WHERE hy_sn = '100002'"), sent);
}

TEST_F(HyxfTest, AMessageThatCannotBeLoggedLeavesTheSavedTopUpClosed) {
    exec("UPDATE jxc_hyxx SET hy_mobile = '13800000001' WHERE hy_sn = '100002'");
    Comm::csSms = QStringLiteral("1");
    // Only inserts into the message log are refused, so the payment itself can still be saved.
    TestDb::RefuseWrites(QStringLiteral("no_sms_log"), QStringLiteral("jxc_smshy"), QStringLiteral("INSERT"));
    Person p(w);
    p.type("edtJe", "10");
    chargeWith([](Person& c) { c.press(Qt::Key_F5); });
    ui->info();  // the log's refusal, under "系统提示"
    p.press(Qt::Key_F5);
    TestDb::DropRefusal(QStringLiteral("no_sms_log"), QStringLiteral("jxc_smshy"));
    EXPECT_TRUE(ui->finished());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Comm::argCaller, QStringLiteral("ok"));
    // 30 + 10 × 1.2 = 42: the failed log entry does not undo the credit.
    EXPECT_DOUBLE_EQ(balance(), 42);
}

}  // namespace
