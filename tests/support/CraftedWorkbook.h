#pragma once
// Small workbooks made byte by byte, as a damaged or hostile file would be: the parts a reader needs,
// zipped at test time.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace CraftedWorkbook {

// Writes an .xlsx at `path` whose one sheet is `sheetXml`, with `sharedStrings` as its string table
// when given; `level` is the deflate level (0 stores). Returns the path.
QString Write(const QString& path, const QByteArray& sheetXml, const QByteArray& sharedStrings = {},
              int level = -1);
// A worksheet part holding `rows` (row elements), with a dimension when given.
QByteArray Sheet(const QByteArray& rows, const QByteArray& dimension = {});
// A row element of cells; `number` is its r attribute.
QByteArray Row(const QByteArray& number, const QByteArray& cells);
// An inline text cell at `ref`.
QByteArray TextCell(const QByteArray& ref, const QByteArray& text);

// A plain workbook as a shop would fill in a template: `headings`, then the rows, every cell as text.
// Returns the path.
QString Table(const QString& path, const QStringList& headings, const std::vector<QStringList>& rows);

// The rows of the first sheet of a workbook a window exported, as texts; a file that cannot be read
// fails the test and gives no rows.
std::vector<QStringList> Rows(const QString& path);

}  // namespace CraftedWorkbook
