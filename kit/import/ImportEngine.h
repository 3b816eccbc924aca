#pragma once
// The spreadsheet import every master-data wizard shares: the mapping of headings to target columns
// (jxc_importchk), the staged lines (jxc_importdata) and the import loop that walks the sheet rows
// and the staged lines together. Targets plug in with their own staged text and per-line write.
// The work tables are shared by every operator: two imports on one database at once spoil each other.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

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

// One sheet row seen through the mapping.
class Line {
public:
    Line(const QStringList& cells, const QHash<QString, int>& columns, const QString& table)
        : m_cells(cells), m_columns(columns), m_table(table) {}
    bool mapped(const QString& fieldId) const { return m_columns.contains(fieldId); }
    // The cell trimmed, cut to `width` characters when given; empty when unmapped.
    QString text(const QString& fieldId, int width = -1) const;
    // The cell as it stands (not trimmed).
    QString raw(const QString& fieldId) const;
    // The trimmed cell as a number, `empty` when unmapped or blank; a cell that is no number refuses
    // the line with "导入失败," + the caption + "不是有效数字!".
    double number(const QString& fieldId, double empty = 0) const;

private:
    QStringList m_cells;
    QHash<QString, int> m_columns;
    QString m_table;
};

using StagedText = std::function<QString(const Line& line, int index)>;
// Empties jxc_importdata and stages one line per sheet row whose trimmed name (nameField) is not
// empty; `index` counts those rows from 0. Returns the number of lines, or -1 after kUnreadable.
int Stage(const QString& path, const QString& table, const QString& nameField, bool ticked,
          const StagedText& text);

struct Summary {
    int total = 0, imported = 0, cancelled = 0;
    int failed() const { return total - imported - cancelled; }
    QString text() const;
};

// Imports every ticked staged line through `importLine`, each line one transaction: a line that
// throws Comm::Refusal or a database error leaves nothing and gets state 3 with the reason; one that
// returns gets state 2 "导入成功". The state is written after the line's transaction ends.
// `progress` runs after every line (the window repaints there). Shows kNoData and returns an empty
// summary when nothing is staged; -1 in total when the workbook cannot be read.
Summary Run(const QString& path, const QString& table, const QString& nameField,
            const std::function<void(const Line&)>& importLine,
            const std::function<void(int done)>& progress = {});

}  // namespace Import
