/*
 * Checks the daily report mail from the due check to the log, against mail servers running on the
 * loopback address. sendmail writes the workbooks into a temporary folder and returns, the
 * exchange then runs on in a thread, and sendmailFinished reports how it ended. Success records
 * the day in e_date, while a failure leaves the date alone and writes one log line. In each case
 * the temporary files must be gone afterwards. The clock stands at 2026-12-16, so the reports are
 * those of the 15th.
 */
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

#include "admin/SendMail.h"
#include "core/database/InstallSettings.h"
#include "core/state/CommClock.h"
#include "core/state/CommLoad.h"
#include "core/state/CommMemberSettings.h"
#include "kit/Kept.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/LoopbackPeers.h"

namespace {

// The mailbox's login code. It must reach the server as the password and must not turn up in the
// log.
const QString kCode = QStringLiteral("auth-code-7");
const QString kFailurePrefix = QStringLiteral("每日数据报表邮件发送失败：");

class SendMailTest : public KitFixture {
protected:
    // The test certificate is written to the install settings before a mail goes out, so that the
    // encrypted connection to the local server can be verified.
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Mail/CaFile"), TestCertificate::get().certFile);
    }
    // The shop's own mailbox at `host`, sending on, last sent on the 1st.
    void mailbox(const QString& host, const QString& fj = QStringLiteral("1000"), int kind = 1) {
        // fj has one digit for each of the flags e_fj1 to e_fj4, so "1000" ticks the first alone.
        // Setting e_date back to the 1st makes the mail due again, whatever an earlier call
        // recorded.
        exec(
            "UPDATE jxc_email SET e_lx = ?, e_email = ?, e_smtp = ?, e_sqpwd = ?, e_fj1 = ?, e_fj2 = ?, "
            "e_fj3 = ?, e_fj4 = ?, e_send = 1, e_date = '2026-12-01'",
            {kind, QStringLiteral("shop@example.com"), host, kCode, fj.mid(0, 1).toInt(),
             fj.mid(1, 1).toInt(), fj.mid(2, 1).toInt(), fj.mid(3, 1).toInt()});
        // The row alone changes nothing in memory; this load brings it into the settings and sets
        // mailDue.
        Comm::LoadSystemParameters();
    }
    static QString sinkHost(quint16 port) { return QStringLiteral("127.0.0.1:%1").arg(port); }
    // Runs the daily mail to its end; false when it never started or never ended.
    static bool runDailyMail(bool* sent = nullptr) {
        TF_SendMail* m = F_SendMail();
        QSignalSpy done(m, &TF_SendMail::sendmailFinished);
        m->sendmail();
        // The signal may already have come during sendmail. The spy is looked at first, because
        // wait counts only new signals and would then sit out its 20 seconds.
        if (done.isEmpty() && !done.wait(20000)) return false;
        if (sent) *sent = done.first().first().toBool();
        return true;
    }
    static QString eDate() { return DBO::QueryValue(QStringLiteral("SELECT e_date FROM jxc_email")); }
    static QStringList failureLines() {
        QStringList out;
        const DBO::Rows rows = DBO::OpenSelectSql(
            QStringLiteral("SELECT log_note FROM jxc_log WHERE log_note LIKE ? ORDER BY id"),
            {kFailurePrefix + "%"});
        for (int i = 0; i < rows.count(); ++i) out << rows.text(i, QStringLiteral("log_note"));
        return out;
    }
    // Lists whatever lies below the temporary folder, subfolders included, so even an empty folder
    // left behind counts as a leftover.
    QStringList leftovers() const {
        QStringList out;
        QDirIterator it(home() + QStringLiteral("/tmp"), QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next();
        return out;
    }
};

TEST_F(SendMailTest, YesterdaysFilesGoOutOnceADayEachMailWithOnlyItsOwnAttachments) {
    SmtpSink sink({true, false});
    // Four ticks give five files, so one tick stands for two reports. The round with a single tick
    // comes second on purpose: a file kept over from the first mail would show up in it.
    const struct {
        const char* ticked;
        QStringList names;
    } cases[] = {
        {"1111",
         {QStringLiteral("商品销售汇总表.xlsx"), QStringLiteral("商品销售分类统计表.xlsx"),
          QStringLiteral("业务员业绩统计.xlsx"), QStringLiteral("销售退货单据表.xlsx"),
          QStringLiteral("入库日报.xlsx")}},
        {"1000", {QStringLiteral("商品销售汇总表.xlsx")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked);
        mailbox(sinkHost(sink.port()), QString::fromLatin1(c.ticked));
        ASSERT_TRUE(Comm::memberSettings.dailyMailDue());
        // The sink keeps the mails of earlier rounds, so one new mail is checked as a difference
        // and the last entry is the one to read.
        const qsizetype before = sink.mails().size();

        TF_SendMail* m = F_SendMail();
        QSignalSpy done(m, &TF_SendMail::sendmailFinished);
        m->sendmail();
        // The exchange runs on while the user works: no wait note, the call is back at once.
        EXPECT_TRUE(m->sending());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_TRUE(done.wait(20000));
        EXPECT_TRUE(done.first().first().toBool());
        EXPECT_FALSE(m->sending());

        ASSERT_EQ(sink.mails().size(), before + 1);
        const ReceivedMail mail = sink.mails().last();
        EXPECT_TRUE(mail.startTls);
        EXPECT_EQ(mail.authUser, QStringLiteral("shop@example.com"));
        EXPECT_EQ(mail.authPassword, kCode);
        EXPECT_EQ(mail.rcptTo, QStringLiteral("shop@example.com"));
        EXPECT_EQ(mail.subject(), QStringLiteral("2026-12-15 日数据报表"));
        EXPECT_TRUE(mail.headers.value("x-priority").startsWith("2"));
        // The text is part 0, so attachment i is found in part i + 1.
        ASSERT_EQ(mail.parts.size(), c.names.size() + 1);
        EXPECT_EQ(QString::fromUtf8(mail.parts[0].content),
                  QStringLiteral("2026-12-15 日数据报表，详见附件。"));
        EXPECT_TRUE(mail.parts[0].headers.value("content-type").contains("charset=UTF-8"));
        for (int i = 0; i < c.names.size(); ++i) {
            SCOPED_TRACE(c.names[i].toStdString());
            // The Chinese file name travels in two encodings, since mail programs differ in which
            // one they read. Both must decode to the same name.
            EXPECT_EQ(mail.parts[i + 1].fileNameWord, c.names[i]);
            EXPECT_EQ(mail.parts[i + 1].fileNameExtended, c.names[i]);
            // An xlsx workbook is a zip archive, and such a file begins with the letters PK.
            EXPECT_TRUE(mail.parts[i + 1].content.startsWith("PK")) << "not a workbook";
        }
        EXPECT_EQ(eDate(), QStringLiteral("2026-12-16"));
        EXPECT_EQ(Comm::mailDue, QStringLiteral("0"));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    }

    // A second run on the same day finds the day recorded and sends nothing.
    Comm::mailDue = QStringLiteral("1");
    const qsizetype sent = sink.mails().size();
    QSignalSpy done(F_SendMail(), &TF_SendMail::sendmailFinished);
    F_SendMail()->sendmail();
    EXPECT_FALSE(F_SendMail()->sending());
    // A false result is the wanted one: within 300 ms no end is reported, because no exchange was
    // started.
    EXPECT_FALSE(done.wait(300));
    EXPECT_EQ(sink.mails().size(), sent);
    EXPECT_EQ(Comm::mailDue, QStringLiteral("0"));
    EXPECT_TRUE(failureLines().isEmpty());
}

// A failure is one log line with its reason; the day stays open for the next start and no file stays.
TEST_F(SendMailTest, AFailureIsLoggedOnceKeepsTheDayOpenAndLeavesNoFiles) {
    // The first flag offers STARTTLS, the second refuses the login.
    SmtpSink refusing({true, true});
    SmtpSink plain({false, false});
    const struct {
        const char* what;
        QString host;
        int kind;
        const char* reason;  // part of the logged reason
    } cases[] = {
        {"nobody listens", sinkHost(ClosedLoopbackPort()), 1, ""},
        {"login refused", sinkHost(refusing.port()), 1, ""},
        {"no STARTTLS", sinkHost(plain.port()), 1, "STARTTLS"},
        {"shared mailbox not set up", QString(), 2, "系统邮箱未配置"},
    };
    // Log lines pile up over the cases, so the expected total rises by one each round; a failure
    // logged twice or not at all breaks the count.
    int lines = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mailbox(c.host, QStringLiteral("1111"), c.kind);
        // Starts as true, so the false expected below has to come from the signal.
        bool sent = true;
        ASSERT_TRUE(runDailyMail(&sent));
        EXPECT_FALSE(sent);
        const QStringList logged = failureLines();
        ASSERT_EQ(logged.size(), ++lines);
        EXPECT_GT(logged.last().size(), kFailurePrefix.size());
        EXPECT_TRUE(logged.last().contains(QString::fromUtf8(c.reason))) << logged.last().toStdString();
        EXPECT_FALSE(logged.last().contains(kCode));
        EXPECT_EQ(eDate(), QStringLiteral("2026-12-01"));
        // The flag is cleared after a failure too, so this session does not try again. e_date
        // still holds the old day, which is what makes the mail due at the next load.
        EXPECT_EQ(Comm::mailDue, QStringLiteral("0"));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    }
    EXPECT_TRUE(refusing.mails().isEmpty());
    EXPECT_TRUE(plain.mails().isEmpty());
    EXPECT_FALSE(plain.commands().contains("AUTH")) << "the code went to a server without encryption";

    // The next start finds the mail due again.
    Comm::LoadSystemParameters();
    EXPECT_EQ(Comm::mailDue, QStringLiteral("1"));
}

// Closing the program while the server keeps the exchange waiting: the thread ends, its files go,
// the day stays open, and nothing reaches a window or the log after the mail object is gone.
TEST_F(SendMailTest, ClosingTheProgramMidExchangeEndsTheThreadAndLeavesNoFiles) {
    // Atomic because the server's callback sets it, possibly on another thread, while the test
    // polls it.
    std::atomic<bool> reached{false};
    // Accepts the connection and then says nothing, so the client stays waiting for the greeting.
    LoopbackServer silent([&reached](QSslSocket*) { reached = true; }, false);
    mailbox(sinkHost(silent.port()), QStringLiteral("1111"));
    F_SendMail()->sendmail();
    ASSERT_TRUE(F_SendMail()->sending());
    EXPECT_FALSE(leftovers().isEmpty()) << "the files are written before the exchange";
    // Waits up to 200 times 50 ms, about ten seconds, with the event loop running. Closing before
    // the connection stands would not test an exchange in progress.
    for (int i = 0; i < 200 && !reached; ++i) QTest::qWait(50);
    ASSERT_TRUE(reached);

    // Destroys the mail object as the end of the program does. Events still queued are then
    // processed, so a late report from the thread would appear as a log line in the last check.
    KeptRegistry::destroyAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_EQ(eDate(), QStringLiteral("2026-12-01"));
    EXPECT_TRUE(failureLines().isEmpty());
}

}  // namespace
