#pragma once
// What the terminal reports share: their button bar, money and quantity columns and formats, rights.
#include <QStringList>
#include <vector>

#include "kit/ListWindow.h"

class QLabel;
class SqlRowModel;

namespace PosReports {

// The list under a report page's grid that follows its current row (a document's lines, a cashier's
// documents): a caption and a grid of its own.
class DetailList : public QWidget {
    Q_OBJECT
public:
    DetailList(const QString& gridName, std::vector<GridColumn> columns, QWidget* parent);
    // Reads the rows of the statement under the caption.
    void open(const QString& caption, const QString& sql, const DBO::Params& params);
    // No rows and no caption (the page above has none).
    void close();
    QLabel* caption() const { return m_caption; }
    DataGrid* grid() const { return m_grid; }
    SqlRowModel* model() const { return m_model; }

private:
    QLabel* m_caption = nullptr;
    DataGrid* m_grid = nullptr;
    SqlRowModel* m_model = nullptr;
};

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
