/*
 * Checks sending a text message over HTTP, from the encoding of a single form value to the
 * complete request. The gateway address comes from the settings file or is set directly, and
 * PostSms reports success or failure as a bool. Requests go to a stub on the loopback interface
 * that records them, so they can be compared byte for byte.
 */
#include <QSettings>
#include <QTcpServer>

#include "core/database/InstallSettings.h"
#include "core/members/CommSms.h"
#include "tests/support/DbFixture.h"
#include "tests/support/LoopbackPeers.h"

// Text is turned into UTF-8 and each byte outside the allowed set becomes % and two upper-case hex
// digits, so one Chinese character gives nine characters. A blank becomes +, which is why a real +
// must be written as %2B. The tilde is escaped, unlike in usual URL encoding.
TEST(SmsWireTest, FormValuesAreEncodedByTheGatewaysRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"+8613800138000", "%2B8613800138000"},
        {"a b", "a+b"},
        {"Az09*-._", "Az09*-._"},
        {"~&=%", "%7E%26%3D%25"},
        {"会员", "%E4%BC%9A%E5%91%98"},
        {"【店】", "%E3%80%90%E5%BA%97%E3%80%91"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(Comm::SmsFormEncode(QString::fromUtf8(text)), encoded) << text;
}

class SmsGatewayTest : public HomeFixture {};

TEST_F(SmsGatewayTest, TheHostSettingGivesPort8500UnlessItNamesAPort) {
    // Without a saved host the address is empty, so this must run before the file is written
    // below.
    EXPECT_TRUE(Comm::SmsGatewaySettings::load().url().isEmpty());
    {
        // The inner block matters: QSettings writes its changes to the file at the latest when it
        // is destroyed, and load() afterwards reads that file. The blanks around the host are
        // expected to be trimmed.
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/Host"), QStringLiteral(" sms.example.com "));
    }
    EXPECT_EQ(Comm::SmsGatewaySettings::load().url(), QStringLiteral("http://sms.example.com:8500"));
    Comm::SmsGatewaySettings s;
    s.host = QStringLiteral("127.0.0.1:9001");
    EXPECT_EQ(s.url(), QStringLiteral("http://127.0.0.1:9001"));
}

TEST_F(SmsGatewayTest, TheGatewaySeesTheExactRequestLineHeadersAndBodyAndKeepsItsCookie) {
    SmsGatewayStub stub;
    Comm::SmsGatewaySettings gateway;
    gateway.host = QStringLiteral("127.0.0.1:%1").arg(stub.port());
    const QString text = QStringLiteral("尊敬的张三 您好：消费12.50元。【小店】");
    EXPECT_TRUE(Comm::PostSms(gateway, QStringLiteral("shop01"), QStringLiteral("p&ss word"),
                              QStringLiteral("+8613800138000"), text));
    // A separate second call, needed to see whether the cookie is kept from one call to the next.
    EXPECT_TRUE(Comm::PostSms(gateway, QStringLiteral("shop01"), QStringLiteral("p&ss word"),
                              QStringLiteral("13800138000"), QStringLiteral("hi")));

    const QList<ReceivedHttp> seen = stub.requests();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].requestLine, "POST /shortMessage? HTTP/1.1");
    // The order of the fields and the empty ones at the end are part of the comparison. In the
    // password, & must become %26, or it would end the field early.
    EXPECT_EQ(
        seen[0].body,
        "username=shop01&passwd=p%26ss+word&phone=%2B8613800138000&msg=%E5%B0%8A%E6%95%AC%E7%9A%84%E5%BC%A0"
        "%E4%B8%89+%E6%82%A8%E5%A5%BD%EF%BC%9A%E6%B6%88%E8%B4%B912.50%E5%85%83%E3%80%82%E3%80%90%E5%B0%8F"
        "%E5%BA%97%E3%80%91&needstatus=true&port=&sendtime=");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(seen[0].header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(seen[1].header("Cookie"), "sms=1");
}

TEST_F(SmsGatewayTest, AGatewayThatIsDownOrUnsetIsSwallowed) {
    // Listening on port 0 makes the system pick a free port. Once closed, that port has no
    // listener, so the connection is refused at once. The number has to be read before close(),
    // because serverPort() gives 0 afterwards.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    Comm::SmsGatewaySettings gateway;
    gateway.host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    EXPECT_FALSE(Comm::PostSms(gateway, "u", "p", "13800138000", "x"));
    // Default settings have no host and therefore an empty address. This too must end in false and
    // not in an exception.
    EXPECT_FALSE(Comm::PostSms(Comm::SmsGatewaySettings{}, "u", "p", "13800138000", "x"));
}
