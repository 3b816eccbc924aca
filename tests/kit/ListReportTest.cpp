#include <gtest/gtest.h>

#include "core/CommClock.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "tests/support/DbFixture.h"

namespace {

class ListReportTest : public HomeFixture {};

TEST_F(ListReportTest, PrintsWhatTheGridShows) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back({i, QStringLiteral("CJ%1").arg(i),
                        i == 2 ? QStringLiteral("[comName] 公司") : QStringLiteral("绿野"), 1000.5 * i});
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
    for (int i = 0; i < 9; ++i) wide.columns.push_back({QStringLiteral("列%1").arg(i), false});
    wide.rows.push_back(QStringList(9, QStringLiteral("绿野茶业有限公司")));
    ListReport::Fill(report, wide);
    EXPECT_TRUE(report.prepare().landscape);
}

}  // namespace
