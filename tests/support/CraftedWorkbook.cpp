/*
 * Builds small workbooks for tests and reads exported ones back. Write() zips raw XML that
 * Sheet(), Row() and TextCell() put together as plain text, so a test decides every byte of the
 * sheet. Table() and Rows() go through the program's own XlsxWriter and SheetReader instead.
 * Failures are reported to the running test, and the functions still return.
 */
#include "tests/support/CraftedWorkbook.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <QFile>
#include <utility>
#include <vector>

#include "platform/SheetReader.h"
#include "platform/XlsxWriter.h"

namespace CraftedWorkbook {

QString Write(const QString& path, const QByteArray& sheetXml, const QByteArray& sharedStrings, int level) {
    // The workbook names its sheet by rId1, and the relationships part turns rId1 into the path of
    // the sheet, so these three entries must agree.
    std::vector<std::pair<const char*, QByteArray>> parts = {
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" "
         "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    if (!sharedStrings.isEmpty()) parts.emplace_back("xl/sharedStrings.xml", sharedStrings);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr) << path.toStdString();
    // The failure is already recorded, so the path goes back to the caller although no archive was
    // made.
    if (!zip) return path;
    for (const auto& [name, bytes] : parts) {
        EXPECT_EQ(
            zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 1),
            ZIP_OK);
        EXPECT_EQ(zipWriteInFileInZip(zip, bytes.constData(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return path;
}

QByteArray Sheet(const QByteArray& rows, const QByteArray& dimension) {
    return "<worksheet>" + (dimension.isEmpty() ? QByteArray() : "<dimension ref=\"" + dimension + "\"/>") +
           "<sheetData>" + rows + "</sheetData></worksheet>";
}

QByteArray Row(const QByteArray& number, const QByteArray& cells) {
    return "<row r=\"" + number + "\">" + cells + "</row>";
}

// The text goes in unescaped: a caller who wants valid XML must escape characters such as & and <
// first.
QByteArray TextCell(const QByteArray& ref, const QByteArray& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

QString Table(const QString& path, const QStringList& headings, const std::vector<QStringList>& rows) {
    XlsxWriter::Table t;
    for (const QString& h : headings) t.columns.push_back({h, {}, 12});
    t.rowCount = static_cast<int>(rows.size());
    // value(c) gives an empty text when a row is shorter than the headings.
    t.cell = [&rows](int r, int c) -> QVariant { return rows[static_cast<size_t>(r)].value(c); };
    QString error;
    EXPECT_TRUE(XlsxWriter::Write(path, t, &error)) << error.toStdString();
    return path;
}

std::vector<QStringList> Rows(const QString& path) {
    std::vector<QStringList> rows;
    SheetReader reader(path);
    if (!reader.ok()) {
        ADD_FAILURE() << path.toStdString() << ": " << reader.errorText().toStdString();
        return rows;
    }
    reader.readRows(0, [&](const QStringList& cells) {
        rows.push_back(cells);
        return true;
    });
    return rows;
}

}  // namespace CraftedWorkbook
