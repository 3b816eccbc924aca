/*
 * Exercises the dialog that pays a single document. The tests start Finance::PayDocument while a
 * queued handler acts as the user, then read the payment registration, the supplier's ledger and
 * the document back from the database. Two amounts move at different moments: the document's
 * paid-later amount changes on saving, the ledger balance when the payment is audited. The last
 * test lets a second connection write to the same receipt during the save.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <future>
#include <thread>

#include "finance/Finance.h"
#include "finance/Yfkgl_Fk.h"
#include "platform/NumberEdit.h"
#include "tests/finance/PartnerFixture.h"

namespace document_payment_test {

class Yfkgl_FkTest : public PartnerFixture {
protected:
    // Opens the dialog as the payables window does; `body` plays the user. Returns what the opener got.
    QString pay(const QString& number, const std::function<void(TF_Yfkgl_Fk&, Person&)>& body) {
        // The handler must be queued first, because PayDocument runs the dialog modally and
        // returns after it has closed.
        ui->modal(QStringLiteral("TF_Yfkgl_Fk"), [&](QDialog&) {
            TF_Yfkgl_Fk& d = *F_Yfkgl_Fk();
            Person person(&d);
            body(d, person);
            return d.result();
        });
        return Finance::PayDocument(number);
    }
};

TEST_F(Yfkgl_FkTest, ProposesTheOpenAmountAndRegistersAPendingPaymentForTheDocument) {
    // 华联 owes nothing yet on the ledger: an opening payable of 300.
    registration("YF24020110001", "300001", "2024-02-01", 300);
    Comm::AuditRegistration("YF24020110001");
    // Starts with another supplier, so the 300001 found afterwards must have come from the
    // document.
    Comm::argGhsSn = QStringLiteral("300002");
    const QString answer = pay(kReceipt, [](TF_Yfkgl_Fk& d, Person& p) {
        EXPECT_EQ(d.windowTitle(), "单据付款");
        EXPECT_EQ(d.docNo->text(), kReceipt);
        EXPECT_EQ(d.partyName->text(), "华联");
        EXPECT_EQ(d.partyBalance->text(), "300.00");
        // 1000 less 300 less 200 gives the 500 proposed below.
        EXPECT_DOUBLE_EQ(d.tyfje->value(), 1000);
        EXPECT_DOUBLE_EQ(d.tsfje->value(), 300);
        EXPECT_DOUBLE_EQ(d.thkje->value(), 200);
        EXPECT_DOUBLE_EQ(d.tje->value(), 500);  // the discount is not taken off here
        EXPECT_EQ(p.focus(), d.tje);
        EXPECT_EQ(d.comUser->currentText(), "钱付款");
        EXPECT_EQ(d.comYhzh->currentText(), "工行帐号");
        EXPECT_TRUE(d.dateCg->isEnabled());
        p.type("tje", "120");
        p.tab();
        p.pickDay(d.dateCg, QDate(2024, 3, 18));
        p.type("tnote", " 转账 ");
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(answer, "120");
    EXPECT_EQ(Comm::argGhsSn, "300001");  // the paid document's supplier

    // The number takes the day picked in the dialog, 240318, and not today's 2024-03-20.
    const QString fk = QStringLiteral("FK24031810001");
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_ysyfk_dj WHERE k_djlx = 'FK'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "gl_djh"), fk);
    EXPECT_EQ(r.text(0, "gl_djh2"), kReceipt);
    EXPECT_EQ(r.text(0, "k_ghskh") + r.text(0, "k_type") + r.text(0, "k_djtxt"), "300001ghs单据付款");
    EXPECT_EQ(r.text(0, "k_rq"), "2024-03-18");
    EXPECT_EQ(r.num(0, "k_sfje"), 120);
    EXPECT_EQ(r.num(0, "k_yfje") + r.num(0, "k_yhje") + r.num(0, "k_qcje") + r.num(0, "k_mlje"), 0);
    EXPECT_EQ(r.text(0, "k_fkfs") + r.text(0, "u_sn") + r.text(0, "a_name"), "工行帐号100002admin");
    EXPECT_EQ(r.text(0, "k_note"), "单据【" + kReceipt + "】付款 转账");
    EXPECT_EQ(r.integer(0, "k_flag"), -1);
    EXPECT_EQ(r.integer(0, "k_check"), 0);
    EXPECT_EQ(value("SELECT log_note FROM jxc_log WHERE log_note LIKE '增加付款%'"),
              "增加付款，供货商：华联，金额：120");
    EXPECT_EQ(Comm::LedgerBalance("300001", "ghs").toDouble(), 300);  // pending: the ledger waits
    // 200 plus 120: the paid-later amount rises on saving, although the payment is still pending.
    EXPECT_EQ(paidLater(kReceipt), 320);
    EXPECT_EQ(note(kReceipt), "首批  付款:" + fk + "金额:120，付款日期：2024-03-18 转账");
}

// Each case: the document, audit on save, the clear box, the amount typed (empty: as proposed), and
// what the document and the payables show after.
TEST_F(Yfkgl_FkTest, OverpaymentsNegativeAmountsClearingsAndReturns) {
    registration("YF24020110001", "300001", "2024-02-01", 1000);
    Comm::AuditRegistration("YF24020110001");
    const struct {
        const char* name;
        QString number;
        bool auditOnSave, clearOnly;
        QString typed;
        // The receipt starts at 200 and the return at 0: 200 + 800 = 1000, 200 - 50 = 150, 200 +
        // 500 cleared = 700, and 0 + 150 = 150.
        double paidLaterAfter;
        int payments;    // FK registrations written
        // From 1000 the audited payments leave 1000 - 800 = 200 and 1000 - 150 = 850; the pending
        // -50 and the clearing do not touch it.
        double balance;  // 华联's payable after
        QString noteAfter;
    } cases[] = {
        {"paying more than is open, audited at once", kReceipt, true, false, "800", 1000, 1, 200,
         "首批  付款:FK24032010001金额:800，付款日期：2024-03-20 "},
        {"a negative amount lowers the paid-later amount", kReceipt, false, false, "-50", 150, 1, 1000,
         "首批  付款:FK24032010001金额:-50，付款日期：2024-03-20 "},
        {"the debt cleared without a registration", kReceipt, true, true, "", 700, 0, 1000,
         "首批  单据清款:500，清款日期：2024-03-20 "},
        {"a return's open amount paid, audited at once", kReturn, true, false, "", 150, 1, 850,
         "  付款:FK24032010001金额:150，付款日期：2024-03-20 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each starts by restoring the same data. Removing the
        // earlier payments also lets the next one be numbered FK24032010001 again, as the expected
        // notes require.
        exec("DELETE FROM jxc_ysyfk_dj WHERE k_djlx = 'FK'");
        exec("DELETE FROM jxc_ysyfk WHERE gl_djh <> 'YF24020110001'");
        exec("DELETE FROM jxc_xjyh WHERE xj_dlx = '付款单'");
        // Has to follow the deletions: the balance is rebuilt from the rows still there, which
        // brings it back to the opening 1000.
        Comm::RecomputeLedger("300001", "ghs", "2024-01-01");
        exec("UPDATE jxc_jhd SET j_hkje = 200, j_note = '首批'");
        exec("UPDATE jxc_thd SET th_hkje = 0, th_note = ''");
        Comm::csShdj = c.auditOnSave ? "1" : "0";
        const QString answer = pay(c.number, [&](TF_Yfkgl_Fk& d, Person& p) {
            if (c.clearOnly) {
                // A stray amount goes in first, so that the 500 shown after ticking must have been
                // put there by the box.
                p.type("tje", "7");
                p.click("chkQk");  // proposes the open amount again
                EXPECT_DOUBLE_EQ(d.tje->value(), 500);
            }
            if (!c.typed.isEmpty()) p.type("tje", c.typed);
            p.press(Qt::Key_F5);
        });
        EXPECT_TRUE(ui->finished());
        EXPECT_EQ(paidLater(c.number), c.paidLaterAfter);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_djlx = 'FK'"), c.payments);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_djlx = 'FK' AND k_check = 1"),
                  c.auditOnSave ? c.payments : 0);
        EXPECT_EQ(Comm::LedgerBalance("300001", "ghs").toDouble(), c.balance);
        EXPECT_EQ(note(c.number), c.noteAfter);
        EXPECT_FALSE(answer.isEmpty());
    }
}

TEST_F(Yfkgl_FkTest, RefusalsWriteNothingAndTheDateIsTodayWithoutTheRight) {
    // Can ask for no registrations at all because this test posts no opening payable; the receipt
    // must still show its initial 200 and 首批.
    const auto untouched = [] {
        return count("SELECT count(*) FROM jxc_ysyfk_dj") == 0 &&
               count("SELECT count(*) FROM jxc_log") == 0 && num("SELECT j_hkje FROM jxc_jhd") == 200 &&
               value("SELECT j_note FROM jxc_jhd") == "首批";
    };
    ui->info("单据CJ24030199999不存在！");
    EXPECT_EQ(Finance::PayDocument("CJ24030199999"), "");
    ui->info("单据XS24030110001不存在！");
    EXPECT_EQ(Finance::PayDocument("XS24030110001"), "");
    EXPECT_EQ(pay(kReceipt,
                  [this](TF_Yfkgl_Fk& d, Person& p) {
                      p.type("tje", "0");
                      ui->info("收款不能为0！");
                      p.press(Qt::Key_F5);
                      // A refusal keeps the dialog open, so the handler has to leave with Escape,
                      // and the opener then gets an empty string.
                      EXPECT_TRUE(d.isVisible());
                      p.press(Qt::Key_Escape);
                  }),
              "");
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(untouched());

    // No handler left, then a role without position 11 of the money rights.
    exec("UPDATE jxc_user SET u_jy = 1");
    EXPECT_EQ(pay(kReceipt,
                  [this](TF_Yfkgl_Fk& d, Person& p) {
                      EXPECT_EQ(d.comUser->count(), 0);
                      ui->info("经办人不能为空！");
                      p.press(Qt::Key_F5);
                      p.press(Qt::Key_Escape);
                  }),
              "");
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(untouched());
    exec("UPDATE jxc_user SET u_jy = 0");
    // Ten ones and then a zero, so it is the eleventh character that withholds the right to change
    // the date.
    exec("INSERT INTO jxc_role (r_sn, r_name, wlzk) VALUES ('100003', '出纳', '11111111110')");
    Comm::roleSn = QStringLiteral("100003");
    pay(kReceipt, [](TF_Yfkgl_Fk& d, Person& p) {
        EXPECT_FALSE(d.dateCg->isEnabled());
        // Code can still set a disabled field, so this date really is in the dialog when F5 is
        // pressed; the row must carry 2024-03-20 all the same.
        d.dateCg->setDate(QDate(2024, 3, 1));  // left behind by some other path
        p.type("tje", "10");
        p.press(Qt::Key_F5);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(value("SELECT k_rq FROM jxc_ysyfk_dj"), "2024-03-20");
}

TEST_F(Yfkgl_FkTest, ALongNoteIsCutTo200Characters) {
    exec("UPDATE jxc_jhd SET j_note = ?", {QString(190, QChar(u'旧'))});
    pay(kReceipt, [](TF_Yfkgl_Fk&, Person& p) { p.press(Qt::Key_F5); });
    EXPECT_TRUE(ui->finished());
    // 190 old characters, two blanks and the eight of 付款:FK240 make exactly 200; the rest of the
    // sentence is dropped.
    EXPECT_EQ(note(kReceipt), QString(190, QChar(u'旧')) + "  付款:FK240");
    EXPECT_EQ(paidLater(kReceipt), 700);
}

TEST_F(Yfkgl_FkTest, TwoOperatorsPayingOneReceiptAtOnceBothCount) {
    // Another machine registers FK24032010001 for 10 on the receipt and holds the write lock while this
    // dialog saves 5.
    const QStringList begin = DBO::Dialect::BeginWrite();
    std::promise<bool> holding;
    bool committed = false;
    const QString answer = pay(kReceipt, [&](TF_Yfkgl_Fk&, Person& p) {
        p.type("tje", "5");
        std::thread other([&] {
            {
                // A Qt connection may be used only in the thread that created it, so this thread
                // clones its own. The inner block ends before removeDatabase, which must not run
                // while a connection or query object still uses the name.
                QSqlDatabase db = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("other_cashier"));
                const bool opened = db.open();
                QSqlQuery q(db);
                bool held = opened;
                for (const QString& sql : begin) held = held && q.exec(sql);
                held =
                    held && q.exec(QStringLiteral(
                                "INSERT INTO jxc_ysyfk_dj (gl_djh, gl_djh2, k_ghskh, k_type, k_djlx, k_rq, "
                                "k_sfje, k_check) VALUES ('FK24032010001', 'CJ24030110001', '300001', 'ghs', "
                                "'FK', '2024-03-20', 10, 0)"));
                held = held && q.exec(QStringLiteral("UPDATE jxc_jhd SET j_hkje = j_hkje + 10, "
                                                     "j_note = j_note || '  付款:FK24032010001金额:10'"));
                // Set on failure too, or the dialog's side would wait forever; it then skips the
                // save.
                holding.set_value(held);
                // Holds the lock a little longer, so that the F5 pressed meanwhile runs into it.
                QThread::msleep(50);
                committed = held && q.exec(QStringLiteral("COMMIT"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other_cashier"));
        });
        if (holding.get_future().get()) p.press(Qt::Key_F5);
        other.join();
    });
    EXPECT_TRUE(ui->finished());
    ASSERT_TRUE(committed);
    EXPECT_EQ(answer, "5");
    // 200 + 10 + 5. A save that started from the 200 read at opening would end at 205 and lose the
    // other payment.
    EXPECT_EQ(paidLater(kReceipt), 215);
    // The number has to be taken after the wait for the lock; chosen earlier, it would be
    // FK24032010001 a second time.
    EXPECT_EQ(value("SELECT max(gl_djh) FROM jxc_ysyfk_dj"), "FK24032010002");
    EXPECT_EQ(note(kReceipt),
              "首批  付款:FK24032010001金额:10  付款:FK24032010002金额:5，付款日期：2024-03-20 ");
}

}  // namespace document_payment_test
