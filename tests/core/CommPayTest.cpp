/*
 * Tests the payment gateway client from its text formats up to whole exchanges. The format tests
 * check signing, XML, input checks, the amount in fen and the classing of answers without any
 * network. The file test covers the working files and the signature on an answer. The gateway
 * tests send real requests to a loopback stub that shares the merchant key, then look at the
 * outcome, the jxc_wxfk records, the prompts shown and what the stub received. Merchant settings
 * are global state in Comm, so tests that set them reset them afterwards.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/money/CommPay.h"
#include "core/state/CommClock.h"
#include "core/state/CommState.h"
#include "platform/AppPaths.h"
#include "tests/support/DbFixture.h"
#include "tests/support/LoopbackPeers.h"

namespace {

// The known digests below depend on this exact text, and the gateway stub signs with the same key.
// Changing it means working out both digests again.
const QString kTestMerchantKey = QStringLiteral("TestKey0123456789abcdefghijklmnop");

// The fields stand in the order the request sends them, not in alphabetical order, so the signing
// test shows that the sorting is done by the signing code.
Comm::PayFields knownMicropay() {
    return {{"auth_code", "134567890123456789"},
            {"mch_id", "105510000001"},
            {"nonce_str", "abcdefghijklmnopqrstuvwxyz012345"},
            {"body", QStringLiteral("测试商店")},
            {"out_trade_no", "XS2612160001"},
            {"total_fee", "1250"},
            {"service", "unified.trade.micropay"},
            {"mch_create_ip", "192.168.1.20"}};
}

// Keeps the list order, so that a comparison checks the order of the elements as well as their
// presence.
QStringList names(const Comm::PayFields& fields) {
    QStringList out;
    for (const auto& p : fields) out << p.first;
    return out;
}

// Holds just the fields given; one left out is absent rather than empty. Values are read as UTF-8
// because the gateway messages contain Chinese text, while the field names are plain ASCII.
Comm::PayAnswer answerOf(std::initializer_list<std::pair<const char*, const char*>> fields) {
    Comm::PayAnswer a;
    for (const auto& f : fields) a.fields.insert(QString::fromLatin1(f.first), QString::fromUtf8(f.second));
    return a;
}

}  // namespace

TEST(PayFormatTest, SigningTextSortsTheFieldsPutsTheKeyLastAndGivesTheKnownDigest) {
    const Comm::PayFields request = knownMicropay();
    EXPECT_EQ(Comm::PaySigningText(request, kTestMerchantKey),
              QStringLiteral("auth_code=134567890123456789&body=测试商店&mch_create_ip=192.168.1.20&"
                             "mch_id=105510000001&nonce_str=abcdefghijklmnopqrstuvwxyz012345&"
                             "out_trade_no=XS2612160001&service=unified.trade.micropay&total_fee=1250&"
                             "key=TestKey0123456789abcdefghijklmnop"));
    // The digest is 32 upper-case hexadecimal digits. As body holds Chinese text, a change in the
    // encoding used for hashing would show here even if the signing text above still matched.
    EXPECT_EQ(Comm::PaySign(request, kTestMerchantKey), QStringLiteral("4D5E7768CB89FEE7037CAC5E8F01DE29"));
    const Comm::PayFields query = {{"mch_id", "105510000001"},
                                   {"nonce_str", "abcdefghijklmnopqrstuvwxyz012345"},
                                   {"out_trade_no", "XS2612160001"},
                                   {"service", "unified.trade.query"}};
    EXPECT_EQ(Comm::PaySign(query, kTestMerchantKey), QStringLiteral("282DBA53A85880E5B9EAD23AD9E99E45"));

    // an empty value and a sign already present do not take part
    Comm::PayFields withEmpty = query;
    withEmpty << qMakePair(QStringLiteral("attach"), QString());
    withEmpty << qMakePair(QStringLiteral("sign"), QStringLiteral("XYZ"));
    EXPECT_EQ(Comm::PaySign(withEmpty, kTestMerchantKey), Comm::PaySign(query, kTestMerchantKey));
}

TEST(PayFormatTest, JoinQueryAndToXmlFrameThePairsInListOrder) {
    EXPECT_EQ(Comm::JoinQuery({}), QString());
    EXPECT_EQ(Comm::JoinQuery({{"mch_id", "1055"}}), QStringLiteral("mch_id=1055"));
    // The pairs stay as given, b before a. Sorting belongs to PaySigningText, so a caller of
    // JoinQuery that needs sorted fields must sort them first.
    EXPECT_EQ(Comm::JoinQuery({{"b", "2"}, {"a", "1"}}), QStringLiteral("b=2&a=1"));
    EXPECT_EQ(Comm::ToXml({}), QStringLiteral("<xml> </xml>"));
    EXPECT_EQ(
        Comm::ToXml({{"body", QStringLiteral("店 <&>")}, {"total_fee", "1"}}),
        QStringLiteral("<xml> <body><![CDATA[店 <&>]]></body><total_fee><![CDATA[1]]></total_fee></xml>"));

    // a value holding the end of a data section comes back whole at the gateway
    const QString tricky = QStringLiteral("a]]><sign>x</sign>b");
    // Copied as it stands, the value would close its data section at the first ]]> and the rest
    // would be read as a sign element of the request. The two keys found below show that no such
    // extra field appears.
    const QString xml = Comm::ToXml({{"body", tricky}, {"total_fee", "1"}});
    const QMap<QString, QString> parsed = PayGatewayStub::parseRequest(xml.toUtf8());
    EXPECT_EQ(parsed.value("body"), tricky);
    EXPECT_EQ(parsed.keys(), QStringList({"body", "total_fee"}));
}

TEST(PayFormatTest, InputChecksAndTheAmountInWholeFen) {
    // An empty message means the input is accepted. The length limits are tested on both sides: 9
    // digits are refused and 10 accepted, 30 accepted and 31 refused. The ten-digit code has
    // blanks around it, so trimming comes before the length is judged. Full-width digits are
    // refused although Unicode classes them as digits.
    const struct {
        const char* code;
        double amount;
        const char* message;
    } checks[] = {
        {"  ", 10, "授权码不能为空！"},
        {"13456789012345678", 0, "付款金额必须大于0！"},
        {"13456789012345678", -1, "付款金额必须大于0！"},
        {"13456789012345678", 0.004, "付款金额必须大于0！"},  // rounds to no fen at all
        {"134567890", 10, "授权码必须是10到30位数字！"},
        {"1234567890123456789012345678901", 10, "授权码必须是10到30位数字！"},
        {"13456789012a", 10, "授权码必须是10到30位数字！"},
        {"１３４５６７８９０１２", 10, "授权码必须是10到30位数字！"},  // full-width digits
        {" 1345678901 ", 0.01, ""},
        {"123456789012345678901234567890", 10, ""},
    };
    for (const auto& c : checks)
        EXPECT_EQ(Comm::CheckPayInput(QString::fromUtf8(c.code), c.amount), QString::fromUtf8(c.message))
            << c.code;

    // Amounts are rounded to the nearest fen, not cut: 0.015 is 1.5 fen and gives 2, and 19.999 is
    // 1999.9 fen and gives 2000. The largest amount shows that the text has no exponent or
    // separators.
    const std::pair<double, const char*> fees[] = {{0.01, "1"},  {0.5, "50"},      {12.5, "1250"},
                                                   {0.015, "2"}, {19.999, "2000"}, {1234567.89, "123456789"}};
    for (const auto& [amount, fen] : fees)
        EXPECT_EQ(Comm::TotalFeeText(amount), QString::fromLatin1(fen)) << amount;
}

TEST(PayFormatTest, RequestsKeepTheirElementOrderAndLeaveOutEmptyFields) {
    // The request builders read these globals instead of taking them as arguments, hence the reset
    // at the end of the test.
    Comm::csMchid = QStringLiteral("105510000001");
    Comm::companyShortName = QStringLiteral("测试商店");
    Comm::localIp = QStringLiteral("192.168.1.20");
    const Comm::PayFields pay =
        Comm::MicropayFields({QStringLiteral(" 134567890123456789 "), QStringLiteral("XS2612160001"), 0.01,
                              QStringLiteral("pos")});
    EXPECT_EQ(names(pay), QStringList({"auth_code", "mch_id", "nonce_str", "body", "out_trade_no",
                                       "total_fee", "service", "mch_create_ip"}));
    // The positions follow the element order checked just above: 0 is the code with its blanks
    // trimmed, 5 the amount of 0.01 as one fen, and 6 the service name.
    EXPECT_EQ(pay[0].second, QStringLiteral("134567890123456789"));
    EXPECT_EQ(pay[5].second, QStringLiteral("1"));
    EXPECT_EQ(pay[6].second, Comm::kPayService);

    // With no shop name the body element is left out altogether. It must be missing from the
    // signing text too, because the request and its signature have to cover the same fields.
    Comm::companyShortName.clear();
    const Comm::PayFields noBody = Comm::MicropayFields({"1345678901", "XS1", 1, "pos"});
    EXPECT_FALSE(names(noBody).contains("body"));
    EXPECT_FALSE(Comm::PaySigningText(noBody, "k").contains("body="));

    const Comm::PayFields query = Comm::TradeQueryFields(QStringLiteral("XS2612160001"));
    EXPECT_EQ(names(query), QStringList({"mch_id", "nonce_str", "out_trade_no", "service"}));
    // Position 1 is nonce_str. Two queries for the same number must carry different ones.
    EXPECT_NE(query[1].second, Comm::TradeQueryFields(QStringLiteral("XS2612160001"))[1].second);
    Comm::ResetState();
}

TEST(PayFormatTest, RandomStringsAreThirtyTwoAlphanumericsAndNeverRepeat) {
    static const QRegularExpression shape(QStringLiteral("^[0-9a-zA-Z]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString s = Comm::RandomString32();
        EXPECT_TRUE(shape.match(s).hasMatch()) << s.toStdString();
        seen.insert(s);
    }
    // A set drops duplicates, so one repeated string would bring the size below 200.
    EXPECT_EQ(seen.size(), 200);
}

TEST(PayFormatTest, ClassifiesAnswersInTheirOrder) {
    // The first rows send the same success answer with the signature good and then bad: a bad
    // signature turns it into a failure whatever the fields say. When an answer has no err_msg,
    // the query flag picks the general text, 查询失败 for a query and 支付失败 for a payment. With
    // result_code 1, need_query Y means pending and N means failure. The unknown state ODD has no
    // wording of its own, so the text is just the amount part with its leading space.
    const struct {
        Comm::PayAnswer answer;
        bool query;
        bool signatureOk;
        Comm::PayOutcomeKind kind;
        const char* text;
    } cases[] = {
        {answerOf({{"status", "0"}, {"result_code", "0"}}), false, true, Comm::PayOutcomeKind::Paid,
         "支付成功"},
        {answerOf({{"status", "0"}, {"result_code", "0"}}), false, false, Comm::PayOutcomeKind::Failure,
         "支付失败"},
        {answerOf({{"status", "0"}, {"result_code", "0"}}), true, false, Comm::PayOutcomeKind::Failure,
         "查询失败"},
        {answerOf({{"status", "500"}, {"result_code", "0"}}), false, true, Comm::PayOutcomeKind::Failure,
         "支付失败"},
        {answerOf({}), true, true, Comm::PayOutcomeKind::Failure, "查询失败"},
        {answerOf({{"status", "0"},
                   {"result_code", "1"},
                   {"need_query", "Y"},
                   {"err_msg", "需要用户输入支付密码"}}),
         false, true, Comm::PayOutcomeKind::Pending, "需要用户输入支付密码"},
        {answerOf({{"status", "0"}, {"result_code", "1"}, {"need_query", "N"}, {"err_msg", "授权码已过期"}}),
         false, true, Comm::PayOutcomeKind::Failure, "授权码已过期"},
        {answerOf({{"status", "0"}, {"result_code", "0"}, {"trade_state", "NOTPAY"}, {"total_fee", "50"}}),
         true, true, Comm::PayOutcomeKind::TradeState, "NOTPAY—未支付 付款金额：50 分"},
        {answerOf({{"status", "0"}, {"result_code", "0"}, {"trade_state", "PAYERROR"}, {"total_fee", "1"}}),
         true, true, Comm::PayOutcomeKind::TradeState,
         "PAYERROR—支付失败(其他原因，如银行返回失败) 付款金额：1 分"},
        {answerOf({{"status", "0"}, {"result_code", "0"}, {"trade_state", "ODD"}, {"total_fee", "7"}}), true,
         true, Comm::PayOutcomeKind::TradeState, " 付款金额：7 分"},
    };
    for (const auto& c : cases) {
        const Comm::PayOutcome out = Comm::ClassifyPayAnswer(c.answer, c.query, c.signatureOk);
        EXPECT_EQ(out.kind, c.kind) << c.text;
        EXPECT_EQ(out.text, QString::fromUtf8(c.text));
    }
    // This answer has no total_fee, since the success flag depends on the state and not on the
    // amount.
    const auto success = answerOf({{"status", "0"}, {"result_code", "0"}, {"trade_state", "SUCCESS"}});
    EXPECT_TRUE(Comm::ClassifyPayAnswer(success, true, true).tradeSucceeded);
    const std::pair<const char*, const char*> states[] = {{"SUCCESS", "SUCCESS—支付成功"},
                                                          {"REFUND", "REFUND—转入退款"},
                                                          {"CLOSED", "CLOSED—已关闭"},
                                                          {"REVOKED", "REVOKED—已冲正"},
                                                          {"USERPAYING", "USERPAYING—用户支付中"}};
    for (const auto& [state, text] : states) EXPECT_EQ(Comm::TradeStateText(state), QString::fromUtf8(text));
}

class PayFileTest : public HomeFixture {};

TEST_F(PayFileTest, WorkingFilesAreUtf8WithAMarkAndTheAnswerSignatureIgnoresCaseAndEmptyValues) {
    Comm::WriteUtf8File(QStringLiteral("XS1.xml"), QStringLiteral("<xml> 店</xml>"));
    QFile f(AppPaths::path(QStringLiteral("tmp/XS1.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first three bytes are the UTF-8 mark, and E5 BA 97 is 店 in UTF-8.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF<xml> \xE5\xBA\x97</xml>"));
    // A name that climbs out of tmp must not create a file beside it. The count at the end of the
    // test shows that it leaves none inside tmp either.
    Comm::WriteUtf8File(QStringLiteral("../escape.xml"), QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(AppPaths::path(QStringLiteral("escape.xml"))));

    // The empty attach is among the signed fields and also in the XML, so the check holds only if
    // empty values are left out of the digest.
    QMap<QString, QString> fields = {
        {"status", "0"}, {"result_code", "0"}, {"attach", ""}, {"total_fee", "1"}};
    const QString sign = PayGatewayStub::sign(fields, kTestMerchantKey);
    QString xml = QStringLiteral(
        "<xml><status>0</status><result_code><![CDATA[0]]></result_code><attach></attach>"
        "<total_fee>1</total_fee><sign>%1</sign></xml>");
    // The signature goes in as lower case, and result_code sits in a data section while the other
    // values are plain text, so both ways of writing a value are read.
    Comm::PayAnswer a = Comm::ReadPayAnswer(xml.arg(sign.toLower()));
    EXPECT_EQ(a.value("result_code"), QStringLiteral("0"));
    // A field the answer lacks reads as an empty string, so callers can compare values without
    // first testing for presence.
    EXPECT_EQ(a.value("trade_state"), QString());
    EXPECT_TRUE(Comm::PayAnswerSignatureOk(a, kTestMerchantKey));
    EXPECT_FALSE(Comm::PayAnswerSignatureOk(a, QStringLiteral("another key")));
    // Raising the fee from 1 to 100 after signing must break the signature, which shows that the
    // amount is covered by it.
    a.fields["total_fee"] = QStringLiteral("100");
    EXPECT_FALSE(Comm::PayAnswerSignatureOk(a, kTestMerchantKey));
    // An answer with no sign field counts as badly signed, not as one that needs no check.
    EXPECT_FALSE(Comm::PayAnswerSignatureOk(
        Comm::ReadPayAnswer(QStringLiteral("<xml><status>0</status></xml>")), kTestMerchantKey));
    // Text that cannot be parsed gives an answer without fields instead of an exception. Such an
    // answer is later classed as a failure, because its status is not 0.
    EXPECT_TRUE(Comm::ReadPayAnswer(QStringLiteral("not xml at all")).fields.isEmpty());
    EXPECT_TRUE(QDir(AppPaths::path(QStringLiteral("tmp"))).entryList(QDir::Files).contains("XS1.xml"));
    EXPECT_EQ(QDir(AppPaths::path(QStringLiteral("tmp"))).entryList(QDir::Files).size(), 1)
        << "answer file kept";
}

// The whole exchange against the loopback gateway.
class PayGatewayTest : public DbFixture {
protected:
    // The base fixture comes first, then the merchant globals that the request builders read. The
    // stub has to exist before the host is filled in, as its port is known only then. The test
    // certificate is given as the CA file so that the client accepts the stub.
    void SetUp() override {
        DbFixture::SetUp();
        Comm::csMchid = QStringLiteral("105510000001");
        Comm::csKey = kTestMerchantKey;
        Comm::companyShortName = QStringLiteral("测试商店");
        Comm::localIp = QStringLiteral("192.168.1.20");
        logIn(QStringLiteral("收银员"));
        stub = std::make_unique<PayGatewayStub>(kTestMerchantKey);
        gateway.host = QStringLiteral("127.0.0.1:%1").arg(stub->port());
        gateway.caFile = TestCertificate::get().certFile;
        gateway.connectTimeoutMs = 5000;
        gateway.readTimeoutMs = 5000;
    }
    // Undoes SetUp in reverse: the stub goes first, then the merchant globals, and the database
    // fixture last.
    void TearDown() override {
        stub.reset();
        Comm::ResetState();
        DbFixture::TearDown();
    }
    static int records() { return DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM jxc_wxfk")).toInt(); }
    // Nothing of the exchange stays behind, and the key went nowhere but into the digest.
    void expectCleanExchange() {
        EXPECT_TRUE(QDir(AppPaths::path(QStringLiteral("tmp"))).entryList(QDir::Files).isEmpty());
        // Looks at each request the stub has received so far, so it belongs at the end of a test,
        // after the last exchange.
        for (const ReceivedHttp& r : stub->requests()) {
            EXPECT_FALSE(r.body.contains(kTestMerchantKey.toUtf8()));
            // As a field of its own; a random nonce may hold the letters "key" by chance.
            EXPECT_FALSE(r.body.contains("<key>"));
            EXPECT_FALSE(r.body.contains("key="));
        }
        // The prompts are searched as well, since an error text could carry the key to the screen.
        for (const QString& shown : ui->shown()) EXPECT_FALSE(shown.contains(kTestMerchantKey));
    }

    std::unique_ptr<PayGatewayStub> stub;
    Comm::PayGatewaySettings gateway;
    // The shared sale: 12.5 must arrive at the gateway as 1250 fen, and spxs is the caller's mode
    // that ends up in wx_flag. It is const, so tests that need other input change a copy.
    const Comm::PayRequestInput sale{QStringLiteral("134567890123456789"), QStringLiteral("XS2612160001"),
                                     12.5, QStringLiteral("spxs")};
};

TEST_F(PayGatewayTest, APaidAnswerIsRecordedWithTheCallersMode) {
    // The record's wx_time is compared to the second, so the clock has to be fixed before paying.
    Comm::Clock::set(QDateTime(QDate(2026, 12, 16), QTime(10, 15, 30)));
    const Comm::PayOutcome out = Comm::GatewayPay(sale, gateway);
    EXPECT_EQ(out.kind, Comm::PayOutcomeKind::Paid);
    EXPECT_EQ(out.text, QStringLiteral("支付成功"));
    EXPECT_TRUE(out.answerText.contains("transaction_id"));

    const QList<ReceivedHttp> seen = stub->requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].requestLine, "POST /pay/gateway HTTP/1.1");
    EXPECT_TRUE(seen[0].header("Content-Type").startsWith("text/xml"));
    // The body opens with the UTF-8 mark, and auth_code comes first because the elements are sent
    // in list order, not in the sorted order used for signing.
    EXPECT_TRUE(
        seen[0].body.startsWith("\xEF\xBB\xBF<xml> <auth_code><![CDATA[134567890123456789]]></auth_code>"));
    // Eight request fields and the signature make nine. The sign element is added last, as the
    // next check shows.
    EXPECT_EQ(PayGatewayStub::parseRequest(seen[0].body).keys().size(), 9);
    EXPECT_TRUE(seen[0].body.endsWith("</sign></xml>"));

    const DBO::Rows row = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_wxfk"));
    ASSERT_EQ(row.count(), 1);
    // The row brings together several sources: the number, mode and amount of the sale, the
    // transaction numbers of the answer, the time of the clock and the user logged in by the
    // fixture.
    const std::pair<const char*, const char*> expected[] = {
        {"gl_djh", "XS2612160001"},
        {"auth_code", "134567890123456789"},
        {"out_trade_no", "XS2612160001"},
        {"total_fee", "1250"},
        {"mch_create_ip", "192.168.1.20"},
        {"service", "unified.trade.micropay"},
        {"err_msg", ""},
        {"trade_type", "pay.weixin.micropay"},
        {"transaction_id", "4200000001202612160000000001"},
        {"out_transaction_id", "100012026121600001"},
        {"time_end", "20261216101530"},
        {"mch_id", "105510000001"},
        {"wx_flag", "spxs"},
        {"wx_time", "2026-12-16 10:15:30"},
        {"a_name", "收银员"}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(row.text(0, column), QString::fromUtf8(value)) << column;
    expectCleanExchange();
}

TEST_F(PayGatewayTest, ARecordCarriesTheRequestsNumberWhateverTheAnswerEchoes) {
    Comm::PayAnswer answer;
    // The echoed number ends in 9999 and the sale's in 0001, so a value taken from the answer
    // would show at once.
    answer.fields = {{"out_trade_no", "XS2612169999"}, {"transaction_id", "42"}};
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending);
        // Clearing the table makes the query below read the row just written and not the one from
        // the pass before.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_wxfk"));
        Comm::RecordPayment(answer, sale, pending);
        EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT gl_djh || '|' || out_trade_no FROM jxc_wxfk")),
                  QStringLiteral("XS2612160001|XS2612160001"));
    }
}

TEST_F(PayGatewayTest, APendingPaymentIsRecordedForAQueryThatLaterReportsSuccess) {
    stub->setMode(PayGatewayStub::Mode::Pending);
    Comm::PayOutcome out = Comm::GatewayPay(sale, gateway);
    EXPECT_EQ(out.kind, Comm::PayOutcomeKind::Pending);
    EXPECT_EQ(out.text, QStringLiteral("需要用户输入支付密码"));
    DBO::Rows row =
        DBO::OpenSelectSql(QStringLiteral("SELECT gl_djh, err_msg, service, err_code FROM jxc_wxfk"));
    ASSERT_EQ(row.count(), 1);
    EXPECT_EQ(row.text(0, "gl_djh"), QStringLiteral("XS2612160001"));
    // The pending record carries the fixed note 需要查询 (needs a query) and not the gateway's own
    // message, which goes to the caller in out.text. Its service stays null, unlike that of a paid
    // record.
    EXPECT_EQ(row.text(0, "err_msg"), QStringLiteral("需要查询"));
    EXPECT_TRUE(row.value(0, "service").isNull());

    // From here the stub plays the customer having entered the password: a query for the same
    // number now reports success.
    stub->setMode(PayGatewayStub::Mode::Paid);
    stub->setTradeState(QStringLiteral("SUCCESS"));
    out = Comm::GatewayQuery(sale, gateway);
    EXPECT_EQ(out.kind, Comm::PayOutcomeKind::TradeState);
    EXPECT_EQ(out.text, QStringLiteral("SUCCESS—支付成功 付款金额：1250 分"));
    EXPECT_TRUE(out.tradeSucceeded);
    EXPECT_EQ(records(), 1) << "a query records nothing";
    const QMap<QString, QString> query = PayGatewayStub::parseRequest(stub->requests().last().body);
    // The four query fields and the signature. The keys come from a QMap and so are sorted, which
    // means this says nothing about the order in which they were sent.
    EXPECT_EQ(query.keys(), QStringList({"mch_id", "nonce_str", "out_trade_no", "service", "sign"}));
    expectCleanExchange();
}

TEST_F(PayGatewayTest, RefusedBadlySignedBrokenSlowAndUnreachableAnswersRecordNothing) {
    // A null shown means that no prompt is expected, because the gateway answered and the answer
    // itself was refused. An empty one marks a prompt whose wording depends on the system, so it
    // is checked by its prefix after the loop. The unreachable case has to stay last, as that
    // check reads the last prompt.
    const struct {
        PayGatewayStub::Mode mode;
        bool unreachable;
        const char* shown;  // the transport error prompt, when one comes
        const char* text;
    } cases[] = {
        {PayGatewayStub::Mode::Refused, false, nullptr, "授权码已过期"},
        {PayGatewayStub::Mode::BadSign, false, nullptr, "支付失败"},
        {PayGatewayStub::Mode::Broken, false, "错误提示: HTTP 500", "支付失败"},
        {PayGatewayStub::Mode::Slow, false, "错误提示: 读取超时", "支付失败"},
        {PayGatewayStub::Mode::Paid, true, "", "支付失败"},
    };
    // The client gives up after one second while the stub waits three, so the slow case ends in a
    // read timeout. Keep the delay well above the timeout.
    gateway.readTimeoutMs = 1000;
    stub->setSlowDelayMs(3000);
    for (const auto& c : cases) {
        stub->setMode(c.mode);
        Comm::PayGatewaySettings target = gateway;
        if (c.unreachable) {
            // Listening on port 0 makes the system pick a free port. The server closes at the end
            // of this block, so nothing listens there when the payment tries to connect.
            QTcpServer s;
            s.listen(QHostAddress::LocalHost, 0);
            target.host = QStringLiteral("127.0.0.1:%1").arg(s.serverPort());
        }
        // The expected prompt has to be set before the call that shows it. The finished check
        // below then tells whether it came.
        if (c.shown) ui->info(QString::fromUtf8(c.shown));
        const Comm::PayOutcome out = Comm::GatewayPay(sale, target);
        EXPECT_EQ(out.kind, Comm::PayOutcomeKind::Failure) << c.text;
        EXPECT_EQ(out.text, QString::fromUtf8(c.text));
        // An HTTP 500, a timeout and a failed connection count as transport failures. A refusal or
        // a bad signature does not, because a complete answer did arrive.
        EXPECT_EQ(out.transportFailed, c.shown != nullptr);
        EXPECT_TRUE(ui->finished());
    }
    EXPECT_TRUE(ui->lastText().startsWith(QStringLiteral("错误提示: ")));
    // The prefix is 6 characters long, four Chinese ones, a colon and a blank, so a longer text
    // means that a reason follows it.
    EXPECT_GT(ui->lastText().size(), 6);
    EXPECT_EQ(records(), 0);
    expectCleanExchange();
}

TEST_F(PayGatewayTest, BadInputIsRefusedBeforeAnythingIsSent) {
    Comm::PayRequestInput bad = sale;
    bad.authCode = QStringLiteral("1345678901x");
    EXPECT_THROW(Comm::GatewayPay(bad, gateway), Comm::Refusal);
    // Starting again from the good sale makes the zero amount the one thing wrong, so the second
    // refusal cannot come from the code.
    bad = sale;
    bad.amount = 0;
    EXPECT_THROW(Comm::GatewayPay(bad, gateway), Comm::Refusal);
    EXPECT_TRUE(stub->requests().isEmpty());

    // no gateway host set: the post fails with a message and nothing goes out
    ui->info(QStringLiteral("错误提示: 没有设置支付网关地址"));
    // Unlike bad input, a missing host does not throw: it comes back as a failure outcome after
    // the prompt, like other transport errors.
    EXPECT_EQ(Comm::GatewayPay(sale, Comm::PayGatewaySettings{}).kind, Comm::PayOutcomeKind::Failure);
    EXPECT_EQ(records(), 0);
}

TEST_F(PayGatewayTest, APaymentIsRecordedWithOverLongAnswerValuesCutToTheirColumns) {
    Comm::PayAnswer answer;
    // The limits count characters, not bytes: the 32 characters kept of err_msg take 96 bytes in
    // UTF-8. The transaction number is cut from 70 to 64.
    answer.fields = {{"err_msg", QString(40, QChar(0x4ED8))},  // 40 CJK characters in a column of 32
                     {"transaction_id", QString(70, QLatin1Char('7'))},
                     {"service", Comm::kPayService}};
    Comm::PayRequestInput longer = sale;
    // The mode column holds four characters, so spxs-long is stored as spxs. A longer mode
    // therefore has to differ from the others within its first four characters to be told apart in
    // the records.
    longer.mode = QStringLiteral("spxs-long");
    Comm::RecordPayment(answer, longer, false);
    const DBO::Rows row = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_wxfk"));
    ASSERT_EQ(row.count(), 1);
    EXPECT_EQ(row.text(0, "err_msg"), QString(32, QChar(0x4ED8)));
    EXPECT_EQ(row.text(0, "transaction_id"), QString(64, QLatin1Char('7')));
    EXPECT_EQ(row.text(0, "wx_flag"), QStringLiteral("spxs"));
    // The sale's number fits its column and must come through whole, since it ties the record to
    // its document.
    EXPECT_EQ(row.text(0, "gl_djh"), QStringLiteral("XS2612160001"));
}
