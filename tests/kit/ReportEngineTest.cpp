/*
 * Runs the report engine from XML template text to finished output. Templates are parsed, Prepare
 * fills them with variables and rows, and the resulting pages are checked as plain text, as placed
 * rectangles in millimetres, as painted images or as PDF files. Two external programs, zbarimg and
 * pdftotext, read the output back, so a barcode or a text counts as right only if another program
 * can recover it. The print test also uses the static capture state of Report, which it has to
 * clear again when it ends.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include "core/state/CommClock.h"
#include "kit/report/Barcode.h"
#include "kit/report/Report.h"
#include "kit/report/ReportEngine.h"
#include "kit/report/ReportTemplate.h"
#include "tests/support/DbFixture.h"

namespace {

using namespace ReportModel;

// Waits at most 30 seconds. A program that cannot be started yields an empty string, so the
// failure shows up in the caller's comparison. Trimming drops the line end, and the form feed
// pdftotext puts after a page.
QString engineTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
// parse error the test therefore goes on with whatever template is left, and the first failure
// reported is the one to read.
ReportTemplate parseTemplateText(const QString& xml) {
    ReportTemplate t;
    QString error;
    EXPECT_TRUE(ParseTemplate(xml.toUtf8(), QStringLiteral("test.fr3"), t, &error)) << error.toStdString();
    return t;
}

// Values belong to fields by position, so every inner list must follow the order of `fields`.
DBO::Rows rowsOf(const QStringList& fields, const std::vector<QVariantList>& data) {
    DBO::Rows rows;
    rows.fields = fields;
    rows.data = data;
    return rows;
}

// Page sizes are in millimetres and an inch is 25.4 mm: an 80 x 50 mm page at 300 dpi becomes 945
// x 591 pixels. The resolution is set on the image before the painter opens it, because Qt derives
// font sizes in points from the device's dots per metre.
QImage paintToImage(const PreparedReport& r, int page, int dpi) {
    const QSizeF mm = r.pageSize();
    QImage image(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    PaintPage(p, r, page);
    return image;
}

class ReportEngineTest : public HomeFixture {};

TEST_F(ReportEngineTest, BarcodesAndQrCodesScanBack) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ean13"), QStringLiteral("690123456789")},  // check digit added
        {QStringLiteral("ean13"), QStringLiteral("6901234567892")},
        {QStringLiteral("ean13"), QStringLiteral("6901234567891")},  // wrong check digit: Code 128
        {QStringLiteral("code128"), QStringLiteral("AB-12345x")},
        {QStringLiteral("code128"), QStringLiteral("12345678")},
        {QStringLiteral("qr"), QStringLiteral("青禾商行 https://example.com/?a=1")},
    };
    // Matched to `cases` by index. For 690123456789 the digits in odd places add up to 26 and
    // those in even places to 34; 26 + 3 * 34 = 128, and 2 is missing to the next ten, so the scan
    // ends in 2.
    const QStringList expected = {"6901234567892", "6901234567892", "6901234567891",
                                  "AB-12345x",     "12345678",      "青禾商行 https://example.com/?a=1"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [type, data] = cases[i];
        const QString object =
            type == QLatin1String("qr")
                ? QStringLiteral("<qrcode x='0' y='0' w='30' h='30'>[code]</qrcode>")
                : QStringLiteral("<barcode x='0' y='0' w='60' h='20' type='%1'>[code]</barcode>").arg(type);
        // The markup contains only the placeholder [code]. The data itself goes in as a variable
        // below, so it needs no XML escaping.
        const ReportTemplate t =
            parseTemplateText(QStringLiteral("<report><page width='80' height='50' left='10' top='10' "
                                             "right='0' bottom='0'/><band type='reportTitle' height='30'>%1"
                                             "</band></report>")
                                  .arg(object));
        Comm::PrintVariables vars;
        vars.set(QStringLiteral("code"), data);
        // The index in the name gives every case its own image, so a failed one can still be
        // looked at next to the others.
        const QString file = QDir(home()).filePath(QStringLiteral("code%1.png").arg(i));
        ASSERT_TRUE(paintToImage(Prepare(t, vars, {}), 0, 300).save(file));
        // With --raw zbarimg prints the data without the name of the symbology in front, which is
        // what makes it comparable; -q keeps its statistics out.
        EXPECT_EQ(
            engineTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file}),
            expected[int(i)])
            << data.toStdString();
    }
    // Input an encoder cannot represent gives an empty module list: Chinese characters in Code
    // 128, and five digits where EAN-13 takes 12 or 13.
    EXPECT_TRUE(Barcode::Code128Modules(QStringLiteral("价格")).isEmpty());
    EXPECT_TRUE(Barcode::Ean13Modules(QStringLiteral("12345")).isEmpty());
}

TEST_F(ReportEngineTest, PagesRepeatTheirHeadersAndCountThemselves) {
    const ReportTemplate t = parseTemplateText(QStringLiteral(
        "<report title='清单'><page size='A5' orientation='landscape' left='10' top='10' right='10' "
        "bottom='10'/>"
        "<band type='reportTitle' height='10'><text x='0' y='0' w='100' h='10'>[title] [Date]</text></band>"
        "<band type='pageHeader' height='6'><text x='0' y='0' w='100' h='6'>页眉</text></band>"
        "<band type='columnHeader' height='6'><text x='0' y='0' w='100' h='6'>名称</text></band>"
        "<band type='masterData' height='6'><text x='0' y='0' w='100' "
        "h='6'>[Line]:[Q_GoodsPrin.\"g_name\"]</text>"
        "<text x='100' y='0' w='30' h='6' format='#,##0.00'>[Q_GoodsPrin.\"zje\"]</text></band>"
        "<band type='summary' height='6'><text x='0' y='0' w='100' h='6' "
        "format='0.00'>合计[SUM(Q_GoodsPrin.\"zje\")]"
        "</text><text x='100' y='0' w='30' h='6'>共[COUNT]行</text></band>"
        "<band type='pageFooter' height='6'><text x='0' y='0' w='100' h='6'>第[Page]页 共[TotalPages]页 "
        "本页[SUM(Q_GoodsPrin.\"zje\")]</text></band></report>"));
    // 1000.5 is exact in binary, so the sums carry no rounding error, and it is large enough to
    // need a thousands separator.
    std::vector<QVariantList> data;
    for (int i = 1; i <= 40; ++i) data.push_back({QStringLiteral("货%1").arg(i), 1000.5});
    // [Date] in the title band prints the program clock, so the clock has to be fixed before
    // Prepare runs.
    Comm::Clock::set(QDateTime(QDate(2024, 5, 6), QTime(8, 0)));
    Comm::PrintVariables vars = t.variables;
    // The template's own title attribute says 清单; the printed [title] must be this variable
    // instead.
    vars.set(QStringLiteral("title"), QStringLiteral("进货"));
    // Between margins and footer 122 mm remain. Page one loses 22 mm to title, page header and
    // column header, and the other 100 mm hold 16 rows of 6 mm. Later pages lose only 12 mm and
    // hold 18 rows, so 40 rows split into 16, 18 and 6, with the summary on the third page.
    const PreparedReport r = Prepare(t, vars, rowsOf({"g_name", "zje"}, data));

    // A5 landscape: 148 mm high, 128 mm inside the margins, 6 mm for the footer.
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.pageSize(), QSizeF(210, 148));
    const QString text = r.plainText();
    EXPECT_EQ(text.count(QStringLiteral("页眉")), 3);
    EXPECT_EQ(text.count(QStringLiteral("名称")), 3);
    EXPECT_EQ(text.count(QStringLiteral("进货 2024-05-06")), 1);
    // The same SUM expression covers one page in the footer (16 * 1000.5 = 16008) and the whole
    // report in the summary (40 * 1000.5 = 40020).
    EXPECT_TRUE(text.contains(QStringLiteral("第1页 共3页 本页16008")));  // 16 rows on the first page
    EXPECT_TRUE(text.contains(QStringLiteral("40:货40")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,000.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("合计40020.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("共40行")));
    // No object, footer included, may reach below the bottom margin at 138 mm; the 0.01 absorbs
    // floating-point error.
    for (const PreparedPage& page : r.pages)
        for (const PlacedObject& item : page.items) EXPECT_LE(item.rect.bottom(), 148 - 10 + 0.01);
}

TEST_F(ReportEngineTest, ValuesPrintAsTextAndLongNamesGrowTheirRow) {
    const ReportTemplate t = parseTemplateText(QStringLiteral(
        "<report><page width='58' height='auto' left='2' top='2' right='2' bottom='2'/>"
        "<variables><variable name='own'>模板自带</variable></variables>"
        "<band type='reportTitle' height='6'><text x='0' y='0' w='54' h='6'>[name]|[own]|[nosuch]</text>"
        "<text x='0' y='0' w='54' h='6' hideempty='1'>备注：[nosuch]</text></band>"
        "<band type='masterData' height='5' stretch='1'><text x='0' y='0' w='54' h='5' wrap='1' stretch='1' "
        "border='b'>[Q_GoodsPrin.\"g_name\"]</text></band></report>"));
    Comm::PrintVariables vars = t.variables;
    // Set in capitals but asked for as [name], so variable names match regardless of case. The
    // brackets inside the value must come out literally: inserted text is not expanded a second
    // time.
    vars.set(QStringLiteral("NAME"), QStringLiteral("O'Brien [own] [Page]"));
    const QString longName = QStringLiteral("特级明前龙井茶叶礼盒装二百五十克配手提袋和贺卡");
    const PreparedReport r = Prepare(t, vars, rowsOf({"g_name"}, {{QStringLiteral("短")}, {longName}}));
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].items[0].text, QStringLiteral("O'Brien [own] [Page]|模板自带|"));
    // Item 1 is already the first data row. The hideempty text in the title band, whose only
    // variable is unknown, must therefore have placed no object; if it did, these indexes would
    // shift.
    const QRectF shortRow = r.pages[0].items[1].rect;
    const QRectF longRow = r.pages[0].items[2].rect;
    EXPECT_DOUBLE_EQ(shortRow.height(), 5);
    EXPECT_GT(longRow.height(), 7);
    EXPECT_DOUBLE_EQ(longRow.top(), shortRow.bottom());
    // A roll ends where its content ends.
    EXPECT_NEAR(r.pageSize().height(), longRow.bottom() + 2, 0.01);
    EXPECT_DOUBLE_EQ(r.pageSize().width(), 58);
}

TEST_F(ReportEngineTest, GroupsHaveTheirOwnFooters) {
    const ReportTemplate t = parseTemplateText(QStringLiteral(
        "<report><page size='A4'/>"
        "<band type='groupHeader' height='5' condition='[Q_GoodsPrin.\"gc\"]'><text x='0' y='0' w='50' h='5'>"
        "类别[Q_GoodsPrin.\"gc\"]</text></band>"
        "<band type='masterData' height='5'><text x='0' y='0' w='50' h='5'>[Q_GoodsPrin.\"n\"]</text></band>"
        "<band type='groupFooter' height='5'><text x='0' y='0' w='50' "
        "h='5'>小计[SUM(Q_GoodsPrin.\"n\")]</text></band>"
        "</report>"));
    // The rows arrive ordered by gc. When it changes from 甲 to 乙 the first footer prints 1 + 2 = 3
    // and the sum starts afresh, and the last group gets its footer although no row follows it.
    const PreparedReport r = Prepare(t, {}, rowsOf({"gc", "n"}, {{"甲", 1}, {"甲", 2}, {"乙", 4}}));
    EXPECT_EQ(r.plainText(), QStringLiteral("类别甲\n1\n2\n小计3\n类别乙\n4\n小计4"));
}

// A value that does not fit its pattern is shown unchanged instead of turning into zero or an
// empty date.
TEST_F(ReportEngineTest, DisplayPatterns) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"1234567.891", "#,##0.00", "1,234,567.89"},
        {"", "0.00", ""},  // a blank filler row stays blank
        {"abc", "0.00", "abc"},
        {"2024-03-05 14:07:09", "yyyy年MM月dd日 HH:mm", "2024年03月05日 14:07"},
        {"2024-03-05", "yyyy-MM-dd", "2024-03-05"},
        {"3月5日", "yyyy-MM-dd", "3月5日"},
    };
    for (const auto& [value, pattern, shown] : cases)
        EXPECT_EQ(FormatValue(QString::fromUtf8(value), QString::fromUtf8(pattern)), QString::fromUtf8(shown))
            << value << " " << pattern;
}

TEST_F(ReportEngineTest, LoadingFailuresNameTheFile) {
    Report report;
    EXPECT_FALSE(report.loadTemplate(QStringLiteral("nosuch.fr3")));
    EXPECT_TRUE(report.error().contains(QStringLiteral("nosuch.fr3"))) << report.error().toStdString();
    EXPECT_TRUE(report.error().startsWith(QStringLiteral("找不到报表模板文件")));

    // Template names are looked up in the report folder under the program home, so the broken file
    // has to be placed there.
    QDir(home()).mkpath(QStringLiteral("report"));
    QFile bad(QDir(home()).filePath(QStringLiteral("report/bad.fr3")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<report><band type='nonsense'/></report>");
    bad.close();
    EXPECT_FALSE(report.loadTemplate(QStringLiteral("bad.fr3")));
    EXPECT_TRUE(report.error().contains(QStringLiteral("bad.fr3")));
    // A name that leads out of the report folder must fail as well; only the result is checked
    // here, not the message.
    EXPECT_FALSE(report.loadTemplate(QStringLiteral("../data/jxc.db")));
}

TEST_F(ReportEngineTest, PrintsCopiesWithoutADialogAndHonoursACancelledDialog) {
    Report report;
    report.setTemplate(parseTemplateText(
        QStringLiteral("<report title='小票'><page width='80' height='auto'/><band "
                       "type='reportTitle' height='10'><text x='0' y='0' w='60' h='10'>谢谢惠顾"
                       "</text></band></report>")));
    // From here on print jobs become files in this folder, and printJobs() lists them with their
    // copy counts.
    Report::capturePrintsInto(home());
    EXPECT_TRUE(report.print(3));
    EXPECT_FALSE(report.print(0));
    ui->modal(QStringLiteral("dlgPrint"), [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(report.print(1, true));
    ui->modal(QStringLiteral("dlgPrint"), [](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_TRUE(report.print(1, true));
    // Zero copies and the rejected dialog leave no job behind, so only print(3) and the accepted
    // print(1, true) are listed.
    ASSERT_EQ(Report::printJobs().size(), 2u);
    EXPECT_EQ(Report::printJobs()[0].copies, 3);
    EXPECT_EQ(engineTool(QStringLiteral("pdftotext"), {Report::printJobs()[0].file, QStringLiteral("-")}),
              QStringLiteral("谢谢惠顾"));
    ui->modal(QStringLiteral("dlgPrintPreview"), [](QDialog&) { return int(QDialog::Accepted); });
    report.preview();
    // The capture folder is static and would otherwise stay in force for tests that run later in
    // the same process.
    Report::capturePrintsInto({});
}

}  // namespace
