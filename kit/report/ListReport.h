#pragma once
// Built-in list reports: a window's list printed as a table with its title, the printing time,
// the columns it shows, one line per row, its footer and page numbers.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/posting/CommPrint.h"
#include "kit/report/ReportTemplate.h"

class DataGrid;
class Report;

namespace ListReport {

// What a list report shows, independent of where the list comes from.
struct Column {
    QString caption;
    bool numeric = false;  // right-aligned
};

struct Data {
    QString title;
    // Lines under the title, e.g. "统计日期：[date1] 至 [date2]"; [variables] are filled.
    QStringList headings;
    std::vector<Column> columns;
    std::vector<QStringList> rows;  // texts as shown
    QStringList footer;             // one text per column ("合计：1,234.00"), may be empty
    // Lines under the table, e.g. "共[Line#]条记录" ([Line#]: the number of rows); [variables] are filled.
    QStringList footerLines;
    enum class Orientation { Fit, Portrait, Landscape };
    Orientation orientation = Orientation::Fit;  // Fit: landscape when the columns do not fit upright
    // Rows grouped by this column's text: a line with the caption and value opens each group, and the
    // column itself is left out of the table; -1: no groups. Rows come in group order.
    int groupColumn = -1;
};

// The list as the grid shows it: visible columns in their order with their captions and widths,
// cells and footers formatted by the grid's patterns. A footer without any text in its first
// column says "合计" there.
Data FromGrid(const DataGrid& grid, const QString& title, const QStringList& headings = {});

// A report of its own columns over the grid's rows (filtered as the grid shows them), each cell as
// the grid formats it.
struct Field {
    QString caption;
    QString field;  // kRowNumber: the row's number from 1 ("序号")
    bool numeric = false;
};
inline const QString kRowNumber = QStringLiteral("#");
Data FromFields(const DataGrid& grid, const QString& title, const QStringList& headings,
                const std::vector<Field>& fields);
// Loads the list into the report: the layout (A4, turned to landscape when the columns are wide)
// and the rows. `vars` adds variables such as date1 and date2.
void Fill(Report& report, const Data& data, const Comm::PrintVariables& vars = {});

// Fills a report with the list and previews it.
void Preview(const Data& data, const Comm::PrintVariables& vars = {});

}  // namespace ListReport
