/*
 * Runs the wholesale sales window from end to end: entering lines by scan or in the grid, saving,
 * auditing pending sales, and taking a payment by code. Lines being entered already sit in
 * jxc_lsxssp under the window's provisional number; saving adds a header to jxc_lsxsd, and
 * auditing then moves stock, ledgers and member totals and may send a text message. Tests either
 * enter a sale as a user would or insert rows by SQL and reload the window. Messages are scripted
 * on a UiScript before the action that raises them, and settings in Comm are changed before
 * FormActivate where the window's layout depends on them. Both gateways are stubs on the loopback
 * address.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "kit/MenuEntry.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/QuickPicker.h"
#include "platform/NumberEdit.h"
#include "sales/Sales.h"
#include "sales/Spxs.h"
#include "sales/Spxs_Check.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

const QString kPending = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售单，可以在“待审核销\r\n\r\n售单”"
    "面板中，进行修改及审核操作！");
const QString kAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
// The first number of 5 March 2024: the prefix, the day as 240305, then 10001. Later sales of that
// day count on with 10002 and 10003.
const QString kFirst = QStringLiteral("XS24030510001");
const QString kNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");

// The balance is passed as text because the script compares the whole message, so it has to be
// written just as the window formats it.
QString prepaymentQuestion(const char* balance) {
    return QStringLiteral("该客户当前的预付款余额为：") + QLatin1String(balance) +
           QStringLiteral("，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？");
}

class SpxsTest : public SalesFixture {
protected:
    TF_Spxs* w = nullptr;

    void SetUp() override {
        SalesFixture::SetUp();
        w = F_Spxs();
        w->FormActivate();
    }
    void TearDown() override {
        // The date check is static and outlives the window, so one installed by a test would
        // otherwise still answer in the tests after it.
        DocumentWindow::setDocumentDateCheck({});
        SalesFixture::TearDown();
    }
    // Picks the member through the lookup panel by typing into the customer field.
    static void pickMember(Person& p) {
        // Finds 张三, member 200001. F5 is taken by the lookup panel here; the same key on the
        // window itself saves the sale.
        p.type("tkh", "ZS");
        p.press(Qt::Key_F5);
    }
    // A scanner's codes into the barcode box; a code refused before stays selected there, so the next
    // one replaces it.
    void scan(Person& p, const QStringList& codes) {
        // Clicks only when the box lacks focus, since a click would drop the selection that lets
        // the next code replace a refused one.
        if (p.focus() != w->tSptm) p.click("tSptm");
        for (const QString& c : codes) p.scan(c);
        QCoreApplication::processEvents();
    }
    void save(Person& p, const QString& question = kPending) {
        // The question is queued before F5 because it has to be answered while the key press is
        // being handled. Callers pass kAtOnce where saving also audits.
        UiScript ui;
        ui.ask(true, question);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    void editCell(Person& p, int row, const char* field, const QString& text) {
        // A click on the row under the cursor only arms the view's delayed edit, and F2 there adds
        // goods; a person's click comes from elsewhere.
        w->cxGrid1->view()->clearSelection();
        p.typeInCell(QStringLiteral("cxGrid1"), row, QString::fromLatin1(field), text);
        QCoreApplication::processEvents();
    }
    // A working line of a goods the picker would write (no stock test there).
    void line(const char* goods, double qty, double price) {
        // The line has discount 1, tax 0 and a fixed cost of 2, so amounts are plain products: 7
        // at 10 gives 70 with a total cost of 14. It skips the picker's and the scanner's stock
        // checks, so a test can bring short goods as far as saving.
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, a_name, ls_sl, ls_dj, ls_dzl, ls_tax, ls_taxdj, ls_je, "
            "ls_taxje, "
            "ls_zje, ls_cbj, ls_zcb, ls_cksl, ls_qxsl, ls_bz, t_zp) VALUES (?, ?, 'li', ?, ?, 1, 0, ?, ?, 0, "
            "?, "
            "2, ?, ?, 0, '', '')",
            {w->currentDocNo, QString::fromLatin1(goods), qty, price, price, qty * price, qty * price,
             2 * qty, qty});
        // The window does not know of a row inserted by SQL, so the grid is loaded first and the
        // amounts at the bottom, which saving relies on, are worked out after it.
        w->openGridViewData(w->currentDocNo);
        w->updateBottomJe();
    }
    void gatewayAt(const QString& hostPort) {
        // The settings object is destroyed at the end of the function, which writes the file, so a
        // later reader finds the new host.
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/Host"), hostPort);
    }
    // A pending sale of `qty` of G1 at 10 to the member, as saved earlier.
    static void pendingSale(const QString& no, double qty, int jsfs = 1, double received = 0) {
        // The receivable is qty × 10, and `received` goes into both the received amount and the
        // cash part. ls_status 0 and ls_dhbz 0 are what put the sale on the pending list.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, "
            "ls_note, "
            "a_name, gl_djh2, ls_fpno, ls_fpje, ls_status, ls_checker, ls_chkrq, ls_crk, ls_jsfs, ls_kmmc, "
            "ls_th, "
            "ls_dhbz, ls_hkje, ls_qk, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, ls_zt) VALUES (?, "
            "'200001', "
            "'200001', '100001', '2024-03-05', ?, ?, 0, '100001', '', 'li', '', '', 0, 0, '', '', 1, ?, "
            "'现金', 0, "
            "0, 0, 0, 1, ?, 0, 0, 0, 'pf')",
            {no, qty * 10, received, jsfs, received});
        // One line at price 10 and cost 6, so a sale of 2 has an amount of 20 and a total cost of
        // 12, matching the header above.
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, a_name, ls_sl, ls_dj, ls_dzl, ls_tax, ls_taxdj, ls_je, "
            "ls_taxje, "
            "ls_zje, ls_cbj, ls_zcb, ls_cksl, ls_qxsl, ls_bz, t_zp, ls_lsj) VALUES (?, 'G1', 'li', ?, 10, 1, "
            "0, 10, "
            "?, 0, ?, 6, ?, ?, 0, '', '', 12)",
            {no, qty, qty * 10, qty * 10, qty * 6, qty});
    }
    void openPending() {
        // Called after the sales are inserted, since the search is what loads them into the list.
        w->pageControl->setCurrentIndex(1);
        w->btnSearch2Click();
    }
};

TEST_F(SpxsTest, MenuOpensTheSaleForTheDefaultWholesaleMemberAndAClerkSeesPricesNotCosts) {
    std::vector<MenuEntry> rows = Sales::MenuEntries();
    // rows[0] is read right below, which on an empty list would be out of bounds.
    ASSERT_FALSE(rows.empty());  // the sale comes first in the folder's menu order
    EXPECT_EQ(rows[0].control, "btn_Menu2_Btn3");
    EXPECT_EQ(rows[0].functionName, "批发销售");
    EXPECT_EQ(rows[0].rights, (QStringList{"xsgl:1", "xsgl:7", "xsgl:11"}));
    // Cleared before the window opens from the menu, so the cost columns are already hidden when
    // the script looks at them.
    Comm::canSeeCost = false;
    UiScript ui;
    ui.modal("TF_Spxs", [&](QDialog&) {
        Person p(w);
        EXPECT_EQ(w->windowTitle(), "商品销售");
        EXPECT_EQ(w->pageControl->tabText(1), "待审核销售单");
        EXPECT_EQ(p.shown("tkh"), Comm::DefaultWholesaleMemberName());
        EXPECT_EQ(Comm::argKhSn, "100001");
        EXPECT_EQ(p.shown("btnAdd"), "商品添加(F2)");
        EXPECT_EQ(p.shown("lblYfje"), "应收金额：");
        EXPECT_EQ(p.shown("lblSfje"), "实收金额：");
        EXPECT_TRUE(w->jsn->text().startsWith("XS240305"));
        EXPECT_TRUE(w->btnAdd->isVisible());
        EXPECT_TRUE(w->cxGrid1->isColumnVisible("ls_dj"));
        EXPECT_TRUE(w->cxGrid1->isColumnVisible("ls_zje"));
        EXPECT_TRUE(w->tyfje->isVisible());
        EXPECT_FALSE(w->cxGrid3->isColumnVisible("ls_cbj"));
        EXPECT_FALSE(w->cxGrid3->isColumnVisible("ls_zcb"));
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(OpenMenuEntry(rows[0]));
    EXPECT_TRUE(ui.finished());

    // Without the sale-price right the prices and amounts go, the pending list's report too.
    Comm::canSeeCost = true;
    Comm::canSeeSalePrice = false;
    // Rights are applied on activation, so the columns change only after this call.
    w->FormActivate();
    EXPECT_FALSE(w->cxGrid1->isColumnVisible("ls_dj"));
    EXPECT_FALSE(w->cxGrid2->isColumnVisible("ls_yfje"));
    // The window is no longer on screen here, which would make isVisible false for everything;
    // isVisibleTo(w) still tells a hidden field from a shown one.
    EXPECT_FALSE(w->tyfje->isVisibleTo(w));
    EXPECT_FALSE(w->btnPrintList->isVisibleTo(w));
}

TEST_F(SpxsTest, ScansPriceLinesFromTheGoodsAndARescanAddsOneInPlace) {
    Person p(w);
    pickMember(p);
    EXPECT_EQ(Comm::argKhSn, "200001");
    EXPECT_EQ(p.shown("tkh"), "张三");
    scan(p, {"6902", "6901", "6902"});
    const DBO::Rows l = DBO::OpenSelectSql("SELECT * FROM jxc_lsxssp ORDER BY id");
    ASSERT_EQ(l.count(), 2);
    // The second scan of 6902 went into the first line instead of making a third. The values
    // follow from two pieces: 2 × 10 × 0.9 = 18 for the amount and 2 × 4 = 8 for the total cost.
    EXPECT_EQ(l.text(0, "g_sn"), "G2");
    EXPECT_EQ(l.num(0, "ls_sl"), 2);
    EXPECT_EQ(l.num(0, "ls_dj"), 10);
    EXPECT_EQ(l.num(0, "ls_dzl"), 0.9);
    EXPECT_EQ(l.num(0, "ls_je"), 18);
    EXPECT_EQ(l.num(0, "ls_zje"), 18);
    EXPECT_EQ(l.num(0, "ls_cbj"), 4);
    EXPECT_EQ(l.num(0, "ls_zcb"), 8);
    EXPECT_EQ(l.num(0, "ls_lsj"), 11);
    EXPECT_EQ(l.num(0, "ls_cksl"), 2);
    EXPECT_EQ(l.num(1, "ls_je"), 10);
    // The cursor stands on the line the last scan added to.
    EXPECT_EQ(w->cxGrid1->currentRow(), 0);
    // 18 for G2 plus 10 for G1; the received amount follows the receivable while nobody types one.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 28);
    EXPECT_DOUBLE_EQ(w->tsfje->value(), 28);
    // With lines entered the warehouse is locked, as they were checked against and priced from its
    // stock.
    EXPECT_FALSE(w->comCk->isEnabled());

    // Without the repeat setting a second scan is a second line.
    Comm::csPossk = "0";
    scan(p, {"6901"});
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp WHERE g_sn = 'G1'"), 2);
}

TEST_F(SpxsTest, ScansOnlyGoodsTheWarehouseHoldsAndAsksBeforeSellingBelowStock) {
    Person p(w);
    const struct {
        const char* negative;  // csKc
        const char* code;
        const char* question;  // asked, answered yes; empty: refused with the text below
        const char* refusal;
        int lines;  // working lines of the goods afterwards
    } cases[] = {
        {"0", "6903", "", "当前仓库中没有找到与该条码匹配的商品，请检查！", 0},  // empty stock
        {"0", "6904", "", "当前仓库中没有找到与该条码匹配的商品，请检查！", 0},  // no stock row
        {"1", "6904", "", "当前仓库中没有找到与该条码匹配的商品，请检查！", 0},
        {"1", "6903", "库存数量小于销售数量，销售后将产生负库存，继续销售吗?", "", 1},
    };
    // The negative-stock setting helps only goods that have a stock row: 6903, with an empty one,
    // turns from a refusal into a question, while 6904, with none, is refused either way.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.negative) + " " + c.code);
        Comm::csKc = QLatin1String(c.negative);
        UiScript ui;
        if (*c.question)
            ui.ask(true, QString::fromUtf8(c.question));
        else
            ui.info(QString::fromUtf8(c.refusal));
        scan(p, {QLatin1String(c.code)});
        EXPECT_TRUE(ui.finished());
        // The lines hold goods numbers, not barcodes, so the scanned code is matched through the
        // goods table.
        EXPECT_EQ(
            count("SELECT count(*) FROM jxc_lsxssp a JOIN jxc_goods g ON g.g_sn = a.g_sn WHERE g.g_sptm = ?",
                  {QLatin1String(c.code)}),
            c.lines);
    }
    // "No" to the question writes nothing; with stock but none to sell the refusal says why.
    {
        UiScript ui;
        ui.ask(false, "库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
        scan(p, {"6903"});
        EXPECT_TRUE(ui.finished());
    }
    // Checks the quantity, not the number of lines: a wrongly accepted scan would raise the
    // existing line from 1 to 2 and leave the count at one.
    EXPECT_EQ(num("SELECT ls_sl FROM jxc_lsxssp WHERE g_sn = 'G3'"), 1);
}

TEST_F(SpxsTest, InGridEditsKeepTheSaleRules) {
    Comm::csZdzk = "0.8";
    Comm::csJhzk = "1";
    Comm::csXgdj = "1";
    // Activates the window again so that the settings just made apply to the grid.
    w->FormActivate();
    Person p(w);
    scan(p, {"6901"});
    // The cases run on one line, each starting from the last one's result. Quantity 3 gives 3 × 10
    // = 30 and cost 3 × 6 = 18. Discount 0.5 is under 0.8, so it falls back to 1; 0.9 gives 27.
    // Quantity 0 becomes 1, leaving 9 and a cost of 6. Price -4 becomes 0, which empties the
    // amount but not the cost.
    const struct {
        const char* field;
        const char* typed;
        const char* message;  // shown first, or empty
        double sl, dzl, dj, zje, zcb;
    } cases[] = {
        {"ls_sl", "3", "", 3, 1, 10, 30, 18},
        {"ls_dzl", "0.5",
         "商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！", 3, 1, 10,
         30, 18},
        {"ls_dzl", "0.9", "", 3, 0.9, 10, 27, 18},
        {"ls_sl", "0", "", 1, 0.9, 10, 9, 6},
        {"ls_dj", "-4", "", 1, 0.9, 0, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        UiScript ui;
        if (*c.message) ui.info(QString::fromUtf8(c.message));
        editCell(p, 0, c.field, QLatin1String(c.typed));
        EXPECT_TRUE(ui.finished());
        const DBO::Rows l = DBO::OpenSelectSql("SELECT * FROM jxc_lsxssp");
        EXPECT_EQ(l.num(0, "ls_sl"), c.sl);
        EXPECT_EQ(l.num(0, "ls_dzl"), c.dzl);
        EXPECT_EQ(l.num(0, "ls_dj"), c.dj);
        EXPECT_EQ(l.num(0, "ls_zje"), c.zje);
        EXPECT_EQ(l.num(0, "ls_zcb"), c.zcb);
        // The issued quantity moves with the sold one, also where the typed value was corrected.
        EXPECT_EQ(l.num(0, "ls_cksl"), c.sl);
    }
    // Price cells take no typing while the setting forbids changing prices.
    Comm::csXgdj = "0";
    w->FormActivate();
    // The column is looked up by field name, so the check survives a change in the column order.
    const QModelIndex price = w->linesModel()->index(0, w->linesModel()->fields().indexOf("ls_dj"));
    EXPECT_FALSE(w->linesModel()->flags(price) & Qt::ItemIsEditable);
}

TEST_F(SpxsTest, SaveWritesTheMemberSaleWithItsIssueStateBySetting) {
    // With csSpck "0" saving issues the goods at once: ls_crk is 1 and the issued quantity equals
    // the 2 sold. With "1" both stay 0 until the goods are issued, unless the box for direct issue
    // is ticked.
    const struct {
        const char* spck;
        bool direct;  // "本单商品直接出库" ticked
        int crk;
        double cksl;
    } cases[] = {{"0", false, 1, 2}, {"1", false, 0, 0}, {"1", true, 1, 2}};
    Comm::csCs014 = "1";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spck) + (c.direct ? " direct" : ""));
        Comm::csSpck = QLatin1String(c.spck);
        w->FormActivate();
        Person p(w);
        // The box for direct issue has a meaning only while issuing is a separate step, so it
        // shows only then.
        EXPECT_EQ(w->chkZj->isVisible(), Comm::csSpck == "1");
        pickMember(p);
        scan(p, {"6901", "6901"});
        // A click on the box itself, at the left end of the stretched check box.
        if (c.direct) QTest::mouseClick(w->chkZj, Qt::LeftButton, {}, QPoint(8, w->chkZj->height() / 2));
        EXPECT_EQ(w->chkZj->isChecked(), c.direct);
        p.type("tnote", "送货上门");
        save(p);
        const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_lsxsd ORDER BY id DESC LIMIT 1");
        ASSERT_EQ(h.count(), 1);
        // Taken from the saved header, not from the window, because the number shown there is
        // provisional and the window has moved on to the next sale.
        const QString no = h.text(0, "gl_djh");
        EXPECT_EQ(h.text(0, "kh_sn"), "200001");
        EXPECT_EQ(h.text(0, "hy_sn"), "200001");
        EXPECT_EQ(h.text(0, "ls_zt"), "pf");
        EXPECT_EQ(h.text(0, "ls_xsrq"), "2024-03-05 09:30:00");
        EXPECT_EQ(h.num(0, "ls_yfje"), 20);
        EXPECT_EQ(h.num(0, "ls_sfje"), 20);
        EXPECT_EQ(h.num(0, "pos_xj"), 20);
        EXPECT_EQ(h.text(0, "ls_note"), "送货上门");
        EXPECT_EQ(h.integer(0, "ls_status"), 0);
        EXPECT_EQ(h.integer(0, "ls_crk"), c.crk);
        EXPECT_EQ(num("SELECT ls_cksl FROM jxc_lsxssp WHERE gl_djh = ?", {no}), c.cksl);
        // The note counts kinds of goods, not pieces: the two scans made one line of 2, hence one
        // kind.
        EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
                  "增加未审核销售单" + no + "，共1种商品");
    }
    EXPECT_EQ(count("SELECT count(DISTINCT gl_djh) FROM jxc_lsxsd"), 3);
}

TEST_F(SpxsTest, SaveAsksAboutGoodsWithoutStockRowAndShortStock) {
    Person p(w);
    // G4 has no stock row, and a scan of it would be refused; inserting the line directly lets it
    // reach the check made on saving.
    line("G4", 1, 8);
    {
        UiScript ui;
        ui.info("当前仓库中商品‘木盘’库存不足，\r\n\r\n不能销售。");
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    Comm::csKc = "1";
    {
        UiScript ui;
        ui.ask(false, "当前仓库中商品‘木盘’不存在，\r\n\r\n销售将会出现负库存，是否继续？");
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd"), 0);
    // More than the book stock: refused without negative stock, a question with it.
    exec("DELETE FROM jxc_lsxssp");
    // 150 is more than the 100 of G1 in stock, but here the goods do have a stock row, so a
    // different message is due.
    line("G1", 150, 10);
    Comm::csKc = "0";
    {
        UiScript ui;
        // The expected text comes from the same function for this document, so this tests that the
        // window shows it and stops, not how it is worded.
        ui.info(Comm::StockShortage(w->currentDocNo, "100001", "XS"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    Comm::csKc = "1";
    {
        UiScript ui;
        // The order counts: the shortage is asked first, and the usual save question follows only
        // after a "yes".
        ui.ask(true, Comm::StockShortage(w->currentDocNo, "100001", "XS")).ask(true, kPending);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd"), 1);
}

TEST_F(SpxsTest, PrepaymentQuestionComesOnlyWhenTheOwedPartExceedsThePrepayment) {
    Comm::csXsje = "1";  // the received amount is typed
    // Gives the member a prepayment of 100, the balance the question is expected to quote.
    exec(
        "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
        "k_type, "
        "k_djlx, k_ghskh) VALUES ('YS24030110001', '2024-03-01', '', 0, 100, 0, 0, -100, 1, 'kh', 'SK', "
        "'200001')");
    // The sale is 15 × 10 = 150. With 20 received, 130 is owed, more than the prepayment of 100,
    // so the question comes; with 60 received, 90 is covered. It also stays away when csCs001 is
    // off, or when the sale is settled by the amount paid and nothing is owed.
    const struct {
        const char* cs001;
        int settlement;
        const char* received;
        bool asked;
    } cases[] = {{"1", 1, "20", true}, {"1", 1, "60", false}, {"0", 1, "20", false}, {"1", 0, "20", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cs001) + " " + std::to_string(c.settlement) + " " + c.received);
        Comm::csCs001 = QLatin1String(c.cs001);
        w->FormActivate();
        Person p(w);
        pickMember(p);
        line("G1", 15, 10);
        p.choose("comJsfs", c.settlement == 1 ? "余款记入应收帐" : "按实付款结算");
        p.type("tsfje", QLatin1String(c.received));
        p.tab();
        UiScript ui;
        // Both scripts answer "no", so no case saves and the prepayment is the same for each.
        // Where the prepayment question is expected, refusing it must also keep the save question
        // from coming.
        if (c.asked) ui.ask(false, prepaymentQuestion("100"));
        if (!c.asked) ui.ask(false, kPending);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        // An unsaved sale leaves its working lines behind, and they would add to the next case's
        // 150.
        exec("DELETE FROM jxc_lsxssp");
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd"), 0);
}

TEST_F(SpxsTest, ReceivedAmountBelowTheReceivableIsSettledByTheSetting) {
    Comm::csXsje = "1";
    for (const char* mode : {"1", "0"}) {
        SCOPED_TRACE(mode);
        Comm::csXsjgts = QLatin1String(mode);
        w->FormActivate();
        Person p(w);
        pickMember(p);
        // The two lines make 70 + 30 = 100, so receiving 95 leaves a gap of 5 to be settled.
        line("G1", 7, 10);
        line("G2", 3, 10);
        p.choose("comJsfs", "按实付款结算");
        p.type("tsfje", "95");
        p.tab();
        save(p);
        const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_lsxsd ORDER BY id DESC LIMIT 1");
        const QString no = h.text(0, "gl_djh");
        const double lines = num("SELECT sum(ls_zje) FROM jxc_lsxssp WHERE gl_djh = ?", {no});
        // Mode "1" keeps the goods lines and the receivable of 100, and books the gap as an extra
        // line under goods number 00000000 with quantity 0 and amount -5.
        if (QLatin1String(mode) == "1") {
            EXPECT_EQ(h.num(0, "ls_yfje"), 100);
            EXPECT_EQ(h.num(0, "ls_sfje"), 95);
            EXPECT_EQ(num("SELECT ls_zje FROM jxc_lsxssp WHERE gl_djh = ? AND g_sn = '00000000'", {no}), -5);
            EXPECT_EQ(num("SELECT ls_sl FROM jxc_lsxssp WHERE gl_djh = ? AND g_sn = '00000000'", {no}), 0);
        } else {
            // Mode "0" spreads the gap over the goods lines instead. Their sum need only come near
            // 95, but the header has to match that sum exactly.
            EXPECT_NEAR(lines, 95, 0.4);
            EXPECT_EQ(h.num(0, "ls_yfje"), lines);
            EXPECT_EQ(h.num(0, "ls_sfje"), lines);
        }
        // The discount of 5 is expected in the header after the audit; in mode "0" there is none,
        // since the receivable itself was lowered.
        w->checkDj(no);
        const double yhje = num("SELECT ls_yhje FROM jxc_lsxsd WHERE gl_djh = ?", {no});
        EXPECT_EQ(yhje, QLatin1String(mode) == "1" ? 5 : 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE gl_djh = ? AND ls_status = 1", {no}), 1);
    }
}

TEST_F(SpxsTest, AuditAllGoesPastAShortSaleAndTheMemberHearsOfEachAuditedOne) {
    SmsGatewayStub stub;
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    Comm::csSms = "1";
    Comm::smsUser = "shop01";
    Comm::smsPwd = "Secret#77";
    Comm::smsSign = "小店";
    // Placeholders are written in mixed case here and the next test uses a lower-case one, so
    // replacing them must not depend on case.
    Comm::smsXfnote = "{hyname}消费{XFJE}元，积分{bcjf}，余额{czkje}";
    pendingSale("XS24030510001", 2);
    pendingSale("XS24030510002", 500);  // more than the 100 in stock
    pendingSale("XS24030510003", 3);
    pendingSale("XS24030510004", 1);  // flagged ls_dhbz 1: not listed here
    exec("UPDATE jxc_lsxsd SET ls_dhbz = 1 WHERE gl_djh = 'XS24030510004'");
    openPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 3);
    // Read before the audit, so the points from these sales can be told from those the member
    // already had.
    const double pointsBefore = num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '200001'");
    {
        Person p(w);
        UiScript ui;
        // enter() accepts the question, and info() without a text takes whatever message reports
        // the outcome.
        ui.enter(w->kind().texts.askAuditAll).info();
        p.click("btnCheckAll");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE ls_status = 1"), 2);
    EXPECT_EQ(value("SELECT gl_djh FROM jxc_lsxsd WHERE ls_status = 0 AND ls_dhbz = 0"), "XS24030510002");
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    // Only the two audited sales left the stock: 100 - 2 - 3 = 95. The short one in between
    // neither took anything nor stopped the sale after it.
    EXPECT_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 95);

    const QList<ReceivedHttp> seen = stub.requests();
    ASSERT_EQ(seen.size(), 2);
    const DBO::Rows sms = DBO::OpenSelectSql("SELECT * FROM jxc_smshy ORDER BY id");
    ASSERT_EQ(sms.count(), 2);
    const double points = num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '200001'") - pointsBefore;
    const QString balance = value("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'");
    // Row 1 belongs to the second audited sale, 3 pieces at 10, hence 30. The balance is read
    // after the audit, as the message quotes the new one.
    EXPECT_TRUE(sms.text(1, "sms_note").startsWith("张三消费30元，积分"));
    EXPECT_TRUE(sms.text(1, "sms_note").endsWith("，余额" + balance + "【小店】"));
    EXPECT_EQ(sms.text(0, "hy_mobile"), "13800138000");
    EXPECT_TRUE(seen[1].body.contains("msg=" + Comm::SmsFormEncode(sms.text(1, "sms_note"))));
    // When the sales earned no points, the message must say 0 and not leave the placeholder or a
    // gap.
    if (points == 0) {
        EXPECT_TRUE(sms.text(1, "sms_note").contains("积分0，"));
    }
    // Goes through every column of every logged message, since the gateway password must not be
    // stored with any of them.
    for (int r = 0; r < sms.count(); ++r)
        for (const QString& f : sms.fields) EXPECT_FALSE(sms.text(r, f).contains("Secret#77"));
}

TEST_F(SpxsTest, AGatewayThatIsDownLeavesTheAuditDoneAndAWalkInSaleSendsNothing) {
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(ClosedLoopbackPort()));
    Comm::csSms = "1";
    Comm::smsUser = "shop01";
    Comm::smsPwd = "Secret#77";
    Comm::smsXfnote = "{xfje}";
    pendingSale("XS24030510001", 2);
    w->checkDj("XS24030510001");
    w->checkDj("XS24030510001");  // audited already: posted and announced once
    // The second call on an audited sale must change nothing: the stock falls once, from 100 to
    // 98, and not to 96.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE ls_status = 1"), 1);
    EXPECT_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 98);
    // The message is logged although nothing listens on the port: 2 × 10 = 20, then the brackets
    // for the signature, which this test leaves unset.
    EXPECT_EQ(value("SELECT sms_note FROM jxc_smshy"), "20【】");
    exec("UPDATE jxc_hyxx SET hy_mobile = '' WHERE hy_sn = '200001'");
    pendingSale("XS24030510002", 1);
    // Without a mobile number the member's sale is audited all the same, but no message is made.
    w->checkDj("XS24030510002");
    Person p(w);
    line("G1", 1, 10);
    // With this setting saving audits at once, which is why save() is given the other question.
    // The date check is replaced by one that answers "ok" for any document.
    Comm::csShdj = "1";
    DocumentWindow::setDocumentDateCheck([](const QString&, const QString&) { return QStringLiteral("ok"); });
    save(p, kAtOnce);  // to the walk-in customer
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE ls_status = 1"), 3);
    // Still the one message of the first sale: neither the member without a number nor the walk-in
    // customer added one.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy"), 1);
}

TEST_F(SpxsTest, AFailureMidAuditLeavesStockLedgersAndMemberAsBefore) {
    pendingSale("XS24030510001", 2);
    const double memberTotal = num("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = '200001'");
    // Makes inserts into jxc_ysyfk fail, so the audit breaks off after it has begun.
    TestDb::RefuseWrites("refuse_ysyfk", "jxc_ysyfk", "INSERT");
    {
        UiScript ui;
        openPending();
        Person p(w);
        ui.enter(w->kind().texts.askAuditAll).info();
        p.click("btnCheckAll");
        EXPECT_TRUE(ui.finished());
    }
    // Lifted before the checks, so that the refusal does not reach into later tests if one of them
    // fails.
    TestDb::DropRefusal("refuse_ysyfk", "jxc_ysyfk");
    // The sale must be pending again with stock, ledgers and the member's total untouched, which
    // holds only if all the audit's writes are in one transaction that is rolled back.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE ls_status = 0"), 1);
    EXPECT_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 100);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
    EXPECT_EQ(num("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = '200001'"), memberTotal);
    // Depth 0 shows that the failed audit closed its transaction; one left open would swallow the
    // writes that follow.
    EXPECT_EQ(Comm::Transaction::depth(), 0);
}

TEST_F(SpxsTest, PendingTabRightsHoldInTheHandlers) {
    pendingSale("XS24030510001", 2);
    // An operator who may sell but neither audit (7), add pending lines (16) nor delete (17).
    exec("INSERT INTO jxc_role (r_sn, r_name, xsgl) VALUES ('100003', '销售员', '10000000000000000')");
    Comm::roleSn = QStringLiteral("100003");
    w->FormActivate();
    openPending();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    EXPECT_FALSE(w->btnCheckAll->isEnabled());
    EXPECT_FALSE(w->btnDeleDoc->isEnabled());
    // Reached another way than the buttons, the handlers still refuse silently.
    w->auditAll();
    w->auditCurrent();
    w->deleteDocument();
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE ls_status = 0"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp"), 1);
}

TEST_F(SpxsTest, DeletingTheLastPendingLineDeletesTheSaleAndLogsIt) {
    pendingSale("XS24030510001", 2);
    openPending();
    Person p(w);
    // The delete button acts on the current line, so one has to be chosen first. It is the sale's
    // only line.
    w->cxGrid3->setCurrentRow(0);
    UiScript ui;
    ui.enter("您确定要删除当前选中的商品吗！");
    p.click("btnShDele");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd"), 0);
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "因删除单据的所有商品而删除商品销售单：XS24030510001");
}

// With every price column shown, the pending lines do not fit the window: they keep their widths and
// scroll rather than cut a long goods name or an amount.
TEST_F(SpxsTest, PendingLinesShowALongGoodsNameAndTheAmountsWholeAndTheirCount) {
    // Each of these settings brings in more columns; with all four on, the lines are at their
    // widest.
    for (QString* flag : {&Comm::csHs, &Comm::csJhzk, &Comm::csLsj, &Comm::csTax}) *flag = "1";
    exec("UPDATE jxc_goods SET g_name = '青禾龙井茶礼盒装' WHERE g_sn = 'G1'");
    // 2000 pieces make the amounts long: 20000 for the sale and 12000 for its cost.
    pendingSale("XS24030510001", 2000);
    w->FormActivate();
    Person p(w);
    openPending();
    // Lets pending layout events run, since the next checks measure cells and captions.
    QCoreApplication::processEvents();
    ASSERT_EQ(w->cxGrid3->rowCount(), 1);
    EXPECT_TRUE(w->cxGrid3->isColumnVisible("ls_taxje"));
    // cutCells is expected to return no entries, so a failure prints which of these columns are
    // too narrow.
    EXPECT_EQ(Person::cutCells(w->cxGrid3, {"g_name", "ls_cbj", "ls_zcb", "ls_je", "ls_zje"}), QStringList());
    EXPECT_EQ(Person::cutCaptions(w->cxGrid3), QStringList());
    // Both footers count their rows.
    EXPECT_EQ(w->cxGrid2->footerText("gl_djh"), "记录数：1");
    EXPECT_EQ(w->cxGrid3->footerText("g_sn"), "记录数：1");
}

// Adds nothing to the fixture; it gives the tests of the confirmation dialog a suite name of their
// own.
class SpxsCheckTest : public SpxsTest {};

TEST_F(SpxsCheckTest, ConfirmationSettlesTheTypedReceivedAmountByTheSetting) {
    // The sale is 10 × 10 = 100 and 90 is typed as received. Mode "1" keeps the receivable and
    // records 10 as discount; mode "0" lowers the receivable to 90, so there is no discount.
    const struct {
        const char* mode;
        double yfje, yhje;
    } cases[] = {{"1", 100, 10}, {"0", 90, 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Comm::csXsjgts = QLatin1String(c.mode);
        const QString no = QStringLiteral("XS2403051000%1").arg(++n);
        pendingSale(no, 10, 0, 100);
        openPending();
        // On the second pass the dialog must work on the new sale, so the row is found by its
        // number and not by position.
        ASSERT_TRUE(w->cxGrid2->locate("gl_djh", no));
        TF_Spxs_Check check(w);
        // The source comes before FormActivate, which fills the dialog from the sale current in
        // that window.
        check.setSource(w);
        check.FormActivate();
        EXPECT_EQ(check.sh_yfje->text(), "100.00");
        EXPECT_EQ(check.ghs_name->text(), "张三");
        {
            Person person(&check);
            person.type("tsfje", "90");
            person.tab();
            person.type("tnote", "老客户's");
            person.press(Qt::Key_F5);
        }
        const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_lsxsd WHERE gl_djh = ?", {no});
        ASSERT_EQ(h.count(), 1);
        EXPECT_EQ(h.integer(0, "ls_status"), 1);
        EXPECT_EQ(h.num(0, "ls_yfje"), c.yfje);
        EXPECT_EQ(h.num(0, "ls_yhje"), c.yhje);
        // The typed apostrophe is stored as a typographic quote, so the note comes back changed in
        // that one character.
        EXPECT_EQ(h.text(0, "ls_note"), "老客户‘s");
        const double lines = num("SELECT sum(ls_zje) FROM jxc_lsxssp WHERE gl_djh = ?", {no});
        if (QLatin1String(c.mode) == "1") {
            EXPECT_EQ(h.num(0, "ls_sfje"), 90);
            EXPECT_EQ(num("SELECT ls_zje FROM jxc_lsxssp WHERE gl_djh = ? AND g_sn = '00000000'", {no}), -10);
        } else {
            EXPECT_NEAR(lines, 90, 0.4);
            // Both amounts are compared with the sum of the lines, which may differ a little from
            // the 90 typed once the gap is spread.
            EXPECT_EQ(h.num(0, "ls_sfje"), lines);
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy"), 0);
}

}  // namespace

namespace {

// Two operators' windows show one provisional number while the terminal sells under it: each save
// draws its number inside its own write, so the three sales end with three numbers and each keeps its
// own lines.
TEST_F(SpxsTest, TwoSavesOnOneShownNumberBesideATerminalSaleGetThreeNumbers) {
    Person p(w);
    scan(p, {"6901"});
    ASSERT_EQ(w->currentDocNo, kFirst);
    TF_Spxs other;
    // The operator is a global shared by both windows, so it has to be switched before each window
    // acts: "wang" for the other one, and "li" again before the first one saves.
    Comm::adminName = QStringLiteral("wang");
    other.FormActivate();
    ASSERT_EQ(other.currentDocNo, kFirst);
    // Wang's line lands under the same number at the same moment.
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, a_name, ls_sl, ls_dj, ls_dzl, ls_tax, ls_taxdj, ls_je, "
        "ls_taxje, "
        "ls_zje, ls_cbj, ls_zcb, ls_cksl, ls_qxsl, ls_bz, t_zp) VALUES (?, 'G2', 'wang', 1, 10, 1, 0, 10, "
        "10, 0, 10, "
        "4, 4, 1, 0, '', '')",
        {kFirst});
    // Wang's line came in by SQL, so his window has to load it before it can save it.
    other.openGridViewData(kFirst);
    // The terminal's sale takes the number first.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, "
        "ls_status, "
        "ls_jsfs, ls_zt) VALUES (?, '100001', '100001', '100001', '2024-03-05 09:29:00', 5, 5, '100001', "
        "'till', 1, "
        "1, 'ls')",
        {kFirst});
    {
        Person q(&other);
        save(q);
    }
    Comm::adminName = QStringLiteral("li");
    save(p);
    // Ordered by id, the headers show who saved first: the terminal keeps 10001, wang gets 10002
    // and li 10003, though both windows were showing 10001.
    const DBO::Rows h = DBO::OpenSelectSql("SELECT gl_djh, a_name FROM jxc_lsxsd ORDER BY id");
    ASSERT_EQ(h.count(), 3);
    EXPECT_EQ(h.text(0, "gl_djh"), kFirst);
    EXPECT_EQ(h.text(1, "gl_djh"), "XS24030510002");
    EXPECT_EQ(h.text(1, "a_name"), "wang");
    EXPECT_EQ(h.text(2, "gl_djh"), "XS24030510003");
    // Both operators' lines lay under the same number, so each save had to take along its own
    // operator's lines and leave the other's.
    EXPECT_EQ(value("SELECT a_name FROM jxc_lsxssp WHERE gl_djh = 'XS24030510002'"), "wang");
    EXPECT_EQ(value("SELECT a_name FROM jxc_lsxssp WHERE gl_djh = 'XS24030510003'"), "li");
    // No working line is left under the shown number, which now belongs to the terminal's sale.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = ?", {kFirst}), 0);
}

}  // namespace

namespace {

// "微信收款(F6)" against the loopback gateway: the received amount changes only for a payment that
// went through.
TEST_F(SpxsTest, ScanPaymentSetsTheReceivedAmountOnlyWhenPaid) {
    const QString key = QStringLiteral("SpxsKey0123456789abcdefghijklmnop");
    PayGatewayStub stub(key);
    {
        // The block ends the life of the settings object, which writes the file before the window
        // needs the gateway's address.
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue("PayGateway/Host", QStringLiteral("127.0.0.1:%1").arg(stub.port()));
        ini.setValue("PayGateway/CaFile", TestCertificate::get().certFile);
    }
    Comm::csWxzf = "1";
    Comm::csMchid = "105510000001";
    // Merchant number and setting are in place but the key is not, which alone must keep the
    // payment button hidden.
    Comm::csKey.clear();
    w->FormActivate();
    EXPECT_FALSE(w->btnWxsk->isVisibleTo(w)) << "without a merchant key";
    Comm::csKey = key;
    w->FormActivate();
    ASSERT_TRUE(w->btnWxsk->isVisibleTo(w));
    Person p(w);
    UiScript ui;
    // With no lines entered, F6 gives this message, and no payment dialog is scripted.
    ui.info(QStringLiteral("单据中没有业务发生，不能收款！"));
    p.press(Qt::Key_F6);
    EXPECT_TRUE(ui.finished());

    pickMember(p);
    scan(p, {"6901"});
    // The amount before any payment, which the failed attempts have to leave as it is.
    const double due = w->tsfje->value();
    // The paid case comes last because it changes the received amount, to the 7.5 typed in the
    // dialog; before that, a refusal and an answer with a bad signature must both leave it alone.
    const struct {
        PayGatewayStub::Mode mode;
        const char* outcome;
        double received;
    } cases[] = {{PayGatewayStub::Mode::Refused, "授权码已过期", due},
                 {PayGatewayStub::Mode::BadSign, "支付失败", due},
                 {PayGatewayStub::Mode::Paid, "支付成功", 7.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        stub.setMode(c.mode);
        ui.modal("TF_Wxfk", [&](QDialog& d) {
            Person dp(&d);
            EXPECT_EQ(dp.shown("tddh"), w->currentDocNo);
            dp.type("tzje", "7.5");
            dp.type("tsqm", "134567890123456789");
            dp.press(Qt::Key_F5);
            dp.press(Qt::Key_Escape);
            return d.result();
        });
        ui.info(QString::fromUtf8(c.outcome));
        p.press(Qt::Key_F6);
        EXPECT_TRUE(ui.finished());
        EXPECT_DOUBLE_EQ(w->tsfje->value(), c.received);
    }
    // Of the three attempts only the successful one is recorded.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_wxfk WHERE wx_flag = 'spxs'"), 1);
    EXPECT_TRUE(Comm::argFlag.isEmpty());
}

}  // namespace
