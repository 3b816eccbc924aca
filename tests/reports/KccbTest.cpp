#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>

#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "reports/Kccb.h"
#include "tests/reports/LedgerRows.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/Person.h"

namespace kccb_test {

using LedgerRows::Add;

// Stock-cost rows of 2020-12 and of 2021's January, March and May for the main warehouse, March also for
// a branch; purchases, a return and sales in March of both, and purchases in April, which has no
// stock-cost row.
class KccbTest : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2021, 6, 20), QTime(10, 0)));
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200002', '分仓', '100002,')");
        exec(
            "INSERT INTO jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) VALUES ('2020-12', '200001', 1, 10), "
            "('2021-01', '200001', 5, 50), ('2021-03', '200001', 12, 120.004), ('2021-03', '200002', 3, 30), "
            "('2021-05', '200001', 8, 80)");
        // clang-format off
        Add({"cj", "CJ21030510001", "2021-03-05", "10000001", "200001", 10, 10, 100});
        Add({"ct", "CT21030610001", "2021-03-06 09:00:00", "10000001", "200001", -2, 10, -20});
        Add({"cj", "CJ21030710001", "2021-03-31 23:59:59", "10000002", "200002", 4, 35, 140});
        Add({"xs", "XS21030810001", "2021-03-08 18:30:00", "10000001", "200001", 3, 20, 60, 10});
        Add({"xs", "XS21030910001", "2021-03-09", "10000002", "200002", 1, 50, 50, 35});
        Add({"cj", "CJ21041010001", "2021-04-10", "10000001", "200001", 6, 10, 60});
        // clang-format on
    }

    static QStringList rows(const SqlRowModel& m) {
        QStringList out;
        for (int r = 0; r < m.totalRowCount(); ++r) {
            QStringList cells{m.text(r, "js_rq"), m.text(r, "ckname")};
            for (const char* f : {"sl", "zje", "cgsl", "cgje", "xssl", "xsje", "xslr"})
                cells << QString::number(m.value(r, f).toDouble());
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(KccbTest, MonthsOfTheStockRowsWithTheirNetPurchasesAndSales) {
    TF_Kccb* w = F_Kccb();
    w->FormActivate();
    Person p(w);
    // The whole current year, newest first; April moved goods but kept no stock row; 2020 is outside.
    EXPECT_EQ(rows(*w->pageModel(TF_Kccb::Table)),
              (QStringList{"2021-05|所有仓库|8|80|0|0|0|0|0", "2021-03|所有仓库|15|150|12|220|4|110|45",
                           "2021-01|所有仓库|5|50|0|0|0|0|0"}));
    // One warehouse leaves out the other's stock, purchases and sales.
    p.choose("comCk", "分仓");
    p.press(Qt::Key_F2);
    EXPECT_EQ(rows(*w->pageModel(TF_Kccb::Table)), QStringList{"2021-03|分仓|3|30|4|140|1|50|15"});
    // Typed months: both ends included.
    p.choose("comCk", "所有仓库");
    for (auto [field, value] : {std::pair{"nian1", "2020"}, {"yue1", "12"}, {"nian2", "2021"}, {"yue2", "1"}})
        p.type(field, value);
    p.click("btnSearch1");
    EXPECT_EQ(rows(*w->pageModel(TF_Kccb::Table)),
              (QStringList{"2021-01|所有仓库|5|50|0|0|0|0|0", "2020-12|所有仓库|1|10|0|0|0|0|0"}));
}

TEST_F(KccbTest, ChartTabDrawsTheStockCostPerMonthUnderTheWarehouse) {
    TF_Kccb* w = F_Kccb();
    w->FormActivate();
    Person p(w);
    p.choose("comCk", "总仓");
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(TF_Kccb::Chart);
    ASSERT_EQ(w->chart()->series().size(), 1);
    auto* bars = qobject_cast<QAbstractBarSeries*>(w->chart()->series().at(0));
    ASSERT_TRUE(bars);
    QList<double> values;
    for (QBarSet* set : bars->barSets()) values << set->sum();  // one set per bar, for its colour
    EXPECT_EQ(values, (QList<double>{80, 120, 50}));
    QStringList titles;
    for (QAbstractAxis* a : w->chart()->axes(Qt::Vertical)) titles << a->titleText();
    EXPECT_EQ(titles, QStringList{"总仓库存成本"});
    EXPECT_FALSE(w->chart()->legend()->isVisible());
}

TEST_F(KccbTest, RightsAndBindingShapeTheWindow) {
    // A bound operator without the cost right: his warehouses only, no all-item, no cost columns.
    exec("INSERT INTO jxc_role (r_sn, r_name, tjgl) VALUES ('100002', '统计', '1111111111111')");
    Comm::csCgyh = QStringLiteral("1");
    Comm::adminSn = QStringLiteral("100002");
    Comm::roleSn = QStringLiteral("100002");
    Comm::canSeeCost = false;
    Comm::csHs = QStringLiteral("1");
    TF_Kccb* w = F_Kccb();
    w->FormActivate();
    Person p(w);
    auto* ck = p.find<QComboBox>("comCk");
    ASSERT_EQ(ck->count(), 1);
    EXPECT_EQ(ck->currentText(), "分仓");
    EXPECT_EQ(rows(*w->pageModel(TF_Kccb::Table)), QStringList{"2021-03|分仓|3|30|4|140|1|50|15"});
    DataGrid* g = w->pageGrid(TF_Kccb::Table);
    for (const char* hidden : {"zje", "cgsl", "cgje", "xslr", "cgje3", "cgtaxje3"})
        EXPECT_FALSE(g->isColumnVisible(hidden)) << hidden;
    for (const char* shown : {"sl", "xssl", "xsje", "xsje3", "xstaxje3"})
        EXPECT_TRUE(g->isColumnVisible(shown)) << shown;
    EXPECT_FALSE(p.find<QPushButton>("btnPrin1")->isEnabled());
}

}  // namespace kccb_test
