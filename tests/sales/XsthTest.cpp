/*
 * Runs the customer return window from typed lines to stored documents and checks each stage in
 * the database: saving as pending or audited at once, audit and its cancellation, redating,
 * searching, deleting, and returning a whole sale. XsthTest inserts working lines and sales by SQL
 * and scripts the dialogs; XsthWholeTest makes its sales through the sale window and hands them
 * over with Sales::ReturnSaleWhole. That hand-over travels through the shared fields Comm::argMode
 * and Comm::argReturnOf, and the window has to be activated afterwards. Amounts are positive on
 * screen and negative in jxc_xsthd.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommCancel.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/ModiDate.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/NumberEdit.h"
#include "sales/Sales.h"
#include "sales/Spck.h"
#include "sales/Spxs.h"
#include "sales/Xsth.h"
#include "sales/Xsth_Check.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/MenuRows.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace customer_return_test {

// Compared with the question the window puts on saving, so a changed wording, line breaks
// included, fails the tests that save.
const QString kPending = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
    "退货单”面板中，进行修改及审核操作！");
const QString kAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
// The digits after "XT" are the document's date, here 2024-03-05, followed by 10001; redating to 1
// March turns the number into XT24030110001.
const QString kFirst = QStringLiteral("XT24030510001");
const QString kSale = QStringLiteral("XS24030110001");

class XsthTest : public SalesFixture {
protected:
    TF_Xsth* w = nullptr;

    // The member is picked last, on the activated window, so a test can start adding lines at
    // once.
    void SetUp() override {
        SalesFixture::SetUp();
        w = F_Xsth();
        w->FormActivate();
        choose();
    }
    void TearDown() override {
        // The date check and argReturnOf are shared by the whole process; left set, they would
        // reach into the next test.
        DocumentWindow::setDocumentDateCheck({});
        Comm::argReturnOf.clear();
        SalesFixture::TearDown();
    }
    // Kept apart from SetUp because some tests activate the window again and then pick the member
    // once more.
    void choose() { pickMember(w); }
    // A working line as the picker writes it, then the window as the picker leaves it.
    void line(const char* goods, double qty, double price, const QString& op = QStringLiteral("li")) {
        // Tax is 0, so the price with tax equals the plain price. The unit cost is fixed at 6:
        // three pieces at 10 give an amount of 30 and a total cost of 18.
        exec(
            "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_bz, th_je, th_tax, th_taxdj, "
            "th_taxje, th_zje, th_lsj, th_cbj, th_zcb, a_name) VALUES (?, ?, ?, ?, 1, '', ?, 0, ?, 0, ?, 0, "
            "6, ?, ?)",
            {w->currentDocNo, QString::fromLatin1(goods), price, qty, price * qty, price, price * qty,
             6 * qty, op});
        // The insert bypasses the window, so the grid is reloaded first and the totals are brought
        // up to date after it.
        w->openGridViewData(w->currentDocNo);
        w->updateBottomJe();
    }
    // Saves with the setting that leaves returns unaudited; with csShdj at "1" a different
    // question would come and the script would fail.
    void savePending() {
        UiScript ui;
        ui.ask(true, kPending);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
    }
    // Switching the tab is followed by a search, which fills the list of pending returns.
    void openPending() {
        w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
        w->btnSearch2Click();
    }
    // An audited sale of the member: two G1 at 10 and a discount line of -2 through "00000000".
    static void sale() {
        // The sale is due 18, that is 20 for the goods less the discount of 2, but only 15 was
        // paid, so a test can tell the two amounts apart after loading.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_status, ls_th, "
            "ls_fdmc, u_sn, ls_note, ls_fpno, ls_fpje) VALUES (?, '200001', '100001', '2024-03-01', 18, 15, "
            "1, "
            "0, '', '100001', '老客户', 'FP1', 0)",
            {kSale});
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_zje, ls_je, ls_tax, ls_taxdj, "
            "ls_taxje, ls_lsj, ls_cbj, ls_zcb, ls_bz) VALUES "
            "(?, 'G1', 10, 2, 1, 20, 20, 0, 10, 0, 12, 6, 12, '甲'), "
            "(?, '00000000', -2, 1, 1, -2, -2, 0, -2, 0, 0, 0, 0, '')",
            {kSale, kSale});
    }
};

// Covers the path from a typed line to an audited return for goods without any stock row, where
// neither the save nor the audit may ask about stock.
TEST_F(XsthTest, GoodsNeverHeldSaveAndAuditWithoutAQuestionAndMoneyIsStoredNegated) {
    Comm::csXsje = "1";  // the amount paid is typed
    line("G4", 5, 10);   // G4 is in no warehouse
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 50);
    // Once a line exists, the customer and the warehouse can no longer be changed.
    EXPECT_FALSE(w->partyEdit->isEnabled());
    EXPECT_FALSE(w->comCk->isEnabled());
    {
        Person p(w);
        // 45 is typed against 50 due, so the paid and due columns must come out different.
        p.type(QStringLiteral("tsfje"), QStringLiteral("45"));
        UiScript ui;
        ui.ask(true, kPending);  // the only question
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_xsthd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "gl_djh"), kFirst);
    EXPECT_EQ(h.num(0, "th_yfje"), -50);
    EXPECT_EQ(h.num(0, "th_sfje"), -45);
    // The cash column takes the paid amount with the same sign as th_sfje.
    EXPECT_EQ(h.num(0, "pos_xj"), -45);
    EXPECT_EQ(h.text(0, "kh_sn"), "200001");
    EXPECT_EQ(h.text(0, "hy_sn"), "200001");
    EXPECT_EQ(h.text(0, "th_zt"), "pf");
    EXPECT_EQ(h.integer(0, "th_jsfs"), 1);
    EXPECT_EQ(h.integer(0, "pos_zffs"), 1);
    EXPECT_EQ(DBO::QueryValue("SELECT log_note FROM jxc_log"),
              "增加未审核销售退货单" + kFirst + "，共1种商品");
    // After the save the window has moved on to the next number of the day.
    EXPECT_EQ(w->currentDocNo, "XT24030510002");

    openPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    // The audit dialog is built directly and given the return window as its source; the shared
    // check then works on it with the saved 50 due and 45 paid.
    TF_Xsth_Check check(w);
    check.setSource(w);
    ExpectReturnAuditStoresTypedFiguresNegated(
        {"sales return", &check, "jxc_xsthd", 50, 45, "40", "包装破损"});
    // The goods came back into a warehouse that never held them.
    EXPECT_EQ(num("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G4' AND ck_sn = '100001'"), 5);
}

TEST_F(XsthTest, SaveAuditsAtOnceAndTheCancelRestoresStockLedgerAndMember) {
    Comm::csShdj = "1";
    // A known starting total for the member, so that a wrong restoration shows up as a difference.
    exec("UPDATE jxc_hyxx SET hy_zje = 500 WHERE hy_sn = '200001'");
    // Joins both stock figures, the member's open balance and the member's total into one string,
    // so a single comparison covers all four. COALESCE turns a ledger without rows into 0.
    const auto state = [] {
        return value("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'") + "|" +
               value("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'") + "|" +
               value("SELECT COALESCE(sum(k_yfje - k_sfje), 0) FROM jxc_ysyfk WHERE k_ghskh = '200001'") +
               "|" + value("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = '200001'");
    };
    const QString before = state();
    line("G1", 3, 10);
    {
        UiScript ui;
        ui.ask(true, kAtOnce);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT th_status FROM jxc_xsthd"), 1);
    // 100 held before plus the 3 returned.
    EXPECT_EQ(num("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'"), 103);
    // Without this the last comparison would also pass if the audit had changed nothing.
    EXPECT_NE(state(), before);

    {
        // The cancel asks for confirmation and names the document, so the script checks the number
        // as well.
        UiScript ui;
        ui.ask(true, "您的操作将取消当前选中的已审核单据：" + kFirst + "，确认吗？");
        EXPECT_TRUE(Comm::CancelSaleReturnAudit(kFirst).done());
    }
    EXPECT_EQ(state(), before);
}

TEST_F(XsthTest, SaleReturnedWholeIsMarkedReleasedAndRefusedTwice) {
    sale();
    {
        // The query's refusals: a number of another kind, and a sale returned whole already.
        UiScript ui;
        // The two messages are queued in the order of the two calls below: the wrong prefix first,
        // then the sale already marked.
        ui.info("单据XT24030110001不能退货，只有“XS”开头的单据才能退货！");
        ui.info("该单据已经进行过整单退货，不能重复退货！");
        EXPECT_FALSE(Sales::ReturnSaleWhole(QStringLiteral("XT24030110001")));
        // The mark is set by hand for the second refusal and taken back, or the real return
        // further down would be refused too.
        exec("UPDATE jxc_lsxsd SET ls_th = 1");
        EXPECT_FALSE(Sales::ReturnSaleWhole(kSale));
        exec("UPDATE jxc_lsxsd SET ls_th = 0");
        EXPECT_TRUE(ui.finished());
    }
    Comm::argMode = QStringLiteral("xsth");  // the return window opened the query
    EXPECT_TRUE(Sales::ReturnSaleWhole(kSale));
    Comm::argMode.clear();
    // argReturnOf outlives the call and tells the window, when it is activated, which sale has
    // been loaded.
    EXPECT_EQ(Comm::argReturnOf, kSale);
    // The sale's amounts and lines, in their order; activation keeps them.
    w->FormActivate();
    // 18 and 15 are the sale's own due and paid amounts, not sums of the loaded lines.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 18);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 15);
    EXPECT_EQ(w->tnote->text(), "老客户");
    EXPECT_EQ(w->partyEdit->text(), "张三");
    EXPECT_EQ(w->tfpno->text(), "FP1");
    ASSERT_EQ(w->workingLineCount(), 2);
    EXPECT_EQ(w->linesModel()->text(0, "g_sn"), "G1");
    EXPECT_EQ(w->linesModel()->text(0, "th_bz"), "甲");
    // Two pieces at the sale's cost of 6.
    EXPECT_EQ(num("SELECT th_zcb FROM jxc_xsthsp WHERE g_sn = 'G1'"), 12);
    // The discount goods stays out of the entry's amount due once a line changes.
    w->updateBottomJe();
    // Only G1 counts here, 2 × 10 = 20; the discount line of -2 is left out.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 20);
    // Back to the sale's amount, which the shared check expects as its 18.
    w->tyfje->setValue(18);

    // The shared check gets the table and column names, the wording of the question and a way to
    // load the sale again, because it has to save the return and undo it before the sale can be
    // returned once more.
    ExpectWholeReturnMarksAndReleasesItsSource(
        {"sales return", w, "jxc_lsxsd", "ls_th", "ls_fdmc", kPending, "jxc_xsthd", "jxc_xsthsp", kFirst, 18,
         QStringLiteral("删除顾客退货单："), [this] { w->loadWholeReturn(kSale, false); },
         [this] {
             // The pending totals count the discount goods.
             w->FormActivate();
             openPending();
             w->updateCheckShdjYfje();
             // 20 less 2, negated: unlike the entry tab, the pending totals include the discount
             // line.
             EXPECT_EQ(num("SELECT th_yfje FROM jxc_xsthd"), -18);
         }});
}

TEST_F(XsthTest, PendingTotalsRoundTheNegativeSumAndRightsGuardTheEdits) {
    Comm::csZjews = "1";
    Comm::csJews = "1";
    // At one decimal 10.05 lies right on the half, so the way the tie is broken decides the stored
    // amount.
    line("G1", 1, 10.05);
    savePending();
    openPending();
    w->updateCheckShdjYfje();
    // -10.05 rounded at one decimal, half away from zero after the tiny nudge towards plus.
    EXPECT_DOUBLE_EQ(num("SELECT th_yfje FROM jxc_xsthd"), -10.0);
    EXPECT_DOUBLE_EQ(num("SELECT th_sfje FROM jxc_xsthd"), -10.0);

    // Position 8 (audit) without position 2; no barcode panel, no remark button, no continuous print.
    ExpectAuditorCannotEditPending({"sales return",
                                    w,
                                    "xsgl",
                                    "000000010000",
                                    "jxc_xsthd",
                                    "jxc_xsthsp",
                                    {w->pnlTm, w->btnDjbz, w->btnPrintAll, w->comJsfs},
                                    QStringLiteral("余款记入应收帐款"),
                                    QStringLiteral("待审核退货单")});
}

TEST_F(XsthTest, RedatingMovesTheReturnAndEveryOperatorsLines) {
    Comm::canChangeDocDate = true;
    line("G1", 1, 10);
    savePending();
    // A second line on the same document belongs to "wang", so a redating that moved only the
    // current operator's lines would leave it under the old number.
    exec(
        "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name) VALUES (?, 'G2', 10, 1, 10, "
        "'wang')",
        {kFirst});
    openPending();
    ASSERT_TRUE(w->btnModiDate->isEnabled());
    {
        UiScript ui;
        // The handler takes the dialog from F_ModiDate() instead of its argument, since it needs
        // the typed fields.
        ui.modal("F_ModiDate", [&](QDialog&) {
            TF_ModiDate& d = *F_ModiDate();
            EXPECT_EQ(d.gldjh->text(), kFirst);
            Person p(&d);
            p.pickDay(d.dateCg, QDate(2024, 3, 1));
            // The new number is shown as soon as the day is picked, before anything is confirmed.
            EXPECT_EQ(d.gldjh->text(), "XT24030110001");
            p.press(Qt::Key_F5);
            return d.result();
        });
        w->btnModiDate->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(value("SELECT gl_djh FROM jxc_xsthd"), "XT24030110001");
    EXPECT_EQ(value("SELECT th_xsrq FROM jxc_xsthd"), "2024-03-01");
    // One line of "li" and one of "wang", both under the new number.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthsp WHERE gl_djh = 'XT24030110001'"), 2);
    // The window must follow the document to its new number, or later actions would look for the
    // old one.
    EXPECT_EQ(w->pendingNumber(), "XT24030110001");
}

TEST_F(XsthTest, FailureMidAuditLeavesEverythingAndASecondAuditPostsNothing) {
    line("G1", 2, 10);
    savePending();
    // The lambda gives the state the shared check compares: stock, number of ledger rows and audit
    // status. The string it returns is the state after the successful audit.
    const QString after = ExpectAuditAllOrNothingAndOnce("sales return", w, kFirst, [] {
        return value("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'") + "|" +
               value("SELECT count(*) FROM jxc_ysyfk") + "|" + value("SELECT th_status FROM jxc_xsthd");
    });
    // 100 in stock plus the 2 returned, once; a second posting would show 104.
    EXPECT_EQ(after.section('|', 0, 0).toDouble(), 102);
    EXPECT_EQ(after.section('|', 2, 2), "1");
}

TEST_F(XsthTest, PaidFollowsDueAndThePendingSearchLooksInNumberWarehouseAndNoteOnly) {
    // Received follows receivable after each line change (csXsje "0").
    line("G1", 2, 10);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 20);
    // 2 × 10 + 1 × 5 = 25, and the paid amount moves along from 20.
    line("G2", 1, 5);
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 25);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 25);
    {
        Person p(w);
        // The note carries an apostrophe, so the save also has to cope with a quote inside a
        // stored text.
        p.type(w->tnote, QStringLiteral("破损'退回"));
        p.tab();
    }
    savePending();
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', '二号仓')");
    // A second pending return with its own date, warehouse and an empty note, so that each search
    // word below can match one document and not the other.
    exec(
        "INSERT INTO jxc_xsthd (gl_djh, kh_sn, hy_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note, "
        "a_name, "
        "th_status, th_jsfs, th_zt) VALUES ('XT24030410007', '200001', '200001', '100002', '2024-03-04', -5, "
        "-5, "
        "'100001', '', 'wang', 0, 1, 'pf')");
    openPending();
    // The lists are compared in order: an empty search shows both returns, the one of 4 March
    // before the one of 5 March. "二号" matches the warehouse name, "100002" its code and "0410007"
    // the end of a number.
    const struct {
        QString typed;
        QStringList numbers;
    } cases[] = {
        {"破损", {kFirst}},
        {"二号", {"XT24030410007"}},
        {"100002", {"XT24030410007"}},
        {"0410007", {"XT24030410007"}},
        {"张三", {}},         // no customer filter
        {"破'损", {kFirst}},  // the quote never reaches the field
        {"", {"XT24030410007", kFirst}},
    };
    Person p(w);
    for (const auto& c : cases) {
        // Names the typed text in a failure, since all cases share the same assertions.
        SCOPED_TRACE(c.typed.toStdString());
        p.type("tkey", c.typed);
        p.click("btnSearch2");
        QStringList shown;
        for (int r = 0; r < w->cxGrid2->rowCount(); ++r) shown << w->pendingModel()->text(r, "gl_djh");
        EXPECT_EQ(shown, c.numbers);
    }
    // The customer field and the note of a return take the characters the search field refuses.
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Entry));
    // The same person types on the entry tab again, which has to be in front first.
    p.type("tnote", "A&B");
    EXPECT_EQ(w->tnote->text(), "A&B");
}

// Walks F7 through its two refusals, unsaved lines and a query already open, and then through a
// successful choice.
TEST_F(XsthTest, F7AsksTheSalesQueryForASaleAndKeepsWhatItLoaded) {
    EXPECT_FALSE(w->btnZdth->isVisibleTo(w));  // no sales query yet
    // An empty dialog stands in for the sales query. The script finds it by its object name, and
    // the opener hands out this very object, so the test can show it beforehand.
    QDialog query;
    query.setObjectName(QStringLiteral("TF_Xsdjcx"));
    Openers::Register(WindowNames::TF_Xsdjcx, [&query] { return static_cast<QWidget*>(&query); });
    sale();
    // The button appears on activation, after the opener has been registered.
    w->FormActivate();
    choose();
    ASSERT_TRUE(w->btnZdth->isVisibleTo(w));
    Person p(w);
    line("G1", 1, 10);
    {
        UiScript ui;
        ui.info(QStringLiteral("请先保存本次的退货单据！"));
        p.press(Qt::Key_F7);
        EXPECT_TRUE(ui.finished());
    }
    // Clears the unsaved line, which would otherwise bring the first refusal again; the grid and
    // totals have to follow the deletion.
    exec("DELETE FROM jxc_xsthsp");
    w->openGridViewData(w->currentDocNo);
    w->updateBottomJe();
    {
        UiScript ui;
        // The query is already visible when F7 is pressed, so the window must refuse instead of
        // running it a second time.
        query.show();
        ui.info(QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！"));
        p.press(Qt::Key_F7);
        query.hide();
        EXPECT_TRUE(ui.finished());
    }
    {
        UiScript ui;
        ui.modal(QStringLiteral("TF_Xsdjcx"), [](QDialog&) {
            // The window sets the mode before it opens the query, which is how the query knows who
            // asked.
            EXPECT_EQ(Comm::argMode, "xsth");
            EXPECT_TRUE(Sales::ReturnSaleWhole(kSale));  // the query's "整单退货"
            return 1;
        });
        p.press(Qt::Key_F7);
        EXPECT_TRUE(ui.finished());
    }
    // The mode is gone once the query closes, while the sale's number stays, and with it the two
    // loaded lines and the 18 due.
    EXPECT_TRUE(Comm::argMode.isEmpty());
    EXPECT_EQ(Comm::argReturnOf, kSale);
    EXPECT_EQ(w->workingLineCount(), 2);
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 18);
    EXPECT_FALSE(w->partyEdit->isEnabled());
}

// The sales panel's rows of the customer return and of the goods issue, the issue's row shown only with
// goods issues on.
TEST_F(XsthTest, MenuRowsOpenTheirWindowsWithAnyOfTheirRights) {
    // Each row gives the button, panel, caption, rights and opener; any one of the listed rights
    // is enough. The second row adds the address of csSpck, the setting its visibility depends on.
    ExpectMenuRows(Sales::MenuEntries(),
                   {{"btn_Menu2_Btn4", "2", "销售退货", "xsgl:2 xsgl:8 xsgl:12", F_Xsth},
                    {"btn_Menu2_Btn8", "2", "商品出库", "xsgl:9 xsgl:10 xsgl:13", F_Spck, &Comm::csSpck}});
}

// ---- Whole returns of sales made through the sale window ----

const QString kSalePending = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售单，可以在“待审核销\r\n\r\n售单”"
    "面板中，进行修改及审核操作！");
const QString kIssueAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“出库查询”功能中取消审核！");
const QString kGiveUp = QStringLiteral(
    "您的操作将取消当前未出库的单据，\r\n\r\n未出库的商品数量将不再出库，\r\n\r\n将会自动生成一个新的销售"
    "单据\r\n\r\n冲平未出库商品的数量，确认吗？");
// One entry for each scan, so a quantity is made by repeating the code: five teas at 10 and two
// cups at 9 come to 68.
const QStringList kFiveTeasTwoCups = {"6901", "6901", "6901", "6901", "6901", "6902", "6902"};

// Here the sales go through the sale window and its audit, so stock, ledger and member total are
// already changed when the return begins.
class XsthWholeTest : public XsthTest {
protected:
    // A sale to the member through the sale window: the codes scanned, the settlement chosen and the
    // received amount typed when given; saved and audited there. Returns its number.
    static QString sell(const QStringList& codes, const char* settlement = nullptr,
                        const char* received = nullptr) {
        TF_Spxs* s = F_Spxs();
        s->FormActivate();
        Person p(s);
        p.type("tkh", "ZS");
        p.press(Qt::Key_F5);
        // The barcode field is clicked first so that the scans land there.
        p.click("tSptm");
        for (const QString& c : codes) p.scan(c);
        // Lets events queued by the scans run before the settlement and amount are entered.
        QCoreApplication::processEvents();
        if (settlement) p.choose("comJsfs", QString::fromUtf8(settlement));
        // A null pointer leaves the proposed amount alone, while "0" is typed and makes a sale on
        // credit.
        if (received) {
            p.type("tsfje", QLatin1String(received));
            p.tab();
        }
        UiScript ui;
        ui.ask(true, kSalePending);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        // The newest row is the sale just saved; its number is needed for the audit and by the
        // caller.
        const QString no = value("SELECT gl_djh FROM jxc_lsxsd ORDER BY id DESC LIMIT 1");
        s->checkDj(no);
        return no;
    }
    // The sales query's "整单退货" for this window.
    void returnWhole(const QString& saleNo) {
        // The mode is set just for the call; the activation after it makes the window take up the
        // loaded sale.
        Comm::argMode = QStringLiteral("xsth");
        EXPECT_TRUE(Sales::ReturnSaleWhole(saleNo));
        Comm::argMode.clear();
        w->FormActivate();
    }
    // Saves the loaded return pending and audits it; returns its number.
    QString saveAndAudit() {
        // Relies on csShdj not being "1", since savePending expects the question for an unaudited
        // document.
        savePending();
        const QString number = value("SELECT gl_djh FROM jxc_xsthd ORDER BY id DESC LIMIT 1");
        w->checkDj(number);
        return number;
    }
    // What the member still owes over all ledger rows, due less paid; without rows it is 0.
    static double receivable() {
        return num("SELECT COALESCE(sum(k_yfje - k_sfje), 0) FROM jxc_ysyfk WHERE k_ghskh = '200001'");
    }
    static double consumed() { return num("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = '200001'"); }
};

TEST_F(XsthWholeTest, ADiscountSettledSaleReturnedWholeGivesBackWhatWasCharged) {
    Comm::csXsje = "1";
    // Five teas at 10 and five cups at 9 settled at 90: a discount line, or the lines lowered.
    for (const char* mode : {"1", "0"}) {
        SCOPED_TRACE(mode);
        Comm::csXsjgts = QLatin1String(mode);
        // Taken anew in each round, before the sale, so the second round does not depend on the
        // first.
        const double owed = receivable(), total = consumed();
        // 5 × 10 + 5 × 9 = 95 settled at 90, so 5 must be spread over the lines or put on a
        // discount line.
        const QString sale =
            sell(kFiveTeasTwoCups + QStringList{"6902", "6902", "6902"}, "按实付款结算", "90");
        returnWhole(sale);
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 90);
        EXPECT_DOUBLE_EQ(w->tsfje->value(), 90);
        // The lines themselves must add up to 90 in both modes, not just the amount fields.
        EXPECT_DOUBLE_EQ(w->cxGrid1->footerText("th_zje").toDouble(), 90);
        const QString number = saveAndAudit();
        // Selected by number, because the second round leaves two returns in the table.
        EXPECT_DOUBLE_EQ(num("SELECT th_yfje FROM jxc_xsthd WHERE gl_djh = ?", {number}), -90);
        // The member's books stand where they stood before the sale.
        EXPECT_DOUBLE_EQ(receivable(), owed);
        EXPECT_DOUBLE_EQ(consumed(), total);
        // Five cups left with the sale and five came back.
        EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), 100);
    }
}

TEST_F(XsthWholeTest, AfterAnIssueCancellationOnlyTheIssuedRestIsReturned) {
    Comm::csSpck = "1";
    // Five teas (50) and two cups (18), paid as due; one tea issued, the rest given up.
    const QString sale = sell(kFiveTeasTwoCups);
    // A second sale of one cup that is never issued, kept for the refusal at the end.
    const QString untouched = sell({"6902"});
    // Makes the goods issue audit as it is saved; it is set back to "0" below, before the return
    // is saved as pending.
    Comm::csShdj = "1";
    TF_Spck* ck = F_Spck();
    ck->FormActivate();
    {
        Person p(ck);
        p.click(ck->tSptm);
        p.scan(QStringLiteral("6901"));
        // Scanned lines are flushed before F5, so the issue contains the tea when it is saved.
        ck->flushLines();
        UiScript ui;
        ui.ask(true, kIssueAtOnce);
        p.press(Qt::Key_F5);
        for (const QString& no : {sale, untouched}) {
            ck->pageControl->setCurrentWidget(ck->sourceTab);
            // The row is looked up by number for each sale, so the test does not depend on the
            // order of the list.
            ck->sourceTab->grid(0)->setCurrentRow(ck->sourceTab->model(0)->findRow("gl_djh", no));
            ui.enter(kGiveUp);
            p.click(ck->sourceTab->actionButton(1));
        }
        EXPECT_TRUE(ui.finished());
    }
    Comm::csShdj = "0";
    // Measured after both cancellations, so the comparison at the end covers the return alone.
    const double owed = receivable();
    // The return window is opened afterwards.
    w->FormActivate();
    choose();
    returnWhole(sale);
    const DBO::Rows l =
        DBO::OpenSelectSql("SELECT g_sn, th_sl, th_zje FROM jxc_xsthsp WHERE gl_djh = ?", {w->currentDocNo});
    // Of the seven pieces sold only the one issued tea remains; the four other teas and both cups
    // were given up.
    ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(l.text(0, "g_sn"), "G1");
    EXPECT_DOUBLE_EQ(l.num(0, "th_sl"), 1);
    EXPECT_DOUBLE_EQ(l.num(0, "th_zje"), 10);
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 10);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 10);
    saveAndAudit();
    // Back on the shelf is what left it; the customer has the 68 paid back, 10 in cash and 58 as credit.
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 100);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), 100);
    // The return is due 10 and pays 10, so the balance does not move.
    EXPECT_DOUBLE_EQ(receivable(), owed);

    // A sale given up entirely has nothing left to return.
    Comm::argMode = QStringLiteral("xsth");
    // Refused by an exception here, unlike the refusals that show a message and return false.
    EXPECT_THROW(Sales::ReturnSaleWhole(untouched), Comm::Refusal);
    Comm::argMode.clear();
    // The refused call must leave no working lines behind, that is lines of "li" whose number has
    // no header.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthsp WHERE a_name = 'li' AND gl_djh NOT IN (SELECT gl_djh "
                    "FROM jxc_xsthd)"),
              0);
}

TEST_F(XsthWholeTest, EscFromTheLineEditorLeavesThePaidAmount) {
    // Sold on credit: nothing was paid. The return's paid amount follows its due, on an edit only.
    Comm::csXsje = "1";
    // With csXsje at "1" the received amount can be typed, which the "0" needs; the setting goes
    // back to "0" so that the return's paid amount follows its due.
    const QString sale = sell({"6901", "6901"}, "余款记入应收帐", "0");
    Comm::csXsje = "0";
    returnWhole(sale);
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 20);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 0);
    w->cxGrid1->setCurrentRow(0);
    const auto edit = [&](const std::function<void(Person&)>& act) {
        UiScript ui;
        ui.modal("F_Xsth_Sele", [&](QDialog& d) {
            Person p(&d);
            act(p);
            return d.result();
        });
        w->btnModi->click();
        EXPECT_TRUE(ui.finished());
    };
    edit([](Person& p) { p.press(Qt::Key_Escape); });
    // Closing the editor without confirming must not count as an edit, or the paid amount would
    // jump from 0 to 20.
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 0);
    edit([](Person& p) {
        p.type("tsl", "1");
        p.press(Qt::Key_F5);
    });
    // One piece at 10 after the confirmed change, and now the paid amount follows.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 10);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 10);
}

TEST_F(XsthWholeTest, ARedatedWholeReturnTakesTheMarkAlongAndDeletingItReleasesTheSale) {
    Comm::canChangeDocDate = true;
    const QString sale = sell({"6901"});
    returnWhole(sale);
    savePending();
    // The sale keeps the number of its return in ls_fdmc, so redating the return has to rewrite it
    // there.
    EXPECT_EQ(value("SELECT ls_fdmc FROM jxc_lsxsd WHERE gl_djh = ?", {sale}), kFirst);
    openPending();
    {
        UiScript ui;
        ui.modal("F_ModiDate", [&](QDialog&) {
            TF_ModiDate& d = *F_ModiDate();
            Person p(&d);
            p.pickDay(d.dateCg, QDate(2024, 3, 1));
            p.press(Qt::Key_F5);
            return d.result();
        });
        w->btnModiDate->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(value("SELECT ls_th || '|' || ls_fdmc FROM jxc_lsxsd WHERE gl_djh = ?", {sale}),
              "1|XT24030110001");
    {
        UiScript ui;
        ui.ask(true, "您确定要删除“待审核”单据吗！");
        w->deleteDocument();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthd"), 0);
    // Deleting the return clears both the flag and the number on the sale.
    EXPECT_EQ(value("SELECT ls_th || '|' || ls_fdmc FROM jxc_lsxsd WHERE gl_djh = ?", {sale}), "0|");
    // Accepted only because the sale was released; its single tea is loaded again.
    returnWhole(sale);
    EXPECT_EQ(w->workingLineCount(), 1);
}

TEST_F(XsthWholeTest, EveryReturnIsDatedTodayEvenWhenDatesCarryOver) {
    Comm::csDjrq = "1";  // new documents take the previous document's date
    line("G1", 1, 10);
    Person(w).pickDay(w->dateCg, QDate(2024, 3, 1));
    // Stops the test here if the day was not taken, since the final check would then prove
    // nothing.
    ASSERT_EQ(w->dateCg->date(), QDate(2024, 3, 1));
    savePending();
    w->FormActivate();
    // Back on 5 March although the saved return was dated the 1st and the setting asks for
    // carrying dates over.
    EXPECT_EQ(w->dateCg->date(), QDate(2024, 3, 5));
}

}  // namespace customer_return_test
