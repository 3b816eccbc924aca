/*
 * Carries spreadsheet rows into the database in three steps that must run in order: LoadMapping()
 * records which sheet column feeds which target column, Stage() lists the named rows for ticking,
 * and Run() reads the workbook again and writes the ticked ones. The steps share no memory, only
 * the tables jxc_importchk and jxc_importdata. Stage() and Run() both get their rows from
 * readNamedRows(), and Run() pairs sheet row i with staged line i purely by order. Each row
 * reaches the caller's callback as a Line, whose accessors throw a refusal for a bad cell.
 */
#include "kit/import/ImportEngine.h"

#include <algorithm>
#include <vector>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/DbError.h"
#include "platform/Prompt.h"
#include "platform/SheetReader.h"

namespace Import {

namespace {

// Column widths of the work tables.
constexpr int kHeadingWidth = 64;
constexpr int kStagedWidth = 128;
constexpr int kStatusWidth = 64;

// Target column -> sheet column, from the ticked and mapped rows (they are in sheet order).
QHash<QString, int> mappedColumns() {
    // The sheet column is not stored: it is the row's place in id order, because LoadMapping()
    // inserts one row per heading from left to right. Unmapped and unticked rows therefore still
    // count. When two ticked headings map to the same target the leftmost wins: ids "", A, A give
    // A -> 1.
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT i_fieldid, i_sele FROM jxc_importchk ORDER BY id"));
    QHash<QString, int> columns;
    for (int i = 0; i < r.count(); ++i) {
        const QString id = r.text(i, QStringLiteral("i_fieldid"));
        if (!id.isEmpty() && r.num(i, QStringLiteral("i_sele")) != 0 && !columns.contains(id))
            columns.insert(id, i);
    }
    return columns;
}

// What a workbook's refusal says: why it is damaged, or that it is no workbook at all.
QString refusalOf(const SheetReader& reader) { return reader.damaged() ? reader.errorText() : kUnreadable; }

// Walks the data rows of the workbook's first sheet (the heading row skipped) with their place among
// all data rows; the workbook's refusal, unshown, when it cannot be read to its end, else "".
QString readDataRows(const QString& path,
                     const std::function<void(const SheetReader::Row&, int position)>& onRow) {
    DBO::PrepareExcelConnection(path);
    SheetReader reader(path);
    int headingRow = -1;
    const bool ok = reader.ok() && !reader.sheetNames().isEmpty() &&
                    reader.readSheet(0, [&](const SheetReader::Row& row) {
                        // The first row the reader delivers is the heading. Positions come from
                        // row numbers, not from a counter, so gaps count: with the heading in row
                        // 1, row 4 has position 2.
                        if (headingRow < 0)
                            headingRow = row.number;
                        else
                            onRow(row, row.number - headingRow - 1);
                        return true;
                    });
    DBO::CloseExcelConnection();
    return ok ? QString() : refusalOf(reader);
}

// The named data rows of the first sheet (the heading row skipped), each cut down to the mapped
// columns, so a wide sheet costs no more memory than its mapped cells.
struct SheetRows {
    QHash<QString, int> columns;  // target column -> position in `cells`
    struct Row {
        QStringList cells;
        std::vector<std::pair<int, SheetReader::Fault>> faults;
        int position = -1;
    };
    std::vector<Row> rows;
    QString refusal;  // not empty when the workbook cannot be read
    // Line copies the cells, faults and columns, so it may outlive this object.
    Line line(size_t i, const QString& table) const {
        return Line(rows[i].cells, rows[i].faults, columns, table, rows[i].position);
    }
};

SheetRows readNamedRows(const QString& path, const QString& table, const QString& nameField,
                        bool blanksCount) {
    SheetRows out;
    const QHash<QString, int> sheetColumns = mappedColumns();
    // Distinct sheet columns in ascending order; a target's position in `cells` is its column's
    // index here. With A -> 5 and B -> 2, `used` is {2, 5}, so A reads cell 1 and B reads cell 0.
    QList<int> used = sheetColumns.values();
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (auto it = sheetColumns.cbegin(); it != sheetColumns.cend(); ++it)
        out.columns.insert(it.key(), static_cast<int>(used.indexOf(it.value())));

    out.refusal = readDataRows(path, [&](const SheetReader::Row& row, int position) {
        SheetRows::Row kept;
        kept.position = position;
        for (int pos = 0; pos < used.size(); ++pos) {
            const int c = used[pos];
            // A row shorter than the mapped columns is padded, so that cell positions stay the
            // same for every row.
            kept.cells << (c < row.cells.size() ? row.cells[c] : QString());
            if (const SheetReader::Fault f = row.fault(c); f != SheetReader::Fault::None)
                kept.faults.emplace_back(pos, f);
        }
        if (Line(kept.cells, kept.faults, out.columns, table).named(nameField, blanksCount))
            out.rows.push_back(std::move(kept));
    });
    // The reader can fail after rows were already handed over; dropping them keeps half a sheet
    // from being used.
    if (!out.refusal.isEmpty()) out.rows.clear();
    return out;
}

}  // namespace

PositionalRows ReadByPosition(const QString& path, int columns) {
    PositionalRows out;
    out.refusal = readDataRows(path, [&](const SheetReader::Row& row, int) {
        QStringList cells;
        // Each row gets exactly `columns` cells, padded with empty ones, so the caller can index
        // them without a length check.
        for (int c = 0; c < columns; ++c) cells << (c < row.cells.size() ? row.cells[c] : QString());
        out.rows.push_back(std::move(cells));
    });
    if (!out.refusal.isEmpty()) out.rows.clear();
    return out;
}

// With duplicate captions the lowest id wins. An empty result makes LoadMapping() store the
// heading unticked.
QString ImportFieldId(const QString& heading, const QString& table) {
    return DBO::QueryValue(
        QStringLiteral("SELECT i_fieldid FROM jxc_import WHERE i_tablename = ? AND i_fieldname = ? "
                       "ORDER BY id LIMIT 1"),
        {table, heading});
}

QString FieldCaption(const QString& fieldId, const QString& table) {
    return DBO::QueryValue(
        QStringLiteral("SELECT i_fieldname FROM jxc_import WHERE i_tablename = ? AND i_fieldid = ? "
                       "ORDER BY id LIMIT 1"),
        {table, fieldId});
}

int LoadMapping(const QString& path, const QString& table) {
    DBO::PrepareExcelConnection(path);
    SheetReader reader(path);
    const QStringList headings =
        reader.ok() && !reader.sheetNames().isEmpty() ? reader.headings(0) : QStringList();
    DBO::CloseExcelConnection();
    if (!reader.ok() || headings.isEmpty()) {
        Prompt::Info(refusalOf(reader));
        return -1;
    }
    // Clearing and refilling are one transaction, so a failure part way keeps the previous
    // mapping.
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_importchk"));
    for (const QString& heading : headings) {
        const QString id = ImportFieldId(heading, table);
        // A heading without a target is stored as well: leaving it out would shift the column
        // number of every heading after it in mappedColumns().
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO jxc_importchk (i_fieldid, i_excelfield, i_sele, i_image) VALUES (?, ?, ?, 0)"),
            {id, heading.left(kHeadingWidth), id.isEmpty() ? 0 : 1});
    }
    t.commit();
    return static_cast<int>(headings.size());
}

QString MappedHeading(const QString& fieldId) {
    return DBO::QueryValue(
        QStringLiteral("SELECT i_excelfield FROM jxc_importchk WHERE i_fieldid = ? AND i_sele <> 0 "
                       "ORDER BY id LIMIT 1"),
        {fieldId});
}

QString Line::raw(const QString& fieldId) const {
    const int c = m_columns.value(fieldId, -1);
    return c >= 0 && c < m_cells.size() ? m_cells.at(c) : QString();
}

QString Line::text(const QString& fieldId) const { return raw(fieldId).trimmed(); }

bool Line::named(const QString& fieldId, bool blanksCount) const {
    // A name of two blanks counts only with `blanksCount`. A faulty name cell counts even without
    // text, so the row stays a line and can be refused with its reason instead of vanishing. An
    // unmapped field gives -1, which matches no fault.
    if (!(blanksCount ? raw(fieldId) : text(fieldId)).isEmpty()) return true;
    const int c = m_columns.value(fieldId, -1);
    return std::any_of(m_faults.begin(), m_faults.end(), [c](const auto& f) { return f.first == c; });
}

void Line::refuse(const QString& fieldId, const QString& why) const {
    throw Comm::Refusal(QStringLiteral("导入失败,") + FieldCaption(fieldId, m_table) + why);
}

void Line::checkCell(const QString& fieldId) const {
    const int c = m_columns.value(fieldId, -1);
    for (const auto& [column, fault] : m_faults) {
        if (column != c) continue;
        if (fault == SheetReader::Fault::Error)
            refuse(fieldId, QStringLiteral("是错误值") + raw(fieldId) + "!");
        // refuse() never returns, so this is reached only for a fault other than an error value.
        refuse(fieldId, QStringLiteral("是没有计算结果的公式!"));
    }
}

QString Line::take(const QString& fieldId, int width, bool trim) const {
    checkCell(fieldId);
    const QString t = trim ? text(fieldId) : raw(fieldId);
    // Measured after trimming, in UTF-16 units; text that is too long is refused, never cut.
    if (t.size() > width) refuse(fieldId, QStringLiteral("超过%1个字符!").arg(width));
    return t;
}

double Line::number(const QString& fieldId, double empty) const {
    checkCell(fieldId);
    const QString t = text(fieldId);
    if (t.isEmpty()) return empty;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !Comm::FigureFits(v)) refuse(fieldId, QStringLiteral("不是有效数字!"));
    return v;
}

int Line::whole(const QString& fieldId, int empty) const {
    checkCell(fieldId);
    const QString t = text(fieldId);
    if (t.isEmpty()) return empty;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !Comm::WholeFits(v)) refuse(fieldId, QStringLiteral("不是有效数字!"));
    // The range test must come first, since converting a double outside int's range is undefined.
    // The cast cuts towards zero: 3.9 becomes 3 and -3.9 becomes -3.
    return static_cast<int>(v);
}

int Stage(const QString& path, const QString& table, const QString& nameField, bool ticked,
          const StagedText& text, bool blankNamesCount) {
    // Read (and refuse) the workbook before the first write.
    const SheetRows sheet = readNamedRows(path, table, nameField, blankNamesCount);
    if (!sheet.refusal.isEmpty()) {
        Prompt::Info(sheet.refusal);
        return -1;
    }
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_importdata"));
    // Insertion order matters: Run() reads these lines back by id and matches them to the sheet
    // rows by index.
    for (size_t i = 0; i < sheet.rows.size(); ++i)
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_importdata (id_exceldata, id_status, id_sele, id_image) "
                           "VALUES (?, '', ?, 1)"),
            {text(sheet.line(i, table), static_cast<int>(i)).left(kStagedWidth), ticked ? 1 : 0});
    t.commit();
    return static_cast<int>(sheet.rows.size());
}

QString Summary::text() const {
    const QString gap = QStringLiteral("\n\n");
    return QStringLiteral("导入完毕") + gap + QStringLiteral("共") + QString::number(total) +
           QStringLiteral("条记录") + gap + QStringLiteral("成功导入") + QString::number(imported) +
           QStringLiteral("条") + gap + QStringLiteral("失败") + QString::number(failed()) +
           QStringLiteral("条") + gap + QStringLiteral("取消导入") + QString::number(cancelled) +
           QStringLiteral("条");
}

Summary Run(const QString& path, const QString& table, const QString& nameField,
            const std::function<void(const Line&)>& importLine, const Review& review,
            const std::function<void(int)>& progress, bool blankNamesCount) {
    Summary s;
    const DBO::Rows staged = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, id_sele, id_image, id_status FROM jxc_importdata ORDER BY id"));
    if (staged.isEmpty()) {
        Prompt::Info(kNoData);
        return s;
    }
    const SheetRows sheet = readNamedRows(path, table, nameField, blankNamesCount);
    if (!sheet.refusal.isEmpty()) {
        Prompt::Info(sheet.refusal);
        s.total = -1;
        return s;
    }
    // Lines are paired by index without comparing contents, so path, mapping, name field and
    // `blankNamesCount` must be the same as for Stage(). The smaller count only keeps both sides
    // in range.
    const int n = std::min(static_cast<int>(sheet.rows.size()), staged.count());
    // Imported before: state 2, or state 1 with the note of its import (staged lines have no status).
    auto imported = [&staged](int i) {
        const int state = static_cast<int>(staged.num(i, QStringLiteral("id_image")));
        return state == 2 || (state == 1 && !staged.text(i, QStringLiteral("id_status")).isEmpty());
    };
    auto pending = [&](int i) { return !imported(i) && staged.num(i, QStringLiteral("id_sele")) != 0; };
    if (review) {
        std::vector<Line> lines;
        for (int i = 0; i < n; ++i)
            if (pending(i)) lines.push_back(sheet.line(static_cast<size_t>(i), table));
        if (!review(lines)) {
            // A stopped review returns the same -1 as an unreadable workbook, and no summary is
            // shown.
            s.total = -1;
            return s;
        }
    }
    for (int i = 0; i < n; ++i) {
        // Lines imported earlier enter neither the total nor the progress. Of 10 lines with 4
        // imported before, 1 unticked and 1 refused, the summary shows total 6, imported 4,
        // cancelled 1 and failed 1.
        if (imported(i)) continue;
        ++s.total;
        const int id = static_cast<int>(staged.num(i, QStringLiteral("id")));
        if (staged.num(i, QStringLiteral("id_sele")) == 0) {
            ++s.cancelled;
        } else {
            QString failure, note;
            try {
                const Line line = sheet.line(static_cast<size_t>(i), table);
                // Declared inside the try, so a throw ends the transaction before the handler
                // runs. The state update below then happens outside it, and the failure reason
                // survives the rollback.
                Comm::Transaction t;
                importLine(line);
                t.commit();
                note = line.note();
            } catch (const Comm::Refusal& r) {
                failure = r.message();
            } catch (const DbError& e) {
                // Only failures other than a rejected statement are logged. In both cases the
                // reason goes to the line and the loop continues; exceptions of other types leave
                // Run().
                if (e.failure() != DbFailure::Statement) qWarning("database failure: %s", e.what());
                failure = QStringLiteral("导入失败,") + e.sentence();
            }
            if (failure.isEmpty()) ++s.imported;
            // A failure outranks a note. State 1 is also what Stage() writes, so the non-empty
            // note is what marks the line as imported. State 3 does not count as imported, so a
            // later Run() tries a failed line again if it is still ticked.
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_importdata SET id_image = ?, id_status = ? WHERE id = ?"),
                {!failure.isEmpty() ? 3
                 : note.isEmpty()   ? 2
                                    : 1,
                 (!failure.isEmpty() ? failure
                  : note.isEmpty()   ? QStringLiteral("导入成功")
                                     : note)
                     .left(kStatusWidth),
                 id});
        }
        // Reports the place in the sheet, not the number handled, so the value jumps over lines
        // imported earlier.
        if (progress) progress(i + 1);
    }
    if (s.imported > 0) DBO::RefreshStatistics();
    Prompt::Info(s.text());
    return s;
}

}  // namespace Import
