#include <gtest/gtest.h>

#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QSpinBox>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "platform/DataGrid.h"
#include "platform/GridRowModel.h"
#include "reports/Spxstj.h"
#include "reports/Spxstj_Fx.h"
#include "tests/reports/SpxstjFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace spxstj_fx_test {

class Spxstj_FxTest : public SpxstjFixture {
protected:
    void SetUp() override {
        SpxstjFixture::SetUp();
        // This month, 20 March: 10 纸巾 sold and 4 returned, none earlier in the year; 可乐 sold 3 and
        // returned 1 on other days.
        sale("XS24032010001", "2024-03-20 09:00:00", {{"G2", 2, 10}});
        saleReturn("XT24032010001", "2024-03-20", {{"G2", 2, 4}});
    }
    static std::vector<double> item(const std::vector<SpxstjFx::Item>& items, int number) {
        const auto& v = items.at(number - 1).values;
        return {v[0], v[1], v[2]};
    }
};

TEST_F(Spxstj_FxTest, TheGoodsFiguresForYearMonthAndDay) {
    const auto items = SpxstjFx::Analyse("G2", QDate(2024, 3, 20));
    using V = std::vector<double>;
    EXPECT_EQ(item(items, 1), (V{8, 8, 6}));     // 2 可乐 and 6 纸巾; only the 纸巾 today
    EXPECT_EQ(item(items, 5), (V{6, 6, 6}));     // 销售数量: 10 - 4
    EXPECT_EQ(item(items, 6), (V{12, 12, 12}));  // 销售金额
    EXPECT_EQ(item(items, 7), (V{75, 75, 100}));
    EXPECT_EQ(item(items, 9), (V{100, 100, 100}));  // the only goods of its class
    // Bought at 5: a cost of 30 and a profit of -18 on 12.
    EXPECT_EQ(item(items, 13), (V{30, 30, 30}));
    EXPECT_EQ(item(items, 11), (V{-18, -18, -18}));
    EXPECT_EQ(item(items, 12), (V{-150, -150, -150}));
    // A goods never sold and without a stock row: 0 everywhere, no division.
    exec("INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_jy) VALUES ('G9', '新品', '09', 0)");
    for (const SpxstjFx::Item& i : SpxstjFx::Analyse("G9", QDate(2024, 3, 20))) {
        if (i.number > 4) {
            EXPECT_EQ(i.values, (std::array<double, 3>{0, 0, 0})) << i.caption.toStdString();
        }
    }
}

TEST_F(Spxstj_FxTest, EachLineCountsInTheYearMonthAndDayItFallsInAndTheClassHoldsItsSubClasses) {
    exec("INSERT INTO jxc_goodsclass (gc_sn, gc_name, gc_key) VALUES ('0201', '纸品', 3)");
    exec("INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_jy) VALUES ('G5', '湿巾', '0201', 0)");
    // Unaudited sales count too: 纸巾 in January, earlier this month and last year; 湿巾 today.
    sale("XS24010510001", "2024-01-05 09:00:00", {{"G2", 2, 5}}, 0);
    sale("XS24030210001", "2024-03-02 09:00:00", {{"G2", 2, 1}}, 0);
    sale("XS23123110001", "2023-12-31 23:00:00", {{"G2", 2, 7}}, 0);
    sale("XS24032010002", "2024-03-20 11:00:00", {{"G5", 3, 1}}, 0);
    const auto items = SpxstjFx::Analyse("G2", QDate(2024, 3, 20));
    using V = std::vector<double>;
    EXPECT_EQ(item(items, 5), (V{12, 7, 6}));  // 纸巾: 5 + 1 + 6, 1 + 6, 6
    EXPECT_EQ(item(items, 6), (V{24, 14, 12}));
    EXPECT_EQ(item(items, 3), (V{13, 8, 7}));  // 日用 with 纸品: 湿巾 added
    EXPECT_EQ(item(items, 4), (V{27, 17, 15}));
    EXPECT_EQ(item(items, 1), (V{15, 10, 7}));  // and 2 可乐 this month, none today
}

// The class is matched by goods and the goods' own lines by number: a goods without a class, or missing
// from the goods list, keeps its own lines, and its class is every goods with a class. On the month's last
// day the next day's sale counts in the year only.
TEST_F(Spxstj_FxTest, AGoodsOutsideItsClassKeepsItsOwnLinesAndTheMonthEndsOnItsLastDay) {
    exec("INSERT INTO jxc_goods (g_sn, g_name, g_jy) VALUES ('G7', '散货', 0)");
    sale("XS24033110001", "2024-03-31 10:00:00", {{"G2", 2, 1}, {"G7", 1, 5}, {"G8", 1, 7}}, 0);
    sale("XS24040110001", "2024-04-01 08:00:00", {{"G2", 2, 4}}, 0);
    using V = std::vector<double>;
    // Every goods: 可乐 2 (30), 纸巾 6 + 1 + 4 (22), 散货 5, G8 7; this month without April's 4;
    // today 1 + 5 + 7.
    const std::vector<V> all = {{25, 21, 13}, {64, 56, 14}};
    const std::vector<V> withClass = {{13, 9, 1}, {52, 44, 2}};  // 可乐 and 纸巾
    const struct {
        const char* goods;
        std::vector<V> items;  // items 1 to 6
    } cases[] = {
        {"G2", {all[0], all[1], {11, 7, 1}, {22, 14, 2}, {11, 7, 1}, {22, 14, 2}}},
        {"G7", {all[0], all[1], withClass[0], withClass[1], {5, 5, 5}, {5, 5, 5}}},
        {"G8", {all[0], all[1], withClass[0], withClass[1], {7, 7, 7}, {7, 7, 7}}},
    };
    for (const auto& c : cases) {
        const auto items = SpxstjFx::Analyse(c.goods, QDate(2024, 3, 31));
        for (int number = 1; number <= 6; ++number)
            EXPECT_EQ(item(items, number), c.items[size_t(number - 1)]) << c.goods << " item " << number;
    }
}

// A class is its code and every code that begins with it, letters and wildcard marks taken as written:
// "A_" holds "A_1" but not "a_1" (another case) nor "AB" (which "_" matches as a wildcard).
TEST_F(Spxstj_FxTest, AClassHoldsTheCodesThatBeginWithItsCodeAsWritten) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_jy) VALUES ('GA', '甲', 'A_', 0), "
        "('GB', '乙', 'A_1', 0), ('GC', '丙', 'a_1', 0), ('GD', '丁', 'AB', 0), ('GE', '戊', 'A%', 0)");
    sale("XS24032010003", "2024-03-20 10:00:00",
         {{"GA", 1, 1}, {"GB", 1, 2}, {"GC", 1, 4}, {"GD", 1, 8}, {"GE", 1, 16}}, 0);
    const struct {
        const char* goods;
        double classQuantity;  // item 3, the same for the year, the month and the day
    } cases[] = {{"GA", 1 + 2}, {"GB", 2}, {"GC", 4}, {"GD", 8}, {"GE", 16}};
    for (const auto& c : cases) {
        const auto items = SpxstjFx::Analyse(c.goods, QDate(2024, 3, 20));
        EXPECT_EQ(item(items, 3), std::vector<double>(3, c.classQuantity)) << c.goods;
    }
}

TEST_F(Spxstj_FxTest, OpenedFromTheStatisticsItShowsItemsFiveToThirteenAndLeavesScratchRowsAlone) {
    // A basket on the counter under the same operator name.
    exec("INSERT INTO jxc_tempspxf (g_sn, ts_sl, a_name) VALUES ('G1', 2, 'li'), ('G2', 1, 'li')");
    TF_Spxstj* w = F_Spxstj();
    w->FormActivate();
    w->cxPage->setCurrentIndex(TF_Spxstj::GoodsPage);
    ASSERT_TRUE(Person(w).clickCell("cxGrid2", 1, "g_sn"));  // 纸巾
    UiScript ui;
    ui.modal("TF_Spxstj_Fx", [](QDialog& d) {
        auto& fx = static_cast<TF_Spxstj_Fx&>(d);
        EXPECT_EQ(fx.spmc->text(), "纸巾");
        QStringList captions;
        for (int r = 0; r < fx.Q_Tjfx->rowCount(); ++r) captions << fx.Q_Tjfx->text(r, "ts_note");
        EXPECT_EQ(captions.size(), 9);
        EXPECT_EQ(captions.first(), "销售数量");
        EXPECT_EQ(captions.last(), "销售成本(元)");
        EXPECT_EQ(fx.Q_Tjfx->value(0, "ts_sl").toDouble(), 6);
        return 0;
    });
    Person(w).click("btn_Fx");
    EXPECT_TRUE(ui.finished());
    // The chart page names no goods: nothing opens.
    w->cxPage->setCurrentIndex(TF_Spxstj::ChartPage);
    UiScript none;
    w->btn_FxClick();
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf WHERE a_name = 'li'"), 2);
}

TEST_F(Spxstj_FxTest, DayAndMonthChartsOfTheSoldQuantity) {
    Comm::argGoodsSn = QStringLiteral("G1");
    TF_Spxstj_Fx fx;
    fx.FormActivate();
    Person p(&fx);
    fx.cxPage->setCurrentIndex(1);  // the chart page opens on the days of this month
    auto points = [&fx] {
        auto* line = qobject_cast<QLineSeries*>(fx.chart()->series().value(0));
        std::vector<double> out;
        if (line)
            for (int i = 0; i < line->count(); ++i) out.push_back(line->at(i).y());
        return out;
    };
    EXPECT_EQ(fx.chart()->title(), "按日分析");
    EXPECT_EQ(points(), (std::vector<double>{3, -1}));
    p.click("rYfx");
    EXPECT_TRUE(fx.pnlMonth->isVisible());
    EXPECT_EQ(points(), std::vector<double>{2});
    // Months typed as single figures are padded: January to March keeps 2024-03.
    p.type("tMonth1", "1");
    p.type("tMonth2", "3");
    p.click("btnSearch2");
    EXPECT_EQ(points(), std::vector<double>{2});
    EXPECT_EQ(fx.chart()->title(), "按月分析");
}

}  // namespace spxstj_fx_test
