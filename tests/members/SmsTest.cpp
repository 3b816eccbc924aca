/*
 * Tests the SMS settings window TF_Sms_Cs and the sending window TF_Sms through simulated keys and
 * clicks. Picked members are stored at once in jxc_smshy under the batch number; F5 sends the
 * messages and writes the header to jxc_sms, and the second tab lists, deletes and resends what
 * was sent. SetUp points the gateway address in the settings file at a local stub, so a test can
 * read the requests back. Expected dialogs are queued in ui before the action that raises them.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "core/database/InstallSettings.h"
#include "core/members/CommSms.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/PeriodMenu.h"
#include "kit/doc/QuickPicker.h"
#include "members/Sms.h"
#include "members/Sms_Cs.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The count is part of the text, so this fits a batch of two members whose messages all went out.
const QString kSent = QStringLiteral("短信发送成功，共2个会员");

// Three members who can receive messages (one without a mobile number cannot), an SMS account set and
// the gateway stub listening.
class SmsTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The day goes into the batch numbers (SM240520...) and the full time into the sent stamp,
        // so both can be compared as fixed text.
        Comm::Clock::set(QDateTime(QDate(2024, 5, 20), QTime(10, 15, 30)));
        Comm::companyShortName = QStringLiteral("小店");
        member("100002", "C001", "张三", "ZS", "13800000001", 50);
        member("100003", "C002", "李四", "LS", "13900000002", 0);
        member("100004", "C003", "王五", "WW", "13700000003", 12.5);
        member("100005", "C004", "赵六", "ZL", "", 0);
        exec(
            "INSERT INTO jxc_smscs (sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote) VALUES "
            "('小店', 'shop01', 'Secret#77', '', '')");
        // Inserting the account row by hand does not load it into the session, so the Comm values
        // are set here to match the row.
        Comm::csSms = QStringLiteral("1");
        Comm::smsUser = QStringLiteral("shop01");
        Comm::smsPwd = QStringLiteral("Secret#77");
        Comm::smsSign = QStringLiteral("小店");
        stub = std::make_unique<SmsGatewayStub>();
        // The port is known once the stub exists, so the address is written after it is built.
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/Host"), QStringLiteral("127.0.0.1:%1").arg(stub->port()));
        ui = std::make_unique<UiScript>();
    }
    // The dialog script goes first, then the stub, the reverse of the order they were made in, and
    // both before the base fixture is taken down.
    void TearDown() override {
        ui.reset();
        stub.reset();
        KitFixture::TearDown();
    }
    // Inserts an active member with 7 points; what the tests vary is passed in. An empty mobile
    // makes a member the picker has to leave out.
    static void member(const char* sn, const char* card, const char* name, const char* jm, const char* mobile,
                       double balance) {
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, hy_jf, "
            "hy_zjf, hy_zhje, hy_sr, hy_address) VALUES (?, ?, ?, ?, ?, '100002', '100001', 1, 7, 7, ?, "
            "'1990-05-20', '西湖路1号')",
            {sn, card, QString::fromUtf8(name), jm, mobile, balance});
    }
    // Picks members in the panel as a person does: F2, the search typed, a click on the first listed
    // row and Shift with a click on the row `lastRow`, then F5.
    static void pick(Person& p, TF_Sms* w, const QString& search, int lastRow) {
        p.press(Qt::Key_F2);
        EXPECT_FALSE(w->pnlHy->isHidden());
        p.type("edtFind", search);
        // visualRect() answers in viewport coordinates, so the clicks are sent to the viewport
        // rather than to the view itself.
        QTableView* view = w->pnlHy->grid->view();
        const int column = w->pnlHy->grid->model()->fieldIndex("hy_name");
        const auto click = [&](int row, Qt::KeyboardModifiers mods) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, mods,
                              view->visualRect(view->model()->index(row, column)).center());
        };
        click(0, Qt::NoModifier);
        // lastRow counts from 0: 1 takes the first two rows, 2 the first three, and 0 leaves it at
        // the plain click.
        if (lastRow > 0) click(lastRow, Qt::ShiftModifier);
        p.press(Qt::Key_F5);
    }
    // A click on a row of a grid.
    static void clickRow(DataGrid* grid, int row) {
        QTableView* view = grid->view();
        const int column = grid->model()->fieldIndex("hy_name");
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(row, column)).center());
    }
    // Reads the batch from the table in the order its rows were added, so a test sees what is
    // stored and not just what the grid shows.
    static QStringList recipients(const QString& number) {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT hy_sn FROM jxc_smshy WHERE gl_djh = ? ORDER BY id"), {number});
        for (int i = 0; i < r.count(); ++i) out << r.text(i, QStringLiteral("hy_sn"));
        return out;
    }
    std::unique_ptr<SmsGatewayStub> stub;
    std::unique_ptr<UiScript> ui;
};

TEST_F(SmsTest, TheSettingsStartFromTheShortNameAndDefaultsAndSavingTwiceKeepsOneRow) {
    // Without this the row from SetUp would fill the fields, and the defaults would not be seen.
    exec("DELETE FROM jxc_smscs");
    TF_Sms_Cs* w = F_Sms_Cs();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(p.shown("edtSign"), QStringLiteral("小店"));
    EXPECT_EQ(p.shown("memCz"), Members::kDefaultTopUpSms);
    EXPECT_EQ(p.shown("memXf"), Members::kDefaultConsumptionSms);
    EXPECT_EQ(w->edtPwd->echoMode(), QLineEdit::Password);
    // The checks stop at the first empty field, user name before password. A refused save writes
    // nothing, hence the count of 0 further down.
    ui->enter(QStringLiteral("用户名必须填写！"));
    p.press(Qt::Key_F5);
    // The blanks around the name are cut on saving: shop02 is what the session and the table hold
    // afterwards.
    p.type("edtUser", " shop02 ");
    ui->enter(QStringLiteral("密码必须填写！"));
    p.press(Qt::Key_F5);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smscs"), 0);
    p.type("edtPwd", "pw2");
    p.press(Qt::Key_F5);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Comm::smsUser, QStringLiteral("shop02"));  // reloaded for every sender
    EXPECT_EQ(Comm::smsPwd, QStringLiteral("pw2"));
    w->FormActivate();
    Person again(w);
    // The signature alone is typed. The save raises no message, so user name and password must
    // still be in their fields, and it changes the existing row instead of adding one.
    again.type("edtSign", "新签名");
    again.press(Qt::Key_F5);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smscs"), 1);
    EXPECT_EQ(text("SELECT sms_sign || '/' || sms_user FROM jxc_smscs"), QStringLiteral("新签名/shop02"));
    EXPECT_TRUE(ui->finished());
}

TEST_F(SmsTest, AComposedBatchGoesToEachPickedMemberWithTheirOwnValues) {
    TF_Sms* w = F_Sms();
    w->FormActivate();
    Person p(w);
    const QString number = p.shown("lblDjh");
    // SM, the day as 240520, then 10001 for the first batch of that day.
    EXPECT_EQ(number, QStringLiteral("SM24052010001"));
    EXPECT_EQ(p.shown("memNote"), QStringLiteral("尊敬的{hyname}您好："));
    // The picker lists members with a mobile number only; Shift takes a range.
    pick(p, w, QString(), 1);
    EXPECT_TRUE(w->pnlHy->isHidden());
    // Nothing has been sent yet, but both rows are there: picking stores the recipients straight
    // away.
    EXPECT_EQ(recipients(number), (QStringList{"100002", "100003"}));
    EXPECT_EQ(w->cxGrid1->footerText("hy_bh"), QStringLiteral("记录数：2"));
    // "会员编号" shows the card number operators know, not the internal number.
    EXPECT_EQ(w->cxGrid1->shownText(0, "hy_bh"), QStringLiteral("C001"));
    // The greeting left as it was does not count as a message.
    ui->enter(QStringLiteral("请输入短信内容！"));
    p.press(Qt::Key_F5);

    // Placeholders are matched whatever their letter case, as {HYNAME} shows. {czje} has no value
    // in a composed batch and goes out as typed.
    p.type("memNote", "{HYNAME}您好，卡{hybh}余额{czkje}，积分{zjf}，充值{czje}");
    ui->enter(kSent);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    const QList<ReceivedHttp> seen = stub->requests();
    ASSERT_EQ(seen.size(), 2);
    // The request body is form-encoded, so the expected text passes through the same encoder
    // first. The balance 50 comes without decimals, and the signature is added at the end in 【】.
    EXPECT_TRUE(seen[0].body.contains(
        "msg=" + Comm::SmsFormEncode(QStringLiteral("张三您好，卡C001余额50，积分7，充值{czje}【小店】"))));
    EXPECT_EQ(text("SELECT sms_note FROM jxc_smshy WHERE hy_sn = '100003'"),
              QStringLiteral("李四您好，卡C002余额0，积分7，充值{czje}【小店】"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy WHERE sms_rq = '2024-05-20 10:15:30'"), 2);
    const DBO::Rows header = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_sms"));
    ASSERT_EQ(header.count(), 1);
    EXPECT_EQ(header.text(0, "gl_djh"), number);
    EXPECT_EQ(header.text(0, "sms_rq"), QStringLiteral("2024-05-20"));
    // The header keeps the text as typed, placeholders included and unsigned; the filled and
    // signed version is stored per member in jxc_smshy.
    EXPECT_EQ(header.text(0, "sms_note"),
              QStringLiteral("{HYNAME}您好，卡{hybh}余额{czkje}，积分{zjf}，充值{czje}"));
    EXPECT_EQ(
        count("SELECT count(*) FROM jxc_log WHERE log_note LIKE '%增加短信单SM24052010001，共2个会员%'"), 1);
    // The page starts again with a new number.
    EXPECT_EQ(p.shown("lblDjh"), QStringLiteral("SM24052010002"));
    // The sent rows stay in the table under the old number; the grid is empty because it now shows
    // the new batch.
    EXPECT_EQ(w->cxGrid1->rowCount(), 0);
}

TEST_F(SmsTest, FailedSendsAreCountedAndAnEmptyPickIsRefused) {
    TF_Sms* w = F_Sms();
    w->FormActivate();
    Person p(w);
    p.press(Qt::Key_F2);
    EXPECT_EQ(w->pnlHy->grid->totalRowCount(), 3);  // 赵六 has no mobile number
    // Both the current cell and the selection are cleared, so no row is left that F5 could take.
    w->pnlHy->grid->view()->setCurrentIndex(QModelIndex());
    w->pnlHy->grid->view()->clearSelection();
    ui->enter(QStringLiteral("请选择会员！"));
    p.press(Qt::Key_F5);
    EXPECT_FALSE(w->pnlHy->isHidden());
    p.press(Qt::Key_Escape);  // hides the picker, the window stays
    EXPECT_TRUE(w->pnlHy->isHidden());
    EXPECT_TRUE(w->isVisible());
    pick(p, w, QStringLiteral("王五"), 0);
    // A gateway that is down leaves the message unsent, which the operator is told; the row is logged.
    stub.reset();
    // The stub is gone, so the address now names a port without a listener and the send has to
    // fail.
    QSettings(InstallSettings::filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("SmsGateway/Host"),
                  QStringLiteral("127.0.0.1:%1").arg(ClosedLoopbackPort()));
    p.type("memNote", "周末促销");
    // The first figure counts the batch, the second the messages that did not go out; here both
    // are 1.
    ui->enter(QStringLiteral("短信已记录，共1个会员，其中1个会员的短信未能发出！"));
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(text("SELECT sms_note FROM jxc_smshy WHERE hy_sn = '100004'"),
              QStringLiteral("周末促销【小店】"));
}

TEST_F(SmsTest, TheDateMovesTheBatchAndClosingWithNoLeavesNoRows) {
    // This row has no header in jxc_sms. The next number for the day must still be 10004, so
    // numbering has to count recipient rows too, or two unsent batches could share a number.
    exec("INSERT INTO jxc_smshy (gl_djh, hy_sn, a_name) VALUES ('SM24051810003', '100002', 'wang')");
    TF_Sms* w = F_Sms();
    w->FormActivate();
    Person p(w);
    pick(p, w, QString(), 2);
    const QString first = p.shown("lblDjh");
    // Another day means a new number from that day's series. The rows already stored are moved to
    // it, so none stay under the first number and the grid keeps its three.
    p.pickDay(w->dateSend, QDate(2024, 5, 18));
    EXPECT_EQ(p.shown("lblDjh"), QStringLiteral("SM24051810004"));
    EXPECT_TRUE(recipients(first).isEmpty());
    EXPECT_EQ(recipients(QStringLiteral("SM24051810004")), (QStringList{"100002", "100003", "100004"}));
    EXPECT_EQ(w->cxGrid1->rowCount(), 3);
    // "删除" takes the current recipient away after the question.
    clickRow(w->cxGrid1, 1);
    ui->ask(true, QStringLiteral("您确定要删除当前选中的会员吗！"));
    p.click("btnDele1");
    // Row 1, counted from 0, was 李四 (100003). The row leaves the table as soon as the question is
    // answered, without waiting for the batch to be sent.
    EXPECT_EQ(recipients(QStringLiteral("SM24051810004")), (QStringList{"100002", "100004"}));

    // Cancel keeps the window open. No closes it and removes the rows the pick had stored, so an
    // abandoned batch leaves nothing behind.
    ui->askYesNoCancel(Prompt::Answer::Cancel, QStringLiteral("当前单据还未保存，是否保存？"));
    p.press(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    ui->askYesNoCancel(Prompt::Answer::No, QStringLiteral("当前单据还未保存，是否保存？"));
    p.press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(recipients(QStringLiteral("SM24051810004")).isEmpty());
    EXPECT_EQ(recipients(QStringLiteral("SM24051810003")), QStringList{"100002"});  // another operator's
    EXPECT_TRUE(ui->finished());
}

TEST_F(SmsTest, ANumberAnotherOperatorTookMeanwhileMovesThisBatchOnAtSending) {
    TF_Sms* w = F_Sms();
    w->FormActivate();
    Person p(w);
    pick(p, w, QStringLiteral("张三"), 0);
    // The header arrives after this page has taken 10001 and stored its recipient under it, so the
    // clash can come to light no earlier than at sending.
    exec(
        "INSERT INTO jxc_sms (gl_djh, sms_rq, sms_note, a_name) VALUES ('SM24052010001', '2024-05-20', 'x', "
        "'wang')");
    p.type("memNote", "你好");
    ui->enter(QStringLiteral("短信发送成功，共1个会员"));
    p.press(Qt::Key_F5);
    // The other operator's header stays single, while this batch's recipient and its own header
    // move on to 10002.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_sms WHERE gl_djh = 'SM24052010001'"), 1);
    EXPECT_EQ(recipients(QStringLiteral("SM24052010002")), QStringList{"100002"});
    EXPECT_EQ(text("SELECT a_name FROM jxc_sms WHERE gl_djh = 'SM24052010002'"), QStringLiteral("admin"));
}

TEST_F(SmsTest, TheSentLogDeletesWithItsHeaderAndResendsUnderANewNumber) {
    // One header covers the two May messages. The April one has none, so the list must not depend
    // on a header being there.
    exec(
        "INSERT INTO jxc_sms (gl_djh, sms_rq, sms_note, a_name) VALUES ('SM24051010001', '2024-05-10', 'x', "
        "'li')");
    exec(
        "INSERT INTO jxc_smshy (gl_djh, hy_sn, hy_mobile, sms_rq, sms_note, a_name) VALUES "
        "('SM24051010001', '100002', '13800000001', '2024-05-10 09:00:00', '甲【小店】', 'li'), "
        "('SM24051010001', '100003', '13900000002', '2024-05-10 09:00:00', '乙【小店】', 'li'), "
        "('SM24040110001', '100004', '13700000003', '2024-04-01 08:00:00', '充值成功【小店】', 'li')");
    TF_Sms* w = F_Sms();
    w->FormActivate();
    Person p(w);
    w->pageControl->setCurrentIndex(1);
    // The April message is left out here and joins once all time is chosen, giving 3.
    EXPECT_EQ(w->cxGrid2->totalRowCount(), 2);  // this month
    w->btnPeriod->choose(Period::Preset::AllTime);
    EXPECT_EQ(w->cxGrid2->totalRowCount(), 3);
    // The key is looked up in the message text, and 乙 stands in one of the three.
    p.type("tkey", "乙");
    p.press(Qt::Key_Return);
    EXPECT_EQ(w->cxGrid2->totalRowCount(), 1);

    // Deleting one of two keeps the header; the last takes it.
    clickRow(w->cxGrid2, 0);
    ui->ask(true, QStringLiteral("您确定要删除选中的信息吗！"));
    p.click("btnDele2");
    // 甲's message still belongs to SM24051010001, so its header has to stay; once that one is
    // deleted too, the number has no recipients and the header goes.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_sms"), 1);
    p.type("tkey", "甲");
    p.press(Qt::Key_Return);
    clickRow(w->cxGrid2, 0);
    ui->ask(true, QStringLiteral("您确定要删除选中的信息吗！"));
    p.click("btnDele2");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_sms"), 0);

    p.type("tkey", "");
    p.press(Qt::Key_Return);
    // The click below needs a row to land on, so the test stops if the April message to 王五 is not
    // the single one left.
    ASSERT_EQ(w->cxGrid2->totalRowCount(), 1);
    clickRow(w->cxGrid2, 0);
    // One click raises two dialogs, the question and then the result, so they are queued in that
    // order.
    ui->ask(true, QStringLiteral("您的操作将重新发送会员：‘王五’短信信息，确认吗？"));
    ui->enter(QStringLiteral("短信发送成功！"));
    p.click("btnResend");
    EXPECT_EQ(stub->requests().size(), 1);
    // Resending adds a row with today's number, time and operator. The stored text is already
    // signed, so it must go out unchanged and not gain a second 【小店】.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy WHERE sms_note = '充值成功【小店】' AND a_name = 'admin' "
                    "AND gl_djh = 'SM24052010001' AND sms_rq = '2024-05-20 10:15:30'"),
              1);
    // The April row is kept beside the new one, and the period is still all time, so both are
    // listed.
    EXPECT_EQ(w->cxGrid2->totalRowCount(), 2);

    ui->ask(true, QStringLiteral("您的操作将删除全部短信信息！确认吗？"));
    p.click("btnDeleAll");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy"), 0);
    EXPECT_TRUE(ui->finished());
}

}  // namespace
