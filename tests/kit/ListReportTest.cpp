/*
 * Drives the list report from data to prepared pages and checks the text and page orientation that
 * come out, without a printer. Data reaches the report in three ways: taken from a grid as it is
 * shown, written by hand, or picked by field names from a grid's model. The first two go through
 * Fill and then prepare, so orientation, groups and footers are judged on the prepared result,
 * while the third is checked on the rows alone.
 */
#include <gtest/gtest.h>

#include "core/state/CommClock.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "tests/support/DbFixture.h"

namespace {

class ListReportTest : public HomeFixture {};

TEST_F(ListReportTest, PrintsWhatTheGridShows) {
    std::vector<QVariantList> rows;
    // Sixty rows are more than one page holds, so the repeated caption and the page numbers can be
    // checked. The amounts are 1000.5 times the row number: the last is 60,030.00 and the sum is
    // 1000.5 * 1830 = 1,830,915.00. Row 2 carries a bracketed word in its data, which must print
    // as it stands, unlike the [date1] of the heading line.
    for (int i = 1; i <= 60; ++i)
        rows.push_back({i, QStringLiteral("CJ%1").arg(i),
                        i == 2 ? QStringLiteral("[comName] 公司") : QStringLiteral("绿野"), 1000.5 * i});
    // Declared before the grid, which is given only its address, so that it is destroyed after the
    // grid.
    MemoryRowModel model{{"id", "gl_djh", "ghs_name", "yfje"}, rows};
    DataGrid grid;
    grid.setColumns({GridColumn::hidden(QStringLiteral("id")),
                     GridColumn::text(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
                     GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 160)
                         .count(QStringLiteral("记录数：")),
                     GridColumn::number(QStringLiteral("yfje"), QStringLiteral("应付金额"),
                                        QStringLiteral("#,##0.00"), 90)
                         .sum()});
    grid.setModel(&model);
    // The print time in the expected text comes from this clock, so it has to be fixed before the
    // report is made.
    Comm::Clock::set(QDateTime(QDate(2024, 6, 1), QTime(9, 30, 5)));

    Comm::PrintVariables vars;
    vars.set(QStringLiteral("date1"), QStringLiteral("2024-05-01"));
    vars.set(QStringLiteral("date2"), QStringLiteral("2024-05-31"));
    Report report;
    ListReport::Fill(report,
                     ListReport::FromGrid(grid, QStringLiteral("采购审核单据清单"),
                                          {QStringLiteral("统计日期：[date1] 至 [date2]")}),
                     vars);
    const ReportModel::PreparedReport prepared = report.prepare();
    EXPECT_FALSE(prepared.landscape);
    ASSERT_EQ(prepared.pages.size(), 2u);
    const QString text = prepared.plainText();
    for (const char* expected : {"采购审核单据清单", "统计日期：2024-05-01 至 2024-05-31",
                                 "打印时间：2024-06-01 09:30:05", "单据号", "应付金额", "CJ60", "60,030.00",
                                 "[comName] 公司", "合计", "记录数：60", "1,830,915.00", "第2页 / 共2页"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("1000.5")));  // the hidden id and raw numbers stay out
    EXPECT_EQ(text.count(QStringLiteral("供货商")), 2);     // the caption on each page

    // Columns too wide for an upright page turn it.
    ListReport::Data wide;
    // Orientation is left unset here, so the width of the nine columns decides it.
    for (int i = 0; i < 9; ++i) wide.columns.push_back({QStringLiteral("列%1").arg(i), false});
    wide.rows.push_back(QStringList(9, QStringLiteral("绿野茶业有限公司")));
    ListReport::Fill(report, wide);
    EXPECT_TRUE(report.prepare().landscape);
}

TEST_F(ListReportTest, WindowsStateFooterLinesOrientationAndGroups) {
    ListReport::Data data;
    data.title = QStringLiteral("付款信息表");
    data.columns = {
        {QStringLiteral("类型"), false}, {QStringLiteral("单号"), false}, {QStringLiteral("金额"), true}};
    // Rows of one group stand next to each other; the test expects one heading for the two 微信 rows
    // and one for the 支付宝 row.
    data.rows = {{QStringLiteral("微信"), QStringLiteral("W1"), QStringLiteral("12.50")},
                 {QStringLiteral("微信"), QStringLiteral("W2"), QStringLiteral("3.00")},
                 {QStringLiteral("支付宝"), QStringLiteral("Z1"), QStringLiteral("8.00")}};
    data.footerLines = {QStringLiteral("共[Line#]条记录")};
    data.orientation = ListReport::Data::Orientation::Landscape;
    data.groupColumn = 0;
    Report report;
    ListReport::Fill(report, data);
    const ReportModel::PreparedReport prepared = report.prepare();
    EXPECT_TRUE(prepared.landscape);  // chosen, though three columns fit upright
    const QString text = prepared.plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("共3条记录"))) << text.toStdString();
    // One heading per group, in the rows' order; the grouped column leaves the table.
    EXPECT_EQ(text.count(QStringLiteral("类型：微信")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("类型：支付宝")), 1);
    // W2 is the last row of the first group, so it has to be printed before the second heading.
    EXPECT_LT(text.indexOf(QStringLiteral("W2")), text.indexOf(QStringLiteral("类型：支付宝")));
    EXPECT_FALSE(text.contains(QStringLiteral("\n类型\n")));

    // Portrait is kept even for columns that would turn the page; no footer line without rows counts.
    ListReport::Data wide;
    for (int i = 0; i < 9; ++i) wide.columns.push_back({QStringLiteral("列%1").arg(i), false});
    wide.rows.push_back(QStringList(9, QStringLiteral("绿野茶业有限公司")));
    wide.orientation = ListReport::Data::Orientation::Portrait;
    // The report still holds the landscape page from above, so this also shows that a new fill
    // replaces the earlier orientation.
    ListReport::Fill(report, wide);
    EXPECT_FALSE(report.prepare().landscape);
}

TEST_F(ListReportTest, OwnFieldsCanNumberTheRows) {
    MemoryRowModel model{{"g_sn"}, {{QStringLiteral("G1")}, {QStringLiteral("G2")}}};
    DataGrid grid;
    grid.setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"))});
    grid.setModel(&model);
    // The fields are named by the caller and not taken from the grid's columns, so the number
    // column appears although the grid has none. Numbering starts at 1 and is delivered as text
    // like the other cells.
    const ListReport::Data d = ListReport::FromFields(grid, QStringLiteral("销售商品汇总表"), {},
                                                      {{QStringLiteral("序号"), ListReport::kRowNumber},
                                                       {QStringLiteral("商品编号"), QStringLiteral("g_sn")}});
    EXPECT_EQ(d.rows, (std::vector<QStringList>{{"1", "G1"}, {"2", "G2"}}));
}

}  // namespace
