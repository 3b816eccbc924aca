#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SheetReader.h"
#include "platform/XlsxWriter.h"

namespace {

std::vector<QStringList> readAll(SheetReader& reader, int sheet = 0) {
    std::vector<QStringList> rows;
    EXPECT_TRUE(reader.readRows(sheet, [&](const QStringList& cells) {
        rows.push_back(cells);
        return true;
    })) << reader.errorText().toStdString();
    return rows;
}

// A workbook as spreadsheet programs write it: shared strings, a date cell, a gap row, two sheets.
QString writeWorkbook(const QString& dir) {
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
    worksheet_write_datetime(first, 1, 3, &day, date);
    // row 3 left empty
    worksheet_write_string(first, 3, 0, "A-02", nullptr);
    worksheet_write_string(first, 3, 1, "香蕉", nullptr);
    worksheet_write_number(first, 3, 2, 0.1 + 0.2, nullptr);
    worksheet_write_string(second, 0, 0, "other", nullptr);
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
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("1001"), QStringLiteral("苹果"), QStringLiteral("3.5"),
                                    QStringLiteral("2024-03-09")}));
    EXPECT_TRUE(rows[2].isEmpty());  // the empty row keeps its place
    EXPECT_EQ(rows[3], (QStringList{QStringLiteral("A-02"), QStringLiteral("香蕉"), QStringLiteral("0.3")}));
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
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QFile good(writeWorkbook(dir.path()));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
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
    table.columns = {{QStringLiteral("名称"), {}, 10},
                     {QStringLiteral("金额"), QStringLiteral("￥,0.00;-￥,0.00"), 10}};
    table.rowCount = 3000;
    table.cell = [](int r, int c) -> QVariant {
        return c == 0 ? QVariant(QStringLiteral("商品%1").arg(r)) : QVariant(r * 1.25);
    };
    table.footer = {QStringLiteral("记录数：3000"), QStringLiteral("合计：5,622,187.50")};
    ASSERT_TRUE(XlsxWriter::Write(path, table));
    SheetReader reader(path);
    ASSERT_TRUE(reader.ok());
    const auto rows = readAll(reader);
    ASSERT_EQ(rows.size(), 3002u);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("名称"), QStringLiteral("金额")}));
    EXPECT_EQ(rows[2999], (QStringList{QStringLiteral("商品2998"), QStringLiteral("3747.5")}));
    EXPECT_EQ(rows[3001], table.footer);
    QString error;
    EXPECT_FALSE(XlsxWriter::Write(dir.path() + QStringLiteral("/no/such/dir/x.xlsx"), table, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
