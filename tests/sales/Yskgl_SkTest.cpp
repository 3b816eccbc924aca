/*
 * Tests collecting money on a single sale or return, through Sales::CollectDocument and the dialog
 * it opens. SetUp writes one document of each kind, collect() plays the user inside the modal
 * dialog, and the tests then read the receipt, ledger, log and document tables. They cover the
 * proposed amount, auditing on save, clearing without a receipt, refusals, a failure partway and a
 * second connection writing at the same time. Comm settings and the role are changed before the
 * dialog opens.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <future>
#include <thread>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "platform/NumberEdit.h"
#include "sales/Sales.h"
#include "sales/Yskgl_Sk.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace document_collection_test {

// The prefix matters: note() and collected() choose the table by whether the number starts with
// XT.
const QString kSale = QStringLiteral("XS24030110001");
const QString kReturn = QStringLiteral("XT24030210001");

// An audited sale of member 张三: receivable 100, received 30, collected 20 before, its account the
// bank; an audited customer return of 50 with 45 paid back. A second handler, and a disabled one.
class Yskgl_SkTest : public SalesFixture {
protected:
    void SetUp() override {
        SalesFixture::SetUp();
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_xs, u_jy) VALUES ('100002', '赵收款', 1, 0), "
            "('100003', '停用员', 1, 1)");
        // What is owed is 100 - 30 - 20 = 50. The handler is 100002, not the operator li, so the
        // tests can tell the two apart in the receipt.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_hkje, "
            "ls_status, "
            "u_sn, ls_note, ls_kmmc) VALUES (?, '200001', '200001', '100001', '2024-03-01', 100, 30, 20, 1, "
            "'100002', '老客户', '工行帐号')",
            {kSale});
        // A return keeps its amounts negative: -50 - (-45) - 0 leaves -5 to settle. Its account
        // name matches no account, which forces the user to choose one.
        exec(
            "INSERT INTO jxc_xsthd (gl_djh, kh_sn, hy_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_hkje, "
            "th_status, "
            "u_sn, th_note, th_kmmc) VALUES (?, '200001', '200001', '100001', '2024-03-02', -50, -45, 0, 1, "
            "'100001', '', '不存在的账户')",
            {kReturn});
    }

    // Opens the dialog as the sales query does; `body` plays the user. Returns what the opener got.
    static QString collect(const QString& number, const std::function<void(TF_Yskgl_Sk&, Person&)>& body,
                           UiScript& ui) {
        // The script is set before CollectDocument is called, because that call returns only after
        // the dialog has closed. The body must therefore close the dialog itself, by a save that
        // succeeds or by Esc.
        ui.modal(QStringLiteral("TF_Yskgl_Sk"), [&](QDialog&) {
            TF_Yskgl_Sk& d = *F_Yskgl_Sk();
            Person person(&d);
            body(d, person);
            return d.result();
        });
        return Sales::CollectDocument(number);
    }
    // Needs no WHERE clause, since each table holds just the one document SetUp wrote.
    static QString note(const QString& number) {
        return number.startsWith("XT") ? value("SELECT th_note FROM jxc_xsthd")
                                       : value("SELECT ls_note FROM jxc_lsxsd");
    }
    static double collected(const QString& number) {
        return number.startsWith("XT") ? num("SELECT th_hkje FROM jxc_xsthd")
                                       : num("SELECT ls_hkje FROM jxc_lsxsd");
    }
};

TEST_F(Yskgl_SkTest, ProposesWhatIsOwedAndRegistersAnUnauditedReceipt) {
    UiScript ui;
    const QString answer = collect(
        kSale,
        [](TF_Yskgl_Sk& d, Person& p) {
            EXPECT_EQ(d.windowTitle(), "单据收款");
            EXPECT_EQ(d.docNo->text(), kSale);
            EXPECT_EQ(d.partyName->text(), "张三");
            EXPECT_EQ(d.partyBalance->text(), "0.00");
            EXPECT_DOUBLE_EQ(d.tyfje->value(), 100);
            EXPECT_DOUBLE_EQ(d.tsfje->value(), 30);
            EXPECT_DOUBLE_EQ(d.thkje->value(), 20);
            // 100 receivable - 30 received - 20 collected before = 50.
            EXPECT_DOUBLE_EQ(d.tje->value(), 50);
            EXPECT_EQ(p.focus(), d.tje);
            EXPECT_EQ(d.comUser->currentText(), "赵收款");  // the sale's handler
            EXPECT_EQ(d.comUser->findText("停用员"), -1);
            EXPECT_EQ(d.comYhzh->currentText(), "工行帐号");
            EXPECT_TRUE(d.dateCg->isEnabled());  // the administrator holds every right
            // Less than the proposed 50, so the test sees that the typed amount is what gets
            // saved.
            p.type("tje", "48");
            p.tab();
            p.pickDay(d.dateCg, QDate(2024, 3, 4));
            // The spaces around the note are dropped: both notes checked below end in one space
            // and the bare word.
            p.type("tnote", " 转账 ");
            p.press(Qt::Key_F5);
        },
        ui);
    EXPECT_TRUE(ui.finished());
    // The opener gets the amount of this collection as text, not the new total of the document.
    EXPECT_EQ(answer, "48");
    EXPECT_TRUE(Comm::argResult.isEmpty());

    // The receipt number carries the day picked in the dialog, 240304, and not the current day;
    // the receipts saved without picking a day carry 240305.
    const QString sk = QStringLiteral("SK24030410001");
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_ysyfk_dj");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "gl_djh"), sk);
    EXPECT_EQ(r.text(0, "gl_djh2"), kSale);
    EXPECT_EQ(r.text(0, "k_ghskh"), "200001");
    // Joins three columns into one check: k_type "kh", k_djlx "SK" and k_djtxt "单据收款".
    EXPECT_EQ(r.text(0, "k_type") + r.text(0, "k_djlx") + r.text(0, "k_djtxt"), "khSK单据收款");
    EXPECT_EQ(r.text(0, "k_rq"), "2024-03-04");
    EXPECT_EQ(r.num(0, "k_sfje"), 48);
    EXPECT_EQ(r.num(0, "k_yfje") + r.num(0, "k_yhje") + r.num(0, "k_qcje") + r.num(0, "k_mlje"), 0);
    EXPECT_EQ(r.text(0, "k_fkfs"), "工行帐号");
    EXPECT_EQ(r.text(0, "u_sn"), "100002");
    EXPECT_EQ(r.text(0, "a_name"), "li");
    EXPECT_EQ(r.text(0, "k_note"), "单据【" + kSale + "】收款 转账");
    EXPECT_EQ(r.integer(0, "k_flag"), -1);
    EXPECT_EQ(r.integer(0, "k_check"), 0);
    EXPECT_EQ(value("SELECT log_note FROM jxc_log"), "增加收款，客户：张三，金额：48");
    // Unaudited: the member's account does not move yet.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 0);
    // The document counts the money at once, audited or not: 20 + 48 = 68.
    EXPECT_EQ(collected(kSale), 68);
    // The new entry is appended after two spaces and the old note is kept.
    EXPECT_EQ(note(kSale), "老客户  收款:" + sk + "金额:48，收款日期：2024-03-04 转账");
}

// Each case: the document, audit on save, the check box, the amount typed (empty: as proposed), and
// what the document and the receivables show after.
TEST_F(Yskgl_SkTest, ReturnsClearingsAndNegativeAmounts) {
    // Gives the member a balance of 100 to start from, so a posting can be told from no posting.
    exec(
        "INSERT INTO jxc_ysyfk (k_ghskh, k_type, k_rq, k_yfje, k_sfje, k_ljje, gl_djh) VALUES ('200001', "
        "'kh', "
        "'2024-03-01', 100, 0, 100, 'YS24030110001')");
    // The collected amounts are 0 - 5 = -5, 20 + 50 = 70 and 20 - 10 = 10. Only the first case
    // moves the balance: an audited receipt of -5 turns 100 into 100 - (-5) = 105. The second case
    // writes no receipt and the third leaves its receipt unaudited, so both stay at 100. With no
    // note typed, the entry ends in the space that would have stood before it.
    const struct {
        const char* name;
        QString number;
        bool auditOnSave, clearOnly;
        QString typed;
        double collectedAfter;
        int receipts;    // SK rows written
        double balance;  // the member's receivable after
        QString noteAfter;
    } cases[] = {
        {"a return paid back 5 more, audited at once", kReturn, true, false, "", -5, 1, 105,
         "  收款:SK24030510001金额:-5，收款日期：2024-03-05 "},
        {"the debt cleared without a receipt", kSale, true, true, "", 70, 0, 100,
         "老客户  单据清款:50，清款日期：2024-03-05 "},
        {"a negative amount lowers the collected amount", kSale, false, false, "-10", 10, 1, 100,
         "老客户  收款:SK24030510001金额:-10，收款日期：2024-03-05 "},
    };
    // The cases share one database, so each starts by undoing the last. The opening ledger row is
    // spared, and with the old receipts gone the number SK24030510001 comes up again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM jxc_ysyfk_dj");
        exec("DELETE FROM jxc_ysyfk WHERE gl_djh <> 'YS24030110001'");
        exec("DELETE FROM jxc_log");
        exec("UPDATE jxc_lsxsd SET ls_hkje = 20, ls_note = '老客户'");
        exec("UPDATE jxc_xsthd SET th_hkje = 0, th_note = ''");
        // Decides whether the receipt is audited and posted as it is saved.
        Comm::csShdj = c.auditOnSave ? "1" : "0";
        UiScript ui;
        const QString answer = collect(
            c.number,
            [&](TF_Yskgl_Sk& d, Person& p) {
                // The return's account name is not in the list, which gives index -1; the sale's
                // bank account is the second entry.
                EXPECT_EQ(d.comYhzh->currentIndex(), c.number == kReturn ? -1 : 1);
                EXPECT_EQ(d.chkQk->isChecked(), false);
                // The 7 is there to be overwritten: ticking the box puts back 50, and the
                // collected amount of 70 shows that 50 was used.
                if (c.clearOnly) {
                    p.type("tje", "7");
                    p.click("chkQk");  // proposes what is owed again
                }
                // The first F5 is refused and leaves the dialog open, so the second F5 below can
                // save with the chosen account.
                if (c.number == kReturn) {
                    // The return's account is gone: the dialog shows none and saves only with one.
                    ui.info("收款账户不存在！");
                    p.press(Qt::Key_F5);
                    p.choose("comYhzh", "现金");
                }
                if (!c.typed.isEmpty()) p.type("tje", c.typed);
                p.press(Qt::Key_F5);
            },
            ui);
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(collected(c.number), c.collectedAfter);
        // The answer is the change of the collected amount, so the 20 collected earlier is taken
        // off for the sale: 70 - 20 = 50 and 10 - 20 = -10.
        EXPECT_EQ(answer, Comm::NumText(c.collectedAfter - (c.number == kReturn ? 0 : 20)));
        EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj"), c.receipts);
        // Clearing adds no receipt and no log entry of this kind.
        EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note LIKE '增加收款%'"), c.receipts);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_check = 1"),
                  c.auditOnSave ? c.receipts : 0);
        // Read from the ledger, so it moves only with an audited receipt.
        EXPECT_EQ(Comm::LedgerBalance("200001", "kh").toDouble(), c.balance);
        EXPECT_EQ(note(c.number), c.noteAfter);
    }
}

TEST_F(Yskgl_SkTest, RefusalsWriteNothingAndAnswerNothing) {
    // True while the database is as SetUp left it: no receipt, no log entry, and the sale with its
    // 20 and its first note.
    const auto untouched = [] {
        return count("SELECT count(*) FROM jxc_ysyfk_dj") == 0 &&
               count("SELECT count(*) FROM jxc_log") == 0 && num("SELECT ls_hkje FROM jxc_lsxsd") == 20 &&
               value("SELECT ls_note FROM jxc_lsxsd") == "老客户";
    };
    {
        // Calls the opener directly, because an unknown number brings a message and no dialog to
        // script.
        UiScript ui;
        ui.info("单据XS24030199999不存在！");
        EXPECT_EQ(Sales::CollectDocument("XS24030199999"), "");
        EXPECT_TRUE(ui.finished());
    }
    {
        UiScript ui;
        const QString answer = collect(
            kSale,
            [&ui](TF_Yskgl_Sk& d, Person& p) {
                p.type("tje", "0");
                // The message is announced just before the key that raises it. The dialog must
                // survive the refusal, and Esc then ends it with an empty answer.
                ui.info("收款不能为0！");
                p.press(Qt::Key_F5);
                EXPECT_TRUE(d.isVisible());
                p.press(Qt::Key_Escape);
            },
            ui);
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(answer, "");
    }
    EXPECT_TRUE(untouched());

    // No handler to choose, and a role without position 11 of the money rights: the date stays today.
    exec("UPDATE jxc_user SET u_jy = 1");
    // The wlzk text has eleven characters and the last is 0, so this role holds the first ten
    // rights and lacks the eleventh.
    exec(
        "INSERT INTO jxc_role (r_sn, r_name, xsgl, wlzk, qtcz) VALUES ('100003', '收银', '0', '11111111110', "
        "'0')");
    Comm::roleSn = QStringLiteral("100003");
    UiScript ui;
    const QString answer = collect(
        kSale,
        [&ui](TF_Yskgl_Sk& d, Person& p) {
            EXPECT_FALSE(d.dateCg->isEnabled());
            // Every user is now disabled, so the list is empty. The proposed 50 and the bank
            // account are left as they are, which leaves the missing handler as the reason for the
            // refusal.
            EXPECT_EQ(d.comUser->count(), 0);
            ui.info("经办人不能为空！");
            p.press(Qt::Key_F5);
            p.press(Qt::Key_Escape);
        },
        ui);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(untouched());
}

// Two parts on one sale: first the length limit of the note, then a save that fails partway. The
// second starts from what the first left behind, so it compares with a snapshot and not with zero.
TEST_F(Yskgl_SkTest, TheNoteIsCutAndAFailureMidCollectionLeavesEveryTableAsBefore) {
    exec("UPDATE jxc_lsxsd SET ls_note = ?", {QString(190, QChar(u'旧'))});
    {
        UiScript ui;
        collect(
            kSale, [](TF_Yskgl_Sk&, Person& p) { p.press(Qt::Key_F5); }, ui);
        EXPECT_TRUE(ui.finished());
    }
    // The 190 old characters leave room for ten more, which makes 200: two spaces, "收款:" and
    // "SK240". The entry is cut without an error and the amount is still collected.
    EXPECT_EQ(note(kSale), QString(190, QChar(u'旧')) + "  收款:SK240");
    EXPECT_EQ(collected(kSale), 70);

    // The document refuses the update after the receipt was written and posted.
    Comm::csShdj = "1";
    // Joins four row counts and the collected amount into one text, so a single comparison covers
    // receipts, ledger, cash and bank, log and document.
    const auto state = [] {
        return value("SELECT count(*) FROM jxc_ysyfk_dj") + "|" + value("SELECT count(*) FROM jxc_ysyfk") +
               "|" + value("SELECT count(*) FROM jxc_xjyh") + "|" + value("SELECT count(*) FROM jxc_log") +
               "|" + value("SELECT ls_hkje FROM jxc_lsxsd");
    };
    const QString before = state();
    // Set after the snapshot, and only for updates of the sale table, so the inserts of the
    // receipt and its postings still go through and have to be rolled back.
    TestDb::RefuseWrites(QStringLiteral("no_collection"), QStringLiteral("jxc_lsxsd"),
                         QStringLiteral("UPDATE"));
    UiScript ui;
    const QString answer = collect(
        kSale,
        [&ui](TF_Yskgl_Sk& d, Person& p) {
            // The sale is fully collected by now, 100 - 30 - 70 = 0, and an amount of 0 would be
            // refused before the database is reached.
            p.type("tje", "5");
            ui.info();  // the database's refusal
            p.press(Qt::Key_F5);
            EXPECT_TRUE(d.isVisible());
            p.press(Qt::Key_Escape);
        },
        ui);
    TestDb::DropRefusal(QStringLiteral("no_collection"), QStringLiteral("jxc_lsxsd"));
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(answer, "");
    EXPECT_EQ(state(), before);
}

// Shows that the save adds to the stored values at the time of writing and not to those read when
// the dialog opened.
TEST_F(Yskgl_SkTest, TwoCollectionsAtOnceKeepBothAmountsAndNoteLines) {
    // Another machine collects 10 on the sale and holds the write lock while this dialog saves 5.
    const QStringList begin = DBO::Dialect::BeginWrite();
    // Tells the dialog's thread when the other connection holds its lock. The flag below needs no
    // lock of its own, since it is read only after join().
    std::promise<bool> holding;
    bool committed = false;
    UiScript ui;
    const QString answer = collect(
        kSale,
        [&](TF_Yskgl_Sk&, Person& p) {
            p.type("tje", "5");
            std::thread other([&] {
                {
                    // The connection is cloned inside the thread because Qt ties a connection to
                    // the thread that opened it. The inner block ends the query and the database
                    // handle before removeDatabase, which must not find them in use.
                    QSqlDatabase db =
                        QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("other_cashier"));
                    const bool opened = db.open();
                    QSqlQuery q(db);
                    bool held = opened;
                    // Each step runs only if the ones before it succeeded, so held is true only
                    // with the update done and not yet committed.
                    for (const QString& sql : begin) held = held && q.exec(sql);
                    held = held && q.exec(QStringLiteral("UPDATE jxc_lsxsd SET ls_hkje = ls_hkje + 10, "
                                                         "ls_note = ls_note || '  单据清款:10'"));
                    // Set on failure too, or the dialog's thread would wait here for good.
                    holding.set_value(held);
                    // Keeps the transaction open for 50 ms, so the save started by F5 meets the
                    // lock.
                    QThread::msleep(50);
                    committed = held && q.exec(QStringLiteral("COMMIT"));
                }
                QSqlDatabase::removeDatabase(QStringLiteral("other_cashier"));
            });
            // Without the lock there is nothing to test and F5 is left out; the thread is joined
            // either way.
            if (holding.get_future().get()) p.press(Qt::Key_F5);
            other.join();
        },
        ui);
    EXPECT_TRUE(ui.finished());
    ASSERT_TRUE(committed);
    EXPECT_EQ(answer, "5");
    // 20 + 10 + 5 = 35. A save built on the 20 shown in the dialog would leave 25 and lose the
    // other note line.
    EXPECT_EQ(collected(kSale), 35);
    EXPECT_EQ(note(kSale), "老客户  单据清款:10  收款:SK24030510001金额:5，收款日期：2024-03-05 ");
}

}  // namespace document_collection_test
