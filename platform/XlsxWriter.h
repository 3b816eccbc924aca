#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// Writes one table to a real ".xlsx" workbook: a row of band captions when any column has one, a
// heading row of captions, the rows (numbers as
// numbers in the column's display pattern, everything else as text) and an optional footer row of
// texts and numbers. Rows are written one at a time, so a long list is not copied first.
namespace XlsxWriter {

struct Column {
    QString caption;
    QString pattern;    // display pattern of number cells (NumberPattern syntax), may be empty
    double width = 12;  // in characters
    QString band;       // caption of a band over this and its neighbours with the same band; empty: none
};

struct Table {
    std::vector<Column> columns;
    int rowCount = 0;
    // The value of a cell: a number (double/int) or text (anything else is written as its text).
    std::function<QVariant(int row, int column)> cell;
    // A number cell's own pattern where it differs from its column's; empty or unset: the column's.
    std::function<QString(int row, int column)> cellPattern;
    QStringList footer;  // one text per column; empty: no footer row
    // A footer cell that is a count or a sum: its number and display pattern (prefix included, in
    // NumberPattern syntax), written as a number in place of the text.
    QVariantList footerValues;
    QStringList footerPatterns;
    QString sheetName;  // empty: "Sheet1"
};

// Writes the table to `path`, replacing the file. Returns false with a message in `error` when the
// file cannot be written.
bool Write(const QString& path, const Table& table, QString* error = nullptr);
// The same with one sheet per table, in order.
bool WriteBook(const QString& path, const std::vector<Table>& sheets, QString* error = nullptr);

}  // namespace XlsxWriter
