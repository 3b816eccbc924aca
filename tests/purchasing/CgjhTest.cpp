/*
 * Drives the purchase receipt window through its widgets and compares what it shows with what it
 * leaves in the database. Scanned lines go into jxc_jhsp at once under the number on display; a
 * save adds the header in jxc_jhd, and an audit then posts stock, goods movements and payables.
 * Answers to message boxes and dialogs are queued in a UiScript before the action that raises
 * them, and finished() then shows whether the queue was used up. Settings and the current operator
 * are global Comm values, so a test sets them before the step that reads them, often followed by
 * FormActivate().
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/MenuEntry.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Djbz.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "platform/NumberEdit.h"
#include "platform/SheetReader.h"
#include "purchasing/Cgjh.h"
#include "purchasing/Cgjh_Check.h"
#include "purchasing/Purchasing.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Question asked when the save leaves the header at j_status 0, to be audited later from the
// pending tab.
const QString kPending = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n购单”"
    "面板中，"
    "进行修改及审核操作！");
// Question asked when saving also audits, which the date check test brings about by emptying
// csShdj.
const QString kAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！");
// Number the window shows for the test day, 2024-03-05: CJ, then 240305 for the date, then a
// counter starting at 10001. The next receipt of that day is CJ24030510002, and one dated
// 2024-03-01 starts at CJ24030110001.
const QString kFirst = QStringLiteral("CJ24030510001");

// Gives each test an activated window, two goods and one supplier with known figures. The helpers
// below go through the widgets or the grid model rather than the tables, so the window's own
// recalculation and checks are part of what is tested.
class CgjhTest : public PurchaseFixture {
protected:
    // Window returned by F_Cgjh(). It is set in SetUp, and TearDown here does not delete it.
    TF_Cgjh* w = nullptr;

    // The base SetUp comes first because exec() needs its database. The settings and rows must be
    // in place before FormActivate(), which prepares the window from them. With these settings the
    // paid amount follows the amount due (csCgje), a settlement difference becomes a line of its
    // own (csXsjgts) and repeated scans add up (csPossk).
    void SetUp() override {
        PurchaseFixture::SetUp();
        Comm::csKp = "0";
        Comm::csCgje = "0";
        Comm::csXsjgts = "1";
        Comm::csPossk = "1";
        // The three prices of each item differ on purpose, so an expected amount tells which one
        // was used: 10 for G1 is g_pjjj, and 4.5 for G2 is g_jj. Stock starts at 0, so g_kc after
        // an audit equals the quantity received.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_pjjj, g_scjj, g_jj, g_kc, g_cgpl, "
            "g_jy) VALUES "
            "('G1', '青禾茶', 'QHC', '盒', '6901', 10, 12, 11, 0, 0, 0), "
            "('G2', '白瓷杯', 'BCB', '个', '6902', 5, 6, 4.5, 0, 0, 0)");
        // The debt ghs_lwje starts at 0, so after one audit it equals what that single receipt
        // left unpaid.
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, "
            "ghs_forbid) "
            "VALUES ('200001', '青禾批发', 'QHPF', '王五', '0571-1234', '杭州', 0, 0)");
        w = F_Cgjh();
        w->FormActivate();
    }
    // The date check is shared by all document windows and may be a lambda holding references to a
    // test's locals. Clearing it here keeps it from being called after those locals are gone, even
    // when a test ends early.
    void TearDown() override {
        DocumentWindow::setDocumentDateCheck({});
        PurchaseFixture::TearDown();
    }
    // Passes the code on exactly as given, spaces included, so a call with " 6901 " also tests
    // that the window trims what it reads.
    void scan(const QString& code) {
        w->pageControl->setCurrentIndex(w->tabOf(TabRole::Entry));  // scans go to the entry tab
        Person person(w);
        person.type(w->tSptm, code);
        person.press(Qt::Key_Return);
    }
    // Picks the supplier through the lookup panel, as typing into the supplier field does.
    void pickSupplier() {
        // The field already holds the default supplier's name after activation, and typing would
        // mix with it. "QHPF" is the ghs_jm of the seeded supplier, hence exactly one row. A
        // failed ASSERT leaves only this helper, so the calling test still runs on with whatever
        // supplier is set.
        w->partyEdit->clear();
        QTest::keyClicks(w->partyEdit, QStringLiteral("QHPF"));
        ASSERT_FALSE(w->partyPicker->isHidden());
        ASSERT_EQ(w->partyPicker->grid->rowCount(), 1);
        ASSERT_TRUE(w->partyPicker->pick());
    }
    // Esc closes the lookup panel that typing into a party field opened.
    void closePicker(Person& person) {
        // Esc is sent only while a panel is open, since otherwise the window itself would receive
        // it.
        if (w->partyPicker->isVisible() || w->partyPicker2->isVisible()) person.press(Qt::Key_Escape);
    }
    // Saves with the answer yes. The final check fails if the question did not appear, so a save
    // that was silently refused is noticed here and not several lines later.
    void save(const QString& question = kPending) {
        UiScript ui;
        ui.ask(true, question);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
    }
    // Writes through the model with EditRole, the route an in-grid edit takes, so the
    // recalculation of the line and the totals runs. The ASSERT demands that the value is
    // accepted; it may still be corrected afterwards, as happens with a quantity of -2.
    void edit(SqlRowModel* m, int row, const char* field, const QVariant& value) {
        ASSERT_TRUE(
            m->setData(m->index(row, m->fieldIndex(QString::fromLatin1(field))), value, Qt::EditRole));
    }
    // Tab 0 is entry and tab 1 the pending documents. The search fills cxGrid2 with headers and
    // cxGrid3 with the lines of the current one.
    void openPending() {
        w->pageControl->setCurrentIndex(1);
        w->btnSearch2Click();
    }
};

// Goes through the refusals in the order the save checks them: no lines, no supplier, then the
// operator's own no. The scanned line is already in jxc_jhsp by then, so "writes nothing" is
// measured on the header and log tables.
TEST_F(CgjhTest, SaveRefusesIncompleteDocumentsAndNoWritesNothing) {
    {
        UiScript ui;
        ui.info(QStringLiteral("单据中没有业务发生，不能保存！"));
        w->btnOKClick();
    }
    scan("6901");
    {
        UiScript ui;
        ui.info(QStringLiteral("请选择供货商！"));
        {
            Person person(w);
            // A name of blanks must count as no supplier. The click on the note moves the focus
            // away, so the field is left as an operator would leave it.
            person.type(w->partyEdit, QStringLiteral("  "));
            closePicker(person);
            person.click(w->tnote);
        }
        w->btnOKClick();
        // With a supplier picked, the same save gets as far as the question, which is answered
        // with no.
        pickSupplier();
        ui.ask(false, kPending);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), 0);
    // After the no, the line is still there and the button usable, so the operator can carry on
    // and save again.
    EXPECT_EQ(w->workingLineCount(), 1);
    EXPECT_TRUE(w->btnOK->isEnabled());
}

TEST_F(CgjhTest, BarcodeEntry) {
    // Shown for the first time, the panel sits low over the list, clear of the header fields.
    w->show();
    // Lets the show and layout events run; before that the positions compared below are not final.
    QApplication::processEvents();
    QWidget* page = w->pnlTm->parentWidget();
    // Both positions are taken in the coordinates of the page: the panel's top must lie below the
    // middle of the list.
    EXPECT_GT(w->pnlTm->y(), w->cxGrid1->mapTo(page, QPoint(0, w->cxGrid1->height() / 2)).y());
    w->hide();
    {
        UiScript ui;
        ui.info(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        scan(" 0000 ");
    }
    // A repeated scan adds to the operator's line.
    scan(" 6901 ");
    scan("6901");
    EXPECT_EQ(w->workingLineCount(), 1);
    // Two scans of one item make one line: quantity 2, amount 2 × 10 = 20, and the received
    // quantity jh_rksl follows.
    EXPECT_EQ(num("SELECT jh_sl FROM jxc_jhsp WHERE g_sn = 'G1'"), 2);
    EXPECT_EQ(num("SELECT jh_zje FROM jxc_jhsp WHERE g_sn = 'G1'"), 20);
    EXPECT_EQ(num("SELECT jh_rksl FROM jxc_jhsp WHERE g_sn = 'G1'"), 2);
    EXPECT_TRUE(w->tSptm->text().isEmpty());
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 20);
    // isVisibleTo() tells whether the button would show if the window did, which is needed because
    // the window is hidden again by now.
    EXPECT_TRUE(w->btnDele->isVisibleTo(w));

    // Off, each scan is a line of its own; the preset purchase price with csCgdj "2".
    Comm::csPossk = "0";
    // Switches the price from g_pjjj to g_jj, so G2 comes in at 4.5 instead of 5.
    Comm::csCgdj = "2";
    scan("6902");
    scan("6902");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE g_sn = 'G2' AND jh_sl = 1 AND jh_dj = 4.5"), 2);

    // The panel's check item refuses goods already in the document.
    w->btnPanelAdd->trigger();  // the item of the barcode panel's menu
    ASSERT_TRUE(w->btnPanelAdd->isChecked());
    {
        UiScript ui;
        ui.info(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        scan("6901");
    }
    EXPECT_TRUE(w->tSptm->text().isEmpty());
    // One merged line for G1 and two for G2; the refused scan added nothing.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp"), 3);
}

// Follows one line through changes of quantity, price and tax, checking after each that the line
// and the totals agree. It starts at 1 × 10.
TEST_F(CgjhTest, InGridEditsRecomputeLineAndTotals) {
    scan("6901");
    SqlRowModel* m = w->linesModel();
    edit(m, 0, "jh_sl", "3");
    EXPECT_EQ(num("SELECT jh_zje FROM jxc_jhsp"), 30);
    EXPECT_EQ(num("SELECT jh_rksl FROM jxc_jhsp"), 3);
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 30);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 30);  // follows the amount due

    // With csCgje on the paid amount keeps what was typed.
    Comm::csCgje = "1";
    {
        Person person(w);
        person.type("tsfje", "5");
        // Leaving the field commits the typed 5 before the next edit recalculates the totals.
        person.tab();
    }
    edit(m, 0, "jh_dj", "12");
    // 3 × 12 = 36 is now due, while the paid amount stays at 5.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 36);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 5);
    // Tax goes on top: jh_je keeps the net 3 × 12 = 36, jh_zje becomes 36 × 1.10 = 39.6 and the
    // taxed price jh_taxdj 12 × 1.10 = 13.2. The last two have no exact binary form, hence the
    // tolerance.
    edit(m, 0, "jh_tax", "10");
    EXPECT_EQ(num("SELECT jh_je FROM jxc_jhsp"), 36);
    EXPECT_NEAR(num("SELECT jh_zje FROM jxc_jhsp"), 39.6, 1e-9);
    EXPECT_NEAR(num("SELECT jh_taxdj FROM jxc_jhsp"), 13.2, 1e-9);
    // A negative quantity is taken by the model but stored as 1.
    edit(m, 0, "jh_sl", "-2");
    EXPECT_EQ(num("SELECT jh_sl FROM jxc_jhsp"), 1);
}

// Follows a receipt from entry through the save to the audit. Its amount is 2 × 10 + 1 × 5 = 25,
// and with csCgje "0" the paid amount is 25 as well.
TEST_F(CgjhTest, SavedPendingDocumentIsAuditedFromThePendingTab) {
    scan("6901");
    scan("6901");
    scan("6902");
    pickSupplier();
    // Picking a supplier also publishes its number in the shared argument argGhsSn.
    EXPECT_EQ(Comm::argGhsSn, "200001");
    {
        Person person(w);
        person.type(w->tnote, QStringLiteral("三月进货"));
        person.tab();
    }
    save();

    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_jhd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "j_sn"), kFirst);
    EXPECT_EQ(h.text(0, "ghs_sn"), "200001");
    EXPECT_EQ(h.text(0, "ck_sn"), "100001");
    EXPECT_EQ(h.text(0, "j_jhrq"), "2024-03-05");
    EXPECT_EQ(h.num(0, "j_yfje"), 25);
    EXPECT_EQ(h.num(0, "j_sfje"), 25);
    // Status 0 is pending; the audit further down turns it into 1.
    EXPECT_EQ(h.integer(0, "j_status"), 0);
    EXPECT_EQ(h.integer(0, "j_crk"), 1);
    EXPECT_EQ(h.text(0, "a_name"), "li");
    EXPECT_EQ(h.text(0, "j_note"), "三月进货");
    // The log counts different goods, not pieces: three scans, but two items.
    EXPECT_EQ(DBO::QueryValue("SELECT log_note FROM jxc_log"), "增加未审核进货单" + kFirst + "，共2种商品");
    // Re-initialised for the next document.
    EXPECT_EQ(w->currentDocNo, "CJ24030510002");
    EXPECT_EQ(w->workingLineCount(), 0);
    EXPECT_EQ(w->partyEdit->text(), Comm::DefaultSupplierName());
    EXPECT_TRUE(w->btnOK->isEnabled());

    openPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_EQ(w->cxGrid3->rowCount(), 2);
    EXPECT_EQ(w->lblShParty->text(), "供货商：青禾批发");
    EXPECT_EQ(w->cxGrid2->footerText("j_sn"), "记录数：1");
    // The party filter and the free text.
    const auto search = [this](const QString& party, const QString& text) {
        // Fills both filters, then searches. The lookup panel that opens while the party is typed
        // is closed first, so the following keys go to the text field.
        Person person(w);
        person.type(w->partyEdit2, party);
        closePicker(person);
        person.fill(w->tkey, text);
        w->btnSearch2Click();
        return w->cxGrid2->rowCount();
    };
    // Part of the supplier's name is enough for the party filter, but the note reads 三月进货, so 四月
    // finds nothing. The entry 全部供货商 lifts the party filter, and 三月 then finds the document by its
    // note.
    EXPECT_EQ(search("批发", "四月"), 0);
    ASSERT_EQ(search("全部供货商", "三月"), 1);

    {
        UiScript ui;
        ui.ask(true, QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个"
                                    "单据，请按右键！）"));
        w->auditAll();
    }
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);
    // count() returns the single integer the query yields, so this 1 is the status and not a
    // number of rows.
    EXPECT_EQ(count("SELECT j_status FROM jxc_jhd WHERE j_sn = ?", {kFirst}), 1);
    EXPECT_EQ(DBO::QueryValue("SELECT j_checker FROM jxc_jhd"), "li");
    EXPECT_EQ(DBO::QueryValue("SELECT j_chkrq FROM jxc_jhd"), "2024-03-05");
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 2);
    // One movement row per line, not per piece: G1 with quantity 2 gives one row, G2 another.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {kFirst}), 2);
}

// A failed scan's code stays selected in the barcode box; the save resets the window for the next
// receipt, and that one starts with an empty box that has the focus.
TEST_F(CgjhTest, FailedScanBeforeTheSaveIsGoneFromTheNextReceipt) {
    Person person(w);
    person.click("tSptm");
    person.scan("6901");
    {
        UiScript ui;
        ui.info(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        person.scan("999");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(person.shown("tSptm"), "999");
    EXPECT_EQ(w->tSptm->selectedText(), "999");
    EXPECT_EQ(person.focus(), w->tSptm);
    UiScript ui;
    // Enter is pressed on the question instead of picking a button, so this also requires that its
    // default answer is yes.
    ui.enter(kPending);
    person.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    // The saved line stays in the table under the old number. The window counts 0 lines because it
    // has moved on to the next number.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {kFirst}), 1);
    EXPECT_EQ(w->workingLineCount(), 0);
    EXPECT_EQ(person.shown("tSptm"), "");
    EXPECT_EQ(person.focus(), w->tSptm);
    person.scan("6902");  // the next receipt's first scan reads its own code only
    EXPECT_EQ(w->workingLineCount(), 1);
}

// Takes one receipt from the first scan to the supplier's account using keys where the operator
// would, then compares everything stored with what was entered.
TEST_F(CgjhTest, ReceiptScannedTypedSavedWithKeysAndAuditedIsReadBackWhole) {
    Comm::csCgje = "1";  // the paid amount keeps what is typed
    Person person(w);
    person.click("tSptm");
    // The second 6901 comes after a different item, so the scan has to find the earlier line and
    // not merely compare with the last one.
    for (const char* code : {"6901", "6902", "6901"}) person.scan(QString::fromLatin1(code));
    EXPECT_EQ(person.focus(), w->tSptm) << "the barcode box keeps the focus scan after scan";
    EXPECT_EQ(w->workingLineCount(), 2);
    EXPECT_EQ(person.shown("tyfje"), "25.00");
    pickSupplier();
    // With this choice the unpaid rest is booked as debt to the supplier, not written off as a
    // discount.
    person.choose("comJsfs", "余款记入应付帐");
    person.type("tsfje", "12.5");
    person.tab();
    EXPECT_EQ(person.shown("tsfje"), "12.50");
    UiScript ui;
    ui.enter(kPending);
    person.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());

    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_jhd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "j_sn"), kFirst);
    EXPECT_EQ(h.text(0, "ghs_sn"), "200001");
    EXPECT_EQ(h.num(0, "j_yfje"), 25);
    EXPECT_EQ(h.num(0, "j_sfje"), 12.5);
    EXPECT_EQ(h.integer(0, "j_status"), 0);
    const DBO::Rows l = DBO::OpenSelectSql(
        "SELECT g_sn, jh_sl, jh_dj, jh_zje FROM jxc_jhsp WHERE j_sn = ? ORDER BY g_sn", {kFirst});
    ASSERT_EQ(l.count(), 2);
    // Joins quantity, price and amount into one string, so a failure shows the whole line at once.
    EXPECT_EQ(
        l.text(0, "g_sn") + "×" + l.text(0, "jh_sl") + "@" + l.text(0, "jh_dj") + "=" + l.text(0, "jh_zje"),
        "G1×2@10=20");
    EXPECT_EQ(
        l.text(1, "g_sn") + "×" + l.text(1, "jh_sl") + "@" + l.text(1, "jh_dj") + "=" + l.text(1, "jh_zje"),
        "G2×1@5=5");

    openPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    // This UiScript is still active from the save, so the answer to the audit question is added to
    // it.
    ui.enter();
    w->auditAll();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT j_status FROM jxc_jhd WHERE j_sn = ?", {kFirst}), 1);
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 2);
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G2'"), 1);
    // What is still owed goes to the supplier's payables.
    const DBO::Rows k =
        DBO::OpenSelectSql("SELECT k_yfje, k_sfje, k_ljje FROM jxc_ysyfk WHERE gl_djh = ?", {kFirst});
    ASSERT_EQ(k.count(), 1);
    // 25 due less 12.5 paid leaves 12.5. The supplier owed nothing before, so the running balance
    // k_ljje and ghs_lwje both equal that rest.
    EXPECT_EQ(k.num(0, "k_yfje"), 25);
    EXPECT_EQ(k.num(0, "k_sfje"), 12.5);
    EXPECT_EQ(k.num(0, "k_ljje"), 12.5);
    EXPECT_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '200001'"), 12.5);
}

// A number is provisional until the save, so two windows can show the same one. Lines are told
// apart by operator name in a_name, and the test checks that neither operator's save or scan takes
// the other's lines.
TEST_F(CgjhTest, TwoOperatorsOnOneProvisionalNumber) {
    // Both windows show the same number; li scans first.
    TF_Cgjh other;
    // The operator's name is global and not kept per window, so it has to be switched before every
    // step done as someone else.
    Comm::adminName = "wang";
    other.FormActivate();
    Comm::adminName = "li";
    scan("6901");
    EXPECT_EQ(w->currentDocNo, kFirst);
    EXPECT_EQ(other.currentDocNo, kFirst);

    // wang's line written under the shown number by a dialog, then li saves: li keeps the number.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_rksl, "
        "jh_qxsl, "
        "jh_dzl, a_name) VALUES (?, 'G2', 5, 1, 5, 5, 0, 5, 0, 1, 0, 1, 'wang')",
        {kFirst});
    {
        // The supplier is typed as a full name this time instead of being picked from the panel.
        Person person(w);
        person.type(w->partyEdit, "普通供货商");
        closePicker(person);
        person.click(w->tnote);
    }
    save();
    const QString liNo = DBO::QueryValue("SELECT j_sn FROM jxc_jhd WHERE a_name = 'li'");

    // wang's save renews the number and moves only wang's lines.
    Comm::adminName = "wang";
    // The line was written by SQL behind the window's back and has to be reloaded. The count of 1
    // shows that li's line under the same number is left out.
    other.openGridViewData(other.currentDocNo);
    ASSERT_EQ(other.workingLineCount(), 1);
    {
        // The save() helper works on w, so wang's save in the second window is scripted here.
        UiScript ui;
        ui.ask(true, kPending);
        other.btnOKClick();
    }
    const QString wangNo = DBO::QueryValue("SELECT j_sn FROM jxc_jhd WHERE a_name = 'wang'");
    EXPECT_NE(wangNo, liNo);
    // li's document holds just li's line after wang's save, and wang's line is found under the new
    // number.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ? AND a_name = 'li'", {liNo}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {liNo}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ? AND a_name = 'wang'", {wangNo}), 1);

    // A scan on a number another operator holds takes a fresh one and brings the earlier lines along.
    Comm::adminName = "li";
    // Starts the second half from a fresh number with one scanned line, which is then handed to
    // zhao.
    w->openGridViewData(w->currentDocNo);
    scan("6901");
    const QString held = w->currentDocNo;
    Comm::adminName = "zhao";
    exec("UPDATE jxc_jhsp SET a_name = 'zhao' WHERE j_sn = ?", {held});  // zhao's lines hold it now
    Comm::adminName = "li";
    w->openGridViewData(held);
    // Gives li a line under the number that zhao's line now holds, so the next scan has an earlier
    // line to bring along.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_rksl, "
        "jh_qxsl, "
        "jh_dzl, a_name) VALUES (?, 'G2', 5, 1, 5, 5, 0, 5, 0, 1, 0, 1, 'li')",
        {held});
    scan("6901");
    EXPECT_NE(w->currentDocNo, held);
    // The earlier G2 line and the newly scanned G1, both under the new number.
    EXPECT_EQ(w->workingLineCount(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ? AND a_name = 'li'", {held}), 0);
}

// Two scans at 10 make 20 due, of which 15 is paid and the account closed, so 5 has to go
// somewhere. As a discount line, the header keeps 20 due with 5 in j_yhje, and a line with goods
// number 00000000 brings the lines down to 15. Spread over the lines, the due amount itself
// becomes 15 with no discount and no extra line.
TEST_F(CgjhTest, SettlementAtThePaidAmount) {
    // The amounts are those expected after the audit; lineTotal is the sum over all lines, the
    // discount line included.
    struct Case {
        const char* name;
        const char* xsjgts;
        bool inDialog;  // settle in the audit confirmation instead of at save
        double yfje, yhje, lineTotal;
        int discountLines;
    };
    const Case cases[] = {
        {"discount line at save", "1", false, 20, 5, 15, 1},
        {"dialog, discount line", "1", true, 20, 5, 15, 1},
        {"dialog, spread over the lines", "0", true, 15, 0, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty tables, because the checks below read the first header and
        // sum all the lines.
        exec("DELETE FROM jxc_jhd");
        exec("DELETE FROM jxc_jhsp");
        Comm::csXsjgts = QString::fromLatin1(c.xsjgts);
        Comm::csCgje = "1";
        w->FormActivate();
        scan("6901");
        scan("6901");
        w->pageControl->setCurrentIndex(0);  // the last case left the pending tab in front
        {
            Person person(w);
            // Entry 0 settles at the paid amount. Entry 1 leaves the rest open, so the difference
            // is still undecided when the confirmation dialog appears.
            person.choose("comJsfs", w->comJsfs->itemText(c.inDialog ? 1 : 0));
            person.type("tsfje", "15");
            person.tab();
        }
        save();
        openPending();
        ASSERT_EQ(w->cxGrid2->rowCount(), 1);
        UiScript ui;
        if (c.inDialog) {
            ui.modal("TF_Cgjh_Check", [](QDialog& d) {
                auto& check = static_cast<TF_Cgjh_Check&>(d);
                // The saved document still carries the full 20 and entry 1, so nothing was settled
                // before the dialog.
                EXPECT_EQ(check.sh_yfje->text(), "20.00");
                EXPECT_EQ(check.comJsfs->currentIndex(), 1);
                Person person(&d);
                person.choose("comJsfs", check.comJsfs->itemText(0));
                // 121 characters are typed; the note ends up with 100 of them, as checked at the
                // end of the case.
                person.type(check.tnote, QString(120, QChar(u'货')) + "'");
                person.type("tsfje", "15");
                person.press(Qt::Key_F5);
                return 1;
            });
            // Auditing a single document goes through the dialog, while auditing the whole list
            // asks one plain question.
            w->auditCurrent();
        } else {
            ui.ask(true);
            w->auditAll();
        }
        EXPECT_TRUE(ui.finished());
        const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_jhd");
        ASSERT_EQ(h.count(), 1);
        EXPECT_EQ(h.integer(0, "j_status"), 1);
        EXPECT_NEAR(h.num(0, "j_yfje"), c.yfje, 1e-9);
        EXPECT_NEAR(h.num(0, "j_yhje"), c.yhje, 1e-9);
        EXPECT_NEAR(h.num(0, "j_sfje"), 15, 1e-9);
        EXPECT_NEAR(num("SELECT sum(jh_zje) FROM jxc_jhsp"), c.lineTotal, 1e-9);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE g_sn = '00000000'"), c.discountLines);
        if (c.inDialog) {
            EXPECT_EQ(h.text(0, "j_note").size(), 100);
        }
    }
}

// With csSprk on, a purchase and its goods receipt are separate steps. Unless direct receipt is
// ticked, the document is saved with j_crk 0 and nothing received; ticked, it has j_crk 1 and the
// full quantity of 2 in jh_rksl.
TEST_F(CgjhTest, SeparateGoodsReceiptsAndDirectReceipt) {
    Comm::csSprk = "1";
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "received directly" : "awaits a goods receipt");
        exec("DELETE FROM jxc_jhd");
        exec("DELETE FROM jxc_jhsp");
        w->FormActivate();
        ASSERT_TRUE(w->chkZj->isVisibleTo(w));
        scan("6901");
        scan("6901");
        // Clicks only if the box is not yet in the wanted state, so the test does not depend on
        // how activation leaves it.
        if (w->chkZj->isChecked() != direct) Person(w).click(w->chkZj);
        ASSERT_EQ(w->chkZj->isChecked(), direct);
        save();
        EXPECT_EQ(count("SELECT j_crk FROM jxc_jhd"), direct ? 1 : 0);
        EXPECT_EQ(num("SELECT jh_rksl FROM jxc_jhsp"), direct ? 2 : 0);
    }
    Comm::csSprk = "0";
    // The box is shown or hidden on activation, so changing the setting needs another one.
    w->FormActivate();
    EXPECT_FALSE(w->chkZj->isVisibleTo(w));
}

TEST_F(CgjhTest, RefusedDateCheckLeavesPendingAndSecondSaveDoesNothing) {
    Comm::csShdj = "";  // empty counts as on
    int checks = 0;
    // Called with number and date before the audit; a text returned here refuses the audit and is
    // shown to the operator. As it runs in the middle of the save, it is also the place to try a
    // second one. No second question is queued, and the counter must stay at 1.
    DocumentWindow::setDocumentDateCheck([&](const QString& number, const QString& date) {
        ++checks;
        EXPECT_EQ(number, kFirst);
        EXPECT_EQ(date, "2024-03-05");
        w->btnOKClick();  // a second F5 while the save runs: nothing, not even a question
        return QStringLiteral("该日期已经结账，不能审核！");
    });
    scan("6901");
    UiScript ui;
    ui.ask(true, kAtOnce).info(QStringLiteral("该日期已经结账，不能审核！"));
    w->btnOKClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(checks, 1);
    // The refusal stops the audit, not the save: the document exists as pending and no goods
    // moved.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd WHERE j_status = 0"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);

    // Passing the check audits at once; no pending log line then.
    DocumentWindow::setDocumentDateCheck({});
    scan("6902");
    save(kAtOnce);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd WHERE j_status = 1"), 1);
    // Covers both saves of this test: the refused one did not write such a log line either.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note LIKE '增加未审核进货单%'"), 0);
}

// Sets up one number with two headers, one audited and one pending. The audit has to see that the
// number is already done, remove the pending header and post nothing.
TEST_F(CgjhTest, AuditOfAnAuditedHeaderOnlyRemovesStrayRows) {
    const QString no = QStringLiteral("CJ24030510009");
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name, j_status, j_jsfs, "
        "j_yhje) "
        "VALUES (?, '100001', '100001', '2024-03-05', 10, 10, '100001', 'li', 1, 1, 0), "
        "(?, '100001', '100001', '2024-03-05', 10, 10, '100001', 'li', 0, 1, 0)",
        {no, no});
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_rksl, "
        "jh_qxsl, "
        "jh_dzl, a_name) VALUES (?, 'G1', 10, 1, 10, 10, 0, 10, 0, 1, 0, 1, 'li')",
        {no});
    w->checkDj(no);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 1);
    EXPECT_EQ(count("SELECT j_status FROM jxc_jhd"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
    // The line has quantity 1, so a second posting would show up here as stock of 1.
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 0);
}

// Makes the audit fail partway and checks that everything it had done is rolled back, so that the
// same document can be audited later.
TEST_F(CgjhTest, FailureMidAuditLeavesThePendingDocumentAndPostsNothing) {
    scan("6901");
    save();
    // Taken after the save, so the comparison below covers the audit alone.
    const int cashRows = count("SELECT count(*) FROM jxc_xjyh");
    // With the movement table renamed, the audit's access to it throws. The name is restored
    // before any check, as the later audit needs the table.
    exec("ALTER TABLE jxc_goodslist RENAME TO jxc_goodslist_gone");
    EXPECT_THROW(w->checkDj(kFirst), std::exception);
    exec("ALTER TABLE jxc_goodslist_gone RENAME TO jxc_goodslist");
    EXPECT_EQ(count("SELECT j_status FROM jxc_jhd"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh"), cashRows);
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 0);
    // A transaction still open here would swallow the next audit as a nested one.
    EXPECT_EQ(Comm::Transaction::depth(), 0);
    // The same call now succeeds, so the failed attempt left nothing in its way.
    w->checkDj(kFirst);
    EXPECT_EQ(count("SELECT j_status FROM jxc_jhd"), 1);
}

// Changes and deletes pending documents and checks that the header follows its lines, down to
// disappearing with the last of them.
TEST_F(CgjhTest, PendingLinesAndDocumentDeletes) {
    scan("6901");
    scan("6902");
    save();
    openPending();
    ASSERT_EQ(w->cxGrid3->rowCount(), 2);
    // An in-grid edit of a pending line rewrites the header totals.
    edit(w->pendingLinesModel(), 0, "jh_sl", "4");
    // G1 is now 4 × 10 = 40, plus 5 for G2. The paid amount moves along with the total.
    EXPECT_EQ(num("SELECT j_yfje FROM jxc_jhd"), 45);
    EXPECT_EQ(num("SELECT j_sfje FROM jxc_jhd"), 45);
    {
        UiScript ui;
        // Both confirmations are queued at once, one for each deletion below.
        ui.ask(true, "您确定要删除当前选中的商品吗！").ask(true, "您确定要删除当前选中的商品吗！");
        w->cxGrid3->setCurrentRow(0);
        w->deletePendingLine();
        // With G1 gone only the 5 of G2 is left.
        EXPECT_EQ(num("SELECT j_yfje FROM jxc_jhd"), 5);
        ASSERT_EQ(w->cxGrid3->rowCount(), 1);
        w->cxGrid3->setCurrentRow(0);
        w->deletePendingLine();
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 0);
    // The newest log row tells the two ways apart: a header removed for lack of lines has its own
    // wording, different from deleting the document directly.
    EXPECT_EQ(DBO::QueryValue("SELECT log_note FROM jxc_log ORDER BY id DESC"),
              "因删除单据的所有商品而删除采购进货单：" + kFirst);

    scan("6901");
    save();
    // Read back from the table, so the test makes no assumption about whether the deleted first
    // number is given out again.
    const QString second = DBO::QueryValue("SELECT j_sn FROM jxc_jhd");
    openPending();
    {
        UiScript ui;
        ui.ask(true, "您确定要删除“待审核”单据吗！");
        w->deleteDocument();
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp"), 0);
    EXPECT_EQ(DBO::QueryValue("SELECT log_note FROM jxc_log ORDER BY id DESC"), "删除采购进货单：" + second);
}

// Cancel keeps the window open and the line in place, no closes it and discards the operator's
// line, and yes saves first and then closes.
TEST_F(CgjhTest, CloseAsksAboutUnsavedLines) {
    struct Case {
        Prompt::Answer answer;
        bool stays;
        int lines, headers;
    };
    for (const Case c : {Case{Prompt::Answer::Cancel, true, 1, 0}, Case{Prompt::Answer::No, false, 0, 0},
                         Case{Prompt::Answer::Yes, false, 1, 1}}) {
        SCOPED_TRACE(int(c.answer));
        exec("DELETE FROM jxc_jhsp");
        exec("DELETE FROM jxc_jhd");
        w->FormActivate();
        scan("6901");
        // Another operator's line of the same number is never touched.
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
            "jh_rksl, "
            "jh_qxsl, jh_dzl, a_name) VALUES (?, 'G2', 5, 1, 5, 5, 0, 5, 0, 1, 0, 1, 'wang')",
            {w->currentDocNo});
        UiScript ui;
        ui.askYesNoCancel(c.answer, "当前单据还未保存，是否保存？");
        // Saving on close goes through the normal save, so its own question follows.
        if (c.answer == Prompt::Answer::Yes) ui.ask(true, kPending);
        // FormClose() returns true when the window may close.
        EXPECT_EQ(w->FormClose(), !c.stays);
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE a_name = 'li'"), c.lines);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE a_name = 'wang'"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), c.headers);
    }
}

// With csDjrq on, the last date stays for the next receipt, but opening from the menu goes back to
// the current day. As the number contains the date, it changes along with it.
TEST_F(CgjhTest, DateCarriesOverExceptFromTheMenu) {
    Comm::csDjrq = "1";
    {
        UiScript ui;  // a past date asks nothing and renumbers
        Person(w).pickDay(w->dateCg, QDate(2024, 3, 1));
    }
    EXPECT_EQ(w->currentDocNo, "CJ24030110001");
    w->FormActivate();
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 1));
    {
        UiScript ui;
        // The dialog is closed at once, because what counts is the state that opening it leaves
        // behind.
        ui.modal("TF_Cgjh", [](QDialog&) { return 0; });
        EXPECT_TRUE(OpenMenuEntry(Purchasing::MenuEntries().front()));
    }
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 5));
    EXPECT_TRUE(Comm::argDocNo.isEmpty());

    // A future date asks; "no" keeps the date and the number.
    UiScript ui;
    ui.ask(false, "您选择的日期：2024-03-09，\r\n\r\n大于计算机的当前日期：2024-03-05，\r\n\r\n确认继续吗？");
    Person(w).pickDay(w->dateCg, QDate(2024, 3, 9));
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 5));
    // Back on 2024-03-05, the number is the first one of that day again.
    EXPECT_EQ(w->currentDocNo, kFirst);
}

// Goes through three roles and checks what each may see or use after activation.
TEST_F(CgjhTest, RightsAndSettingsShowTheControls) {
    exec(
        "INSERT INTO jxc_role (r_sn, r_name, cggl, qtcz) VALUES ('100002', '采购员', '100000000000011', "
        "'0'), "
        "('100003', '审核员', '000001000000000', '01')");
    struct Case {
        const char* role;
        bool cost;
        const char *hs, *jhzk, *kp;
        bool barcode, audit, deleteDoc, price, tax, discount, invoice, newGoods;
    };
    // Tax and discount columns need both their setting and the right to see costs: the second role
    // has csHs and csJhzk on but sees neither. The invoice field depends on csKp and appears there
    // although prices are hidden.
    const Case cases[] = {
        {"100002", true, "0", "0", "0", true, false, true, true, false, false, false, true},
        {"100003", false, "1", "1", "1", false, true, false, false, false, false, true, false},
        {"100001", true, "1", "1", "0", true, true, true, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Comm::roleSn = QString::fromLatin1(c.role);
        // Set by hand next to the role; activation combines it with the role's rights and the
        // settings.
        Comm::canSeeCost = c.cost;
        Comm::csHs = QString::fromLatin1(c.hs);
        Comm::csJhzk = QString::fromLatin1(c.jhzk);
        Comm::csKp = QString::fromLatin1(c.kp);
        w->FormActivate();
        EXPECT_EQ(w->pnlTm->isVisibleTo(w), c.barcode);
        EXPECT_EQ(w->btnCheckAll->isEnabled(), c.audit);
        EXPECT_EQ(w->btnDeleDoc->isEnabled(), c.deleteDoc);
        EXPECT_EQ(w->cxGrid1->isColumnVisible("jh_dj"), c.price);
        EXPECT_EQ(w->tyfje->isVisibleTo(w), c.price);
        EXPECT_EQ(w->cxGrid2->isColumnVisible("j_yfje"), c.price);
        EXPECT_EQ(w->cxGrid1->isColumnVisible("jh_tax"), c.tax);
        EXPECT_EQ(w->cxGrid3->isColumnVisible("jh_taxje"), c.tax);
        EXPECT_EQ(w->cxGrid1->isColumnVisible("jh_dzl"), c.discount);
        EXPECT_EQ(w->tfpno->isVisibleTo(w), c.invoice);
        // "新商品添加(F9)" needs the adding and the new-goods rights; "老商品添加(F2)" shows with the
        // picker and works with the adding right.
        EXPECT_TRUE(w->btnAdd->isVisibleTo(w));
        // Visible to all three roles, but enabled only for those that may add goods, the same ones
        // that see the barcode panel.
        EXPECT_EQ(w->btnAdd->isEnabled(), c.barcode);
        EXPECT_EQ(w->btnNew->isVisibleTo(w), c.newGoods);
        EXPECT_FALSE(w->btnModiDate->isHidden());  // the date change is built
        EXPECT_FALSE(w->btnShAdd->isHidden());
    }
}

// The staff picker serves several callers, and argCaller tells it which one opened it. It has to
// be "jh" while the picker is open and empty again afterwards.
TEST_F(CgjhTest, HandlerButtonOpensTheStaffPickerForPurchases) {
    FormBase picker;
    picker.setObjectName("TF_User2");
    // The opener holds a reference to the local form, so the registration must be cleared before
    // the test returns.
    Openers::Register(WindowNames::TF_User2, [&picker] { return static_cast<QWidget*>(&picker); });
    UiScript ui;
    ui.modal("TF_User2", [](QDialog&) {
        EXPECT_EQ(Comm::argCaller, "jh");
        return 0;
    });
    w->btnUser->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_TRUE(Comm::argCaller.isEmpty());
    Openers::Clear();
}

TEST_F(CgjhTest, RemarkButtonFillsTheNoteFromTheRemarkPicker) {
    exec("INSERT INTO jxc_djbz (dj_sn, dj_name) VALUES ('100001', '月底结清')");
    // The button is tested with isVisible(), which is true only while the window itself is shown.
    w->show();
    w->tnote->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->btnDjbz->isVisible());
    UiScript ui;
    ui.modal("F_Djbz", [](QDialog&) {
        EXPECT_EQ(Comm::argCaller, "jh");
        // Accepts the picker with its single remark; its own result is passed on, so the window
        // sees an accepted dialog.
        F_Djbz()->btnOK->click();
        return F_Djbz()->result();
    });
    w->btnDjbz->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w->tnote->text(), QStringLiteral("月底结清"));
    w->hide();
}

// Prints go to a temporary directory instead of a printer, where they can be read back. The second
// half exports the pending list and reads the sheet.
TEST_F(CgjhTest, PrintOnSaveAndExportOfThePendingList) {
    QTemporaryDir out;
    Report::installShippedTemplates();
    Report::capturePrintsInto(out.path());
    Comm::csCs016 = "1";
    scan("6901");
    scan("6901");
    scan("6902");
    save();
    // An ASSERT, because the first job is accessed right below.
    ASSERT_EQ(Report::printJobs().size(), 1u);
    QProcess p;
    // Needs the pdftotext program on the machine; without it the text is empty and the checks
    // below fail.
    p.start("pdftotext", {Report::printJobs()[0].file, "-"});
    p.waitForFinished(30000);
    // The extracted text can have spaces and line breaks inside a word, so all white space is
    // removed before searching.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression("\\s"));
    EXPECT_TRUE(text.contains(kFirst)) << text.toStdString();
    // The total in words: 2 × 10 + 5 = 25.
    EXPECT_TRUE(text.contains("贰拾伍元整")) << text.toStdString();
    // Capturing is global and has to be switched off before the directory disappears.
    Report::capturePrintsInto({});
    EXPECT_EQ(w->currentDocNo, "CJ24030510002");  // re-initialised after the print too

    openPending();
    // Given without an extension; the export adds .xlsx itself.
    const QString file = QDir(out.path()).filePath("pending");
    {
        UiScript ui;
        ui.choose(file);
        w->exportPendingList();
    }
    SheetReader reader(file + ".xlsx");
    ASSERT_TRUE(reader.ok()) << reader.errorText().toStdString();
    std::vector<QStringList> rows;
    reader.readRows(0, [&](const QStringList& cells) {
        rows.push_back(cells);
        // Returning true asks for the next row.
        return true;
    });
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(0), "单据号");
    EXPECT_EQ(rows[1].value(0), kFirst);
    // No supplier was picked in this test, so the default one is in the sheet.
    EXPECT_EQ(rows[1].value(2), "普通供货商");
}

}  // namespace
