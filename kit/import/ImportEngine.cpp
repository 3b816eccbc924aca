#include "kit/import/ImportEngine.h"

#include <vector>

#include "core/CommErrors.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"
#include "core/DbError.h"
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

// Reads the data rows of the first sheet (the heading row skipped); false when unreadable.
bool eachDataRow(const QString& path, const std::function<void(const QStringList&)>& onRow) {
    DBO::PrepareExcelConnection(path);
    SheetReader reader(path);
    bool first = true;
    const bool ok =
        reader.ok() && !reader.sheetNames().isEmpty() && reader.readRows(0, [&](const QStringList& cells) {
            if (!first) onRow(cells);
            first = false;
            return true;
        });
    DBO::CloseExcelConnection();
    return ok;
}

}  // namespace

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
        Prompt::Info(kUnreadable);
        return -1;
    }
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_importchk"));
    for (const QString& heading : headings) {
        const QString id = ImportFieldId(heading, table);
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

QString Line::text(const QString& fieldId, int width) const {
    const QString t = raw(fieldId).trimmed();
    return width >= 0 ? t.left(width) : t;
}

double Line::number(const QString& fieldId, double empty) const {
    const QString t = text(fieldId);
    if (t.isEmpty()) return empty;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw Comm::Refusal(QStringLiteral("导入失败,") + FieldCaption(fieldId, m_table) +
                            QStringLiteral("不是有效数字!"));
    return v;
}

int Stage(const QString& path, const QString& table, const QString& nameField, bool ticked,
          const StagedText& text) {
    const QHash<QString, int> columns = mappedColumns();
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_importdata"));
    int lines = 0;
    const bool ok = eachDataRow(path, [&](const QStringList& cells) {
        const Line line(cells, columns, table);
        if (line.text(nameField).isEmpty()) return;
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_importdata (id_exceldata, id_status, id_sele, id_image) "
                           "VALUES (?, '', ?, 1)"),
            {text(line, lines).left(kStagedWidth), ticked ? 1 : 0});
        ++lines;
    });
    if (!ok) {
        Prompt::Info(kUnreadable);
        return -1;  // the guard rolls the half-staged list back
    }
    t.commit();
    return lines;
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
            const std::function<void(const Line&)>& importLine, const std::function<void(int)>& progress) {
    Summary s;
    const DBO::Rows staged =
        DBO::OpenSelectSql(QStringLiteral("SELECT id, id_sele FROM jxc_importdata ORDER BY id"));
    if (staged.isEmpty()) {
        Prompt::Info(kNoData);
        return s;
    }
    const QHash<QString, int> columns = mappedColumns();
    // The sheet is read first, so no line's transaction waits on the workbook.
    std::vector<QStringList> rows;
    if (!eachDataRow(path, [&](const QStringList& cells) {
            if (!Line(cells, columns, table).text(nameField).isEmpty()) rows.push_back(cells);
        })) {
        Prompt::Info(kUnreadable);
        s.total = -1;
        return s;
    }
    const int n = std::min(static_cast<int>(rows.size()), staged.count());
    for (int i = 0; i < n; ++i) {
        ++s.total;
        const int id = static_cast<int>(staged.num(i, QStringLiteral("id")));
        if (staged.num(i, QStringLiteral("id_sele")) == 0) {
            ++s.cancelled;
        } else {
            QString failure;
            try {
                Comm::Transaction t;
                importLine(Line(rows[static_cast<size_t>(i)], columns, table));
                t.commit();
            } catch (const Comm::Refusal& r) {
                failure = r.message();
            } catch (const DbError& e) {
                failure = QStringLiteral("导入失败,") + QString::fromStdString(e.what());
            }
            if (failure.isEmpty()) ++s.imported;
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_importdata SET id_image = ?, id_status = ? WHERE id = ?"),
                {failure.isEmpty() ? 2 : 3,
                 (failure.isEmpty() ? QStringLiteral("导入成功") : failure).left(kStatusWidth), id});
        }
        if (progress) progress(i + 1);
    }
    Prompt::Info(s.text());
    return s;
}

}  // namespace Import
