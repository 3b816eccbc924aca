#pragma once
// The report files of the daily mail: one ".xlsx" workbook per ticked box, laid out like the
// statistics grids (the datasets of ReportSets), headings always written, one row per dataset row.
#include <QString>
#include <QStringList>

namespace DailyReports {

// Writes, in this order and only for the ticked boxes, into `folder` (which must exist):
//   fj1 "商品销售汇总表.xlsx", fj2 "商品销售分类统计表.xlsx",
//   fj3 "业务员业绩统计.xlsx" (after computing the operator's commission rows) and "销售退货单据表.xlsx",
//   fj4 "入库日报.xlsx";
// over the period `from` .. `to` ("yyyy-MM-dd", the last day whole). Returns the paths written.
// Throws DbError when the database refuses and std::runtime_error when a file cannot be written;
// the files of a failed run are removed again.
QStringList WriteDailyReportFiles(const QString& folder, const QString& from, const QString& to,
                                  const QString& operatorName, bool fj1, bool fj2, bool fj3, bool fj4);

}  // namespace DailyReports
