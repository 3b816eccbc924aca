#pragma once
// What the terminal reports share: their button bar, money and quantity columns and formats, rights.
#include <QStringList>
#include <vector>

#include "kit/ListSpec.h"

namespace PosReports {

// "导出", "打印" (optional) and "退出", acting on the shown page.
std::vector<ListAction> Actions(bool print = true);
GridColumn Money(const QString& field, const QString& caption, int width = 80);
GridColumn Qty(const QString& field, const QString& caption, int width = 70);
// The amount and quantity display formats of the settings on those columns and their footers.
void ApplyFormats(DataGrid* grid, const QStringList& amounts, const QStringList& quantities);
// The rights of a column or a print button.
bool SalePrice();
bool Cost();
bool SalePriceAndCost();
// The margin in percent of two sums, rounded by the database; 0 for a zero total.
QString MarginPercent(const QString& profit, const QString& total);

}  // namespace PosReports
