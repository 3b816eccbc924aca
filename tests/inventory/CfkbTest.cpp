/*
 * Drives the split and bundle window through its own widgets and keys, then checks the rows that
 * reach the database. The fixture seeds goods, two warehouses and a fixed day. A test then fills
 * the window or inserts documents directly, and queues the dialogs it expects on a UiScript before
 * the click or key that opens them. Results come back through two helpers, one flattening a query
 * into a slash-joined string and one reading a grid column. The clock, the settings and the
 * logged-in operator are global to Comm, so the order of logging in, activating the window and
 * adding lines matters.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <ostream>

#include "core/posting/CommStock.h"
#include "core/posting/CommStockDocPost.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Cfkb.h"
#include "inventory/Cfkb_Add.h"
#include "inventory/Cfkb_Sele.h"
#include "kit/DetailList.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/GoodsPanel.h"
#include "kit/doc/PendingTab.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

// Failures show the texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const QString kToday = QStringLiteral("2024-03-20");

// 20 March 2024, two warehouses. 茶壶 T1: 5 at cost 10 in the main warehouse; 茶杯 T2: 20 at 3 in
// the main one and 4 at 3.5 in 二号仓; 杯垫 T3: no stock, average 1; 礼盒 T4: no stock.
class CfkbTest : public KitFixture {
protected:
    // The settings below are globals that outlive a test, and several tests change them, so each
    // is put back here before any window is activated.
    void SetUp() override {
        KitFixture::SetUp();
        // Document numbers carry the day, so a fixed clock makes them predictable: 20 March 2024
        // gives CF24032010001 for the first split and CF24032010002 for the next.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        Comm::canSeeCost = true;
        Comm::canChangeDocDate = true;
        Comm::csShdj = QStringLiteral("0");
        Comm::csKc = QStringLiteral("0");
        Comm::csZjews = QStringLiteral("0");
        Comm::csTmzdsc = QStringLiteral("0");
        Comm::csHcj = QStringLiteral("0");
        DocumentWindow::setDocumentDateCheck({});
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) VALUES ('100002', '二号仓', '', 0)");
        // g_kc is written by hand and has to agree with the stock rows added below: T2 has 24
        // because its two warehouses hold 20 and 4. T3 and T4 get no stock row at all, which is
        // not the same as a row with zero.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, g_pjjj, g_jy, g_cgpl) VALUES "
            "('T1', '茶壶', 'CH', '把', 5, 10, 0, 3), ('T2', '茶杯', 'CB', '个', 24, 3, 0, 2), "
            "('T3', '杯垫', 'BD', '个', 0, 1, 0, 1), ('T4', '礼盒', 'LH', '盒', 0, 0, 0, 0)");
        stock("T1", "100001", 5, 10);
        stock("T2", "100001", 20, 3);
        stock("T2", "100002", 4, 3.5);
    }
    // A stock row with its opening row on the card (so a cost as of a date can be read).
    static void stock(const char* goods, const char* ck, double sl, double cost) {
        exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES (?, ?, ?, ?, ?, 0)",
             {QString::fromLatin1(goods), QString::fromLatin1(ck), sl, sl, cost});
        // The opening row is dated 1 January, before every document date the tests use, so a cost
        // looked up as of February or March finds it. Its amount is quantity times cost, for
        // instance 4 × 3.5 = 14 for T2 in the second warehouse.
        const qint64 id =
            DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), {{"gl_flag", "qc"},
                                                                     {"gl_djh", "QC"},
                                                                     {"gl_kdrq", "2024-01-01"},
                                                                     {"g_sn", QString::fromLatin1(goods)},
                                                                     {"ck_sn", QString::fromLatin1(ck)},
                                                                     {"gl_dj", cost},
                                                                     {"gl_sl", sl},
                                                                     {"gl_je", sl * cost},
                                                                     {"gl_zje", sl * cost}});
        // The recomputation starts from the new row's id, so it can run only after the insert.
        Comm::RecomputeGoodsLedger(QString::number(id));
    }
    // Flattens the whole result, row after row and column after column, with no mark between rows:
    // two rows of three columns give six parts. A query that may return several rows therefore
    // needs an ORDER BY. No rows and a single empty field both come back as an empty string.
    static QString fields(const QString& sql, const DBO::Params& params = {}) {
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            for (const QString& f : r.fields) out << r.text(i, f);
        return out.join(QLatin1Char('/'));
    }
    // Keeps the grid's own order, so comparing with a list checks the sorting as well as the
    // content. An empty grid gives an empty list.
    static QStringList listed(const DataGrid* grid, const char* field) {
        QStringList out;
        for (int r = 0; r < grid->totalRowCount(); ++r)
            out << grid->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    // Chooses the header goods through its panel: the goods button, the code typed, F5.
    static void chooseHeaderGoods(Person& p, bool split, const QString& code) {
        p.click(split ? "btnGoodsCf" : "btnGoodsKb");
        p.type(split ? "tfindCf" : "tfindKb", code);
        p.press(Qt::Key_F5);
    }
    // Finds the goods in a picker and takes it with Enter, as the user does.
    static void pickByKeys(Person& person, const QString& goods) {
        person.type(QStringLiteral("tkey"), goods);
        // The focus is asked for again before the release, because the press may have moved it to
        // another widget.
        QTest::keyPress(person.focus(), Qt::Key_Return);
        QTest::keyRelease(person.focus(), Qt::Key_Return);
        person.press(Qt::Key_Return);
    }
    // A working line of the operator under the number shown (a picker's result, prepared directly).
    static void line(TF_Cfkb* w, bool split, const char* goods, const char* ck, double dj, double sl) {
        const CfkbEntry& e = w->entry(split);
        exec(QStringLiteral("INSERT INTO %1 (gl_djh, g_sn, %2dj, %2sl, %2zje, ck_sn, a_name) VALUES (?, ?, "
                            "?, ?, ?, ?, ?)")
                 .arg(e.lines, e.p),
             {e.gldjh->text(), QString::fromLatin1(goods), dj, sl, dj * sl, QString::fromLatin1(ck),
              Comm::adminName});
        // The insert went past the window, so the document is read again before the buttons are
        // set; the Next button, for one, depends on there being lines.
        split ? w->openCf(e.gldjh->text()) : w->openKb(e.gldjh->text());
        split ? w->setCfButtons() : w->setKbButtons();
    }
};

// Follows one split from header to posted stock: 2 of T1 at cost 10 go out, 2 of T2 at 6 come in.
// The goods taken in are worth 12 against 20 given up, and the difference has to turn up as −8.
TEST_F(CfkbTest, ASplitThroughTheWizardIsSavedAndAuditedAtOnce) {
    Comm::csShdj = QString();  // empty counts as on
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(p.shown("gldjh"), "CF24032010001");
    EXPECT_FALSE(w->cf.btnNext->isEnabled());
    chooseHeaderGoods(p, true, QStringLiteral("T1"));
    EXPECT_EQ(p.shown("tgsnCf"), "T1");
    EXPECT_EQ(p.shown("lblKcCf"), "5");
    EXPECT_EQ(p.shown("lblCbjCf"), "10");
    p.type("tslCf", "2");
    // Leaving the field commits the typed quantity, and the total then becomes 2 × 10 = 20.
    p.tab();
    EXPECT_EQ(p.shown("lblZjeCf"), "20");

    // Both dialogs are scripted before F2 is pressed, since a modal dialog holds up the test body
    // until it closes. Each handler closes its dialog with F5 and hands back the result that left.
    UiScript ui;
    ui.modal("TF_Cfkb_Add", [&](QDialog& d) {
        Person picker(&d);
        // The goods being split is not offered.
        EXPECT_FALSE(listed(static_cast<GoodsPicker&>(d).cxGrid1, "g_sn").contains("T1"));
        pickByKeys(picker, QStringLiteral("T2"));
        picker.press(Qt::Key_F5);
        return d.result();
    });
    ui.modal("TF_Cfkb_Sele", [&](QDialog& d) {
        Person line(&d);
        // The cost in the default warehouse on the split's date, and the stock there.
        EXPECT_EQ(line.shown("tdj"), "3.00");
        EXPECT_EQ(line.shown("lblKc"), "20");
        // Choosing a warehouse overwrites both the cost and the stock shown, from 3.00 and 20 to
        // 3.50 and 4. That is why the cost of 6 is typed after this choice and not before.
        line.choose("comCk", "二号仓");
        EXPECT_EQ(line.shown("tdj"), "3.50");
        EXPECT_EQ(line.shown("lblKc"), "4");
        line.type("tdj", "6");
        line.type("tsl", "2");
        line.press(Qt::Key_F5);
        return d.result();
    });
    p.press(Qt::Key_F2);
    ASSERT_TRUE(ui.finished());
    EXPECT_EQ(listed(w->cf.grid, "g_sn"), QStringList{"T2"});
    EXPECT_TRUE(w->cf.btnNext->isEnabled());

    p.click("btnNext2");
    EXPECT_EQ(w->cf.panels->currentIndex(), 1);
    // The preview holds one row per goods, with quantity and amount out, then in, then stock
    // before and after. T1 gives 2 for 20 and drops from 5 to 3; T2 receives 2 for 12 and rises
    // from 4 to 6 in the second warehouse. Rows are kept per operator, hence the condition on
    // a_name.
    EXPECT_EQ(
        fields("SELECT g_sn, tmp_cksl, tmp_ckje, tmp_rksl, tmp_rkje, tmp_currkc, tmp_kc FROM jxc_cfsptmp "
               "WHERE a_name = 'admin' ORDER BY id"),
        "T1/2/20/0/0/5/3/T2/0/0/2/12/4/6");
    ui.enter(QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“拆分查询”功能中取消审核！"));
    p.press(Qt::Key_F5);
    ASSERT_TRUE(ui.finished());
    EXPECT_EQ(fields("SELECT gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, cf_status FROM jxc_cfd"),
              "CF24032010001/100001/2024-03-20/T1/10/2/1");
    // Goods leaving are posted with negative quantity and amount, goods arriving with positive
    // ones, each in its own warehouse.
    EXPECT_EQ(fields("SELECT g_sn, ck_sn, gl_sl, gl_zje FROM jxc_goodslist WHERE gl_djh = 'CF24032010001' "
                     "ORDER BY id"),
              "T1/100001/-2/-20/T2/100002/2/12");
    EXPECT_EQ(fields("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'T2' AND ck_sn = '100002'"), "6");
    // 12 received less 20 issued.
    EXPECT_EQ(fields("SELECT fy_je FROM jxc_yyfy WHERE gl_djh = 'CF24032010001'"), "-8");
    // A fresh entry follows.
    EXPECT_EQ(p.shown("gldjh"), "CF24032010002");
    EXPECT_EQ(w->cf.panels->currentIndex(), 0);
    EXPECT_EQ(w->cf.model->rowCount(), 0);

    // "拆分查询" shows it whole, its quantity as its lines show theirs.
    w->pageControl->setCurrentIndex(4);
    ASSERT_EQ(w->queryCf->grid(0)->rowCount(), 1);
    // An empty list means that no cell in these columns is cut off.
    EXPECT_EQ(Person::cutCells(w->queryCf->grid(0), {"gl_djh", "cf_cfrq", "cf_chkrq", "u_name", "cf_sl"}),
              QStringList());
    // The shown text must differ from the bare number, so a format is applied. It is compared with
    // the line grid instead of a fixed text, which ties the two grids together whatever that
    // format is.
    EXPECT_NE(w->queryCf->grid(0)->shownText(0, "cf_sl"), QStringLiteral("2"));
    EXPECT_EQ(w->queryCf->grid(0)->shownText(0, "cf_sl"), w->queryCf->lines(0)->grid()->shownText(0, "sl"));
}

// Tries both sides of the permitted range for T1, whose stock is 5: 0 is too little and 6 is one
// too many. Each refusal has to leave the wizard on its first panel with no preview rows written.
TEST_F(CfkbTest, StepOneRefusesWithoutGoodsAQuantityOrAboveStock) {
    Comm::csKc = QStringLiteral("1");  // issuing below zero allowed elsewhere: not here
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    Person p(w);
    // Without a line the Next button stays disabled and none of the refusals could be reached.
    line(w, true, "T2", "100001", 3, 1);
    UiScript ui;
    ui.info(QStringLiteral("被拆分商品不存在，请选择被拆分商品！"));
    p.click("btnNext2");
    chooseHeaderGoods(p, true, QStringLiteral("T1"));
    struct Case {
        const char* qty;
        const char* refusal;
    } cases[] = {{"0", "拆分数量必须大于0！"}, {"6", "拆分数量不允许大于库存数量！"}};
    for (const Case& c : cases) {
        p.type("tslCf", QString::fromLatin1(c.qty));
        ui.info(QString::fromUtf8(c.refusal));
        p.click("btnNext2");
        EXPECT_EQ(w->cf.panels->currentIndex(), 0) << c.qty;
    }
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_cfsptmp"), 0);
}

// The two pages treat a new warehouse differently. The split drops its goods and puts the quantity
// back from 3 to 1, while the bundle keeps its product and reads the stock again, 20 becoming 4.
TEST_F(CfkbTest, AWarehouseChangeClearsTheSplitGoodsAndKeepsTheBundleProductAtZero) {
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    Person p(w);
    chooseHeaderGoods(p, true, QStringLiteral("T1"));
    p.type("tslCf", "3");
    p.tab();
    p.choose("comCkCf", "二号仓");
    EXPECT_EQ(p.shown("tgsnCf"), "");
    EXPECT_EQ(p.shown("lblKcCf"), "");
    EXPECT_EQ(w->cf.tsl->value(), 1);
    EXPECT_TRUE(w->cf.headGoodsSn.isEmpty());

    w->pageControl->setCurrentIndex(1);
    chooseHeaderGoods(p, false, QStringLiteral("T2"));
    EXPECT_EQ(p.shown("lblKcKb"), "20");
    p.choose("comCkKb", "二号仓");
    EXPECT_EQ(p.shown("lblKcKb"), "4");
    // Removed while the other warehouse is selected, so going back has to read the stock afresh.
    // With no row left the product stays chosen and shows 0 for stock and cost.
    exec("DELETE FROM jxc_kcsp WHERE g_sn = 'T2' AND ck_sn = '100001'");
    p.choose("comCkKb", "主仓库");
    EXPECT_EQ(w->kb.headGoodsSn, "T2");
    EXPECT_EQ(p.shown("lblKcKb"), "0");
    EXPECT_EQ(p.shown("lblCbjKb"), "0");
}

// One window serves both operators in turn, so what keeps their documents apart is the number and
// the operator's name on the lines. Both split T2 but into different goods, T1 for li and T3 for
// wang, so a line audited under the wrong number would be seen at once.
TEST_F(CfkbTest, TwoOperatorsRedatingToOneDayGetTwoNumbersAndAuditTheirOwnLines) {
    TF_Cfkb* w = F_Cfkb();
    UiScript ui;
    // The 18th chosen in the date field, then left with Tab.
    const auto redate = [](Person& p, TF_Cfkb* w) {
        p.pickDay(w->cf.date, QDate(2024, 3, 18));
        p.tab();
    };
    // The order matters: the login decides who owns the line, and the line exists under the number
    // of the 20th before the date changes, so it has to move along to the new number.
    const auto enter = [&](const char* name, const char* goods) {
        logIn(QString::fromLatin1(name));
        w->FormActivate();
        Person p(w);
        chooseHeaderGoods(p, true, QStringLiteral("T2"));
        line(w, true, goods, "100001", 2, 1);
        redate(p, w);
    };
    enter("li", "T1");
    const QString first = w->cf.gldjh->text();
    enter("wang", "T3");
    const QString second = w->cf.gldjh->text();
    EXPECT_EQ(first, "CF24031810001");
    // At this point li has saved nothing and has only working lines, yet wang must not be given
    // the same number.
    EXPECT_EQ(second, "CF24031810002");
    // Both save; each audit posts its own line only.
    for (const char* name : {"li", "wang"}) {
        logIn(QString::fromLatin1(name));
        Person p(w);
        const QString number = QString::fromLatin1(name) == QLatin1String("li") ? first : second;
        // The window still shows the other operator's entry, so the number is put back by hand.
        // Choosing the day it already belongs to must keep it and not draw a new one.
        w->cf.gldjh->setText(number);
        redate(p, w);
        EXPECT_EQ(w->cf.gldjh->text(), number);
        // Reads this operator's lines back into the grid; the header goods are then chosen again,
        // since the first step refuses to go on without them.
        w->openCf(number);
        w->setCfButtons();
        chooseHeaderGoods(p, true, QStringLiteral("T2"));
        p.click("btnNext2");
        ui.enter();
        p.press(Qt::Key_F5);
    }
    ASSERT_TRUE(ui.finished());
    EXPECT_EQ(fields("SELECT gl_djh, a_name, cf_cfrq FROM jxc_cfd ORDER BY id"),
              "CF24031810001/li/2024-03-18/CF24031810002/wang/2024-03-18");
    logIn();
    // Immediate auditing is off in this test, so saving left both documents pending and they are
    // audited here.
    EXPECT_TRUE(Comm::AuditSplit(first));
    EXPECT_TRUE(Comm::AuditSplit(second));
    // The filter on positive quantities leaves out the T2 issued by both splits, so what remains
    // is the goods each split produced.
    EXPECT_EQ(fields("SELECT gl_djh, g_sn FROM jxc_goodslist WHERE gl_flag = 'cf' AND gl_sl > 0 ORDER BY id"),
              "CF24031810001/T1/CF24031810002/T3");
}

TEST_F(CfkbTest, TheLineDialogsPriceAndRefuse) {
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    // A split line at prices of three decimals and totals of two: 3.335 × 1 → 3.34.
    Comm::csXsws = 3;
    Comm::csZjews = QStringLiteral("1");
    Comm::csJews = QStringLiteral("2");
    line(w, true, "T3", "100001", 1, 1);
    UiScript ui;
    ui.modal("TF_Cfkb_Sele", [&](QDialog& d) {
        Person line(&d);
        line.type("tdj", "3.335");
        line.type("tsl", "1");
        line.press(Qt::Key_F5);
        return d.result();
    });
    Person(w).click("btnModiCf");
    EXPECT_EQ(fields("SELECT cf_dj, cf_sl, cf_zje FROM jxc_cfsp"), "3.335/1/3.34");

    // A bundle line is tested alone against the warehouse's stock: 5 of 4 refused, 4 taken.
    w->pageControl->setCurrentIndex(1);
    line(w, false, "T2", "100002", 3.5, 1);
    ui.modal("TF_Cfkb_Sele2", [&](QDialog& d) {
        Person line(&d);
        EXPECT_EQ(line.shown("lblKc"), "4");
        // A refusal leaves the dialog open, so the same dialog takes 0, then 5, then the accepted
        // 4. Each message is queued just before the F5 that raises it.
        for (const char* qty : {"0", "5"}) {
            line.type("tsl", QString::fromLatin1(qty));
            ui.info(qty[0] == '0' ? QStringLiteral("数量不能为0或负数！")
                                  : QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
            line.press(Qt::Key_F5);
        }
        line.type("tsl", "4");
        line.press(Qt::Key_F5);
        return d.result();
    });
    Person(w).click("btnModiKb");
    EXPECT_TRUE(ui.finished());
    // 4 × 3.5 = 14, and the total on the page behind must follow once the dialog has closed.
    EXPECT_EQ(fields("SELECT kb_sl, kb_zje, ck_sn FROM jxc_kbsp"), "4/14/100002");
    EXPECT_EQ(w->kb.lblZje->text(), "14");
}

TEST_F(CfkbTest, TheBundlePickerListsItsWarehouseAndRefusesAQuickAddBelowOne) {
    Comm::csTmzdsc = QStringLiteral("1");
    // Half a piece still counts as a stock row, so T2 stays listed for the second warehouse, but
    // it cannot cover the single piece a quick add takes.
    exec("UPDATE jxc_kcsp SET kc_sl = 0.5 WHERE g_sn = 'T2' AND ck_sn = '100002'");
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    w->pageControl->setCurrentIndex(1);
    Person p(w);
    chooseHeaderGoods(p, false, QStringLiteral("T4"));
    UiScript ui;
    ui.modal("TF_Cfkb_Add2", [&](QDialog& d) {
        auto& picker = static_cast<GoodsPicker&>(d);
        Person pp(&d);
        // Only goods with a stock row in the issuing warehouse; the product itself never.
        EXPECT_EQ(listed(picker.cxGrid1, "g_sn"), (QStringList{"T1", "T2"}));
        pp.choose("comCk", "二号仓");
        EXPECT_EQ(listed(picker.cxGrid1, "g_sn"), QStringList{"T2"});
        ui.info(QStringLiteral("被捆绑商品的数量不不足，不能添加！"));
        // Row numbers follow the list just loaded: T2 is row 0 here and row 1 in the main
        // warehouse, where T1 comes first. After the refusal the basket must still be empty, or
        // the F5 below would bring in two lines.
        picker.cxGrid1->setCurrentRow(0);
        picker.AutoSelect();
        EXPECT_EQ(picker.basketModel()->rowCount(), 0);
        pp.choose("comCk", "主仓库");
        picker.cxGrid1->setCurrentRow(1);  // 茶杯, 20 there
        picker.AutoSelect();
        pp.press(Qt::Key_F5);
        return d.result();
    });
    p.press(Qt::Key_F2);
    EXPECT_TRUE(ui.finished());
    // One piece at the cost in the issuing warehouse on the bundle's date; the product's cost follows.
    EXPECT_EQ(fields("SELECT g_sn, kb_dj, kb_sl, kb_zje, ck_sn, a_name FROM jxc_kbsp"),
              "T2/3/1/3/100001/admin");
    EXPECT_EQ(w->kb.lblCbj->text(), "3");
}

// Covers the two ways a pending bundle disappears, by losing its last line and by being deleted
// whole. The product's cost is the sum of the lines over the bundle quantity, so the first
// document starts at (6 + 4) / 2 = 5.
TEST_F(CfkbTest, PendingDocumentsLoseLinesAndAreDeletedWithTheRight) {
    // Two pending bundles of 2: KB1 with lines 6 and 4, KB2 with one line.
    exec(
        "INSERT INTO jxc_kbd (gl_djh, ck_sn, kb_kbrq, g_sn, kb_cbj, kb_sl, kb_status, u_sn, a_name) VALUES "
        "('KB24032010001', '100001', '2024-03-20', 'T4', 5, 2, 0, '100001', 'admin'), "
        "('KB24032010002', '100001', '2024-03-20', 'T4', 1, 2, 0, '100001', 'admin')");
    exec(
        "INSERT INTO jxc_kbsp (gl_djh, g_sn, kb_dj, kb_sl, kb_zje, ck_sn, a_name) VALUES "
        "('KB24032010001', 'T1', 6, 1, 6, '100001', 'admin'), ('KB24032010001', 'T2', 4, 1, 4, '100001', "
        "'admin'), "
        "('KB24032010002', 'T2', 2, 1, 2, '100001', 'admin')");
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    w->pageControl->setCurrentIndex(3);
    PendingTab* tab = w->pendingKb;
    ASSERT_EQ(listed(tab->grid, "gl_djh"), (QStringList{"KB24032010001", "KB24032010002"}));
    Person p(w);
    UiScript ui;
    // A line deleted: the product's cost follows the lines left, 4 / 2.
    p.clickCell("cxGrid3Kb", 0, "g_sn");
    ui.enter(QStringLiteral("您确定要删除当前选中的商品吗！"));
    p.click("btnShDeleKb");
    EXPECT_EQ(fields("SELECT kb_cbj FROM jxc_kbd WHERE gl_djh = 'KB24032010001'"), "2");
    // The last line deleted takes the header with it, without a log line.
    const int logs = count("SELECT count(*) FROM jxc_log");
    p.clickCell("cxGrid3Kb", 0, "g_sn");
    ui.enter();
    p.click("btnShDeleKb");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kbd WHERE gl_djh = 'KB24032010001'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), logs);
    EXPECT_EQ(listed(tab->grid, "gl_djh"), QStringList{"KB24032010002"});
    // Without the split-and-bundle right nothing is deleted.
    exec("INSERT INTO jxc_role (r_sn, r_name, kcgl) VALUES ('100002', '审核员', '0000000000100000')");
    // Changes just the role of the operator already logged in; the plain login further down brings
    // the administrator's rights back.
    Comm::roleSn = QStringLiteral("100002");
    ui.info(QStringLiteral("您没有权限进行拆分、捆绑！"));
    p.click("btnDeleDocKb");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kbd"), 1);
    logIn();
    ui.enter(QStringLiteral("您确定要删除“待审核”单据吗！"));
    // No row is clicked first: the second document is the one left in the list, so it is the
    // current one.
    p.click("btnDeleDocKb");
    EXPECT_TRUE(ui.finished());
    // Counts cannot be negative, so a sum of 0 proves that both the header and the line tables are
    // empty.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kbd") + count("SELECT count(*) FROM jxc_kbsp"), 0);
    EXPECT_EQ(fields("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "删除商品捆绑单：KB24032010002");
}

// The faulty document comes first on purpose, so the good one is reached only if the run carries
// on after the message.
TEST_F(CfkbTest, AuditAllGoesOnAfterARefusal) {
    // KB1's product is missing: refused and left pending; KB2 is audited.
    exec(
        "INSERT INTO jxc_kbd (gl_djh, ck_sn, kb_kbrq, g_sn, kb_cbj, kb_sl, kb_status, u_sn, a_name) VALUES "
        "('KB24032010001', '100001', '2024-03-20', 'X9', 3, 1, 0, '100001', 'admin'), "
        "('KB24032010002', '100001', '2024-03-20', 'T4', 3, 1, 0, '100001', 'admin')");
    exec(
        "INSERT INTO jxc_kbsp (gl_djh, g_sn, kb_dj, kb_sl, kb_zje, ck_sn, a_name) VALUES "
        "('KB24032010001', 'T2', 3, 1, 3, '100001', 'admin'), ('KB24032010002', 'T2', 3, 1, 3, '100001', "
        "'admin')");
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    w->pageControl->setCurrentIndex(3);
    UiScript ui;
    ui.enter();
    ui.info(QStringLiteral("单据KB24032010001中的商品“X9”或其仓库资料不存在，不能审核！"));
    Person(w).click("btnCheckAllKb");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(fields("SELECT gl_djh, kb_status FROM jxc_kbd ORDER BY id"), "KB24032010001/0/KB24032010002/1");
    // T2, the line of the refused bundle, does exist, so this also shows that its issue was not
    // posted on its own: a refused document leaves no partial movements.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = 'KB24032010001'"), 0);
}

// The four documents differ in month, warehouse and status, so each filter has something to leave
// out. Newest comes first: 12 March before 10 March.
TEST_F(CfkbTest, TheQueryListsTheMonthsAuditedSplitsFiltersHoweverTheDialogClosesAndCancels) {
    // Two audited splits this month (one out of 二号仓), one of February and one pending.
    const struct {
        const char *number, *ck, *date, *goods;
        bool audit;
    } docs[] = {{"CF24031010001", "100001", "2024-03-10", "T1", true},
                {"CF24031210001", "100002", "2024-03-12", "T2", true},
                {"CF24021010001", "100001", "2024-02-10", "T1", true},
                {"CF24031510001", "100001", "2024-03-15", "T1", false}};
    for (const auto& d : docs) {
        exec(
            "INSERT INTO jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, cf_status, u_sn, a_name) "
            "VALUES (?, ?, ?, ?, 3, 1, 0, '100001', 'admin')",
            {QString::fromLatin1(d.number), QString::fromLatin1(d.ck), QString::fromLatin1(d.date),
             QString::fromLatin1(d.goods)});
        exec(
            "INSERT INTO jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name) "
            "VALUES (?, 'T3', 3, 1, 3, '100001', 'admin')",
            {QString::fromLatin1(d.number)});
        // Audited through the real routine and not inserted with status 1, so stock and ledger
        // really move and cancelling has something to take back.
        if (d.audit) {
            ASSERT_TRUE(Comm::AuditSplit(QString::fromLatin1(d.number)));
        }
    }
    TF_Cfkb* w = F_Cfkb();
    w->FormActivate();
    w->pageControl->setCurrentIndex(4);
    Person p(w);
    EXPECT_EQ(listed(w->queryCf->grid(0), "gl_djh"), (QStringList{"CF24031210001", "CF24031010001"}));
    UiScript ui;
    ui.modal("TF_Cfkb_Cx", [](QDialog& d) {
        Person cx(&d);
        EXPECT_EQ(cx.shown("ckname"), "拆分仓库：");
        cx.choose("comCk", "二号仓");
        // Escape closes the dialog, yet the warehouse chosen in it still becomes the filter.
        cx.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btnCxCf");
    EXPECT_EQ(w->queryCkSn, "100002");
    EXPECT_EQ(listed(w->queryCf->grid(0), "gl_djh"), QStringList{"CF24031210001"});
    // Taken back: pending again, its stock back, gone from the audited list.
    ui.enter(QStringLiteral("您的操作将取消当前选中的已审核单据：CF24031210001，确认吗？"));
    p.click("btnUnCheckCf");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(fields("SELECT cf_status FROM jxc_cfd WHERE gl_djh = 'CF24031210001'"), "0");
    // The audit took one piece, 4 to 3, and cancelling returns it. The list is then empty because
    // the warehouse filter still holds and this was its one audited split.
    EXPECT_EQ(fields("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'T2' AND ck_sn = '100002'"), "4");
    EXPECT_EQ(w->queryCf->grid(0)->totalRowCount(), 0);
}

}  // namespace
