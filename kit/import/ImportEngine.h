#pragma once
// The spreadsheet import every master-data wizard shares: the mapping of headings to target columns
// (jxc_importchk), the staged lines (jxc_importdata) and the import loop that walks the sheet rows
// and the staged lines together. Targets plug in with their own staged text and per-line write.
// The work tables are shared by every operator: two imports on one database at once spoil each other.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "platform/SheetReader.h"

namespace Import {

inline const QString kFilter = QStringLiteral("(*.xlsx);;(*.xls)");
inline const QString kUnreadable = QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
inline const QString kNoData = QStringLiteral("模板中没有数据，不能进行导入操作！");

// i_fieldid of the dictionary row with that caption for the table; empty when none.
QString ImportFieldId(const QString& heading, const QString& table);
// The dictionary caption of a target column.
QString FieldCaption(const QString& fieldId, const QString& table);

// Empties jxc_importchk and fills it with the headings of the workbook's first sheet, each mapped
// through the dictionary. Returns the number of headings, or -1 after showing kUnreadable.
int LoadMapping(const QString& path, const QString& table);
// The heading mapped to a target column ("" when none is ticked and mapped).
QString MappedHeading(const QString& fieldId);

// One sheet row seen through the mapping. The accessors that take a value for storing refuse the
// line (Comm::Refusal, "导入失败," + the column's caption + why) rather than store something wrong:
// a formula without its result, an error cell, a text longer than its column, a figure that is no
// finite number within its column's range.
class Line {
public:
    // `cells[i]` and `faults` are by the positions in `columns` (the mapped sheet columns only).
    Line(const QStringList& cells, const std::vector<std::pair<int, SheetReader::Fault>>& faults,
         const QHash<QString, int>& columns, const QString& table, int position = -1)
        : m_cells(cells), m_faults(faults), m_columns(columns), m_table(table), m_position(position) {}
    // The row's place among all data rows of the sheet, from 0, counting rows that are not lines too.
    int position() const { return m_position; }
    // A line imported with a remark: its state shows the note in place of "导入成功".
    void setNote(const QString& note) const { m_note = note; }
    const QString& note() const { return m_note; }
    bool mapped(const QString& fieldId) const { return m_columns.contains(fieldId); }
    // Whether the row counts as a line: the name cell has text, or holds a formula or an error. With
    // `blanksCount` a name of blanks only counts too (the import then fails it with its reason).
    bool named(const QString& fieldId, bool blanksCount = false) const;
    // The cell trimmed, as shown (staged lists); empty when unmapped.
    QString text(const QString& fieldId) const;
    // The cell as it stands (not trimmed).
    QString raw(const QString& fieldId) const;
    // The trimmed cell (untrimmed with trim false) for storing in a column of `width` characters.
    QString take(const QString& fieldId, int width, bool trim = true) const;
    // The trimmed cell as an amount, price or quantity, `empty` when unmapped or blank; a cell that
    // is no number, or none the column can hold, refuses the line with "不是有效数字!".
    double number(const QString& fieldId, double empty = 0) const;
    // The same for a whole-number column (a fraction is cut off).
    int whole(const QString& fieldId, int empty = 0) const;

private:
    [[noreturn]] void refuse(const QString& fieldId, const QString& why) const;
    void checkCell(const QString& fieldId) const;

    QStringList m_cells;
    std::vector<std::pair<int, SheetReader::Fault>> m_faults;
    QHash<QString, int> m_columns;
    QString m_table;
    int m_position = -1;
    mutable QString m_note;
};

// The data rows of the workbook's first sheet taken by position, for an import whose columns have a
// fixed meaning: the heading row skipped, each row's first `columns` cells as the reader gives them
// (an error cell as its error's text). The whole sheet is read, within the readers' caps, before the caller
// writes anything. `refusal` holds the workbook's refusal, unshown, when it cannot be read.
struct PositionalRows {
    std::vector<QStringList> rows;
    QString refusal;
};
PositionalRows ReadByPosition(const QString& path, int columns);

using StagedText = std::function<QString(const Line& line, int index)>;
// Empties jxc_importdata and stages one line per sheet row that is named (nameField, blank names
// counting with `blankNamesCount`); `index` counts those rows from 0. The sheet is read whole before
// the staging writes. Returns the number of lines, or -1 after the workbook's refusal was shown.
int Stage(const QString& path, const QString& table, const QString& nameField, bool ticked,
          const StagedText& text, bool blankNamesCount = false);

struct Summary {
    int total = 0, imported = 0, cancelled = 0;
    int failed() const { return total - imported - cancelled; }
    QString text() const;
};

// Imports every ticked staged line through `importLine`, each line one transaction: a line that
// throws Comm::Refusal or a database error leaves nothing and gets state 3 with the reason; one that
// returns gets state 2 "导入成功", or state 1 with the note it set. The state is written after the
// line's transaction ends. A line imported before is passed over, so no line is imported twice.
// The whole sheet is read before the first line's transaction, so no write waits on the workbook
// and other programs can write between the lines.
// `review` sees the lines about to be imported before the first write (questions are asked there,
// never inside a transaction); false stops the import. `progress` runs after every line (the window
// repaints there). Shows kNoData and returns an empty summary when nothing is staged; -1 in total
// when the workbook cannot be read.
using Review = std::function<bool(const std::vector<Line>& lines)>;
Summary Run(const QString& path, const QString& table, const QString& nameField,
            const std::function<void(const Line&)>& importLine, const Review& review = {},
            const std::function<void(int done)>& progress = {}, bool blankNamesCount = false);

}  // namespace Import
