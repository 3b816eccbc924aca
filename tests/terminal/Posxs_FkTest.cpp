/*
 * Checks the payment dialog of the till: how it fills the tender fields, which amounts it refuses
 * and what a save leaves in the database. A test opens a sale with open(), hands its keystrokes to
 * checkout() and looks at the tables after the dialog has closed. Message boxes block too, so
 * their answers are queued on `ui` before the key that brings them up, and ui->finished() then
 * confirms that the script was used up. Unless combined payment is on, the dialog itself moves the
 * unpaid rest into the field the cashier enters.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <functional>

#include "core/database/InstallSettings.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/report/Report.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "terminal/Posxs_Fk.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"
#include "tests/terminal/CheckoutFixture.h"

namespace {

const QString kBalanceQuestion =
    QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？");

// The till with an open sale, checked out through "=" or F5 as the cashier does; the dialog is driven
// by `act` when it shows.
class Posxs_FkTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        exec("UPDATE jxc_posprint SET pp_zjdy = 0, pp_bzxx = 0");
        // This 1 is the round-off limit to which the tests below see 1.5 and 5 cut down.
        exec("UPDATE jxc_admin SET a_zreoje = 1 WHERE a_name = 'admin'");
    }
    // A sale of `lines` (goods, quantity, price) for `member` whose card the till shows with `balance`.
    TF_PosMainForm* open(const std::vector<std::tuple<const char*, double, double>>& lines,
                         const QString& member = "100001", const QString& balance = "") {
        TF_PosMainForm* w = till();
        for (const auto& [goods, qty, price] : lines)
            line(QLatin1String(goods), qty, price, w->currentSaleNo);
        w->currentMemberSn = member;
        // The lines went straight into the table, so the till has to work out its total again
        // before checkout.
        w->updateBottomHjje();
        w->hyBalance->setText(balance);
        // An opener is installed only if the till has none; posFk() then brings up the dialog for
        // the queued script.
        if (!w->checkoutDialog) w->checkoutDialog = [] { Modal::Show(*F_Posxs_Fk()); };
        return w;
    }
    void checkout(TF_PosMainForm* w, const std::function<void(Person&, TF_Posxs_Fk&)>& act) {
        // `act` is copied into the script, which runs later, inside posFk(). The cast relies on
        // the object name belonging to that class.
        ui->modal("TF_Posxs_Fk", [act](QDialog& d) {
            Person p(&d);
            act(p, static_cast<TF_Posxs_Fk&>(d));
            // If `act` leaves the dialog open, the script returns 0, the value of
            // QDialog::Rejected.
            return d.isVisible() ? 0 : d.result();
        });
        w->posFk();
    }
    static int heads() { return count("SELECT count(*) FROM jxc_lsxsd"); }
    static double head(const char* column) {
        // A column name cannot be bound as a parameter, so it is put into the statement text; the
        // callers pass literals.
        return num(QStringLiteral("SELECT %1 FROM jxc_lsxsd WHERE gl_djh = ?").arg(QLatin1String(column)),
                   {kSale});
    }
};

TEST_F(Posxs_FkTest, CombinedPaymentOfCashAndBankCardSavesAndTheTillStartsTheNextSale) {
    TF_PosMainForm* w = open({{"G1", 1, 50}, {"G2", 2, 15}});
    checkout(w, [](Person& p, TF_Posxs_Fk& d) {
        EXPECT_EQ(p.shown("yfje"), "80");
        EXPECT_FALSE(d.tczk->isEnabled());  // the walk-in customer has no card
        EXPECT_EQ(p.focus(), d.tfkje);
        // Combined payment switches the automatic filling off, so 30 and 50 stay as typed and
        // together meet the due of 50 + 2 × 15 = 80.
        p.press(Qt::Key_F8);
        EXPECT_TRUE(d.chkLh->isChecked());
        p.type("tfkje", "30");
        p.type("tyhk", "50");
        EXPECT_EQ(p.shown("zlje"), "0.00");
        p.type("tnote", QStringLiteral("开票"));
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(heads(), 1);
    EXPECT_DOUBLE_EQ(head("pos_xj"), 30);
    EXPECT_DOUBLE_EQ(head("pos_yhk"), 50);
    EXPECT_DOUBLE_EQ(head("pos_zffs"), 5);
    EXPECT_EQ(value("SELECT ls_note FROM jxc_lsxsd"), QStringLiteral("开票"));
    EXPECT_EQ(w->currentSaleNo, "XS24032010002");
    EXPECT_EQ(w->hjje->text(), "0");
    EXPECT_TRUE(Comm::argExtra.isEmpty());
}

TEST_F(Posxs_FkTest, WithoutCombinedPaymentEnteringAFieldTakesTheWholeDue) {
    TF_PosMainForm* w = open({{"G1", 1, 50}, {"G2", 2, 15}});
    checkout(w, [this](Person& p, TF_Posxs_Fk& d) {
        p.click("tyhk");
        // Entering the bank card field puts the whole 80 there and leaves cash at 0. Typing 20
        // over it does not send the other 60 back to cash, so the change reads 20 − 80 = −60.
        EXPECT_DOUBLE_EQ(d.tyhk->value(), 80);
        EXPECT_DOUBLE_EQ(d.tfkje->value(), 0);
        p.type("tyhk", "20");
        EXPECT_DOUBLE_EQ(d.tfkje->value(), 0);
        EXPECT_EQ(p.shown("zlje"), "-60.00");
        ui->info(QStringLiteral("付款金额不足，不能保存！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        // The round-off is cut to the limit of 1; the typed bank amount stays as typed.
        p.type("tmlje", "1.5");
        EXPECT_DOUBLE_EQ(d.tmlje->value(), 1);
        EXPECT_DOUBLE_EQ(d.tyhk->value(), 20);
        // The round-off counts towards the due: 20 + 1 − 80 = −59. A card payment of 79 then
        // closes the gap.
        EXPECT_EQ(p.shown("zlje"), "-59.00");
        p.type("tyhk", "79");
        EXPECT_EQ(p.shown("zlje"), "0.00");
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(head("pos_yhk"), 79);
    // ls_sfje is the due less the round-off, 80 − 1 = 79.
    EXPECT_DOUBLE_EQ(head("ls_sfje"), 79);
    EXPECT_DOUBLE_EQ(head("pos_mlje"), 1);
}

TEST_F(Posxs_FkTest, TypedTendersStayAndCombinedPaymentLeavesNoTenderTheCashierDidNotType) {
    TF_PosMainForm* w = open({{"G1", 1, 50}, {"G2", 2, 15}});
    checkout(w, [](Person& p, TF_Posxs_Fk& d) {
        p.type("tfkje", "10");
        p.tab();
        // The card is shut for the walk-in customer: Tab lands on the bank card, which takes the rest.
        EXPECT_EQ(p.focus(), d.tyhk);
        EXPECT_DOUBLE_EQ(d.tfkje->value(), 10);
        // The dialog fills in 80 − 10 = 70 here. At the next Tab that amount moves on to the
        // voucher, while the typed 10 stays.
        EXPECT_DOUBLE_EQ(d.tyhk->value(), 70);
        p.tab();
        EXPECT_DOUBLE_EQ(d.tfkje->value(), 10);
        EXPECT_DOUBLE_EQ(d.tyhk->value(), 0);
        EXPECT_DOUBLE_EQ(d.tdjq->value(), 70);
        EXPECT_EQ(p.shown("zlje"), "0.00");
        // Combined payment: the voucher the dialog filled in goes, the cashier pays it all in cash.
        p.press(Qt::Key_F8);
        EXPECT_DOUBLE_EQ(d.tdjq->value(), 0);
        // Just the typed 10 is left against 80. Typing 100 over it then gives 20 in change.
        EXPECT_EQ(p.shown("zlje"), "-70.00");
        p.type("tfkje", "100");
        EXPECT_EQ(p.shown("zlje"), "20.00");
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(head("pos_xj"), 100);
    // One sum covers the other tenders; a leftover in one of them would be recorded as money the
    // cashier did not take.
    EXPECT_DOUBLE_EQ(
        head("pos_yhk") + head("pos_djq") + head("pos_czk") + head("pos_wxje") + head("pos_zfbje"), 0);
    EXPECT_DOUBLE_EQ(head("pos_zlje"), 20);
}

TEST_F(Posxs_FkTest, BadTendersAndRoundOffsAreRefusedAndNothingIsStored) {
    TF_PosMainForm* w = open({{"G1", 1, 50}, {"G2", 2, 15}});
    const QString nonCash =
        QStringLiteral("银行卡、储值卡、代金券、微信和支付宝的合计不能超过应付金额，只有现金可以找零！");
    checkout(w, [&](Person& p, TF_Posxs_Fk& d) {
        // Non-cash tenders may reach the 80 but not pass it, which 80.01 tests by one cent. Cash
        // may exceed the due, but has an upper bound of its own that 100000 breaks.
        const struct {
            const char* field;
            const char* typed;
            QString message;
        } cases[] = {
            {"tyhk", "9999999999999", nonCash},
            {"tzfbje", "80.01", nonCash},
            {"tfkje", "100000", QStringLiteral("付款金额太高，不能保存！")},
            {"tdjq", "-5", QStringLiteral("付款金额不能为负数，不能保存！")},
        };
        // With combined payment on, the dialog fills in nothing itself, so each case is judged on
        // the one amount it types.
        p.press(Qt::Key_F8);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            p.type(QLatin1String(c.field), QLatin1String(c.typed));
            ui->info(c.message);
            p.press(Qt::Key_F5);
            EXPECT_TRUE(ui->finished());
            EXPECT_TRUE(d.isVisible());
            // Back to 0, or the refused amount would still count in the next case.
            p.type(QLatin1String(c.field), "0");
        }
        // The round-off takes no minus: "-5" arrives as 5 and is cut to the limit of 1.
        p.type("tmlje", "-5");
        EXPECT_DOUBLE_EQ(d.tmlje->value(), 1);
        // With the round-off, a bank card for the whole due would pay out the round-off as change.
        p.type("tyhk", "80");
        // With 1 rounded off, 79 is due, so 80 on the card is 1 too much.
        ui->info(nonCash);
        p.press(Qt::Key_F5);
        p.press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(heads(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
}

TEST_F(Posxs_FkTest, ACardBelowTheDueIsAskedAboutAndNoStopsTheSave) {
    TF_PosMainForm* w = open({{"G1", 1, 50}, {"G2", 2, 15}}, "200001", "30");
    // The till's label already shows 30; the stored balance is set to match, so paying 30 from the
    // card must bring it to exactly 0.
    exec("UPDATE jxc_hyxx SET hy_zhje = 30 WHERE hy_sn = '200001'");
    checkout(w, [this](Person& p, TF_Posxs_Fk& d) {
        EXPECT_EQ(p.shown("zhje"), "30");
        EXPECT_DOUBLE_EQ(d.tczk->value(), 30);
        // The card gives all of its 30 and cash takes the rest, 80 − 30 = 50.
        EXPECT_DOUBLE_EQ(d.tfkje->value(), 50);
        // Esc answers no and the dialog stays open; Enter at the second try lets the save through.
        ui->esc(kBalanceQuestion);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        ui->enter(kBalanceQuestion);
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(head("pos_czk"), 30);
    EXPECT_DOUBLE_EQ(head("pos_xj"), 50);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'"), 0);
}

TEST_F(Posxs_FkTest, AnF5QueuedDuringTheSaveFindsNothingToDo) {
    TF_PosMainForm* w = open({{"G2", 1, 15}});
    checkout(w, [](Person& p, TF_Posxs_Fk& d) {
        // The cashier presses F5 twice in a row: the second waits in the queue while the first saves.
        QCoreApplication::postEvent(d.tfkje, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
        p.press(Qt::Key_F5);
        // A further attempt, made directly after the save. Neither it nor the queued key may add a
        // second head or ledger row.
        d.btnSaveClick();
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(heads(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 1);
}

TEST_F(Posxs_FkTest, AFailedSaveKeepsTheDialogAndItsTendersAndF5TriesAgain) {
    TF_PosMainForm* w = open({{"G2", 2, 15}});
    checkout(w, [this](Person& p, TF_Posxs_Fk& d) {
        p.type("tfkje", "50");
        // The ledger insert is made to fail. The head must be missing afterwards as well, so the
        // save has to store head and ledger together or not at all.
        TestDb::RefuseWrites("refuse_ledger", "jxc_goodslist", "INSERT");
        ui->info();  // the database's refusal
        p.press(Qt::Key_F5);
        // Lifted before the second F5, which must succeed with the tender still in its field: 50 −
        // 30 = 20 in change.
        TestDb::DropRefusal("refuse_ledger", "jxc_goodslist");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.btnSave->isEnabled());
        EXPECT_DOUBLE_EQ(d.tfkje->value(), 50);
        EXPECT_EQ(heads(), 0);
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(heads(), 1);
    EXPECT_DOUBLE_EQ(head("pos_zlje"), 20);
}

TEST_F(Posxs_FkTest, EscLeavesTheSaleOpen) {
    TF_PosMainForm* w = open({{"G2", 2, 15}});
    checkout(w, [](Person& p, TF_Posxs_Fk&) { p.press(Qt::Key_Escape); });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(heads(), 0);
    EXPECT_EQ(w->currentSaleNo, kSale);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = ? AND ls_cksl IS NULL", {kSale}), 1);
}

TEST_F(Posxs_FkTest, F4PrintsTheReceiptInTheCopiesTyped) {
    Report::installShippedTemplates();
    Report::capturePrintsInto(home());
    TF_PosMainForm* w = open({{"G2", 2, 15}});
    checkout(w, [](Person& p, TF_Posxs_Fk& d) {
        EXPECT_FALSE(d.chkXp->isChecked());
        p.press(Qt::Key_F4);
        EXPECT_TRUE(d.chkXp->isChecked());
        EXPECT_EQ(p.focus(), d.txp);
        p.type("txp", "3");
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    ASSERT_EQ(Report::printJobs().size(), 1u);
    // Three copies are one job with a count of 3, not three jobs.
    EXPECT_EQ(Report::printJobs()[0].copies, 3);
    Report::capturePrintsInto(QString());
}

TEST_F(Posxs_FkTest, ScanCodePaymentFillsTheWeChatFieldOnlyWithMoneyPaid) {
    const QString key = QStringLiteral("WxfkKey0123456789abcdefghijklmnop");
    PayGatewayStub stub(key);
    TF_PosMainForm* w = open({{"G2", 2, 15}});
    Comm::csWxzf = "1";
    Comm::csMchid = QStringLiteral("105510000001");
    // The till gets the same key as the stub, and PayGateway/Host in the settings file points it
    // at the stub's loopback port.
    Comm::csKey = key;
    Comm::companyShortName = QStringLiteral("青禾茶庄");
    Comm::localIp = QStringLiteral("192.168.1.20");
    stub.setTradeState(QStringLiteral("USERPAYING"));
    {
        // The braces end the life of `ini` early: its destructor writes the settings to disk
        // before the dialog needs them.
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PayGateway/Host"), QStringLiteral("127.0.0.1:%1").arg(stub.port()));
        ini.setValue(QStringLiteral("PayGateway/CaFile"), TestCertificate::get().certFile);
    }
    const struct {
        PayGatewayStub::Mode mode;
        const char* shown;
        double taken;
    } cases[] = {{PayGatewayStub::Mode::Refused, "授权码已过期", 0},
                 {PayGatewayStub::Mode::Pending, "需要用户输入支付密码", 0},
                 {PayGatewayStub::Mode::Paid, "支付成功", 30}};
    checkout(w, [&](Person& p, TF_Posxs_Fk& d) {
        EXPECT_TRUE(d.btnWxzf2->isVisible());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.shown);
            // 30 is typed anew for each attempt because the outcome of the scan dialog replaces
            // it: 0 after a refusal or an unconfirmed payment, 30 once paid.
            p.type("twxje", "30");
            stub.setMode(c.mode);
            ui->modal("TF_Wxfk", [&](QDialog& wx) {
                Person q(&wx);
                EXPECT_EQ(q.shown("tddh"), kSale);
                ui->info(QString::fromUtf8(c.shown));
                q.type("tsqm", QStringLiteral("134567890123456789"));
                q.press(Qt::Key_F5);
                // Leaving an unconfirmed payment raises a question, so its answer has to be queued
                // before Escape is pressed.
                if (c.mode == PayGatewayStub::Mode::Pending)
                    ui->enter(QStringLiteral("该笔付款尚未确认，顾客稍后仍可能付款成功，确认退出吗？"));
                // Escape is meant for a scan dialog that is still open; one that has closed itself
                // needs no key.
                if (wx.isVisible()) q.press(Qt::Key_Escape);
                return wx.result();
            });
            p.press(Qt::Key_F6);
            EXPECT_DOUBLE_EQ(d.twxje->value(), c.taken);
        }
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(head("pos_wxje"), 30);
    // Three attempts but two rows: the refused code is not recorded.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_wxfk WHERE wx_flag = 'pos'"), 2);  // paid, and the pending one
}

}  // namespace
