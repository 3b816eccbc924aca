#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLegend>
#include <QPieSeries>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTreeWidget>

#include "frontdesk/Posxs_Ph.h"
#include "kit/GoodsClassTree.h"
#include "kit/PeriodMenu.h"
#include "tests/frontdesk/PosFixture.h"
#include "tests/support/Person.h"

namespace {

class Posxs_PhTest : public PosFixture {};

TEST_F(Posxs_PhTest, RankingsAreNetOfReturnsWithAZeroTotalAtMarginZero) {
    TF_Posxs_Ph* w = F_Posxs_Ph();
    w->FormActivate();
    // Only the terminal's rows (branch mark "99"): the front-desk sale of G1 is not counted.
    EXPECT_EQ(column(*w, 0, "g_sn"), (QStringList{"G1", "G2", "G3"}));
    const struct {
        const char* goods;
        double sl, zje, lr, lrl;
    } goods[] = {{"G1", 3, 90, 30, 33.33}, {"G2", -2, -40, -20, 50}, {"G3", 1, 0, -2, 0}};
    for (const auto& g : goods)
        for (const auto& [field, value] :
             {std::pair{"sl", g.sl}, {"zje", g.zje}, {"lr", g.lr}, {"lrl", g.lrl}})
            EXPECT_NEAR(sum(*w, 0, field, "g_sn", g.goods), value, 1e-9) << g.goods << " " << field;

    // Per cashier, best margin first; "小李" keeps the returns he took.
    w->pageTabs()->setCurrentIndex(1);
    EXPECT_EQ(column(*w, 1, "a_name"), (QStringList{"小李子", "小李"}));
    EXPECT_EQ(column(*w, 1, "a_sn"), (QStringList{"100003", "100002"}));
    EXPECT_NEAR(sum(*w, 1, "lrl", "a_name", "小李"), -10, 1e-9);
    Person p(w);
    p.choose("comCashier2", "小李子");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 1, "a_name"), QStringList{"小李子"});
}

TEST_F(Posxs_PhTest, ClassesByPrefixAndTheRankingMonthEndingYesterday) {
    TF_Posxs_Ph* w = F_Posxs_Ph();
    w->FormActivate();
    w->pageTabs()->setCurrentIndex(2);
    // From the root every class with sales is a row.
    EXPECT_EQ(column(*w, 2, "gc_sn").size(), 3);
    // A parent class lists its sub-classes with sales, each as its own row.
    Person p(w);
    p.click("tClass");
    EXPECT_TRUE(w->classPanel()->isVisible());
    ASSERT_TRUE(w->classTree()->findClass("茶叶"));
    p.click("btnClassOK");
    EXPECT_FALSE(w->classPanel()->isVisible());
    EXPECT_EQ(p.shown("tClass"), "茶叶");
    QStringList classes = column(*w, 2, "gc_sn");
    classes.sort();
    EXPECT_EQ(classes, (QStringList{"2001", "2002"}));

    // "最近一月" of the ranking ends yesterday: the sale of today drops out.
    w->pageTabs()->setCurrentIndex(0);
    w->pagePeriod(0)->choose(Period::Preset::LastMonthToToday);
    EXPECT_EQ(w->pageTo(0)->date(), QDate(2024, 3, 19));
    EXPECT_NEAR(sum(*w, 0, "sl", "g_sn", "G1"), 2, 1e-9);
}

TEST_F(Posxs_PhTest, ChartsDrawOneSeriesOfTheChosenContent) {
    TF_Posxs_Ph* w = F_Posxs_Ph();
    w->FormActivate();
    Person p(w);
    w->chartPart(0).inner->setCurrentIndex(1);
    QChart* chart = w->chart(0);
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QStackedBarSeries*>(chart->series().front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 3);  // one colour per bar
    EXPECT_EQ(bars->barSets()[0]->label(), "龙井");
    EXPECT_DOUBLE_EQ(bars->barSets()[1]->at(1), -40);  // 总销售额 first
    EXPECT_TRUE(bars->isLabelsVisible());
    EXPECT_FALSE(chart->legend()->isVisible());

    p.choose("comContent1", "销售数量");
    bars = qobject_cast<QStackedBarSeries*>(chart->series().front());
    ASSERT_NE(bars, nullptr);
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(0), 3);

    p.click("rbPie1");
    ASSERT_EQ(chart->series().size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(chart->series().front());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 3);
    EXPECT_DOUBLE_EQ(pie->slices()[0]->value(), 3);
    EXPECT_TRUE(chart->legend()->isVisible());

    // Turning to another page resets its chart side to the grid, bars and the first content.
    w->pageTabs()->setCurrentIndex(1);
    EXPECT_EQ(w->chartPart(1).inner->currentIndex(), 0);
    EXPECT_TRUE(w->chartPart(1).bar->isChecked());
    // An empty page draws nothing.
    exec("DELETE FROM jxc_goodslist");
    w->pageTabs()->setCurrentIndex(0);
    p.press(Qt::Key_F2);
    w->drawChart(0);
    EXPECT_EQ(chart->series().size(), 1);
}

}  // namespace
