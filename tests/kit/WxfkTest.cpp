/*
 * Drives the payment dialog through a scripted operator against a loopback gateway stub, and
 * checks what the caller gets back and what is recorded. The order number, amount and mode go in
 * through Comm arguments; the flag and result come back the same way, with flag "1" for paid and
 * an empty flag otherwise. The stub's mode and trade state decide each answer, so a test sets them
 * before the key press that sends the request. Expected messages are likewise queued on ui before
 * the key that raises them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include "core/database/InstallSettings.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "kit/dialogs/Wxfk.h"
#include "platform/BusyWait.h"
#include "platform/Modal.h"
#include "platform/Timings.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The dialog, through Comm::csKey, and the stub must hold the same key, and the first test
// searches for this exact text to prove it does not leak.
const QString kKey = QStringLiteral("WxfkKey0123456789abcdefghijklmnop");

// The dialog as its callers open it, against the loopback gateway named in the installation file.
class WxfkTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::csMchid = QStringLiteral("105510000001");
        Comm::csKey = kKey;
        Comm::companyShortName = QStringLiteral("青禾茶庄");
        Comm::localIp = QStringLiteral("192.168.1.20");
        // The stub has to exist before the settings are written, because its port goes into the
        // host entry.
        stub = std::make_unique<PayGatewayStub>(kKey);
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PayGateway/Host"), QStringLiteral("127.0.0.1:%1").arg(stub->port()));
        ini.setValue(QStringLiteral("PayGateway/CaFile"), TestCertificate::get().certFile);
    }
    void TearDown() override {
        stub.reset();
        KitFixture::TearDown();
    }

    struct HandBack {
        QString flag, result;
    };
    // Shows the dialog for order `order` and amount `amount` from `mode`; `body` works in it.
    HandBack open(const std::function<void(Person&, TF_Wxfk&)>& body, const QString& amount = "12.5",
                  const QString& mode = "pos") {
        // The script is queued first, since Modal::Show below does not return until the dialog is
        // done.
        ui->modal("TF_Wxfk", [&](QDialog& d) {
            Person p(&d);
            EXPECT_EQ(p.shown("tddh"), QStringLiteral("XS24032010001"));
            // The query button starts hidden on every showing, even if an earlier one ended with a
            // payment pending.
            EXPECT_FALSE(static_cast<TF_Wxfk&>(d).btnFkcx->isVisible());
            body(p, static_cast<TF_Wxfk&>(d));
            return d.result();
        });
        Comm::ArgGuard args{{Comm::argOrderNo, QStringLiteral("XS24032010001")},
                            {Comm::argResult, amount},
                            {Comm::argSource, mode}};
        args.clearOnExit(Comm::argFlag);
        Modal::Show(*F_Wxfk());
        EXPECT_TRUE(ui->finished());
        // The returned strings are built before args is destroyed, so they hold the dialog's
        // answer although the guard then cleans up the shared arguments.
        return {Comm::argFlag, Comm::argResult};
    }
    static void pay(Person& p) {
        // Eighteen digits, within the 10 to 30 that the dialog accepts as a code.
        p.type("tsqm", QStringLiteral("134567890123456789"));
        p.press(Qt::Key_F5);
    }
    int records() { return count("SELECT COUNT(*) FROM jxc_wxfk"); }

    std::unique_ptr<PayGatewayStub> stub;
};

TEST_F(WxfkTest, APaidPaymentIsHandedBackAsPaidAndRecordedWithTheCallersMode) {
    const HandBack back = open([&](Person& p, TF_Wxfk& w) {
        ui->info(QStringLiteral("支付成功"));
        pay(p);
        EXPECT_TRUE(w.rfk->toPlainText().contains(QStringLiteral("transaction_id")));
        p.press(Qt::Key_Escape);
    });
    EXPECT_EQ(back.flag, QStringLiteral("1"));
    EXPECT_EQ(back.result, QStringLiteral("12.5"));
    EXPECT_EQ(text("SELECT wx_flag || '|' || gl_djh FROM jxc_wxfk"), QStringLiteral("pos|XS24032010001"));
    // The amount is stored in hundredths: 12.5 becomes 1250.
    EXPECT_DOUBLE_EQ(num("SELECT total_fee FROM jxc_wxfk"), 1250);
    // The merchant key went into no request, no working file and nothing shown.
    for (const ReceivedHttp& r : stub->requests()) EXPECT_FALSE(r.body.contains(kKey.toUtf8()));
    // Checked while the stub and the home folder still exist; TearDown comes later.
    EXPECT_TRUE(QDir(home() + "/tmp").entryList(QDir::Files).isEmpty());
    for (const QString& s : ui->shown()) EXPECT_FALSE(s.contains(kKey));
    QDirIterator files(home(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        // Database files are left out of the search, and so is a file that cannot be opened.
        if (f.fileName().endsWith(QLatin1String(".db")) || !f.open(QIODevice::ReadOnly)) continue;
        EXPECT_FALSE(f.readAll().contains(kKey.toUtf8())) << f.fileName().toStdString();
    }
}

TEST_F(WxfkTest, APendingPaymentIsPaidOnlyOnceAQueryAnswersSuccess) {
    stub->setMode(PayGatewayStub::Mode::Pending);
    const HandBack back = open([&](Person& p, TF_Wxfk& w) {
        ui->info(QStringLiteral("需要用户输入支付密码"));
        pay(p);
        EXPECT_TRUE(w.btnFkcx->isVisible());
        EXPECT_TRUE(w.gatewayQueryPending);
        // Still paying on the phone.
        stub->setMode(PayGatewayStub::Mode::Paid);
        // The stub now answers normally, but the trade state still says unfinished, so the first
        // query must leave the payment pending.
        stub->setTradeState(QStringLiteral("USERPAYING"));
        ui->info(QStringLiteral("USERPAYING—用户支付中 付款金额：1250 分"));
        p.press(Qt::Key_F6);
        stub->setTradeState(QStringLiteral("SUCCESS"));
        ui->info(QStringLiteral("SUCCESS—支付成功 付款金额：1250 分"));
        p.press(Qt::Key_F6);
        EXPECT_FALSE(w.gatewayQueryPending);
        p.press(Qt::Key_Escape);
    });
    EXPECT_EQ(back.flag, QStringLiteral("1"));
    EXPECT_EQ(back.result, QStringLiteral("12.5"));
    // The record keeps the message from the payment's own answer, although the later query
    // succeeded.
    EXPECT_EQ(text("SELECT err_msg FROM jxc_wxfk"), QStringLiteral("需要查询"));
}

TEST_F(WxfkTest, RefusedBadlySignedAndBrokenPaymentsAreNotPaid) {
    const struct {
        PayGatewayStub::Mode mode;
        const char* shown;
    } cases[] = {{PayGatewayStub::Mode::Refused, "授权码已过期"},
                 {PayGatewayStub::Mode::BadSign, "支付失败"},
                 {PayGatewayStub::Mode::Broken, "错误提示: HTTP 500"},
                 {PayGatewayStub::Mode::Slow, "错误提示: 读取超时"}};
    // Timings are shared by the whole process, so the normal value is kept here and put back after
    // the loop.
    const int readMs = Timings::current().payReadMs;
    // Three seconds against a read limit of 1000 ms in the Slow case, so the read times out before
    // the answer comes.
    stub->setSlowDelayMs(3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        stub->setMode(c.mode);
        // Only the stalled gateway is waited for a short time: a busy machine's handshake is not.
        Timings::current().payReadMs = c.mode == PayGatewayStub::Mode::Slow ? 1000 : readMs;
        // The gateway is waited for behind a note while the window keeps painting.
        QString note;
        // The observer writes to a local of this loop pass, so the body removes it before that
        // variable goes out of scope.
        BusyWait::setObserver([&note](QWidget& w) { note = w.findChild<QLabel*>()->text(); });
        const HandBack back = open([&](Person& p, TF_Wxfk&) {
            ui->info(QString::fromUtf8(c.shown));
            pay(p);
            BusyWait::setObserver(nullptr);
            EXPECT_EQ(note, QStringLiteral("正在连接支付网关，请稍候……"));
            // Changing the amount after the failure shows that an unpaid exit returns whatever the
            // field holds, with an empty flag to tell it from a payment.
            p.type("tzje", QStringLiteral("9"));
            p.press(Qt::Key_Escape);
        });
        EXPECT_EQ(back.flag, QString());
        EXPECT_EQ(back.result, QStringLiteral("9")) << "the amount field, not a payment";
    }
    Timings::current().payReadMs = readMs;
    // None of the four failures may leave a payment record behind.
    EXPECT_EQ(records(), 0);
}

TEST_F(WxfkTest, ClosingWhilePendingQueriesOnceMoreAndAsksUnlessItSucceeded) {
    stub->setMode(PayGatewayStub::Mode::Pending);
    // The last query answers SUCCESS: paid without a question.
    HandBack back = open([&](Person& p, TF_Wxfk&) {
        ui->info();
        pay(p);
        // The mode is switched after the payment so that the query sent by Esc is answered with
        // the trade state instead of Pending.
        stub->setMode(PayGatewayStub::Mode::Paid);
        stub->setTradeState(QStringLiteral("SUCCESS"));
        ui->info(QStringLiteral("SUCCESS—支付成功 付款金额：1250 分"));
        p.press(Qt::Key_Escape);
    });
    EXPECT_EQ(back.flag, QStringLiteral("1"));

    // NOTPAY: the question; No stays, Yes leaves unpaid with the caller's amount.
    stub->setMode(PayGatewayStub::Mode::Pending);
    const QString question = QStringLiteral("该笔付款尚未确认，顾客稍后仍可能付款成功，确认退出吗？");
    back = open([&](Person& p, TF_Wxfk& w) {
        ui->info();
        pay(p);
        stub->setMode(PayGatewayStub::Mode::Paid);
        stub->setTradeState(QStringLiteral("NOTPAY"));
        // Esc answers the question with No, so the window must still be visible.
        ui->esc(question);
        p.press(Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        // Confirms the first question was used up before the same one is queued again.
        EXPECT_TRUE(ui->finished());
        // Typed to prove that leaving a pending payment ignores the field: the result is still
        // 12.5, not 3.
        p.type("tzje", QStringLiteral("3"));
        ui->enter(question);
        p.press(Qt::Key_Escape);
    });
    EXPECT_EQ(back.flag, QString());
    EXPECT_EQ(back.result, QStringLiteral("12.5"));
    // The stub counts across both showings: one payment and one query in the first, one payment
    // and two queries in the second, one for each Esc.
    EXPECT_EQ(stub->requests().size(), 5);  // two payments and three queries
    // The mark outlives the showing; a new payment clears it.
    EXPECT_TRUE(F_Wxfk()->gatewayQueryPending);
}

TEST_F(WxfkTest, InputIsCheckedBeforeAnythingIsSent) {
    // Each row breaks one rule and keeps the other field valid: an empty code, a zero amount, and
    // a code of five digits where at least 10 are needed.
    const struct {
        const char* code;
        const char* amount;
        const char* message;
    } cases[] = {{"", "12.5", "授权码不能为空！"},
                 {"134567890123456789", "0", "付款金额必须大于0！"},
                 {"13456", "12.5", "授权码必须是10到30位数字！"}};
    for (const auto& c : cases) {
        open(
            [&](Person& p, TF_Wxfk&) {
                p.type("tsqm", QString::fromLatin1(c.code));
                ui->info(QString::fromUtf8(c.message));
                p.press(Qt::Key_F5);
                // Nothing is pending after a refused input, so Esc closes without a question.
                p.press(Qt::Key_Escape);
            },
            QString::fromLatin1(c.amount));
    }
    EXPECT_TRUE(stub->requests().isEmpty());
}

}  // namespace
