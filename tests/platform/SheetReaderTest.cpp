/*
 * Checks that SheetReader gives back the cells of xlsx and xls workbooks as text, and that damaged
 * or oversized files end in an error message. Good input comes from libxlsxwriter, from the
 * project's own XlsxWriter and from a stored xls file; bad input is cut short or built cell by
 * cell with CraftedWorkbook. A reader is opened on a path, asked for ok(), and then passes its
 * rows to a callback. Damage may show at either step, so the tests state at which one they expect
 * it. The size limits are shared by all readers, and SheetLimitsTest puts them back after each
 * test.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SheetReader.h"
#include "platform/XlsxWriter.h"
#include "tests/support/CraftedWorkbook.h"

namespace {

// Collects a whole sheet through the row callback. A failed read is reported with the reader's own
// message but does not stop the test, so the rows gathered so far are still returned.
std::vector<QStringList> readAll(SheetReader& reader, int sheet = 0) {
    std::vector<QStringList> rows;
    EXPECT_TRUE(reader.readRows(sheet, [&](const QStringList& cells) {
        // Returning true asks for the next row.
        rows.push_back(cells);
        return true;
    })) << reader.errorText().toStdString();
    return rows;
}

// A workbook as spreadsheet programs write it: shared strings, a date cell, a gap row, two sheets.
QString writeWorkbook(const QString& dir) {
    // The file name is not ASCII on purpose, so opening it also covers the path encoding.
    const QString path = dir + QStringLiteral("/商品.xlsx");
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* first = workbook_add_worksheet(book, "商品资料");
    lxw_worksheet* second = workbook_add_worksheet(book, "Sheet2");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy/m/d");
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    const char* headings[] = {"商品编号", "商品名称", "预设进价", "开单日期"};
    for (int c = 0; c < 4; ++c) worksheet_write_string(first, 0, c, headings[c], nullptr);
    worksheet_write_number(first, 1, 0, 1001, nullptr);
    worksheet_write_string(first, 1, 1, "苹果", nullptr);
    worksheet_write_number(first, 1, 2, 3.5, money);
    lxw_datetime day = {2024, 3, 9, 0, 0, 0};
    // Excel stores a date as a plain number, and just the cell format marks it as a date. Without
    // this format the reader would have nothing to tell the cell from an ordinary number.
    worksheet_write_datetime(first, 1, 3, &day, date);
    // row 3 left empty
    worksheet_write_string(first, 3, 0, "A-02", nullptr);
    worksheet_write_string(first, 3, 1, "香蕉", nullptr);
    // In binary floating point this sum is 0.30000000000000004, but the reader must give "0.3".
    worksheet_write_number(first, 3, 2, 0.1 + 0.2, nullptr);
    worksheet_write_string(second, 0, 0, "other", nullptr);
    // Closing is what writes the file and frees the book with its sheets and formats, so none of
    // these pointers may be used afterwards.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return path;
}

TEST(SheetReaderTest, ReadsAnOpenXmlWorkbookCellByCellAsShown) {
    QTemporaryDir dir;
    SheetReader reader(writeWorkbook(dir.path()));
    ASSERT_TRUE(reader.ok()) << reader.errorText().toStdString();
    EXPECT_EQ(reader.sheetNames(), (QStringList{QStringLiteral("商品资料"), QStringLiteral("Sheet2")}));
    EXPECT_EQ(reader.headings(), (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                              QStringLiteral("预设进价"), QStringLiteral("开单日期")}));
    const auto rows = readAll(reader);
    ASSERT_EQ(rows.size(), 3u);  // the empty row is not made up
    // Number formats are not copied into the text: 3.5 stays "3.5" despite the two-decimal format,
    // and the date comes out as 2024-03-09 although the cell shows 2024/3/9.
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("1001"), QStringLiteral("苹果"), QStringLiteral("3.5"),
                                    QStringLiteral("2024-03-09")}));
    // Three cells, not four: the row has no date, and the list is not filled up to the width of
    // the headings.
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("A-02"), QStringLiteral("香蕉"), QStringLiteral("0.3")}));
    std::vector<int> numbers;
    EXPECT_TRUE(reader.readSheet(0, [&](const SheetReader::Row& row) {
        numbers.push_back(row.number);
        return true;
    }));
    // Row numbers are those of the sheet, counted from 1, so the gap shows as the jump from 2 to
    // 4.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(readAll(reader, 1), (std::vector<QStringList>{{QStringLiteral("other")}}));
}

TEST(SheetReaderTest, ReadsTheOldBinaryKindByItsExtension) {
    QTemporaryDir dir;
    // The extension decides, in any letter case.
    const QString path = dir.path() + QStringLiteral("/tiny.XLS");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_TEST_DATA "/tiny.xls"), path));
    SheetReader reader(path);
    ASSERT_TRUE(reader.ok()) << reader.errorText().toStdString();
    EXPECT_EQ(reader.sheetNames(), QStringList{QStringLiteral("商品")});
    const auto rows = readAll(reader);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first(), QStringLiteral("商品编号"));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("A001"), QStringLiteral("苹果"), QStringLiteral("个"),
                                    QStringLiteral("3.5"), QStringLiteral("2024-01-01")}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("1002"), QStringLiteral("香蕉"), QStringLiteral("斤"),
                                    QStringLiteral("12")}));
}

TEST(SheetReaderTest, DamagedOrForeignFilesGiveTheMessageNotACrash) {
    QTemporaryDir dir;
    // Returns the full path. The file is closed as the lambda ends, so the bytes are on disk
    // before a reader opens it.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QFile good(writeWorkbook(dir.path()));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // Half of a real workbook is a sharper case than random bytes: it starts like a zip file but
    // lacks the directory that zip keeps at its end.
    const QByteArray whole = good.readAll();
    QFile tiny(QStringLiteral(VELMORA_TEST_DATA "/tiny.xls"));
    ASSERT_TRUE(tiny.open(QIODevice::ReadOnly));
    const QByteArray xls = tiny.readAll();
    const QString paths[] = {
        write(QStringLiteral("text.xlsx"), "商品编号,商品名称\n1,苹果\n"),
        write(QStringLiteral("cut.xlsx"), whole.left(whole.size() / 2)),
        write(QStringLiteral("empty.xls"), QByteArray()),
        write(QStringLiteral("cut.xls"), xls.left(1200)),
        dir.path() + QStringLiteral("/missing.xlsx"),
    };
    for (const QString& p : paths) {
        SheetReader reader(p);
        // Some damage stops the opening and some shows up later in the rows, so either failure is
        // accepted. The message and the empty headings are required in both cases.
        bool read = reader.ok() && reader.readRows(0, [](const QStringList&) { return true; });
        EXPECT_FALSE(read) << p.toStdString();
        EXPECT_TRUE(reader.errorText().contains(QStringLiteral("不是Excel工作簿"))) << p.toStdString();
        EXPECT_TRUE(reader.headings().isEmpty());
    }
}

TEST(SheetReaderTest, WhatTheWriterWritesReadsBackTheSame) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.xlsx");
    XlsxWriter::Table table;
    table.columns = {{QStringLiteral("名称"), {}, 10, {}},
                     {QStringLiteral("金额"), QStringLiteral("￥,0.00;-￥,0.00"), 10, {}}};
    table.rowCount = 3000;
    // Row r holds r * 1.25, so a shifted or lost row changes the value that is compared below.
    table.cell = [](int r, int c) -> QVariant {
        return c == 0 ? QVariant(QStringLiteral("商品%1").arg(r)) : QVariant(r * 1.25);
    };
    table.footer = {QStringLiteral("记录数：3000"), QStringLiteral("合计：5,622,187.50")};
    ASSERT_TRUE(XlsxWriter::Write(path, table));
    SheetReader reader(path);
    ASSERT_TRUE(reader.ok());
    const auto rows = readAll(reader);
    // One heading row, 3000 table rows and one footer row. Table row r is therefore found at
    // rows[r + 1]: rows[2999] is r = 2998, with 2998 * 1.25 = 3747.5.
    ASSERT_EQ(rows.size(), 3002u);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("名称"), QStringLiteral("金额")}));
    EXPECT_EQ(rows[2999], (QStringList{QStringLiteral("商品2998"), QStringLiteral("3747.5")}));
    EXPECT_EQ(rows[3001], table.footer);
    QString error;
    // The writer does not create missing folders; it returns false and fills in the error text.
    EXPECT_FALSE(XlsxWriter::Write(dir.path() + QStringLiteral("/no/such/dir/x.xlsx"), table, &error));
    EXPECT_FALSE(error.isEmpty());
}

using CraftedWorkbook::Row;
using CraftedWorkbook::Sheet;
using CraftedWorkbook::TextCell;

// The limits are static in SheetReader, so a test that tightens them would affect the tests after
// it without this reset.
class SheetLimitsTest : public ::testing::Test {
protected:
    void TearDown() override { SheetReader::setLimits({}); }
    QTemporaryDir m_dir;
};

TEST_F(SheetLimitsTest, WhatNoSpreadsheetProgramWritesIsRefusedAsDamagedBeforeItIsBuilt) {
    // Three megabytes of one letter pack to a tiny part, which trips the ratio check.
    const QByteArray bomb(3 * 1024 * 1024, 'a');
    // The cases sit on both sides of each edge. XFD is column 24 * 676 + 6 * 26 + 4 = 16384, the
    // last one, so XFE is refused. Row 1048576 is accepted. The row number of twenty nines does
    // not fit in 64 bits and must still be refused, not wrap round to a valid row. The dimension
    // A1:B1 allows two cells, so a third is too many.
    struct Case {
        const char* what;
        QByteArray xml;
        const char* reason;  // empty: the sheet reads
    } cases[] = {
        {"column far beyond XFD", Sheet(Row("2", TextCell("ZZZZZZZ2", "x"))), "列号超出XFD"},
        {"column beyond XFD", Sheet(Row("2", TextCell("ZZZZZ2", "x"))), "列号超出XFD"},
        {"the next column after XFD", Sheet(Row("1", TextCell("XFE1", "x"))), "列号超出XFD"},
        {"the last column", Sheet(Row("1", TextCell("XFD1", "x"))), ""},
        {"a row beyond the last", Sheet(Row("50000000", TextCell("A50000000", "x"))), "行号超出1048576"},
        {"a row number that overflows", Sheet(Row("99999999999999999999", TextCell("A1", "x"))),
         "行号超出1048576"},
        {"the last row", Sheet(Row("1048576", TextCell("A1048576", "x"))), ""},
        {"more cells than the dimension",
         Sheet(Row("1", TextCell("A1", "a") + TextCell("B1", "b") + TextCell("C1", "c")), "A1:B1"),
         "单元格多于工作表的范围"},
        {"a part packed at an absurd ratio", Sheet(Row("1", TextCell("A1", bomb))), "压缩比异常"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SheetReader reader(
            CraftedWorkbook::Write(m_dir.filePath(QStringLiteral("c%1.xlsx").arg(++n)), c.xml));
        // Opening succeeds even for the bad sheets, because their faults are found while the rows
        // are read.
        ASSERT_TRUE(reader.ok()) << c.what;
        int rows = 0;
        // The callback stops at 1000 rows, so a reader that made up the missing rows would end
        // quickly and fail the count of 1.
        const bool read = reader.readSheet(0, [&](const SheetReader::Row&) { return ++rows < 1000; });
        if (*c.reason == 0) {
            EXPECT_TRUE(read) << c.what;
            EXPECT_EQ(rows, 1) << c.what;
            continue;
        }
        EXPECT_FALSE(read) << c.what;
        EXPECT_TRUE(reader.damaged()) << c.what;
        // The number n is part of the file name, and the message must name that same file.
        EXPECT_EQ(
            reader.errorText(),
            QStringLiteral("文件“c%1.xlsx”已损坏（%2），不能导入！").arg(n).arg(QString::fromUtf8(c.reason)))
            << c.what;
    }
}

TEST_F(SheetLimitsTest, APartBeyondTheSizeLimitIsRefusedWhetherSheetOrSharedStrings) {
    // The ratio limit is set out of reach so that the size limit alone can refuse the part: 100 KB
    // of text against 64 KB.
    SheetReader::setLimits({.partBytes = 64 * 1024, .ratio = 1e9, .ratioFrom = 0});
    const QByteArray big(100 * 1024, 'b');
    SheetReader sheet(CraftedWorkbook::Write(m_dir.filePath(QStringLiteral("big.xlsx")),
                                             Sheet(Row("1", TextCell("A1", big))), {}, 0));
    ASSERT_TRUE(sheet.ok());
    EXPECT_FALSE(sheet.readRows(0, [](const QStringList&) { return true; }));
    EXPECT_EQ(sheet.errorText(), QStringLiteral("文件“big.xlsx”已损坏（解压后的内容过大），不能导入！"));

    // The same limit on a part read whole when the workbook opens.
    SheetReader strings(CraftedWorkbook::Write(m_dir.filePath(QStringLiteral("strings.xlsx")), Sheet({}),
                                               "<sst><si><t>" + big + "</t></si></sst>"));
    EXPECT_FALSE(strings.ok());
    EXPECT_TRUE(strings.damaged());
}

TEST_F(SheetLimitsTest, GapsAreNotPaddedAndFormulasWithoutValuesAndErrorsAreReported) {
    // The second row sits far down the sheet, so padding the gap would give over a million rows
    // instead of two. Its cells hold a text, a formula with no stored value, an error and a
    // formula whose stored result is empty.
    const QByteArray xml =
        Sheet(Row("1", TextCell("A1", "名称") + TextCell("B1", "价格")) +
              Row("1048000", TextCell("A1048000", "苹果") + "<c r=\"B1048000\"><f>SUM(C1:C9)</f></c>" +
                                 "<c r=\"C1048000\" t=\"e\"><v>#N/A</v></c>" +
                                 "<c r=\"D1048000\" t=\"str\"><f>A1</f><v></v></c>"));
    SheetReader reader(CraftedWorkbook::Write(m_dir.filePath(QStringLiteral("gap.xlsx")), xml));
    std::vector<SheetReader::Row> rows;
    ASSERT_TRUE(reader.readSheet(0, [&](const SheetReader::Row& r) {
        rows.push_back(r);
        return true;
    }));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].number, 1048000);
    // The formula without a value keeps its place as an empty cell, while the empty cell at the
    // end is dropped. fault(3) below therefore asks about a column past the end of the list and
    // must still answer None.
    EXPECT_EQ(rows[1].cells, (QStringList{QStringLiteral("苹果"), QString(), QStringLiteral("#N/A")}));
    EXPECT_EQ(rows[1].fault(0), SheetReader::Fault::None);
    EXPECT_EQ(rows[1].fault(1), SheetReader::Fault::FormulaWithoutValue);
    EXPECT_EQ(rows[1].fault(2), SheetReader::Fault::Error);
    EXPECT_EQ(rows[1].fault(3), SheetReader::Fault::None);  // a formula whose result is empty text
}

}  // namespace
