/*
 * Exercises the member text messages end to end: each database test points the gateway setting at
 * a loopback port, calls a send function, and then compares what the gateway received with what
 * was logged in jxc_smshy. The account settings are statics of Comm shared by the tests, so the
 * fixture assigns them before each one. The gateway address travels through the settings file
 * instead, so gatewayAt has to run before the send it is meant for. The clock is fixed because it
 * shows up in both the document number and the logged time.
 */
#include <QDateTime>
#include <QSettings>
#include <QTcpServer>

#include "core/database/InstallSettings.h"
#include "core/members/CommSms.h"
#include "core/members/MemberSms.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "tests/support/DbFixture.h"
#include "tests/support/LoopbackPeers.h"

namespace {

TEST(MemberSmsTemplateTest, PlaceholdersAreReplacedInOrderEveryOccurrenceAnyCase) {
    // The keys are lower case while the texts mix cases, so a match has to ignore case. The value
    // of {bcjf} is itself a placeholder listed earlier: "{bcjf}" must end as "{xfje}", not as 95,
    // so text that was filled in may not go back through an earlier entry.
    const Comm::SmsValues values = {{"{hyname}", "张三"}, {"{xfje}", "95"}, {"{bcjf}", "{xfje}"}};
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"{HyName}您好，{hyname}", "张三您好，张三"},
        {"消费{XFJE}元，积分{bcjf}", "消费95元，积分{xfje}"},  // a later value is not filled again
        {"{czje}留着", "{czje}留着"},                          // not given: stays as typed
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Comm::FillSmsTemplate(QString::fromUtf8(c.text), values), QString::fromUtf8(c.filled))
            << c.text;
}

class MemberSmsTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        // The day gives the 240307 in SM24030710001, and the seconds come back in sms_rq.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 7), QTime(9, 30, 5)));
        Comm::csSms = QStringLiteral("1");
        Comm::smsUser = QStringLiteral("shop01");
        Comm::smsPwd = QStringLiteral("Secret#77");
        Comm::smsSign = QStringLiteral("小店");
        Comm::smsXfnote = QStringLiteral("{hyname}卡{HYBH}消费{xfje}元，积分{bcjf}，总{zjf}，余额{czkje}");
        member("200001", "13800138000");
        // The empty mobile number makes 200002 the member that cannot be reached; the tests use it
        // for their "no mobile" cases.
        member("200002", "");
    }
    // The account as set up, then one of "sms", "user", "pwd" switched off (or none).
    static void accountWithout(const char* setting) {
        // The three settings are put back first because the previous case in a loop may have
        // switched one of them off. Without this, the conditions would pile up and a case would no
        // longer test one cause alone.
        Comm::csSms = QStringLiteral("1");
        Comm::smsUser = QStringLiteral("shop01");
        Comm::smsPwd = QStringLiteral("Secret#77");
        const QString off = QLatin1String(setting);
        if (off == "sms") Comm::csSms = QStringLiteral("0");
        if (off == "user") Comm::smsUser.clear();
        if (off == "pwd") Comm::smsPwd.clear();
    }
    void gatewayAt(const QString& hostPort) {
        // The QSettings object is local on purpose: its destructor writes the value to the file,
        // so the address is on disk when this function returns.
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/Host"), hostPort);
    }
    // Name and card number are derived from sn, so 200001 becomes 会员200001 with card K200001. The
    // figures that return in the messages are hy_zjf 30 for {zjf} and hy_zhje 200 for {czkje};
    // hy_ye stays 0, so a mix-up of the two balance columns would show.
    static void member(const QString& sn, const QString& mobile) {
        exec(QStringLiteral(
                 "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, hy_zhje, "
                 "hy_ye, hy_zje, hy_sj, hy_sr, hy_mobile) VALUES (?, ?, ?, '100002', '100001', 30, "
                 "30, 200, 0, 0, 0, '1990-03-05', ?)"),
             {sn, QStringLiteral("K") + sn, QStringLiteral("会员") + sn, mobile});
    }
};

TEST_F(MemberSmsTest, AConsumptionMessageArrivesSignedAndIsLoggedWithoutThePassword) {
    SmsGatewayStub stub;
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    EXPECT_TRUE(
        Comm::SendConsumptionSms(QStringLiteral("200001"), QStringLiteral("95"), QStringLiteral("10")));

    // The two amounts passed in fill {xfje} and {bcjf}, the rest comes from the member row, and
    // the sign is appended in 【】 after the filled template.
    const QString expected = QStringLiteral("会员200001卡K200001消费95元，积分10，总30，余额200【小店】");
    const QList<ReceivedHttp> seen = stub.requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].body.contains("msg=" + Comm::SmsFormEncode(expected)));
    EXPECT_TRUE(seen[0].body.contains("phone=13800138000"));

    const DBO::Rows row = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_smshy"));
    ASSERT_EQ(row.count(), 1);
    EXPECT_EQ(row.text(0, "gl_djh"), QStringLiteral("SM24030710001"));
    EXPECT_EQ(row.text(0, "hy_sn"), QStringLiteral("200001"));
    EXPECT_EQ(row.text(0, "hy_mobile"), QStringLiteral("13800138000"));
    EXPECT_EQ(row.text(0, "sms_rq"), QStringLiteral("2024-03-07 09:30:05"));
    EXPECT_EQ(row.text(0, "sms_note"), expected);
    EXPECT_EQ(row.text(0, "a_name"), QStringLiteral("li"));
    // Looks through each field of both tables, whatever the columns are called, so a column added
    // later is covered too.
    for (const char* table : {"jxc_smshy", "jxc_log"}) {
        const DBO::Rows all =
            DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        for (int r = 0; r < all.count(); ++r)
            for (const QString& f : all.fields) EXPECT_FALSE(all.text(r, f).contains(Comm::smsPwd)) << table;
    }
}

// For a consumption message a failed condition means no request and no row. The totals are checked
// once after the loop, since a single stray send in one of the cases would already make them
// differ from zero.
TEST_F(MemberSmsTest, NoMessageAndNoRowWhereTheConditionsFail) {
    SmsGatewayStub stub;
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    const struct {
        const char* why;
        const char* member;
        const char* setting;  // "sms", "user", "pwd" switched off, or none
    } cases[] = {
        {"walk-in customer", "100001", ""}, {"no member", "", ""},
        {"no mobile", "200002", ""},        {"messages off", "200001", "sms"},
        {"no account", "200001", "user"},   {"no password", "200001", "pwd"},
    };
    for (const auto& c : cases) {
        accountWithout(c.setting);
        EXPECT_FALSE(Comm::SendConsumptionSms(QLatin1String(c.member), "95", "10")) << c.why;
    }
    EXPECT_TRUE(stub.requests().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM jxc_smshy")), 0);
}

// The result of SendConsumptionSms tells that the message was handed over, not that it was
// delivered: with nothing listening it is still true. The second call must draw 10002, which shows
// that the first row was stored and counted.
TEST_F(MemberSmsTest, AGatewayThatIsDownStillLogsTheMessageHandedOver) {
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(ClosedLoopbackPort()));
    EXPECT_TRUE(
        Comm::SendConsumptionSms(QStringLiteral("200001"), QStringLiteral("95"), QStringLiteral("10")));
    EXPECT_TRUE(Comm::SendConsumptionSms(QStringLiteral("200001"), QStringLiteral("5"), QStringLiteral("0")));
    EXPECT_EQ(text(QStringLiteral("SELECT MAX(gl_djh) FROM jxc_smshy")), QStringLiteral("SM24030710002"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM jxc_smshy")), 2);
}

// Unlike consumption messages, a top-up with a missing account or password is still logged, though
// nothing is sent. Only switched-off messages or a missing mobile number leave no row, and then
// the returned number is empty.
TEST_F(MemberSmsTest, TopUpMessagesFollowTheAutomaticSendersRule) {
    SmsGatewayStub stub;
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    Comm::smsCznote = QStringLiteral("{HYNAME}充值{czje}，余额{czkje}，积分{bcjf}/{zjf}");
    const struct {
        const char* why;
        const char* member;
        const char* setting;  // "sms", "user", "pwd" switched off, or none
        int requests, rows;
    } cases[] = {
        {"all set", "200001", "", 1, 1},        {"messages off", "200001", "sms", 0, 0},
        {"no mobile", "200002", "", 0, 0},      {"no account", "200001", "user", 0, 1},
        {"no password", "200001", "pwd", 0, 1},
    };
    for (const auto& c : cases) {
        // The stub and the table keep what earlier cases left, so each case is judged by the
        // difference from its own starting counts.
        const int before = stub.requests().size();
        const int rowsBefore = count(QStringLiteral("SELECT COUNT(*) FROM jxc_smshy"));
        accountWithout(c.setting);
        const QString number = Comm::SendTopUpSms(QLatin1String(c.member), 100.5, 10);
        EXPECT_EQ(number.isEmpty(), c.rows == 0) << c.why;
        EXPECT_EQ(stub.requests().size() - before, c.requests) << c.why;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM jxc_smshy")) - rowsBefore, c.rows) << c.why;
    }
    ASSERT_EQ(stub.requests().size(), 1);
    // The balance in the text is the 200 stored in the member row; the 100.5 of the top-up is not
    // added to it by the sender. Whoever calls it must therefore have booked the top-up first if
    // the message is to show the new balance.
    EXPECT_TRUE(stub.requests()[0].body.contains(
        "msg=" + Comm::SmsFormEncode(QStringLiteral("会员200001充值100.5，余额200，积分10/30【小店】"))));
    // A batch shares one number.
    const QString shared = Comm::SendTopUpSms(QStringLiteral("200001"), 5, 0);
    // A number passed in is used and returned as it is. The count of exactly 2 below also shows
    // that the first call drew a number none of the loop's rows had.
    EXPECT_EQ(Comm::SendTopUpSms(QStringLiteral("200001"), 5, 0, shared), shared);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM jxc_smshy WHERE gl_djh = ?"), {shared}), 2);
}

TEST_F(MemberSmsTest, ALongMessageIsSentWholeAndLoggedCutAndASilentGatewayEndsInItsTime) {
    SmsGatewayStub stub;
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    // With the four characters of 【小店】 the message has 304 characters, more than the log keeps.
    Comm::smsCznote = QString(300, QChar(u'长'));
    const QString number = Comm::SendTopUpSms(QStringLiteral("200001"), 1, 0);
    ASSERT_EQ(stub.requests().size(), 1);
    EXPECT_TRUE(
        stub.requests()[0].body.contains(Comm::SmsFormEncode(Comm::smsCznote + QStringLiteral("【小店】"))));
    // The log entry is 250 characters in total: 244 of the message, then a mark of 6 characters
    // that tells it was cut.
    EXPECT_EQ(text(QStringLiteral("SELECT sms_note FROM jxc_smshy WHERE gl_djh = ?"), {number}),
              QString(250 - 6, QChar(u'长')) + QStringLiteral("…(已截断)"));

    // A gateway that takes the connection and never answers: the read time-out ends the request, the
    // message is logged all the same.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    EXPECT_FALSE(Comm::SendSms(QStringLiteral("hi"), QStringLiteral("13800138000")));
    EXPECT_FALSE(Comm::SendTopUpSms(QStringLiteral("200001"), 1, 0).isEmpty());
    // One row from the long message and one from the top-up just above. SendSms called directly
    // adds none, so logging belongs to the callers of SendSms.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM jxc_smshy")), 2);
}

}  // namespace
