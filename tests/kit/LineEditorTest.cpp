#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/doc/LineEditor.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

// A kind without a total field whose quotes never come to the front (the return editors' shape):
// what the base does for such a kind.
class NoTotalEditor : public LineEditor {
public:
    NoTotalEditor() : LineEditor(setup()) {}

    static LineEditorSetup setup() {
        LineEditorSetup s;
        s.objectName = QStringLiteral("F_NoTotal");
        s.caption = QStringLiteral("商品信息(测试)");
        s.priceCaption = QStringLiteral("退货单价：");
        s.lastPrice = false;
        s.total = false;
        s.negativeQuantity = true;
        s.remarkLimit = 60;
        s.historyColumns = {{"j_sn", "单据号", DocColumn::Format::Text, 120}};
        s.quoteColumns = {{"gb_bj", "报价", DocColumn::Format::Price, 80, ShownWhen::Cost}};
        return s;
    }
    void open(const QString& goods) {
        showGoods(goods, QStringLiteral("100001"));
        openHistory(QStringLiteral("SELECT j_sn, id FROM jxc_jhsp WHERE g_sn = ? ORDER BY id"), {goods});
        openQuotes(QStringLiteral("SELECT gb_bj, id FROM jxc_ghsbj WHERE g_sn = ? ORDER BY id"), {goods},
                   false);
        applyFormatsAndRights();
    }
    void btnOKClick() override { written = LineMath::Confirmed(figures(), false); }

    LineMath::Line written;
};

// A sales kind: sale prices, the "xs" settings, and a cost field of its own below the remark.
class SaleEditor : public LineEditor {
public:
    SaleEditor() : LineEditor(setup()) { tcbj = findChild<NumberEdit*>(QStringLiteral("tcbj")); }

    static LineEditorSetup setup() {
        LineEditorSetup s;
        s.objectName = QStringLiteral("F_SaleTest");
        s.caption = QStringLiteral("商品信息(测试销售)");
        s.priceCaption = QStringLiteral("参考售价：");
        s.priceRight = PriceRight::SalePrice;
        s.kindTag = QStringLiteral("xs");
        s.historyColumns = {{"ls_dj", "销售价", DocColumn::Format::Price, 80, ShownWhen::Price}};
        s.quoteColumns = {{"g_jj", "预设进价", DocColumn::Format::Price, 80, ShownWhen::Cost}};
        s.moreRows = [](QWidget* parent, QGridLayout* figures, int row) {
            auto* cost = new NumberEdit(parent);
            cost->setObjectName(QStringLiteral("tcbj"));
            figures->addWidget(new QLabel(QStringLiteral("成本价："), parent), row, 0);
            figures->addWidget(cost, row, 1);
        };
        return s;
    }
    void open(const QString& goods) {
        showGoods(goods, QStringLiteral("100001"));
        openHistory(QStringLiteral("SELECT 1 AS ls_dj, 1 AS id"), {});
        applyFormatsAndRights();
    }
    void btnOKClick() override {}
    void setTotal(bool shown) { setTotalShown(shown); }

    NumberEdit* tcbj = nullptr;
};

class LineEditorTest : public KitFixture {};

TEST_F(LineEditorTest, KindWithoutTotalRecalculatesOnlyThePrices) {
    Comm::canSeeCost = true;
    Comm::csHs = QStringLiteral("1");
    Comm::csXsws = 2;
    exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc, g_cgpl, g_jy) VALUES ('G1', '青禾茶', 0, 0, 0)");
    exec("INSERT INTO jxc_ghsbj (g_sn, gb_bj, ghs_sn) VALUES ('G1', 9, '200001')");
    NoTotalEditor e;
    e.open(QStringLiteral("G1"));
    EXPECT_EQ(e.lblGname->text(), "青禾茶");
    EXPECT_EQ(e.lblKc->text(), "0");
    EXPECT_EQ(e.tzje, nullptr);
    EXPECT_FALSE(e.lblScjj->isVisibleTo(&e));
    EXPECT_EQ(e.tbz->maxLength(), 60);
    // Quotes listed but the history stays in front.
    EXPECT_TRUE(e.pageControl->isTabVisible(1));
    EXPECT_EQ(e.pageControl->currentIndex(), 0);

    Person person(&e);
    person.type("ttax", "13");
    person.type("tdj", "10");
    person.tab();
    EXPECT_NEAR(e.ttaxdj->value(), 11.3, 1e-9);
    person.type("ttaxdj", "22.6");
    person.tab();
    EXPECT_NEAR(e.tdj->value(), 20, 1e-9);
    // Quantity and discount change nothing until the confirm; the minus key is this kind's to allow.
    person.type("tsl", "-2");
    EXPECT_EQ(person.shown("tsl"), "-2");
    person.type("tsl", "2");
    person.type("tdzl", "0.9");
    EXPECT_NEAR(e.tdj->value(), 20, 1e-9);
    person.press(Qt::Key_F5);  // with the focus still in the discount
    EXPECT_NEAR(e.written.zje, 40.68, 1e-9);
    EXPECT_NEAR(e.written.je, 36, 1e-9);
    EXPECT_NEAR(e.written.taxje, 4.68, 1e-9);

    // A quote's price, without tax.
    emit e.cxGrid2->rowActivated(0);
    EXPECT_DOUBLE_EQ(e.tdj->value(), 9);
    EXPECT_DOUBLE_EQ(e.ttax->value(), 0);
    EXPECT_DOUBLE_EQ(e.ttaxdj->value(), 9);
}

TEST_F(LineEditorTest, SalesKindShowsPricesByTheSalePriceRight) {
    struct Case {
        bool cost, sale;
    };
    Comm::csHs = QStringLiteral("1");
    Comm::csJhzk = QStringLiteral("1");
    exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc, g_cgpl, g_jy) VALUES ('G1', '青禾茶', 0, 0, 0)");
    SaleEditor e;
    ASSERT_NE(e.tcbj, nullptr);
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        Comm::canSeeCost = c.cost;
        Comm::canSeeSalePrice = c.sale;
        e.open(QStringLiteral("G1"));
        EXPECT_EQ(e.lblGname->text(), "青禾茶");
        // Price, total, tax and discount rows, the latest price and the lists follow the sale-price right.
        for (QWidget* w :
             std::initializer_list<QWidget*>{e.tdj, e.tzje, e.ttaxdj, e.tdzl, e.lblScjj, e.pageControl})
            EXPECT_EQ(w->isVisibleTo(&e), c.sale) << w->objectName().toStdString() << " cost " << c.cost;
        EXPECT_EQ(e.cxGrid1->isColumnVisible("ls_dj"), c.sale);
        EXPECT_EQ(e.cxGrid2->isColumnVisible("g_jj"), c.cost);  // a column of its own rule keeps it
        EXPECT_TRUE(e.tcbj->isVisibleTo(&e));
    }
    // A kind may hide the total on a condition of its own, caption and field together.
    Comm::canSeeSalePrice = true;
    e.open(QStringLiteral("G1"));
    ASSERT_TRUE(e.tzje->isVisibleTo(&e));
    e.setTotal(false);
    EXPECT_FALSE(e.tzje->isVisibleTo(&e));
    QStringList shownCaptions;
    for (const QLabel* l : e.findChildren<QLabel*>())
        if (l->isVisibleTo(&e)) shownCaptions << l->text();
    EXPECT_FALSE(shownCaptions.contains(QStringLiteral("总计："))) << shownCaptions.join(' ').toStdString();
    e.setTotal(true);
    EXPECT_TRUE(e.tzje->isVisibleTo(&e));
}

}  // namespace
