/*
 * Exercises the purchase return window from entry to audit, with scripted answers to its questions
 * and checks on the tables behind it. Working lines stand in jxc_thsp under the shown number;
 * saving writes a negated header to jxc_thd, and the audit moves stock and the supplier's account.
 * The tests cover shortages, renumbering, redating, rights, two operators on one document, and the
 * whole return of a receipt, which is handed over through Comm::argReturnOf. Most helpers write
 * lines and stock directly and then have the window reload, so the order of insert, reload and
 * click matters.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <future>
#include <thread>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/QuickPicker.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "purchasing/Cgjh.h"
#include "purchasing/Cgrk.h"
#include "purchasing/Cgth.h"
#include "purchasing/Cgth_Check.h"
#include "purchasing/ModiDateJh.h"
#include "purchasing/Purchasing.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/MenuRows.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace return_window_test {

// The question before saving while documents wait for their audit; the one below replaces it when
// Comm::csShdj is "1".
const QString kPending = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
    "退货单”面板中，进行修改及审核操作！");
const QString kAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！");
// The first number of the day: CT, the date 240305 and a counter starting at 10001. The next
// document gets CT24030510002, and redating to 3 March gives CT24030310001.
const QString kFirst = QStringLiteral("CT24030510001");
// Used when the warehouse has no stock row for the goods. Comm::csKc decides between this question
// ("1") and the refusal below ("0").
const QString kNoRowAsk =
    QStringLiteral("当前仓库中商品‘青禾茶’不存在，\r\n\r\n退货将会出现负库存，是否继续？");
const QString kNoRowRefused = QStringLiteral("当前仓库中商品‘青禾茶’库存不足，\r\n\r\n不能退货。");
// Used when the document as a whole asks for more than the stock, again as a question or a refusal
// by Comm::csKc.
const QString kShortAsk =
    QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：退货将会出现负库存，是否继续？");
const QString kShortRefused = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能退货！");

class CgthTest : public PurchaseFixture {
protected:
    TF_Cgth* w = nullptr;

    void SetUp() override {
        PurchaseFixture::SetUp();
        Comm::csKp = "0";
        Comm::csCgje = "0";
        // The strict setting is the default here: a shortage is refused unless a test sets "1".
        Comm::csKc = "0";
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_pjjj, g_scjj, g_jj, g_kc, g_cgpl, "
            "g_jy) VALUES ('G1', '青禾茶', 'QHC', '盒', '6901', 10, 12, 11, 10, 0, 0), "
            "('G2', '白瓷杯', 'BCB', '个', '6902', 5, 6, 4.5, 10, 0, 0)");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, "
            "ghs_forbid) VALUES ('200001', '青禾批发', 'QHPF', '王五', '0571-1234', '杭州', 0, 0)");
        w = F_Cgth();
        w->FormActivate();
        choose();
    }
    void TearDown() override {
        // The date check is static and would outlast this test, so it is emptied before the next
        // one starts.
        DocumentWindow::setDocumentDateCheck({});
        PurchaseFixture::TearDown();
    }
    // The supplier picked as a person does: its short name typed, Enter takes the one match.
    void choose() {
        // The ASSERTs in here end only the helper. A caller goes on after a failure, though the
        // test is already marked as failed.
        Person p(w);
        p.type(w->partyEdit, QStringLiteral("QHPF"));
        p.press(Qt::Key_Return);
        ASSERT_EQ(w->partyEdit->text(), QStringLiteral("青禾批发"));
        ASSERT_EQ(Comm::argGhsSn, QStringLiteral("200001"));
    }
    // Inserts a stock row with both quantities equal and does not update an existing one, so a
    // test that wants another level deletes the old row first.
    static void stock(const char* goods, double qty) {
        exec(
            "INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) VALUES (?, 10, ?, 0, ?, "
            "'100001')",
            {qty, qty, QString::fromLatin1(goods)});
    }
    // A working line as the picker writes it, then the window as the picker leaves it.
    void line(const char* goods, double qty, double price, const QString& op = QStringLiteral("li")) {
        // The amounts are plain price times quantity, without tax and with discount 1. The
        // operator can be given, which lets a test place someone else's line under the same
        // number.
        exec(
            "INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_bz, th_je, th_tax, th_taxdj, "
            "th_taxje, th_zje, a_name) VALUES (?, ?, ?, ?, 1, '', ?, 0, ?, 0, ?, ?)",
            {w->currentDocNo, QString::fromLatin1(goods), price, qty, price * qty, price, price * qty, op});
        // Reload the grid first, then the totals, as the lines were written without the window
        // knowing.
        w->openGridViewData(w->currentDocNo);
        w->updateBottomJe();
    }
    // Two of G1 returned from a stock of 20, saved as pending under the first number.
    void savePendingReturn() {
        stock("G1", 20);
        line("G1", 2, 10);
        UiScript ui;
        ui.ask(true, kPending);
        w->btnOKClick();
    }
    // Changing the tab is followed by an explicit search, which fills the list of pending returns.
    void openPending() {
        w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
        w->btnSearch2Click();
    }
};

TEST_F(CgthTest, StockQuestionsBeforeSaveAndAudit) {
    struct Case {
        const char* trace;
        const char* csKc;
        double stock;  // < 0: no stock row
        std::vector<std::pair<QString, bool>> asked;
        QString refused;
        int headers;
    };
    // Without a stock row, allowed negative stock leads to two questions about the same goods:
    // first the missing row, then the shortage. A row with 1 for a return of 2 raises only the
    // second.
    const Case cases[] = {
        {"no row, negative allowed",
         "1",
         -1,
         {{kNoRowAsk, true}, {kShortAsk, true}, {kPending, true}},
         {},
         1},
        {"no row, answered no", "1", -1, {{kNoRowAsk, false}}, {}, 0},
        {"no row, not allowed", "0", -1, {}, kNoRowRefused, 0},
        {"short, asked", "1", 1, {{kShortAsk, true}, {kPending, true}}, {}, 1},
        {"short, refused", "0", 1, {}, kShortRefused, 0},
        {"enough", "0", 5, {{kPending, true}}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // Stock, headers and lines of the previous case are removed, since a refused save leaves
        // its line behind.
        exec("DELETE FROM jxc_kcsp");
        exec("DELETE FROM jxc_thd");
        exec("DELETE FROM jxc_thsp");
        Comm::csKc = QString::fromLatin1(c.csKc);
        if (c.stock >= 0) stock("G1", c.stock);
        line("G1", 2, 10);
        UiScript ui;
        // The questions are queued in the order expected, so the script tests their sequence as
        // well as their wording.
        for (const auto& [text, yes] : c.asked) ui.ask(yes, text);
        if (!c.refused.isEmpty()) ui.info(c.refused);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_thd"), c.headers);
        // The line survives in each case, either under the saved header or still as a working
        // line.
        EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp"), 1);
        if (c.headers == 0) {
            EXPECT_EQ(w->workingLineCount(), 1);
        }
        w->FormActivate();
    }

    // Saved with the audit at once, the shortage is asked again before the posting.
    exec("DELETE FROM jxc_thd");
    exec("DELETE FROM jxc_thsp");
    exec("DELETE FROM jxc_kcsp");
    Comm::csKc = "1";
    Comm::csShdj = "1";
    stock("G1", 1);
    w->FormActivate();
    line("G1", 2, 10);
    // Three questions for one click: the shortage before saving, the save itself, and the shortage
    // again before posting. The last "no" stops the audit only.
    UiScript ui;
    ui.ask(true, kShortAsk);
    ui.ask(true, kAtOnce);
    ui.ask(false, kShortAsk);
    w->btnOKClick();
    EXPECT_TRUE(ui.finished());
    // The header exists but is still pending, and the stock of 1 has not moved.
    EXPECT_EQ(count("SELECT th_status FROM jxc_thd"), 0);
    EXPECT_EQ(num("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'"), 1);
}

TEST_F(CgthTest, MoneyStoredNegatedShownPositiveAndTheConfirmationPosts) {
    Comm::csKp = "1";  // the invoice fields show from the next activation
    w->FormActivate();
    // The supplier is chosen again after the activation and before a line is added, because lines
    // lock the supplier field.
    choose();
    stock("G1", 20);
    line("G1", 10, 10);
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 100);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 100);  // follows with csCgje "0"
    // Typed while a supplier and warehouse are locked by the lines.
    EXPECT_FALSE(w->partyEdit->isEnabled());
    EXPECT_FALSE(w->comCk->isEnabled());
    {
        Person p(w);
        p.type(QStringLiteral("tfpje"), QStringLiteral("30"));
        UiScript ui;
        ui.ask(true, kPending);
        // F5 is pressed without leaving the field, so the save has to pick up the 30 from the
        // editor itself; -30 below proves it.
        p.press(Qt::Key_F5);  // saved with the typed figure still in its field
        EXPECT_TRUE(ui.finished());
    }
    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_thd");
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "gl_djh"), kFirst);
    EXPECT_EQ(h.num(0, "th_yfje"), -100);
    EXPECT_EQ(h.num(0, "th_sfje"), -100);
    EXPECT_EQ(h.num(0, "th_fpje"), -30);
    EXPECT_EQ(h.integer(0, "th_jsfs"), 1);
    EXPECT_EQ(h.text(0, "ghs_sn"), "200001");
    EXPECT_EQ(DBO::QueryValue("SELECT log_note FROM jxc_log"),
              "增加未审核采购退货单" + kFirst + "，共1种商品");
    // After saving, the window moves on to the next number and unlocks the supplier for a new
    // document.
    EXPECT_EQ(w->currentDocNo, "CT24030510002");
    EXPECT_TRUE(w->partyEdit->isEnabled());

    openPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    // The model keeps the stored sign, so code that reads it must expect -100 where the entry
    // fields show 100.
    EXPECT_EQ(w->pendingModel()->text(0, "th_yfje").toDouble(), -100);

    // The dialog lives on the stack although it has the window as parent; it is destroyed at the
    // end of the test, before the window could delete it.
    TF_Cgth_Check check(w);
    check.setSource(w);
    ExpectReturnAuditStoresTypedFiguresNegated(
        {"purchase return", &check, "jxc_thd", 100, 100, "60", "退回破损"});
    // The audit took the 10 returned pieces out of the 20 in stock.
    EXPECT_EQ(num("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'"), 10);
}

TEST_F(CgthTest, NumberRenewedOnlyUnderOtherOperatorsLines) {
    Comm::csKc = "1";
    stock("G1", 20);
    stock("G2", 20);
    // Nobody else works under the number: it is kept, even when a header of it exists elsewhere.
    line("G1", 1, 10);
    {
        UiScript ui;
        ui.ask(true, kPending);
        w->btnOKClick();
    }
    EXPECT_EQ(value("SELECT gl_djh FROM jxc_thd"), kFirst);

    // Another operator's lines stand under the shown number: only this operator's lines move.
    const QString shown = w->currentDocNo;
    line("G1", 1, 10);
    line("G2", 1, 5, QStringLiteral("wang"));
    {
        UiScript ui;
        ui.ask(true, kPending);
        w->btnOKClick();
    }
    // The newest header of this operator. The first return was saved by the same one, so the
    // descending order matters.
    const QString saved = value("SELECT gl_djh FROM jxc_thd WHERE a_name = 'li' ORDER BY id DESC");
    EXPECT_NE(saved, shown);
    // One line moved to the new number and the other stayed under the old one, so neither operator
    // loses an entry.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp WHERE gl_djh = ? AND a_name = 'li'", {saved}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp WHERE gl_djh = ? AND a_name = 'wang'", {shown}), 1);
}

TEST_F(CgthTest, ReceiptReturnedWholeIsMarkedAndReleased) {
    Comm::csKc = "1";
    stock("G1", 20);
    // j_th 0 and an empty j_dhdid stand for a receipt not yet returned. Saving a whole return
    // fills these fields and deleting it releases them.
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_status, j_th, j_dhdid) "
        "VALUES ('CJ24030110001', '200001', '100001', '2024-03-01', 20, 20, 1, 0, '')");
    // The loaded return: amounts copied from the receipt survive activation.
    Comm::argReturnOf = QStringLiteral("CJ24030110001");
    line("G1", 2, 10);
    // Deliberately not the 2 x 10 = 20 of the line: a recalculation during activation would
    // overwrite the 18 and show up below.
    w->tyfje->setValue(18);  // as the receipt's load sets it: the field takes no typing
    {
        Person p(w);
        p.type(w->tsfje, QStringLiteral("15"));
        p.tab();
    }
    w->FormActivate();
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 18);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 15);
    EXPECT_EQ(w->workingLineCount(), 1);

    // The lambda lets the shared check load the same return a second time, with both the receipt's
    // number and its line.
    ExpectWholeReturnMarksAndReleasesItsSource({"purchase return", w, "jxc_jhd", "j_th", "j_dhdid", kPending,
                                                "jxc_thd", "jxc_thsp", kFirst, 18,
                                                QStringLiteral("删除采购退货单："), [this] {
                                                    Comm::argReturnOf = QStringLiteral("CJ24030110001");
                                                    line("G1", 2, 10);
                                                }});
}

TEST_F(CgthTest, PendingLinesRewriteTotalsAndTheLastOneTakesTheHeader) {
    Comm::csKc = "1";
    stock("G1", 20);
    stock("G2", 20);
    line("G1", 2, 10);
    line("G2", 1, 5);
    {
        UiScript ui;
        ui.ask(true, kPending);
        w->btnOKClick();
    }
    // An amount that no calculation from the lines would give, so a rewritten paid amount is
    // noticed.
    exec("UPDATE jxc_thd SET th_sfje = -7");
    Comm::csCgje = "1";  // with th_jsfs 1: only the amount due follows the lines
    openPending();
    ASSERT_EQ(w->cxGrid3->rowCount(), 2);
    w->cxGrid3->setCurrentRow(1);
    {
        UiScript ui;
        ui.ask(true, "您确定要删除当前选中的商品吗！");
        w->deletePendingLine();
    }
    // Deleting the second line, worth 5, brings the amount due from -25 to -20, while the paid
    // amount keeps its -7.
    EXPECT_EQ(num("SELECT th_yfje FROM jxc_thd"), -20);
    EXPECT_EQ(num("SELECT th_sfje FROM jxc_thd"), -7);
    Comm::csCgje = "0";
    w->setShspList();
    w->cxGrid3->setCurrentRow(0);
    // The count is taken just before the last line goes, because removing the header along with it
    // must not add a log entry.
    const int logs = count("SELECT count(*) FROM jxc_log");
    {
        UiScript ui;
        ui.ask(true, "您确定要删除当前选中的商品吗！");
        w->deletePendingLine();
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thd"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), logs);
}

TEST_F(CgthTest, RightsGuardThePendingEditsAndTheKindHidesItsControls) {
    Comm::csKc = "1";
    // A pending return has to exist, or there would be nothing for the missing edit right to
    // protect.
    savePendingReturn();
    // Position 7 (audit) without position 2; no barcode panel, no new goods, no continuous print.
    ExpectAuditorCannotEditPending({"purchase return",
                                    w,
                                    "cggl",
                                    "000000100000",
                                    "jxc_thd",
                                    "jxc_thsp",
                                    {w->pnlTm, w->btnNew, w->btnPrintAll, w->comJsfs},
                                    QStringLiteral("余款记入应付帐款"),
                                    QStringLiteral("待审核退货单")});
}

TEST_F(CgthTest, RedatingTestsTheNewWarehouseAndTheStock) {
    Comm::csKc = "1";
    Comm::csKp = "1";
    Comm::canChangeDocDate = true;
    w->FormActivate();
    choose();
    // The second warehouse has no stock row at all, which makes moving the return there fail on
    // the missing goods and not on a shortage.
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', '二号仓')");
    stock("G1", 1);
    line("G1", 2, 10);
    Person(w).type(QStringLiteral("tfpje"), QStringLiteral("30"));
    {
        UiScript ui;
        ui.ask(true, kShortAsk);
        ui.ask(true, kPending);
        w->btnOKClick();
    }
    openPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    // `act` plays the user in the dialog, which the pending tab's "更改" opens.
    const auto redate = [&](const std::function<void(TF_ModiDateJh&)>& act) {
        // The script is queued before the click that opens the dialog. Inside, F_ModiDateJh() is
        // called twice and must hand back the same dialog, as the second call reads the result of
        // what was done through the first.
        UiScript ui;
        ui.modal("F_ModiDateJh", [&](QDialog&) {
            EXPECT_EQ(Comm::argSource, "cgth");
            act(*F_ModiDateJh());
            return F_ModiDateJh()->result();
        });
        w->btnModiDate->click();
        EXPECT_TRUE(ui.finished());
    };
    // Number, date, warehouse and invoice amount in one string, so a single comparison shows that
    // a refused change touched none of them.
    const QString before = "CT24030510001|2024-03-05|100001|-30";
    const auto header = [] {
        const DBO::Rows h = DBO::OpenSelectSql("SELECT gl_djh, th_thrq, ck_sn, th_fpje FROM jxc_thd");
        return h.text(0, "gl_djh") + "|" + h.text(0, "th_thrq") + "|" + h.text(0, "ck_sn") + "|" +
               QString::number(h.num(0, "th_fpje"));
    };

    // A warehouse without the goods: refused, the dialog stays open.
    redate([](TF_ModiDateJh& d) {
        // The dialog turns the stored -30 into a positive 30 for editing.
        EXPECT_DOUBLE_EQ(d.tfpje->value(), 30);
        KeyedCombo::selectKey(d.comCk2, "100002");
        UiScript ui;
        ui.info("当前仓库中不存在商品：“G1”，不能更换仓库！");
        d.btnSaveClick();
        EXPECT_TRUE(ui.finished());
        d.reject();
    });
    EXPECT_EQ(header(), before);

    // The shortage: refused without negative stock; asked with it, "no" writes nothing.
    for (const char* kc : {"0", "1"}) {
        // The same shortage, 2 wanted and 1 in stock, under both settings. Neither the refusal nor
        // the "no" may alter the header.
        Comm::csKc = kc;
        redate([&](TF_ModiDateJh& d) {
            UiScript ui;
            if (Comm::csKc == "1")
                ui.ask(false, kShortAsk);
            else
                ui.info(kShortRefused);
            d.btnSaveClick();
            EXPECT_TRUE(ui.finished());
        });
        EXPECT_EQ(header(), before);
    }

    // "yes": redated and renumbered, the invoice amount typed positive and stored negated.
    redate([](TF_ModiDateJh& d) {
        Person p(&d);
        p.type("tfpje", "40");
        // Leaving the field commits the typed 40 before the date is picked.
        p.tab();
        p.pickDay(d.dateCg, QDate(2024, 3, 3));
        UiScript ui;
        ui.ask(true, kShortAsk);
        d.btnSaveClick();
        EXPECT_TRUE(ui.finished());
    });
    // The number carries the date, so a new day means a new number. The line has to follow it, and
    // the pending list has to point to it, or the return would lose its goods.
    EXPECT_EQ(header(), "CT24030310001|2024-03-03|100001|-40");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp WHERE gl_djh = 'CT24030310001'"), 1);
    EXPECT_EQ(w->pendingNumber(), "CT24030310001");
}

TEST_F(CgthTest, WholeReturnIsPickedInThePurchaseQuery) {
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_note, j_fpno, j_fpje, "
        "j_status, j_th, j_dhdid) VALUES ('CJ24030110001', '200001', '100001', '100001', '2024-03-01', 25, "
        "20, '三月进货', 'FP9', 25, 1, 0, '')");
    // G2 is inserted before G1 so that the copy can be seen to keep the receipt's order and not to
    // sort by goods number.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_dzl, "
        "jh_bz, a_name) VALUES ('CJ24030110001', 'G2', 5, 1, 5, 5, 0, 5, 0, 1, '杯', 'li'), "
        "('CJ24030110001', 'G1', 10, 2, 20, 20, 0, 10, 0, 1, '', 'li')");
    // Without the query the button stays hidden.
    EXPECT_FALSE(w->btnZdth->isVisibleTo(w));
    // A bare form stands in for the purchase query. Registering an opener for it is what makes the
    // button appear at the next activation.
    FormBase query;
    query.setObjectName("TF_Jthcx");
    // The opener keeps a reference to the local form, so it must be cleared before this test
    // returns.
    Openers::Register(WindowNames::TF_Jthcx, [&query] { return static_cast<QWidget*>(&query); });
    w->FormActivate();
    choose();
    EXPECT_TRUE(w->btnZdth->isVisibleTo(w));

    // Refused with lines on the return or without a supplier; nothing opens.
    line("G1", 1, 10);
    {
        UiScript ui;
        ui.info("请先保存本次的退货单据！");
        w->btnZdth->click();
        EXPECT_TRUE(ui.finished());
    }
    // The lines are deleted and the grid reloaded so that the next refusal is due to the empty
    // supplier alone.
    exec("DELETE FROM jxc_thsp");
    w->openGridViewData(w->currentDocNo);
    w->partyEdit->clear();
    {
        UiScript ui;
        ui.info("请选择供货商！");
        w->btnZdth->click();
        EXPECT_TRUE(ui.finished());
    }
    choose();
    // No warehouse or no handler to copy the receipt into: refused before the query opens.
    for (auto [combo, refusal] :
         {std::pair{w->comCk, "请选择仓库！"}, std::pair{w->comUser, "请选择经办人！"}}) {
        SCOPED_TRACE(refusal);
        combo->clear();
        UiScript ui;
        ui.info(QString::fromUtf8(refusal));
        w->btnZdth->click();
        EXPECT_TRUE(ui.finished());
        // Activation refills the emptied box, and the supplier is chosen again, so the second
        // refusal is tested from a complete form.
        w->FormActivate();
        choose();
    }

    // The query returns a number that is no receipt, then the receipt itself.
    {
        UiScript ui;
        ui.modal("TF_Jthcx", [](QDialog&) {
            // The mode tells the query that it was opened to pick a receipt for a return. The two
            // calls below act as the user's choices, and only the accepted one ends in 1, the
            // query's result.
            EXPECT_EQ(Comm::argMode, "cgth");
            EXPECT_FALSE(Purchasing::ReturnReceiptWhole("CT24030110001"));
            EXPECT_TRUE(Purchasing::ReturnReceiptWhole("CJ24030110001"));
            return 1;
        });
        ui.info("单据CT24030110001不能退货，只有“CJ”开头的单据才能退货！");
        w->btnZdth->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(Comm::argReturnOf, "CJ24030110001");
    // Due and paid amounts come from the receipt's header, 25 and 20, and are not forced to match.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 25);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 20);
    EXPECT_EQ(w->tnote->text(), "三月进货");
    EXPECT_EQ(w->tfpno->text(), "FP9");
    EXPECT_FALSE(w->partyEdit->isEnabled());
    const DBO::Rows l =
        DBO::OpenSelectSql("SELECT gl_djh, g_sn, th_sl, th_zje, th_bz, a_name FROM jxc_thsp ORDER BY id");
    ASSERT_EQ(l.count(), 2);
    // The order, the note of G2 and the amount of G1 are all compared in one string.
    EXPECT_EQ(l.text(0, "g_sn") + l.text(0, "th_bz") + "," + l.text(1, "g_sn") + l.text(1, "th_zje"),
              "G2杯,G120");
    EXPECT_EQ(l.text(0, "gl_djh"), w->currentDocNo);
    EXPECT_EQ(l.text(0, "a_name"), "li");

    // Once saved, the query refuses the receipt a second time.
    Comm::csKc = "1";
    {
        UiScript ui;
        // Neither goods has a stock row, yet each question comes only once for the whole document.
        ui.ask(true, QStringLiteral("当前仓库中商品‘白瓷杯’不存在，\r\n\r\n退货将会出现负库存，是否继续？"));
        ui.ask(true,
               QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：退货将会出现负库存，是否继续？"));
        ui.ask(true, kPending);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
    }
    // The receipt stores the number of its return. That mark is what makes the second attempt fail
    // without opening anything.
    EXPECT_EQ(value("SELECT j_dhdid FROM jxc_jhd"), value("SELECT gl_djh FROM jxc_thd"));
    EXPECT_EQ(num("SELECT th_yfje FROM jxc_thd"), -25);
    {
        UiScript ui;
        ui.info("该单据已经进行过整单退货，不能重复退货！");
        EXPECT_FALSE(Purchasing::ReturnReceiptWhole("CJ24030110001"));
        EXPECT_TRUE(ui.finished());
    }
    Openers::Clear();
}

TEST_F(CgthTest, FailureMidAuditLeavesEverythingAndASecondAuditPostsNothing) {
    savePendingReturn();
    // The snapshot joins stock, ledger rows, document status and supplier balance, so the shared
    // check can compare the state before and after an audit as one text.
    const QString after = ExpectAuditAllOrNothingAndOnce("purchase return", w, kFirst, [] {
        return QString::number(num("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'")) + "|" +
               value("SELECT count(*) FROM jxc_ysyfk") + "|" + value("SELECT th_status FROM jxc_thd") + "|" +
               value("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '200001'");
    });
    // The first part is the stock, 20 - 2 = 18, and the third the status. A single goods movement
    // shows that the second audit posted nothing more.
    EXPECT_EQ(after.section('|', 0, 0), "18");
    EXPECT_EQ(after.section('|', 2, 2), "1");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {kFirst}), 1);
}

TEST_F(CgthTest, AuditWaitingOnAnotherConnectionsAuditPostsNothing) {
    savePendingReturn();
    // Another machine audits the return while this window still lists it as pending: it holds the write
    // lock with the status set when this audit starts, and commits while this one waits for the lock.
    const QStringList begin = DBO::Dialect::BeginWrite();
    // Signals that the other connection holds the lock, so this audit cannot start too early and
    // win.
    std::promise<bool> holding;
    // Written by the thread and read only after join(), which orders the two accesses without a
    // lock.
    bool committed = false;
    std::thread other([&] {
        {
            // A database connection may be used only in the thread that made it, so the clone is
            // created here. The inner block destroys it and its query before removeDatabase() is
            // called.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("other_auditor"));
            const bool opened = db.open();
            QSqlQuery q(db);
            bool held = opened;
            for (const QString& sql : begin) held = held && q.exec(sql);
            held = held && q.prepare(QStringLiteral(
                               "UPDATE jxc_thd SET th_status = 1, th_checker = 'wang' WHERE gl_djh = ?"));
            q.addBindValue(kFirst);
            held = held && q.exec();
            // Set on failure too, otherwise get() would wait forever.
            holding.set_value(held);
            // Keeps the lock long enough for the window's audit to run into it before the commit.
            QThread::msleep(50);
            committed = held && q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_auditor"));
    });
    const bool held = holding.get_future().get();
    // The audit is skipped when the lock was not obtained, but the thread is joined in either case
    // and before the ASSERT: destroying a joinable thread ends the program.
    if (held) w->checkDj(kFirst);
    other.join();
    ASSERT_TRUE(held && committed);
    // The stock stays at 20, not 18, and no movement or ledger row appears: the waiting audit saw
    // the new status once it got the lock. The other auditor's name is kept as well.
    EXPECT_EQ(num("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'"), 20);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 0);
    EXPECT_EQ(value("SELECT th_checker FROM jxc_thd WHERE gl_djh = ?", {kFirst}), "wang");
}

TEST_F(CgthTest, WholeReturnFromTheQueryAloneOpensTheReturnWindowOnAFreshDocument) {
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_note, j_status, j_th, "
        "j_dhdid) VALUES ('CJ24030110001', '200001', '100001', '100001', '2024-03-01', 10, 10, '', 1, 0, "
        "'')");
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_dzl, "
        "jh_bz, a_name) VALUES ('CJ24030110001', 'G1', 10, 1, 10, 10, 0, 10, 0, 1, '', 'li')");
    {
        // A note left from an earlier entry, which must be gone once the receipt has been loaded.
        Person p(w);
        p.type(w->tnote, "上一张的备注");
        p.tab();
    }
    UiScript ui;
    // Called outside the query's pick, the function opens the return window itself, so the checks
    // run while that window is shown.
    ui.modal("TF_Cgth", [this](QDialog&) {
        // The activation of the showing keeps what the receipt loaded.
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 10);
        EXPECT_EQ(w->tnote->text(), "");
        EXPECT_EQ(w->workingLineCount(), 1);
        EXPECT_EQ(Comm::argReturnOf, "CJ24030110001");
        return 0;
    });
    EXPECT_TRUE(Purchasing::ReturnReceiptWhole("CJ24030110001"));
    EXPECT_TRUE(ui.finished());
}

// A receipt settled at less than its payable, entered and audited in the purchase window, goes back
// whole at what the supplier was owed: the supplier's account stands where it stood before.
TEST_F(CgthTest, ADiscountSettledReceiptReturnedWholeTakesBackWhatWasOwed) {
    Comm::csCgje = "1";  // the paid amount is typed
    Comm::csXsjgts = "1";
    // The balance is taken before anything is booked, with COALESCE giving 0 for a supplier
    // without ledger rows. The end of the test must reach the same figure.
    const double owed =
        num("SELECT COALESCE(sum(k_yfje - k_sfje), 0) FROM jxc_ysyfk WHERE k_ghskh = '200001'");
    TF_Cgjh* receipt = F_Cgjh();
    receipt->FormActivate();
    {
        Person p(receipt);
        p.click("tSptm");
        // Two of G1 and one of G2, so three pieces enter the stock and three have to leave it.
        for (const char* code : {"6901", "6901", "6902"}) p.scan(QString::fromLatin1(code));
        receipt->partyEdit->clear();
        QTest::keyClicks(receipt->partyEdit, QStringLiteral("QHPF"));
        ASSERT_TRUE(receipt->partyPicker->pick());
        p.choose("comJsfs", "按实付款结算");
        p.type("tsfje", "20");
        p.tab();
        UiScript ui;
        ui.enter(
            QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以"
                           "在“待审核采\r\n\r\n购单”面板中，进行修改及审核操作！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    const QString no = value("SELECT j_sn FROM jxc_jhd ORDER BY id DESC LIMIT 1");
    // Only an audited receipt counts as owed and can go back, so it is audited before the return.
    receipt->checkDj(no);
    // Makes sure the payable really exceeds the 20 paid; without a discount the test would prove
    // nothing.
    ASSERT_GT(num("SELECT j_yfje FROM jxc_jhd WHERE j_sn = ?", {no}), 20);

    // In this mode the call loads the return without opening the window, so no dialog is scripted
    // and the test activates the window itself.
    Comm::argMode = QStringLiteral("cgth");
    EXPECT_TRUE(Purchasing::ReturnReceiptWhole(no));
    Comm::argMode.clear();
    w->FormActivate();
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 20);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 20);
    // The lines add up to 20 as well, so the discount is spread over them and not only set in the
    // header.
    EXPECT_DOUBLE_EQ(w->cxGrid1->footerText("th_zje").toDouble(), 20);
    {
        UiScript ui;
        ui.ask(true, kPending);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
    }
    w->checkDj(value("SELECT gl_djh FROM jxc_thd ORDER BY id DESC LIMIT 1"));
    EXPECT_DOUBLE_EQ(num("SELECT COALESCE(sum(k_yfje - k_sfje), 0) FROM jxc_ysyfk WHERE k_ghskh = '200001'"),
                     owed);
    // The three received pieces have all left again, which the sum over both goods shows as 0.
    EXPECT_DOUBLE_EQ(num("SELECT COALESCE(sum(kc_sl), 0) FROM jxc_kcsp WHERE g_sn IN ('G1', 'G2')"), 0);
}

// The purchase panel's rows of the return and of the goods receipt, the receipt's row shown only with
// goods receipts on.
TEST_F(CgthTest, MenuRowsOpenTheirWindowsWithAnyOfTheirRights) {
    // Each row names its setting, caption, rights and opener. The rights are positions in the cggl
    // string, and the goods receipt also carries the switch that decides whether its row is shown.
    ExpectMenuRows(Purchasing::MenuEntries(),
                   {{"btn_Menu1_Btn2", "1", "采购退货", "cggl:2 cggl:7 cggl:11", F_Cgth},
                    {"btn_Menu1_Btn6", "1", "商品入库", "cggl:8 cggl:9 cggl:12", F_Cgrk, &Comm::csSprk}});
}

}  // namespace return_window_test
