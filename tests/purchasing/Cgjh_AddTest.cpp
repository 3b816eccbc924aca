/*
 * Exercises the goods picker of the purchase receipt window: its lists and filters, its basket,
 * and the writing of basket lines to a receipt. The fixture seeds goods, classes and a supplier,
 * then pick() scripts the modal dialog and clicks the button that opens it, so a test body runs
 * while the picker is open. Picked goods become rows of jxc_tempspxf under the operator's name,
 * and confirming turns them into jxc_jhsp lines under a document number. Settings and call
 * arguments travel through shared Comm values, which must be set before the step that reads them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/GoodsClassTree.h"
#include "kit/SqlRowModel.h"
#include "platform/NumberEdit.h"
#include "purchasing/Cgjh.h"
#include "purchasing/CgjhSele.h"
#include "purchasing/Cgjh_Add.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Person.h"
#include "tests/support/PickerRows.h"
#include "tests/support/UiScript.h"

namespace {

const QString kRepeat = QStringLiteral("该商品已添加，需要重复添加吗？");
// The number a new receipt gets while nobody else holds it. When 0001 and 0002 are both in use by
// others, confirming moves on to CJ24030510003.
const QString kFirstNo = QStringLiteral("CJ24030510001");

// Rows belong to an operator through a_name. The tests act as 'li', so lines inserted for 'wang'
// or 'zhao' stand for other operators and must survive whatever the picker does.
class CgjhAddTest : public PurchaseFixture {
protected:
    TF_Cgjh* w = nullptr;
    // Read again after the dialog has closed, to see that its list was closed too, so the picker
    // object has to outlive its own closing.
    TF_Cgjh_Add* p = nullptr;

    void SetUp() override {
        PurchaseFixture::SetUp();
        // The starting point that single tests deviate from: the warehouse box can be changed
        // freely, the search filters without Enter, and a double click goes through the line
        // editor. Setting the matching value to "1" turns each of these round.
        Comm::csCgyh = "0";
        Comm::csHcj = "0";
        Comm::csTmzdsc = "0";
        // Five goods, most bought first: G5 has the highest purchase frequency. The discount goods is
        // written again with the fields these tests read.
        exec("DELETE FROM jxc_goods WHERE g_sn = '00000000'");
        // G1's three prices differ so that a test can tell which column was used and how it was
        // rounded: 10.005 becomes 10.01, 12.004 becomes 12.00, and 11 stays. G6 and 00000000 carry
        // the highest g_cgpl, 9, so they would head the list if they were not left out.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sptm, g_pjjj, "
            "g_scjj, g_jj, g_kc, "
            "g_cgpl, g_jy, gc_sn) VALUES "
            "('G1', '青禾茶', 'QHC', '盒', '', '', '6901', 10.005, 12.004, 11, 7, 1, 0, '1001100'), "
            "('G2', '白瓷杯', 'BCB', '个', '', '', '6902', 5, 6, 4.5, 3, 2, 0, '1001'), "
            "('G3', '竹茶盘', 'ZCP', '个', '', '', '6903', 20, 21, 22, 9, 3, 0, '1001100'), "
            "('G4', '紫砂壶', 'ZSH', '把', '', '', '6904', 30, 31, 32, 1, 4, 0, '1002'), "
            "('G5', '茶叶罐', 'CYG', '个', '', '', '6905', 8, 9, 10, 5, 5, 0, '1002'), "
            "('G6', '停用品', 'TYP', '个', '', '', '6906', 1, 1, 1, 0, 9, 1, '1002'), "
            "('00000000', '优惠商品', 'YHSP', '', '', '', '', 0, 0, 0, 0, 9, 0, '')");
        // The code '1001' is a prefix of '1001100', its sub-class. A class filter that compared
        // prefixes instead of whole codes would therefore show up as extra goods under '1001'.
        exec(
            "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
            "(3, 1, 3, '1001', '茶具', 'CJ'), (4, 3, 4, '1001100', '茶叶', 'CY'), (5, 1, 5, '1002', '器皿', "
            "'QM')");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_forbid) VALUES ('200001', "
            "'青禾批发', 'QHPF', 0, 0)");
        // The rows and settings above come first, so that the window and the picker start out on
        // them.
        w = F_Cgjh();
        w->FormActivate();
        Comm::argGhsSn = QStringLiteral("200001");
        p = F_Cgjh_Add();
    }

    // Opens the picker from the window's "老商品添加(F2)" and runs `body` while it is open.
    void pick(const std::function<int(TF_Cgjh_Add&)>& body, UiScript* outer = nullptr) {
        UiScript own;
        UiScript& ui = outer ? *outer : own;
        // The script has to be in place before the click below, because the dialog is modal: the
        // click returns after it has closed, and body runs inside that click. For the same reason
        // body may safely use the caller's locals by reference. The cast is unchecked and relies
        // on the dialog name given here.
        ui.modal("TF_Cgjh_Add", [&](QDialog& d) { return body(static_cast<TF_Cgjh_Add&>(d)); });
        w->btnAdd->click();
        EXPECT_TRUE(ui.finished());
    }
    static QStringList basketGoods() {
        QStringList out;
        // Ordering by id gives the order in which the goods were put in, which is what the callers
        // compare. The rows come from the table and not from the basket model, so a stale model
        // cannot hide a wrong write.
        const DBO::Rows r =
            DBO::OpenSelectSql("SELECT g_sn FROM jxc_tempspxf WHERE a_name = 'li' ORDER BY id");
        for (int i = 0; i < r.count(); ++i) out << r.text(i, "g_sn");
        return out;
    }
};

TEST_F(CgjhAddTest, SeveralGoodsGoInAtTheDefaultQuantityAndConfirmCopiesThem) {
    Comm::csCgdj = "1";  // latest purchase price
    pick([&](TF_Cgjh_Add& d) {
        EXPECT_EQ(d.windowTitle(), "增加商品(采购进货)");
        EXPECT_EQ(ListedGoods(d),
                  QStringList({"G5", "G4", "G3", "G2", "G1"}));  // neither stopped goods nor "00000000"
        EXPECT_EQ(d.listShape, "1");
        EXPECT_EQ(d.cxGrid1->footerText("g_sn"), "合计：");
        EXPECT_EQ(d.tsl->value(), 1);

        // Default quantity 0: said once, nothing added. The quantity is typed and the button clicked.
        Person person(&d);
        person.type("tsl", "0");
        SelectGoods(d, {"G1", "G3"});
        UiScript ui;
        ui.info("默认添加数量必须大于0！");
        person.click("btnSele");
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);

        person.type("tsl", "2");
        // The selection order differs from the list order G5, G4, G3, G2, G1 on purpose: the lines
        // checked after closing must follow the selection, not the list.
        SelectGoods(d, {"G3", "G1", "G5", "G2", "G4"});
        person.click("btnSele");
        EXPECT_EQ(d.basketModel()->rowCount(), 5);
        // Five goods at the typed quantity of 2 make 10.00.
        EXPECT_EQ(d.cxGrid3->footerText("ts_sl"), "10.00");
        d.btnOKClick();
        return 1;
    });
    // Picked in selection order; price by the setting rounded to the price decimals; tax 0, no discount.
    const DBO::Rows l = DBO::OpenSelectSql(
        "SELECT j_sn, g_sn, a_name, jh_dj, jh_sl, jh_tax, jh_taxdj, jh_taxje, jh_dzl, jh_je, jh_zje, jh_rksl "
        "FROM jxc_jhsp "
        "ORDER BY id");
    ASSERT_EQ(l.count(), 5);
    QStringList order;
    for (int i = 0; i < l.count(); ++i) order << l.text(i, "g_sn");
    EXPECT_EQ(order, QStringList({"G3", "G1", "G5", "G2", "G4"}));
    // Row 1 is G1, the second good selected. With csCgdj "1" its price comes from g_scjj, 12.004
    // rounded to 12.00, and two of them make 24.
    EXPECT_EQ(l.text(1, "j_sn"), kFirstNo);
    EXPECT_EQ(l.text(1, "a_name"), "li");
    EXPECT_DOUBLE_EQ(l.num(1, "jh_dj"), 12.0);
    EXPECT_DOUBLE_EQ(l.num(1, "jh_taxdj"), 12.0);
    EXPECT_DOUBLE_EQ(l.num(1, "jh_sl"), 2);
    EXPECT_DOUBLE_EQ(l.num(1, "jh_zje"), 24);
    EXPECT_DOUBLE_EQ(l.num(1, "jh_je"), 24);
    EXPECT_DOUBLE_EQ(l.num(1, "jh_tax"), 0);
    EXPECT_DOUBLE_EQ(l.num(1, "jh_taxje"), 0);
    EXPECT_DOUBLE_EQ(l.num(1, "jh_dzl"), 1);
    EXPECT_DOUBLE_EQ(l.num(1, "jh_rksl"), 2);  // received at once without goods receipts
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
    EXPECT_FALSE(p->goodsModel1()->isOpen()) << "closed with the dialog";
    // The window shows the lines and its line buttons.
    EXPECT_EQ(w->workingLineCount(), 5);
    EXPECT_FALSE(w->btnDele->isHidden());
    // The amount adds up all five lines at quantity 2 from g_scjj: 24 for G1, 12 for G2, 18 for
    // G5, 42 for G3 and 62 for G4, 158 in total.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 24 + 2 * 6 + 2 * 9 + 2 * 21 + 2 * 31);
}

TEST_F(CgjhAddTest, F2OnTheEntryTabOpensThePicker) {
    UiScript ui;
    ui.modal("TF_Cgjh_Add", [&](QDialog& d) {
        // The entry tab opens the picker as "cgjh". Adding to a pending document opens the same
        // dialog as "cgjhsh", so kind tells the two uses apart.
        EXPECT_EQ(static_cast<TF_Cgjh_Add&>(d).kind, "cgjh");
        return 0;
    });
    w->show();
    QTest::keyClick(w, Qt::Key_F2);
    w->hide();
    EXPECT_TRUE(ui.finished());
}

TEST_F(CgjhAddTest, PriceSettingPicksTheColumn) {
    struct Case {
        const char* setting;
        const char* ownTotalDecimals;  // csZjews, with csJews 0
        double price, total;           // at quantity 3
    };
    Comm::csJews = "0";
    // The settings "0", "1" and "2" take G1's g_pjjj, g_scjj and g_jj. The price is rounded before
    // it is multiplied: 10.005 becomes 10.01, and three make 30.03, where rounding last would give
    // 30.02 or more digits. The fourth case differs from the first in csZjews alone, which brings
    // the total from 30.03 to 30 and leaves the price at 10.01.
    for (const Case& c : {Case{"0", "0", 10.01, 30.03}, Case{"1", "0", 12.0, 36}, Case{"2", "0", 11.0, 33},
                          Case{"0", "1", 10.01, 30}}) {
        Comm::csCgdj = c.setting;
        Comm::csZjews = c.ownTotalDecimals;
        pick([&](TF_Cgjh_Add& d) {
            {
                Person person(&d);
                person.type(d.tsl, "3");
                // btnSeleClick() is called directly and moves no focus, so Tab leaves the quantity
                // box first, as a real click on the button would.
                person.tab();
            }
            SelectGoods(d, {"G1", "G2"});
            d.btnSeleClick();
            EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT ts_dj FROM jxc_tempspxf WHERE g_sn = 'G1'"), c.price)
                << c.setting;
            EXPECT_NEAR(DBO::QueryDouble("SELECT ts_zje FROM jxc_tempspxf WHERE g_sn = 'G1'"), c.total, 1e-9)
                << c.setting;
            EXPECT_NEAR(DBO::QueryDouble("SELECT ts_je FROM jxc_tempspxf WHERE g_sn = 'G1'"), c.total, 1e-9)
                << c.setting;
            // The basket is emptied and read again before closing, because reject() asks about
            // saving while picked goods remain and no answer is scripted here. It also lets the
            // next case start without a G1 row, which the queries by g_sn depend on.
            Comm::ClearTempLines();
            d.openBasket();
            d.reject();
            return 0;
        });
    }
}

TEST_F(CgjhAddTest, RepeatQuestionIsAskedOncePerRun) {
    // G2 is already on the receipt, G4 already in the basket.
    exec("INSERT INTO jxc_jhsp (j_sn, g_sn, a_name, jh_sl, jh_dj, jh_zje) VALUES (?, 'G2', 'li', 1, 6, 6)",
         {kFirstNo});
    w->openGridViewData(kFirstNo);
    pick([&](TF_Cgjh_Add& d) {
        // Written straight to the table without reopening the basket, so the repeat check has to
        // notice a row that the dialog did not add itself.
        exec("INSERT INTO jxc_tempspxf (g_sn, a_name, ts_sl, ts_dj, ts_dzl) VALUES ('G4', 'li', 1, 30, 1)");
        SelectGoods(d, {"G1", "G2", "G3", "G4", "G5"});
        UiScript ui;
        // One answer is scripted although both G2 and G4 are repeats. "No" holds for the whole
        // run: the two are skipped, while G1, G3 and G5 still go in behind the G4 row already
        // there.
        ui.ask(false, kRepeat);
        d.btnSeleClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(basketGoods(), QStringList({"G4", "G1", "G3", "G5"}));

        // Answered yes, the rest of the run goes in without asking again.
        SelectGoods(d, {"G2", "G1"});
        ui.ask(true, kRepeat);
        d.btnSeleClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(basketGoods(), QStringList({"G4", "G1", "G3", "G5", "G2", "G1"}));

        ui.askYesNoCancel(Prompt::Answer::No, "当前单据还未保存，是否保存？");
        d.reject();
        return 0;
    });
    // Answering "no" to saving drops the basket, and the receipt keeps just the line inserted at
    // the start.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp"), 1);
}

// With tax and discounts on, the basket's ten columns outgrow its fixed panel: every caption still
// reads whole, and the grid scrolls sideways instead of squeezing them.
TEST_F(CgjhAddTest, BasketCaptionsReadWholeWithEveryColumnShown) {
    Comm::canSeeCost = true;
    Comm::csHs = QStringLiteral("1");
    Comm::csJhzk = QStringLiteral("1");
    pick([](TF_Cgjh_Add& d) {
        Person person(&d);
        const QTableView* v = d.cxGrid3->view();
        // Checked before the captions, since a hidden column cannot have a cut caption and the
        // next check would then prove nothing about it.
        for (const char* field : {"gg_name", "ts_taxdj", "ts_dzl", "ts_zje"})
            EXPECT_FALSE(v->isColumnHidden(d.cxGrid3->model()->fieldIndex(QString::fromLatin1(field))))
                << field;
        // The cut captions are joined into one string so that a failure prints which ones they
        // are.
        EXPECT_EQ(Person::cutCaptions(d.cxGrid3).join(" | ").toStdString(), "");
        return 0;
    });
}

TEST_F(CgjhAddTest, BasketCellEditsGoThroughTheLineArithmetic) {
    struct Case {
        const char* field;
        QVariant typed;
        double dj, sl, dzl, zje;
    };
    // The row starts at price 10, quantity 2, discount 1.
    const Case cases[] = {
        {"ts_sl", QString(), 10, 1, 1, 10},                               // emptied quantity becomes 1
        {"ts_sl", 3.5, 10, 3.5, 1, 35},     {"ts_dzl", 0, 10, 2, 1, 20},  // discount 0 becomes 1
        {"ts_dzl", 0.8, 10, 2, 0.8, 16},    {"ts_dj", -5, 0, 2, 1, 0},    // price below 0 becomes 0
        {"ts_taxdj", 12.5, 12.5, 2, 1, 25},
    };
    pick([&](TF_Cgjh_Add& d) {
        for (const Case& c : cases) {
            Comm::ClearTempLines();
            exec(
                "INSERT INTO jxc_tempspxf (g_sn, a_name, ts_dj, ts_sl, ts_tax, ts_taxdj, ts_dzl, ts_je, "
                "ts_zje, ts_taxje) "
                "VALUES ('G1', 'li', 10, 2, 0, 10, 1, 20, 20, 0)");
            // The row was replaced behind the model's back, so the basket is read again before the
            // edit. Otherwise the edit would aim at the row of the previous case.
            d.openBasket();
            SqlRowModel* m = d.basketModel();
            // The edit goes in through setData() with the edit role, the way a cell editor in a Qt
            // view hands over its value. The query that follows shows that it reached the table at
            // once, without a separate save.
            EXPECT_TRUE(m->setData(m->index(0, m->fieldIndex(c.field)), c.typed, Qt::EditRole));
            const DBO::Rows r =
                DBO::OpenSelectSql("SELECT ts_dj, ts_sl, ts_dzl, ts_zje, ts_je FROM jxc_tempspxf");
            EXPECT_DOUBLE_EQ(r.num(0, "ts_dj"), c.dj) << c.field;
            EXPECT_DOUBLE_EQ(r.num(0, "ts_sl"), c.sl) << c.field;
            EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), c.dzl) << c.field;
            EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), c.zje) << c.field;
            EXPECT_DOUBLE_EQ(m->value(0, "ts_zje").toDouble(), c.zje) << "the basket shows the new row";
        }
        Comm::ClearTempLines();
        d.openBasket();
        d.reject();
        return 0;
    });
}

TEST_F(CgjhAddTest, BoxesNarrowTheListAndHeaderSortsRerunIt) {
    // G1 and G3 were bought from the supplier into the main warehouse; G3 and G5 have stock rows there.
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_status) VALUES ('CJ24030110001', '200001', "
        "'100001', "
        "'2024-03-01', 1), ('CJ24030110002', '200001', '100002', '2024-03-01', 1), ('CJ24030110003', "
        "'100001', "
        "'100001', '2024-03-01', 1)");
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, a_name, jh_sl) VALUES ('CJ24030110001', 'G1', 'li', 1), "
        "('CJ24030110001', 'G3', 'li', 1), ('CJ24030110002', 'G2', 'li', 1), ('CJ24030110003', 'G4', 'li', "
        "1)");
    // G2's stock lies in the other warehouse, 100002, so it must drop out as soon as the warehouse
    // box is ticked.
    exec(
        "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('G3', '100001', 4), ('G5', '100001', 2), ('G2', "
        "'100002', 8)");
    pick([&](TF_Cgjh_Add& d) {
        EXPECT_FALSE(d.cbCk()->isChecked());
        EXPECT_TRUE(d.cbCk()->isEnabled());
        Person person(&d);
        // The supplier box alone looks at receipts into all warehouses: G1 and G3 came into 100001
        // and G2 into 100002. G4 was bought from another supplier and stays out.
        person.click(d.cbGhs());
        EXPECT_EQ(d.listShape, "3");
        EXPECT_EQ(ListedGoods(d), QStringList({"G3", "G2", "G1"}));
        // Both boxes together keep goods that were bought from the supplier and have a stock row
        // in the warehouse. G1 was received there but has no stock row, so G3 is left. The shape
        // "2" covers the warehouse box with or without the supplier box.
        person.click(d.cbCk());
        EXPECT_EQ(d.listShape, "2");
        EXPECT_EQ(ListedGoods(d), QStringList({"G3"}));
        EXPECT_DOUBLE_EQ(d.activeModel()->value(0, "kc_sl").toDouble(), 4);
        person.click(d.cbGhs());
        EXPECT_EQ(ListedGoods(d), QStringList({"G5", "G3"}));
        // "库存数" sorts by the stock row here, by the goods' total stock without boxes.
        d.activeModel()->sortBy("kc_sl", Qt::AscendingOrder);
        EXPECT_EQ(ListedGoods(d), QStringList({"G5", "G3"}));
        EXPECT_TRUE(d.activeModel()->sql().endsWith("order by b.kc_sl, a.id"));
        person.click(d.cbCk());
        // Without boxes the same column sorts by g_kc: 9, 7, 5, 3, 1. The id at the end follows
        // the direction of the sort and fixes the order of equal values, which a list read page by
        // page needs.
        d.activeModel()->sortBy("kc_sl", Qt::DescendingOrder);
        EXPECT_EQ(ListedGoods(d), QStringList({"G3", "G1", "G5", "G2", "G4"}));
        EXPECT_TRUE(d.activeModel()->sql().endsWith("order by a.g_kc desc, a.id desc"));
        d.activeModel()->sortBy("g_name", Qt::AscendingOrder);
        EXPECT_TRUE(d.activeModel()->sql().endsWith("order by a.g_name, a.id"));
        // Removing the sort reopens the list as it stands.
        const int before = d.activeModel()->statementsRun();
        d.activeModel()->clearSort();
        EXPECT_GT(d.activeModel()->statementsRun(), before);
        EXPECT_EQ(d.activeGrid()->rowCount(), 5);
        d.reject();
        return 0;
    });

    // Bound to warehouses: the box stays ticked and goods without a stock row there show with no stock.
    Comm::csCgyh = "1";
    pick([&](TF_Cgjh_Add& d) {
        EXPECT_TRUE(d.cbCk()->isChecked());
        EXPECT_FALSE(d.cbCk()->isEnabled());
        EXPECT_EQ(d.listShape, "2");
        EXPECT_EQ(ListedGoods(d), QStringList({"G5", "G4", "G3", "G2", "G1"}));
        const int g4 = d.activeModel()->findRow("g_sn", "G4");
        // The stock must be null and not 0: G4 has no row in the warehouse, and the grid shows an
        // empty cell for it.
        EXPECT_TRUE(d.activeModel()->value(g4, "kc_sl").isNull())
            << d.activeModel()->value(g4, "kc_sl").toString().toStdString();
        EXPECT_EQ(d.activeGrid()->shownText(g4, "kc_sl"), "");
        d.reject();
        return 0;
    });
}

TEST_F(CgjhAddTest, ClassTabListsOnlyTheExactClass) {
    pick([&](TF_Cgjh_Add& d) {
        // The classes below the root, the root's children at the top; the first class without
        // sub-classes is chosen when the tab shows: the default class, empty.
        d.cxPage->setCurrentIndex(1);
        // The three top entries are the default class, '1001' and '1002'. '1001100' hangs below
        // '1001' through its gc_pid of 3 and is not counted.
        EXPECT_EQ(d.tree->topLevelItemCount(), 3);
        EXPECT_EQ(d.tree->topLevelItem(0)->text(0), "默认类别");
        EXPECT_EQ(d.tree->currentCode(), "1000");
        EXPECT_EQ(d.activeGrid()->rowCount(), 0);
        // selectKey() takes the gc_key, not the class code: key 4 is '1001100' and key 3 is
        // '1001'.
        d.tree->selectKey("4");
        EXPECT_EQ(ListedGoods(d), QStringList({"G3", "G1"}));
        d.tree->selectKey("3");  // "1001": its sub-class's goods stay out
        EXPECT_EQ(ListedGoods(d), QStringList({"G2"}));
        d.reject();
        return 0;
    });
    // A class added meanwhile shows at the next opening's class tab.
    exec(
        "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
        "(6, 1, 6, '1003', '花器', 'HQ')");
    pick([&](TF_Cgjh_Add& d) {
        d.cxPage->setCurrentIndex(1);
        EXPECT_EQ(d.tree->topLevelItemCount(), 4);
        d.reject();
        return 0;
    });
}

TEST_F(CgjhAddTest, SearchIsLiteralAndTheEnterThatLeavesTheBoxIsNoPick) {
    Comm::csHcj = "1";
    pick([&](TF_Cgjh_Add& d) {
        EXPECT_EQ(d.lblSearch->text(), "输入商品编号或名称,回车查询：");
        QTest::keyClicks(d.tkey, "zs");
        EXPECT_EQ(d.activeGrid()->rowCount(), 5) << "with the setting on only Enter filters";
        // Both the press and the release of this Enter go to the search box. "zs" finds G4 through
        // its g_jm, 'ZSH'.
        QTest::keyClick(d.tkey, Qt::Key_Return);
        EXPECT_EQ(ListedGoods(d), QStringList({"G4"}));  // short code, letters upper-cased
        EXPECT_EQ(d.enterFromSearch, "r");
        // That Enter's release reaches the grid: no pick.
        QTest::keyRelease(d.cxGrid1->view(), Qt::Key_Return);
        EXPECT_TRUE(d.enterFromSearch.isEmpty());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
        // The next Enter picks the goods through the line editor.
        d.cxGrid1->setCurrentRow(0);
        UiScript editor;
        editor.modal("F_Cgjh_Sele", [](QDialog& e) {
            EXPECT_EQ(Comm::argMode, "cgjh_add");
            EXPECT_EQ(Comm::argGoodsSn, "G4");
            static_cast<TF_Cgjh_Sele&>(e).btnOKClick();
            return e.result();
        });
        QTest::keyRelease(d.cxGrid1->view(), Qt::Key_Return);
        EXPECT_TRUE(editor.finished());
        EXPECT_EQ(basketGoods(), QStringList({"G4"}));
        EXPECT_EQ(d.basketModel()->rowCount(), 1);
        EXPECT_TRUE(Comm::argMode.isEmpty());

        Person person(&d);
        // In SQL LIKE an underscore matches any single character, so an unescaped one would list
        // all goods instead of none.
        person.type(d.tkey, "_");  // taken literally: no goods name holds an underscore
        person.press(Qt::Key_Return);
        EXPECT_EQ(d.activeGrid()->rowCount(), 0);
        // The five listed barcodes run from 6901 to 6905. 6906 belongs to the stopped good G6,
        // which a search must not bring back either.
        person.type(d.tkey, "69");
        person.press(Qt::Key_Return);
        EXPECT_EQ(d.activeGrid()->rowCount(), 5);  // barcodes
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::No);
        d.reject();
        return 0;
    });
}

TEST_F(CgjhAddTest, BasketModifyAndNewGoodsOpenTheLineEditor) {
    // The goods editor (scripted below) hands back the goods it created.
    pick([&](TF_Cgjh_Add& d) {
        SelectGoods(d, {"G1", "G2"});
        d.btnSeleClick();
        d.cxGrid3->locate("g_sn", "G1");
        // The id is kept to find the same row after the edit: the basket is read again, and the
        // selection has to return to this line and not jump to the first.
        const QString id = d.basketModel()->text(d.cxGrid3->currentRow(), "id");
        UiScript ui;
        ui.modal("F_Cgjh_Sele", [&](QDialog& e) {
            EXPECT_EQ(Comm::argMode, "cgjh_modi");
            EXPECT_EQ(Comm::argGoodsSn, "G1");
            Person person(&e);
            person.type("tsl", "5");
            person.press(Qt::Key_F5);
            return e.result();
        });
        QTest::keyClick(&d, Qt::Key_F9);
        EXPECT_TRUE(ui.finished());
        EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT ts_sl FROM jxc_tempspxf WHERE id = ?", {id.toLongLong()}),
                         5);
        EXPECT_EQ(d.basketModel()->text(d.cxGrid3->currentRow(), "id"), id);

        // The goods editor hands its result back through Comm::argGoodsSn, and the new code goes
        // straight on to the line editor. Both dialogs are scripted before the click, since one
        // opens after the other within it.
        ui.modal("TF_Spxxgl_Add", [&](QDialog&) {
            EXPECT_EQ(Comm::argDocKind, "cgjh");
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_jj, g_cgpl, g_jy) VALUES ('G9', '新茶', 'XC', "
                "3, 0, 0)");
            Comm::argGoodsSn = "G9";
            return 1;
        });
        ui.modal("F_Cgjh_Sele", [&](QDialog& e) {
            EXPECT_EQ(Comm::argMode, "cgjh_add");
            EXPECT_EQ(Comm::argGoodsSn, "G9");
            static_cast<TF_Cgjh_Sele&>(e).btnOKClick();
            return e.result();
        });
        d.btnNewGoods->click();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(basketGoods(), QStringList({"G1", "G2", "G9"}));
        EXPECT_GE(d.goodsModel1()->findRow("g_sn", "G9"), 0) << "the lists are read again";
        d.btnOKClick();
        return 1;
    });
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE a_name = 'li'"), 3);
    EXPECT_TRUE(Comm::argGoodsSn.isEmpty());
}

TEST_F(CgjhAddTest, DoubleClickQuickAddsOnlyWithTheSetting) {
    Comm::csTmzdsc = "1";
    Comm::csJhzk = "";  // empty counts as on for the picker's discount columns
    pick([&](TF_Cgjh_Add& d) {
        EXPECT_TRUE(d.cxGrid3->isColumnVisible("ts_dzl"));
        Person person(&d);
        person.type(d.tsl, "3");
        person.tab();
        d.cxGrid1->setCurrentRow(d.goodsModel1()->findRow("g_sn", "G2"));
        // Emitting rowActivated stands in for the double click. With csTmzdsc "1" the goods go in
        // at the default quantity, and no line editor is scripted because none may open.
        emit d.cxGrid1->rowActivated(d.cxGrid1->currentRow());
        EXPECT_EQ(basketGoods(), QStringList({"G2"}));
        EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT ts_sl FROM jxc_tempspxf"), 3);
        person.type(d.tsl, "0");
        person.tab();
        UiScript ui;
        // G2 is already in the basket, yet just this message is scripted: the quantity is checked
        // before the repeat question comes up.
        ui.info("默认添加数量必须大于0！");
        emit d.cxGrid1->rowActivated(d.cxGrid1->currentRow());
        EXPECT_TRUE(ui.finished());

        // Without the setting a double click is a single pick through the line editor.
        Comm::csTmzdsc = "0";
        // The default quantity is still 0 here and does not stop a single pick, whose quantity
        // comes from the line editor. The repeat question comes first, and the editor's result 0
        // leaves the basket as it was.
        ui.ask(true, kRepeat);
        ui.modal("F_Cgjh_Sele", [](QDialog&) { return 0; });
        emit d.cxGrid1->rowActivated(d.cxGrid1->currentRow());
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(basketGoods(), QStringList({"G2"}));
        ui.askYesNoCancel(Prompt::Answer::No);
        d.reject();
        return 0;
    });
}

TEST_F(CgjhAddTest, ConfirmTakesTheNextFreeNumberAndTheEarlierLinesFollow) {
    // The operator's earlier line under the shown number, which another operator now holds too.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, a_name, jh_sl, jh_dj, jh_zje) VALUES (?, 'G2', 'li', 1, 6, 6), "
        "(?, 'G1', 'wang', 1, 10, 10), ('CJ24030510002', 'G1', 'zhao', 1, 10, 10)",
        {kFirstNo, kFirstNo});
    w->openGridViewData(kFirstNo);
    pick([&](TF_Cgjh_Add& d) {
        SelectGoods(d, {"G3", "G5"});
        d.btnSeleClick();
        d.btnOKClick();
        return 1;
    });
    const QString fresh = QStringLiteral("CJ24030510003");
    EXPECT_EQ(w->currentDocNo, fresh);
    EXPECT_EQ(w->jsn->text(), fresh);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ? AND a_name = 'li'", {fresh}), 3);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {kFirstNo}),
              1);  // the other operator's stays
    EXPECT_EQ(w->workingLineCount(), 3);
}

TEST_F(CgjhAddTest, ClosingWithPickedGoodsAsks) {
    pick([&](TF_Cgjh_Add& d) {
        SelectGoods(d, {"G1", "G2"});
        d.btnSeleClick();
        UiScript ui;
        ui.askYesNoCancel(Prompt::Answer::Cancel, "当前单据还未保存，是否保存？");
        d.reject();
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(d.basketModel()->rowCount(), 2) << "cancel stays open with the basket";
        // "Yes" writes the basket to the receipt just as confirming does, which the counts after
        // closing show: two lines written and an empty basket.
        ui.askYesNoCancel(Prompt::Answer::Yes);
        d.reject();
        EXPECT_TRUE(ui.finished());
        return 1;
    });
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE a_name = 'li'"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);

    // Another operator's basket is never touched; "确定" with an empty basket writes nothing.
    exec("INSERT INTO jxc_tempspxf (g_sn, a_name, ts_sl, ts_dzl) VALUES ('G1', 'wang', 1, 1)");
    pick([&](TF_Cgjh_Add& d) {
        EXPECT_EQ(d.basketModel()->rowCount(), 0);
        d.btnOKClick();
        return 1;
    });
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf WHERE a_name = 'wang'"), 1);
}

TEST_F(CgjhAddTest, BasketDeletesAndNewGoodsButtonRight) {
    pick([&](TF_Cgjh_Add& d) {
        EXPECT_FALSE(d.btnNewGoods->isHidden());  // the administrator holds every right
        SelectGoods(d, {"G1", "G2", "G3"});
        d.btnSeleClick();
        d.cxGrid3->locate("g_sn", "G2");
        UiScript ui;
        // Answered "no", the row stays and remains the current one, so the second call below asks
        // about G2 again without locating it anew.
        ui.ask(false, "您确定要删除当前选中的商品吗！");
        d.deleteBasketRow();
        ui.ask(true, "您确定要删除当前选中的商品吗！");
        d.deleteBasketRow();
        EXPECT_EQ(basketGoods(), QStringList({"G1", "G3"}));
        ui.ask(true, "您确定要删除当前全部商品吗！");
        d.deleteAllBasket();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(d.basketModel()->rowCount(), 0);
        d.deleteAllBasket();  // an empty basket asks nothing
        d.reject();
        return 0;
    });
}

TEST_F(CgjhAddTest, PendingDocumentTakesTheLinesUnderItsOwnNumber) {
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name, j_status, j_jsfs, "
        "j_yhje) "
        "VALUES ('CJ24030410001', '200001', '100001', '2024-03-04', 6, 6, '100001', 'li', 0, 0, 0)");
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, a_name, jh_sl, jh_dj, jh_zje) VALUES ('CJ24030410001', 'G2', "
        "'li', 1, 6, 6)");
    // The pending documents are on the second tab and must be searched first, so that the button
    // has a current document to add to.
    w->pageControl->setCurrentIndex(1);
    w->btnSearch2Click();
    UiScript ui;
    ui.modal("TF_Cgjh_Add", [&](QDialog& dlg) {
        auto& d = static_cast<TF_Cgjh_Add&>(dlg);
        EXPECT_EQ(d.kind, "cgjhsh");
        // Supplier and warehouse come from the pending document's own row, not from what is set on
        // the entry tab.
        EXPECT_EQ(d.pickGhsSn, "200001");
        EXPECT_EQ(d.pickCkSn, "100001");
        SelectGoods(d, {"G1", "G2"});
        d.btnSeleClick();  // G2 stands on the pending document
        d.btnOKClick();
        return 1;
    });
    // Scripted after the dialog because it comes up while the dialog's body is running. It has to
    // be in place before the click on btnShAdd, which does not return until the picker has closed.
    ui.ask(true, kRepeat);
    w->btnShAdd->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = 'CJ24030410001'"), 3);
    // The prices come from g_pjjj at the default quantity 1: 10.005 rounds to 10.01 for G1, and G2
    // costs 5. With the 6 already owed the document comes to 21.01.
    EXPECT_NEAR(DBO::QueryDouble("SELECT j_yfje FROM jxc_jhd WHERE j_sn = 'CJ24030410001'"), 6 + 10.01 + 5,
                1e-9);
    EXPECT_NEAR(w->pendingModel()->value(0, "j_yfje").toDouble(), 6 + 10.01 + 5, 1e-9);  // the list shows it
    EXPECT_EQ(w->pendingLinesModel()->rowCount(), 3);
    EXPECT_EQ(Comm::argDocKind, "cgjh");
}

TEST_F(CgjhAddTest, FiftyThousandGoodsOpenWithOnePageRead) {
    // Generated in the database itself: 50,000 goods rows.
    if (TestDb::onPostgres())
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_kc, g_cgpl, g_jy, g_jj) SELECT 'M' || i, "
            "'批量商品' || i, 'PL', "
            "i % 7, i % 100, 0, 1 FROM generate_series(1, 50000) AS s(i)");
    else
        exec(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 50000) INSERT INTO "
            "jxc_goods "
            "(g_sn, g_name, g_jm, g_kc, g_cgpl, g_jy, g_jj) SELECT 'M' || i, '批量商品' || i, 'PL', i % 7, i "
            "% 100, 0, 1 "
            "FROM s");
    pick([&](TF_Cgjh_Add& d) {
        d.cxGrid1->refreshFooter();
        // The 50,000 generated goods and the five seeded ones that are not stopped. Row count and
        // footer know the full number although a single page of 400 rows has been read.
        EXPECT_EQ(d.cxGrid1->rowCount(), 50005);
        EXPECT_EQ(d.cxGrid1->footerText("g_name"), "50005");
        EXPECT_EQ(d.goodsModel1()->rowsRead(), 400);
        // The search narrows the whole list, still one page at a time.
        Person(&d).paste(d.tkey, "批量商品4999");
        EXPECT_EQ(d.cxGrid1->rowCount(), 11);
        EXPECT_EQ(d.goodsModel1()->rowsRead(), 411);
        // The next opening, with the dialog on screen, again reads one page.
        d.show();
        // Activating the dialog again drops the search and reads the first page anew, 411 + 400.
        // Processing the events lets the visible grid paint itself, which must not pull in further
        // pages.
        d.FormActivate();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.goodsModel1()->rowsRead(), 811);
        d.hide();
        d.reject();
        return 0;
    });
}

}  // namespace
