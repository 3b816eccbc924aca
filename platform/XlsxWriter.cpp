/*
 * Writes tables to a workbook through libxlsxwriter, one sheet per table. WriteBook opens the book
 * and the shared bold format, writeSheet fills each sheet strictly from top to bottom, and
 * workbook_close produces the file. That order matters: in constant-memory mode a row that has
 * been left cannot be written again. Formats belong to the book, so nothing here frees them, and
 * none may be used after the close.
 */
#include "platform/XlsxWriter.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "platform/NumberPattern.h"

namespace XlsxWriter {

namespace {

// The stored type decides, not the look of the value: the text "00123" stays text and keeps its
// zeros.
bool isNumber(const QVariant& v) {
    const auto type = v.typeId();
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
           type == QMetaType::Float || type == QMetaType::UInt || type == QMetaType::ULongLong;
}

void writeSheet(lxw_workbook* book, const Table& table, lxw_format* bold) {
    const QByteArray sheetName =
        (table.sheetName.isEmpty() ? QStringLiteral("Sheet1") : table.sheetName).left(31).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.constData());
    // Two unnamed tables both ask for "Sheet1"; the second is refused as a duplicate and gets the
    // library's own numbered name here.
    if (!sheet) sheet = workbook_add_worksheet(book, nullptr);  // a name the format refuses

    // One format per distinct pattern; libxlsxwriter keeps them until the book closes.
    QHash<QString, lxw_format*> formats;
    const auto formatOf = [&](const QString& pattern) -> lxw_format* {
        if (pattern.isEmpty()) return nullptr;
        lxw_format* f = formats.value(pattern);
        if (!f) {
            f = workbook_add_format(book);
            format_set_num_format(f, NumberPattern(pattern).spreadsheetFormat().toUtf8().constData());
            formats.insert(pattern, f);
        }
        return f;
    };
    std::vector<lxw_format*> columnFormat;
    for (const Column& c : table.columns) columnFormat.push_back(formatOf(c.pattern));

    const auto columns = static_cast<lxw_col_t>(table.columns.size());
    lxw_row_t row = 0;
    // Bands (a quantity and an amount under one caption) head their columns as the grid shows them.
    if (std::any_of(table.columns.begin(), table.columns.end(),
                    [](const Column& c) { return !c.band.isEmpty(); })) {
        lxw_format* centred = workbook_add_format(book);
        format_set_bold(centred);
        format_set_align(centred, LXW_ALIGN_CENTER);
        // Each pass takes one run of equal bands. With bands none, X, X, Y, the first column
        // writes nothing, columns 1 and 2 are merged, and column 3 is written as a plain cell,
        // because the library refuses to merge a single cell.
        for (lxw_col_t c = 0; c < columns;) {
            lxw_col_t last = c;
            const QString& band = table.columns[c].band;
            while (!band.isEmpty() && last + 1 < columns && table.columns[last + 1].band == band) ++last;
            if (last > c)
                worksheet_merge_range(sheet, row, c, row, last, band.toUtf8().constData(), centred);
            else if (!band.isEmpty())
                worksheet_write_string(sheet, row, c, band.toUtf8().constData(), centred);
            c = last + 1;
        }
        ++row;
    }
    for (lxw_col_t c = 0; c < columns; ++c) {
        worksheet_set_column(sheet, c, c, table.columns[c].width, nullptr);
        worksheet_write_string(sheet, row, c, table.columns[c].caption.toUtf8().constData(), bold);
    }
    ++row;
    for (int r = 0; r < table.rowCount; ++r, ++row) {
        for (lxw_col_t c = 0; c < columns; ++c) {
            // table.cell must be set whenever rowCount is above zero, since calling an empty
            // std::function throws.
            const QVariant v = table.cell(r, static_cast<int>(c));
            if (isNumber(v)) {
                const QString own = table.cellPattern ? table.cellPattern(r, static_cast<int>(c)) : QString();
                worksheet_write_number(sheet, row, c, v.toDouble(),
                                       own.isEmpty() ? columnFormat[c] : formatOf(own));
            } else if (!v.isNull()) {
                // Null values and empty texts leave the cell unwritten.
                const QString text = v.toString();
                if (!text.isEmpty())
                    worksheet_write_string(sheet, row, c, text.toUtf8().constData(), nullptr);
            }
        }
    }
    if (!table.footer.isEmpty()) {
        QHash<QString, lxw_format*> footerFormats;
        // The footer may be shorter than the columns. value() gives an invalid QVariant past the
        // end of footerValues, so such a column falls back to its text.
        for (lxw_col_t c = 0; c < columns && static_cast<int>(c) < table.footer.size(); ++c) {
            const QVariant number = table.footerValues.value(static_cast<int>(c));
            if (isNumber(number)) {
                const QString pattern = table.footerPatterns.value(static_cast<int>(c));
                // Footer numbers are bold and cannot share the formats of the body. Unlike in
                // formatOf, an empty pattern gets a format too, or its number would lose the bold
                // type.
                lxw_format* f = footerFormats.value(pattern);
                if (!f) {
                    f = workbook_add_format(book);
                    format_set_bold(f);
                    format_set_num_format(f, NumberPattern(pattern).spreadsheetFormat().toUtf8().constData());
                    footerFormats.insert(pattern, f);
                }
                worksheet_write_number(sheet, row, c, number.toDouble(), f);
            } else if (!table.footer.at(c).isEmpty()) {
                worksheet_write_string(sheet, row, c, table.footer.at(c).toUtf8().constData(), bold);
            }
        }
    }
}

}  // namespace

bool Write(const QString& path, const Table& table, QString* error) {
    return WriteBook(path, {table}, error);
}

bool WriteBook(const QString& path, const std::vector<Table>& sheets, QString* error) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) {
        if (error) *error = QStringLiteral("无法创建文件“%1”！").arg(QFileInfo(path).fileName());
        return false;
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (const Table& t : sheets) writeSheet(book, t, bold);
    // Closing assembles the file and frees the book even when it fails, so a path that cannot be
    // written is normally reported here and not at the opening.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("无法写入文件“%1”！").arg(QFileInfo(path).fileName());
        return false;
    }
    return true;
}

}  // namespace XlsxWriter
