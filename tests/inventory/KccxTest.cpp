#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "inventory/Inventory.h"
#include "inventory/Kccx.h"
#include "inventory/Kccx_Cx.h"
#include "kit/MenuEntry.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "tests/inventory/StockCardFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// 水杯 in both warehouses and in a deleted one, 茶盘 with no book stock left, 茶壶 only in the second.
class KccxTest : public StockCardFixture {
protected:
    void SetUp() override {
        StockCardFixture::SetUp();
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('100002', '甲供应', 'JGY', "
            "0)");
        goods("G1", "水杯", 9, 20);
        goods("G2", "茶盘", 4.5, 0, "100002");
        goods("G3", "茶壶", 0, 0, "100002");
        stock("G1", "100001", 10, 10, 5);
        stock("G1", "100002", 5, 30, 7);
        stock("G1", "100009", 100, 100, 1);  // its warehouse was deleted
        stock("G2", "100001", 3, 0, 2);
        stock("G3", "100002", 0, 0, 3);
    }
    static QStringList listed(const DataGrid* grid, const char* field) {
        QStringList out;
        for (int r = 0; r < grid->totalRowCount(); ++r)
            out << grid->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
};

TEST_F(KccxTest, StockPerWarehouseOrSummedOverTheVisibleOnes) {
    TF_Kccx* w = F_Kccx();
    w->FormActivate();
    Person p(w);
    // All: 水杯 weighted by book stock (5 x 10 + 7 x 30) / 40 = 6.5, valued at the current 15; 茶盘 has no
    // book stock and takes its own average 4.5.
    EXPECT_EQ(listed(w->cxGrid1, "g_sn"), (QStringList{"G1", "G2", "G3"}));
    EXPECT_EQ(listed(w->cxGrid1, "kcsl"), (QStringList{"15", "3", "0"}));
    EXPECT_EQ(listed(w->cxGrid1, "kczsl"), (QStringList{"40", "0", "0"}));
    EXPECT_EQ(listed(w->cxGrid1, "cbjj"), (QStringList{"6.5", "4.5", "0"}));
    EXPECT_EQ(listed(w->cxGrid1, "kczje"), (QStringList{"97.5", "13.5", "0"}));
    EXPECT_EQ(listed(w->cxGrid1, "xszje"), (QStringList{"150", "30", "0"}));
    EXPECT_EQ(w->cxGrid1->footerText("kczje").toDouble(), 111);
    // 水杯 is below its minimum of 20: its row is drawn in red.
    EXPECT_TRUE(w->Q_Kccx1->data(w->Q_Kccx1->index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(w->Q_Kccx1->data(w->Q_Kccx1->index(1, 0), Qt::BackgroundRole).isValid());

    // Choosing a warehouse queries at once; the zero check box too.
    p.choose("comCk", "二号仓");
    EXPECT_EQ(listed(w->cxGrid1, "g_sn"), (QStringList{"G1", "G3"}));
    EXPECT_EQ(listed(w->cxGrid1, "kczje"), (QStringList{"35", "0"}));
    p.click("cbZero");
    EXPECT_EQ(listed(w->cxGrid1, "g_sn"), QStringList{"G1"});
    p.type("tkey", "cp");
    p.press(Qt::Key_F2);
    EXPECT_EQ(w->cxGrid1->totalRowCount(), 0);
    // "全部" returns to all warehouses and every goods that has stock.
    p.click("btnAll");
    EXPECT_EQ(listed(w->cxGrid1, "g_sn"), (QStringList{"G1", "G2"}));

    // A bound operator's "所有仓库" sums only the warehouses bound to him.
    exec("UPDATE jxc_ckxx SET ck_asn = '100002,' WHERE ck_sn = '100002'");
    Comm::csCgyh = QStringLiteral("1");
    Comm::roleSn = QStringLiteral("100002");
    Comm::adminSn = QStringLiteral("100002");
    w->FormActivate();
    EXPECT_EQ(p.shown("comCk"), "所有仓库");
    EXPECT_EQ(w->comCk->count(), 2);
    EXPECT_EQ(listed(w->cxGrid1, "kcsl"), (QStringList{"5", "0"}));
    EXPECT_EQ(listed(w->cxGrid1, "cbjj"), (QStringList{"7", "0"}));
}

TEST_F(KccxTest, AListLongerThanAPageCountsAndSumsEveryRowAndNamesEachPage) {
    stock("G1", "100001", 2, 2, 5);  // a duplicate stock row is summed with the others
    goods("G4", "茶叶", 3);
    stock("G4", "100009", 8, 8, 3);  // stocked in a deleted warehouse only: not listed
    goods("G5", "茶巾", 2);
    stock("G5", "100001", 4, 4, 2);
    exec("UPDATE jxc_goods SET g_jy = 1 WHERE g_sn = 'G5'");  // disabled: listed only when asked
    TF_Kccx* w = F_Kccx();
    w->Q_Kccx1->setGridMode(true, 2);
    w->FormActivate();
    Person p(w);
    struct Case {
        const char* what;
        QStringList goods, names, kcsl, cbjj;
        const char* count;
        double kcslSum, kczjeSum, xszjeSum;
    };
    // 水杯 in all warehouses: (5 x 10 + 7 x 30 + 5 x 2) / 42 = 6.43, valued at the current 17.
    const Case cases[] = {
        {"goods in use",
         {"G1", "G2", "G3"},
         {"水杯", "茶盘", "茶壶"},
         {"17", "3", "0"},
         {"6.43", "4.5", "0"},
         "3",
         20,
         109.31 + 13.5,
         200},
        {"disabled goods too",
         {"G1", "G2", "G3", "G5"},
         {"水杯", "茶盘", "茶壶", "茶巾"},
         {"17", "3", "0", "4"},
         {"6.43", "4.5", "0", "2"},
         "4",
         24,
         109.31 + 13.5 + 8,
         240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.goods.size() > 3) p.click("cbJy");
        EXPECT_EQ(listed(w->cxGrid1, "g_sn"), c.goods);
        EXPECT_EQ(listed(w->cxGrid1, "g_name"), c.names);
        EXPECT_EQ(listed(w->cxGrid1, "kcsl"), c.kcsl);
        EXPECT_EQ(listed(w->cxGrid1, "cbjj"), c.cbjj);
        EXPECT_EQ(w->cxGrid1->footerText("g_name"), QString::fromLatin1(c.count));
        EXPECT_DOUBLE_EQ(w->cxGrid1->footerText("kcsl").toDouble(), c.kcslSum);
        EXPECT_NEAR(w->cxGrid1->footerText("kczje").toDouble(), c.kczjeSum, 1e-9);
        EXPECT_DOUBLE_EQ(w->cxGrid1->footerText("xszje").toDouble(), c.xszjeSum);
    }
    // A header sort orders the whole list, on a column named both in the list and in its goods too.
    w->Q_Kccx1->sortBy(QStringLiteral("kcsl"), Qt::AscendingOrder);
    EXPECT_EQ(listed(w->cxGrid1, "g_sn"), (QStringList{"G3", "G2", "G5", "G1"}));
    w->Q_Kccx1->sortBy(QStringLiteral("g_sn"), Qt::DescendingOrder);
    EXPECT_EQ(listed(w->cxGrid1, "g_name"), (QStringList{"茶巾", "茶壶", "茶盘", "水杯"}));
}

// However the summed list is narrowed, its count and footer sums are those of the rows it lists (2-row
// pages, so they are read apart from the rows): a goods in both warehouses at different costs, a
// disabled goods, sales counts and two sale prices.
TEST_F(KccxTest, TheSummedListsFooterAddsUpItsListedRowsWhateverNarrowsIt) {
    goods("G4", "茶叶", 3.5);
    stock("G4", "100001", 3, 7, 2.5);
    stock("G4", "100002", -1, 2, 4.25);
    goods("G5", "茶巾", 2);
    stock("G5", "100001", 4, 4, 2);
    exec("UPDATE jxc_goods SET g_jy = 1 WHERE g_sn = 'G5'");
    exec("UPDATE jxc_goods SET g_sj = 12.5 WHERE g_sn IN ('G1', 'G4')");
    exec("UPDATE jxc_kcsp SET kc_xssl = kc_sl * 2 + 1");
    TF_Kccx* w = F_Kccx();
    w->Q_Kccx1->setGridMode(true, 2);
    w->FormActivate();
    Person p(w);
    const auto find = [&](const char* supplier, const char* op, const char* quantity) {
        UiScript ui;
        ui.modal("TF_Kccx_Cx", [&](QDialog& d) {
            Person q(&d);
            if (*supplier) {
                q.type("tGhs", QString::fromUtf8(supplier));
                q.clickCell("gridPicker", 0, "ghs_name");
                q.press(Qt::Key_F5);
            }
            if (*op) q.choose("comKc", QString::fromLatin1(op));
            if (*quantity) q.type("tkc", QString::fromLatin1(quantity));
            q.press(Qt::Key_F5);
            return d.result();
        });
        p.click("btn_Cz");
        EXPECT_TRUE(ui.finished());
    };
    const auto check = [&](const char* what, const QStringList& goods) {
        SCOPED_TRACE(what);
        EXPECT_EQ(listed(w->cxGrid1, "g_sn"), goods);
        EXPECT_EQ(w->cxGrid1->footerText("g_name"), QString::number(goods.size()));
        for (const char* field : {"kcsl", "kczsl", "xssl", "xszje", "kczje"}) {
            double sum = 0;
            for (const QString& v : listed(w->cxGrid1, field)) sum += v.toDouble();
            EXPECT_NEAR(w->cxGrid1->footerText(field).toDouble(), sum, 1e-6) << field;
        }
    };
    // 茶叶: (7 x 2.5 + 2 x 4.25) / 9 = 2.89 a piece, 2 in stock.
    check("goods in use", {"G1", "G2", "G3", "G4"});
    EXPECT_EQ(listed(w->cxGrid1, "kczje").value(3), "5.78");
    p.click("cbJy");
    check("disabled goods too", {"G1", "G2", "G3", "G4", "G5"});
    find("甲", "", "");
    check("a supplier picked", {"G2", "G3"});
    find("", ">=", "3");
    check("a quantity condition", {"G1", "G2", "G5"});
    p.click("cbZero");
    check("no zero stock", {"G1", "G2", "G4", "G5"});
    p.type("tkey", "茶");
    p.press(Qt::Key_F2);
    check("a key", {"G2", "G4", "G5"});

    // A bound operator's sums over his own warehouse: 水杯 5, 茶壶 0, 茶叶 -1.
    exec("UPDATE jxc_ckxx SET ck_asn = '100002,' WHERE ck_sn = '100002'");
    Comm::csCgyh = QStringLiteral("1");
    Comm::roleSn = QStringLiteral("100002");
    Comm::adminSn = QStringLiteral("100002");
    w->FormActivate();
    check("a bound operator", {"G1", "G3", "G4"});
    EXPECT_EQ(w->cxGrid1->footerText("kcsl").toDouble(), 4);
}

TEST_F(KccxTest, PrintsTheListedRowsWithTheWarehouse) {
    Report::installShippedTemplates();
    TF_Kccx* w = F_Kccx();
    w->FormActivate();
    Person p(w);
    p.choose("comCk", "二号仓");
    Report report;
    ASSERT_TRUE(w->fillReport(report));
    const QString text = report.prepare().plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("仓库：二号仓"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("水杯")));
    EXPECT_TRUE(text.contains(QStringLiteral("35.00")));  // 5 at 7.00
    EXPECT_FALSE(text.contains(QStringLiteral("茶盘")));
}

TEST_F(KccxTest, FindBySupplierAndQuantityForTheOneQueryAfterIt) {
    TF_Kccx* w = F_Kccx();
    w->FormActivate();
    Person p(w);
    struct Case {
        const char* what;
        const char* supplier;  // typed into the field
        bool pick;             // and taken from the list
        const char* op;
        const char* quantity;
        QStringList goods;
    };
    const Case cases[] = {
        {"a supplier picked from the list", "甲", true, "", "", {"G2", "G3"}},
        {"a supplier typed but not picked finds nothing", "甲供应", false, "", "", {}},
        {"no operator: the quantity is ignored", "", false, "", "99", {"G1", "G2", "G3"}},
        {"a quantity condition", "", false, ">=", "3", {"G1", "G2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScript ui;
        ui.modal("TF_Kccx_Cx", [&](QDialog& d) {
            Person q(&d);
            // One "确定(F5)" and "退出(Esc)" pair, the dialog's, with the supplier list open.
            int pairs = 0;
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->isVisible() && b->text() == QStringLiteral("确定(F5)")) ++pairs;
            EXPECT_EQ(pairs, 1);
            if (*c.supplier) {
                q.type("tGhs", QString::fromUtf8(c.supplier));
                if (c.pick) {
                    // A click on the supplier, then F5 in the list takes it.
                    q.clickCell("gridPicker", 0, "ghs_name");
                    q.press(Qt::Key_F5);
                }
            }
            if (*c.op) q.choose("comKc", QString::fromLatin1(c.op));
            if (*c.quantity) q.type("tkc", QString::fromLatin1(c.quantity));
            q.press(Qt::Key_F5);
            return d.result();
        });
        p.click("btn_Cz");
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(listed(w->cxGrid1, "g_sn"), c.goods);
        // The conditions held for that one query only.
        p.press(Qt::Key_F2);
        EXPECT_EQ(w->cxGrid1->totalRowCount(), 3);
    }
    // Leaving the dialog with Esc changes nothing.
    UiScript ui;
    ui.modal("TF_Kccx_Cx", [&](QDialog& d) {
        Person q(&d);
        q.type("tGhs", QStringLiteral("甲供应"));
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btn_Cz");
    EXPECT_EQ(w->cxGrid1->totalRowCount(), 3);
}

TEST_F(KccxTest, HistoryShowsTheBalanceAfterTheLastRowOfTheLatestDay) {
    const qint64 before = row("cj", "2024-03-01", "G1", 4, 5, 20);
    row("cj", "2024-03-05 16:00:00", "G1", 6, 5, 30);
    row("xs", "2024-03-05", "G1", 1, 9, 9);  // earlier time text, larger id: the day's last row by id
    row("cj", "2024-03-06", "G1", 50, 5, 250);
    row("cj", "2024-03-08", "G2", 2, 4, 8);
    row("cj", "2024-03-02", "G3", 7, 3, 21);  // G3 has no stock row in 主仓库: no card of its list
    stock("G1", "100001", 10, 10, 5);         // a duplicate stock row lists G1 once
    post("G1");
    post("G2");
    post("G3");
    Q_UNUSED(before);
    TF_Kccx* w = F_Kccx();
    w->FormActivate();
    Person p(w);
    w->pageControl->setCurrentIndex(1);
    EXPECT_EQ(p.shown("comCk2"), "主仓库");
    p.type("tdate1", "2024-03-05");
    p.press(Qt::Key_F2);
    // G2 has no row up to the cut-off and is not listed.
    EXPECT_EQ(listed(w->cxGrid2, "g_sn"), QStringList{"G1"});
    EXPECT_EQ(listed(w->cxGrid2, "gl_kc"), QStringList{"9"});
    p.type("tdate1", "2024-03-31");
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed(w->cxGrid2, "gl_kc"), (QStringList{"59", "2"}));
    p.type("tName", "茶");
    p.press(Qt::Key_Return);
    EXPECT_EQ(listed(w->cxGrid2, "g_sn"), QStringList{"G2"});
    // Back to the first tab on the next showing.
    w->FormActivate();
    EXPECT_EQ(w->pageControl->currentIndex(), 0);
}

TEST_F(KccxTest, GoodsTabFiltersOnTheClientAndSortsByHeader) {
    exec("UPDATE jxc_goods SET g_jy = 1 WHERE g_sn = 'G3'");
    TF_Kccx* w = F_Kccx();
    w->FormActivate();
    Person p(w);
    w->pageControl->setCurrentIndex(2);
    EXPECT_EQ(listed(w->cxGrid3, "g_sn"), (QStringList{"G1", "G2"}));
    p.type("tbm", "g2");  // codes and initials are stored upper-case
    EXPECT_EQ(listed(w->cxGrid3, "g_sn"), QStringList{"G2"});
    p.type("tbm", "");
    p.click("cbJy3");
    EXPECT_EQ(listed(w->cxGrid3, "g_sn"), (QStringList{"G1", "G2", "G3"}));
    w->Q_Goods->sortBy(QStringLiteral("g_name"), Qt::DescendingOrder);
    EXPECT_EQ(listed(w->cxGrid3, "g_name"), (QStringList{"茶盘", "茶壶", "水杯"}));
}

TEST_F(KccxTest, OpensFromItsMenuRowsWithTheirRightsAndHidesTheDetailWithoutItsWindow) {
    const std::vector<MenuEntry> rows = Inventory::MenuEntries();
    QStringList stockRows;
    for (const MenuEntry& e : rows)
        if (e.windowClass == Inventory::Names::TF_Kccx)
            stockRows << e.control + QLatin1Char('=') + e.rights.join(',');
    EXPECT_EQ(stockRows,
              (QStringList{"btn_Menu1_Btn5=cggl:5", "btn_Menu3_Btn5=kcgl:6", "btn_Menu4_Btn5=tjgl:7",
                           "img_Menu2_Cangku=xsgl:5", "img_Menu5_Cangku=rcgl:10"}));
    // A role without the right is refused with the row's own name.
    exec("INSERT INTO jxc_role (r_sn, r_name, cggl, kcgl, tjgl) VALUES ('100002', '营业员', '0', '0', '0')");
    Comm::roleSn = QStringLiteral("100002");
    UiScript ui;
    ui.info(QStringLiteral("您没有权限进行库存变动情况！\r\n\r\n或者没有可用的仓库。"));
    for (const MenuEntry& e : rows) {
        if (e.control == QLatin1String("btn_Menu3_Btn5")) {
            EXPECT_FALSE(OpenMenuEntry(e));
        }
    }
    EXPECT_TRUE(ui.finished());

    // Without the movement statistics registered, the detail button and menu item stay hidden.
    TF_Kccx* w = F_Kccx();
    w->FormActivate();
    EXPECT_FALSE(w->btn_Ckmx->isVisibleTo(w));
    EXPECT_FALSE(w->btn_Kchd->isEnabled());
    Openers::Register(WindowNames::TF_Jxctj, [] { return static_cast<QWidget*>(nullptr); });
    w->FormActivate();
    EXPECT_TRUE(w->btn_Ckmx->isVisibleTo(w));
}

}  // namespace
