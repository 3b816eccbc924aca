/*
 * Turns the top-ups shown in a grid into a printable list, taking the sums from the grid's own
 * footers rather than adding them up again.
 */
#include "members/MemberReports.h"

#include "core/state/CommClock.h"
#include "platform/DataGrid.h"

namespace Members {

ListReport::Data TopUpReport(const DataGrid& grid) {
    ListReport::Data data = ListReport::FromFields(
        grid, QStringLiteral("会员续费情况表"),
        {QStringLiteral("查询日期：[date1] 至 [date2]"),
         QStringLiteral("打印日期：") + Comm::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {{QStringLiteral("续费日期"), QStringLiteral("xf_rq")},
         {QStringLiteral("会员卡号"), QStringLiteral("hy_bh")},
         {QStringLiteral("会员姓名"), QStringLiteral("hy_name")},
         {QStringLiteral("续费金额"), QStringLiteral("xf_je"), true},
         {QStringLiteral("实际存入"), QStringLiteral("sjje"), true},
         {QStringLiteral("备注"), QStringLiteral("xf_note")}});
    data.footer = QStringList(static_cast<int>(data.columns.size()), QString());
    // The footer has one text per column, so these indexes follow the column order above: 3 is
    // xf_je and 4 is sjje. Moving a column means moving its index.
    data.footer[0] = QStringLiteral("记录数：") + QString::number(data.rows.size());
    data.footer[3] = QStringLiteral("续费金额：") + grid.footerText(QStringLiteral("xf_je"));
    data.footer[4] = QStringLiteral("实际存入：") + grid.footerText(QStringLiteral("sjje"));
    return data;
}

}  // namespace Members
