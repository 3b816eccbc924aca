#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <stdexcept>

#include "platform/BusyWait.h"
#include "platform/HttpClient.h"
#include "platform/SmtpClient.h"
#include "tests/support/LoopbackPeers.h"

namespace {

// A port on which nothing listens.
HttpRequest requestTo(quint16 port, bool tls, const QByteArray& body = "a=1") {
    HttpRequest r;
    r.url = QStringLiteral("%1://127.0.0.1:%2/pay/gateway").arg(tls ? "https" : "http").arg(port);
    r.body = body;
    r.connectTimeoutMs = 5000;
    r.readTimeoutMs = 5000;
    return r;
}

// A login at 127.0.0.1 that trusts the test certificate, and a short mail from and to it.
SmtpServer loopbackServer(quint16 port, const QString& password) {
    SmtpServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = port;
    server.user = QStringLiteral("shop@example.com");
    server.password = password;
    server.caFile = TestCertificate::get().certFile;
    return server;
}

MailMessage testMail(const SmtpServer& server) {
    MailMessage m;
    m.from = m.to = server.user;
    m.subject = QStringLiteral("测试邮件");
    m.body = QStringLiteral("测试邮件，没有其他信息了。");
    return m;
}

}  // namespace

TEST(BusyWaitTest, TheCallRunsOffTheUiThreadWhileTheModalNoteKeepsTheEventLoopGoing) {
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    // The call below sleeps for 300 ms, so a live event loop fits in up to about 30 ticks while a
    // blocked one gives none. Asking for more than 3 tolerates a slow machine and still tells the
    // two apart.
    tick.start(10);
    bool noteWasModal = false;
    QString noteText;
    // The note is expected to be gone once the call returns, so its state is copied into locals
    // while it is up.
    BusyWait::setObserver([&](QWidget& note) {
        noteWasModal = note.isVisible() && note.isModal();
        noteText = note.findChild<QWidget*>(QStringLiteral("busyText"))->property("text").toString();
    });
    Qt::HANDLE workerThread = nullptr;
    const int answer = BusyWait::call<int>(QStringLiteral("正在发送"), [&] {
        workerThread = QThread::currentThreadId();
        QThread::msleep(300);
        return 42;
    });
    // The observer holds references to locals of this test. Left in place, it would write through
    // them during the throwing run below, and after the test they would dangle.
    BusyWait::setObserver(nullptr);

    EXPECT_EQ(answer, 42);
    EXPECT_NE(workerThread, QThread::currentThreadId());
    EXPECT_GT(ticks, 3) << "the user-interface thread stood still during the call";
    EXPECT_TRUE(noteWasModal);
    EXPECT_EQ(noteText, QStringLiteral("正在发送"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the note stayed";

    EXPECT_THROW(BusyWait::run({}, [] { throw std::runtime_error("peer gone"); }), std::runtime_error);
}

TEST(BusyWaitTest, TheWindowUnderTheNoteIsActiveAgainAfterwards) {
    // Typing goes on where it stopped: the next keystroke reaches the window the cashier was in.
    QWidget window;
    window.show();
    window.activateWindow();
    // Activation arrives asynchronously from the window system. Without this wait the window might
    // never have been active, and the last check would say nothing about the note.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    BusyWait::run(QStringLiteral("正在连接"), [] { QThread::msleep(50); });
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

TEST(HttpClientTest, PostsTheBodyUnchangedToTheExactTargetAndKeepsCookies) {
    // The same cookie goes out with each answer, so the order of requests decides what the client
    // can send: nothing on the first post, sid=7 on the second.
    HttpStub stub(
        [](const ReceivedHttp&) {
            return HttpStubAnswer{200, "answer", 0, {"Set-Cookie: sid=7; Path=/"}};
        },
        false);
    HttpClient client;
    HttpRequest r = requestTo(stub.port(), false, QByteArray("\xEF\xBB\xBF<xml>\x00</xml>", 18));
    // The target replaces the path of the URL: the request line must show /shortMessage? and not
    // /pay/gateway, with the bare question mark at its end kept.
    r.target = "/shortMessage?";
    r.headers = {"Content-Type: text/xml; charset=UTF-8", "User-Agent: till"};

    const HttpReply first = client.post(r);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "answer");
    const HttpReply second = client.post(r);
    ASSERT_TRUE(second.ok);

    const QList<ReceivedHttp> seen = stub.requests();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].requestLine, "POST /shortMessage? HTTP/1.1");
    EXPECT_EQ(seen[0].body, r.body);
    EXPECT_EQ(seen[0].header("Content-Type"), "text/xml; charset=UTF-8");
    EXPECT_EQ(seen[0].header("User-Agent"), "till");
    EXPECT_TRUE(seen[0].header("Cookie").isEmpty());
    EXPECT_EQ(seen[1].header("Cookie"), "sid=7");
}

TEST(HttpClientTest, FailuresComeBackAsTextNeverAsExceptions) {
    HttpStub slow([](const ReceivedHttp&) { return HttpStubAnswer{200, "late", 4000, {}}; }, false);
    HttpStub busy([](const ReceivedHttp&) { return HttpStubAnswer{500, "busy", 0, {}}; }, false);
    HttpClient client;

    HttpRequest r = requestTo(slow.port(), false);
    // The stub holds its answer for 4000 ms, so the 1000 ms limit runs out first. With the 5000 ms
    // from requestTo the reply would arrive in time.
    r.readTimeoutMs = 1000;
    HttpReply reply = client.post(r);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, QStringLiteral("读取超时"));

    reply = client.post(requestTo(busy.port(), false));
    EXPECT_FALSE(reply.ok);
    // An HTTP error keeps its status but still counts as not ok, so a caller can tell a server
    // that answered 500 from one that was never reached, where the status stays 0.
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.error, QStringLiteral("HTTP 500"));

    reply = client.post(requestTo(ClosedLoopbackPort(), false));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.error.isEmpty());
}

TEST(HttpClientTest, HttpsVerifiesThePeerAndTrustsTheCertificateFileOfTheSetting) {
    HttpStub gateway([](const ReceivedHttp&) { return HttpStubAnswer{200, "<xml/>", 0, {}}; }, true);
    HttpClient client;
    HttpRequest r = requestTo(gateway.port(), true);

    const HttpReply untrusted = client.post(r);
    EXPECT_FALSE(untrusted.ok);
    EXPECT_FALSE(untrusted.error.isEmpty());
    EXPECT_TRUE(gateway.requests().isEmpty()) << "a request went to an unverified peer";

    r.caFile = TestCertificate::get().certFile;
    const HttpReply trusted = client.post(r);
    EXPECT_TRUE(trusted.ok) << trusted.error.toStdString();
    EXPECT_EQ(trusted.body, "<xml/>");

    // A missing file must fail the post instead of falling back to other trust, even though the
    // same client has just completed a trusted one.
    r.caFile = QStringLiteral("/nonexistent/gateway.pem");
    EXPECT_FALSE(client.post(r).ok);
}

TEST(SmtpClientTest, SendsOverStartTlsWithLoginSubjectBodyAndChineseAttachmentNames) {
    // The first flag makes the sink offer STARTTLS, the second makes it turn the session down, and
    // a third, used further below, makes it speak TLS from the first byte.
    SmtpSink sink({true, false});
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("商品销售汇总表.xls"));
    const QString second = dir.filePath(QStringLiteral("入库日报.xls"));
    for (const QString& path : {first, second}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file holds its own name plus the bytes 00 01 ff. The name shows that the two
        // attachments were not swapped, and the bytes, which are not valid UTF-8, show that
        // content is carried as binary. The file closes at the end of each round, before send
        // reads it.
        f.write(QFileInfo(path).fileName().toUtf8() + QByteArray("\x00\x01\xff", 3));
    }
    const SmtpServer server = loopbackServer(sink.port(), QStringLiteral("authcode-1"));
    MailMessage m;
    m.from = m.to = QStringLiteral("shop@example.com");
    m.subject = QStringLiteral("2026-12-15 日数据报表，一个比较长的标题，需要分成几个编码字才能放得下");
    m.body = QStringLiteral("2026-12-15 日数据报表，详见附件。");
    m.attachments = {first, second};
    m.highPriority = true;

    const MailResult result = SmtpClient::send(server, m);
    ASSERT_TRUE(result.sent()) << result.error.toStdString();

    const QList<ReceivedMail> mails = sink.mails();
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& mail = mails[0];
    EXPECT_TRUE(mail.startTls) << "the login went out before STARTTLS";
    EXPECT_TRUE(mail.encrypted);
    EXPECT_EQ(mail.authUser, server.user);
    EXPECT_EQ(mail.authPassword, server.password);
    EXPECT_EQ(mail.mailFrom, m.from);
    EXPECT_EQ(mail.rcptTo, m.to);
    EXPECT_EQ(mail.subject(), m.subject);
    EXPECT_TRUE(mail.headers.value("x-priority").startsWith("2"));
    // Indexes 1 and 2 are used below, so a wrong count must stop the test here. The body comes
    // first and the attachments follow in the order given.
    ASSERT_EQ(mail.parts.size(), 3);
    EXPECT_EQ(QString::fromUtf8(mail.parts[0].content), m.body);
    EXPECT_TRUE(mail.parts[0].headers.value("content-type").contains("charset=UTF-8"));
    for (int i : {1, 2}) {
        const QString name = QFileInfo(i == 1 ? first : second).fileName();
        EXPECT_EQ(mail.parts[i].fileNameExtended, name);
        EXPECT_EQ(mail.parts[i].fileNameWord, name);
        EXPECT_EQ(mail.parts[i].content, name.toUtf8() + QByteArray("\x00\x01\xff", 3));
        EXPECT_TRUE(mail.parts[i].headers.value("content-disposition").startsWith("attachment"));
    }
}

TEST(SmtpClientTest, NoLoginWithoutEncryptionAndAnUnreachableServerIsToldApartFromARefusal) {
    SmtpServer server = loopbackServer(ClosedLoopbackPort(), QStringLiteral("secret-code"));
    MailMessage m = testMail(server);

    MailResult r = SmtpClient::send(server, m);
    // ConnectFailed means the server was never reached; the other failures in this test, from a
    // missing STARTTLS to an unreadable attachment, come back as Refused.
    EXPECT_EQ(r.status, MailResult::Status::ConnectFailed);
    EXPECT_FALSE(r.error.isEmpty());

    // A server that offers no STARTTLS never sees the login.
    SmtpSink plain({false, false});
    server.port = plain.port();
    r = SmtpClient::send(server, m);
    EXPECT_EQ(r.status, MailResult::Status::Refused);
    EXPECT_TRUE(r.error.contains(QStringLiteral("STARTTLS"))) << r.error.toStdString();
    EXPECT_TRUE(plain.mails().isEmpty());
    // The greeting went through, so the session really began; the absence of AUTH and MAIL shows
    // that it ended before the password or an address went out.
    EXPECT_TRUE(plain.commands().contains("EHLO"));
    EXPECT_FALSE(plain.commands().contains("AUTH"));
    EXPECT_FALSE(plain.commands().contains("MAIL"));

    // An untrusted certificate stops the session before the login as well.
    SmtpSink sink({true, false});
    server.port = sink.port();
    server.caFile.clear();
    r = SmtpClient::send(server, m);
    EXPECT_EQ(r.status, MailResult::Status::Refused);
    EXPECT_FALSE(sink.commands().contains("AUTH"));
    // The certificate is restored so that the following refusals come from their own cause and not
    // from a failed handshake.
    server.caFile = TestCertificate::get().certFile;

    SmtpSink refusing({true, true});
    server.port = refusing.port();
    r = SmtpClient::send(server, m);
    EXPECT_EQ(r.status, MailResult::Status::Refused);
    EXPECT_FALSE(r.error.contains(server.password));
    EXPECT_TRUE(refusing.mails().isEmpty());

    server.port = sink.port();
    m.attachments = {QStringLiteral("/nonexistent/入库日报.xls")};
    r = SmtpClient::send(server, m);
    EXPECT_EQ(r.status, MailResult::Status::Refused);
    m.attachments.clear();
    m.to = QStringLiteral("a@b.c>\r\nRCPT TO:<x@y.z");
    EXPECT_EQ(SmtpClient::send(server, m).status, MailResult::Status::Refused);
    EXPECT_TRUE(sink.mails().isEmpty()) << "a refused message reached the server";

    // A server that keeps silent: the raised abort flag ends the exchange instead of its time-outs.
    LoopbackServer silent([](QSslSocket*) {}, false);
    server.port = silent.port();
    // The flag is raised before send begins, so the result does not depend on timing. The mail is
    // built anew because m still holds the malformed recipient.
    const std::atomic<bool> abort{true};
    r = SmtpClient::send(server, testMail(server), &abort);
    EXPECT_EQ(r.status, MailResult::Status::Refused);
    EXPECT_EQ(r.error, QStringLiteral("已中止"));
}

TEST(SmtpClientTest, TheHostSettingChoosesThePortAndPort465SpeaksTlsFromTheStart) {
    // Rows give the typed setting and the expected host, port and TLS choice. A missing port
    // becomes 25, blanks around the setting are dropped, and 70000 fails because ports end at
    // 65535. For rows with ok false the last three columns are not read.
    const struct {
        const char* setting;
        bool ok;
        const char* host;
        int port;
        bool tls;
    } cases[] = {
        {"smtp.qq.com", true, "smtp.qq.com", 25, false},
        {" smtp.163.com:587 ", true, "smtp.163.com", 587, false},
        {"smtp.qq.com:465", true, "smtp.qq.com", 465, true},
        {"smtp.qq.com:", false, "", 0, false},
        {"smtp.qq.com:70000", false, "", 0, false},
        {"smtp.qq.com:x25", false, "", 0, false},
        {":25", false, "", 0, false},
        {"", false, "", 0, false},
        {"evil.com/x?y", false, "", 0, false},
        {"user@evil.com", false, "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        SmtpServer s;
        // A rejected setting has to leave the host as it was; this preset value shows whether a
        // failed parse wrote into it.
        s.host = QStringLiteral("kept");
        ASSERT_EQ(SmtpClient::setHost(s, QString::fromUtf8(c.setting)), c.ok);
        if (!c.ok) {
            EXPECT_EQ(s.host, QStringLiteral("kept"));
            continue;
        }
        EXPECT_EQ(s.host, QString::fromUtf8(c.host));
        EXPECT_EQ(s.port, c.port);
        EXPECT_EQ(s.tlsFromStart, c.tls);
    }

    // STARTTLS is not offered here, so the encryption checked below can only come from TLS at
    // connect time.
    SmtpSink sink({false, false, true});
    SmtpServer server = loopbackServer(sink.port(), QStringLiteral("code-9"));
    server.tlsFromStart = true;  // what port 465 chooses; the sink listens elsewhere
    const MailResult r = SmtpClient::send(server, testMail(server));
    ASSERT_TRUE(r.sent()) << r.error.toStdString();
    ASSERT_EQ(sink.mails().size(), 1);
    EXPECT_TRUE(sink.mails()[0].encrypted);
    EXPECT_EQ(sink.mails()[0].authPassword, QStringLiteral("code-9"));
}
