/*
 * Checks how saved documents turn into paper: a report is prepared from a document number or from
 * a template with hand-set variables, exported to PDF, and read back through the command-line
 * tools pdftotext and pdfinfo to compare text and page size. Each test starts from the same shop,
 * goods and rights, which the fixture writes into the database and into the static fields of Comm.
 * Those fields also carry the template in use and the argument for the template chooser, so the
 * order in which a test sets them, prepares and clears them matters. The helpers at the top turn
 * PDF output into comparable text and millimetres.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "kit/report/PrinSele.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/AppPaths.h"
#include "tests/support/DbFixture.h"

namespace {

// Returns only what the program wrote to standard output, after waiting at most 30 seconds. A
// program that cannot be started gives an empty string, so the failure shows up in the caller's
// text or size check.
QString tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF text layer names some Han characters by the radical that shares their glyph (青 reads
// as U+2ED8); the Unicode data maps them back.
QString unifyRadicals(QString text) {
    // Built once, on the first call. When the Unicode file is not installed the map stays empty
    // and text passes through unchanged.
    static const QHash<char32_t, char32_t> map = [] {
        QHash<char32_t, char32_t> m;
        QFile file(QStringLiteral("/usr/share/unicode/EquivalentUnifiedIdeograph.txt"));
        if (!file.open(QIODevice::ReadOnly)) return m;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QByteArray line = raw.left(raw.indexOf('#')).trimmed();
            // Anything after # is already cut off, so blank and comment lines split into one part
            // and are skipped below; a data line has exactly two.
            const QList<QByteArray> parts = line.split(';');
            if (parts.size() != 2) continue;
            // A range is written A..B, which splits at the dots into A, an empty part and B; first
            // and last pick the two ends. A single code point gives one part, so both ends are
            // equal and the loop inserts one entry.
            const QList<QByteArray> range = parts[0].trimmed().split('.');
            const char32_t to = parts[1].trimmed().toUInt(nullptr, 16);
            const char32_t from = range.first().toUInt(nullptr, 16), last = range.last().toUInt(nullptr, 16);
            for (char32_t c = from; c <= last; ++c) m.insert(c, to);
        }
        return m;
    }();
    QString out;
    // Goes through whole code points, because a character outside the basic plane takes two QChars
    // and neither half would be found in the map.
    for (const char32_t c : text.toUcs4()) {
        const char32_t unified = map.value(c, c);
        out += QString::fromUcs4(&unified, 1);
    }
    return out;
}

// -layout keeps the columns of a printed line on one text line, and the final dash sends the text
// to standard output, where tool() collects it.
QString pdfText(const QString& file) {
    return unifyRadicals(
        tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
}

// Page width and height in millimetres as pdfinfo reports the first page.
QSizeF pdfPageMm(const QString& file) {
    const QString info = tool(QStringLiteral("pdfinfo"), {file});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    // PDF points are 1/72 inch: 595.28 pts * 25.4 / 72 is 210 mm, the width of A4. Without a match
    // the default QSizeF has width and height -1, which fails the size checks.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72)
                        : QSizeF();
}

// Gives each test the same company data, rights, warehouse, handler, supplier and three goods,
// plus purchaseReceipt() for the tests that need a saved document.
class DocumentPrintTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Report::installShippedTemplates();
        logIn(QStringLiteral("li"));
        Comm::companyName = QStringLiteral("青禾商行");
        Comm::companyTele = QStringLiteral("0571-88886666");
        Comm::companyAddress = QStringLiteral("杭州市西湖区文三路1号");
        Comm::canSeeCost = true;
        Comm::canSeeSalePrice = true;
        Comm::csDysx = QStringLiteral("0");
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('200001', '总仓')");
        exec("INSERT INTO jxc_user (u_sn, u_name) VALUES ('300001', '王五')");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_lxr, ghs_tele, ghs_address) "
            "VALUES ('100009', '绿野茶业有限公司', '赵六', '0571-12345678', '龙井路8号')");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name, g_sptm) VALUES "
            "('10000001', '西湖龙井特级明前茶叶礼盒装二百五十克', '盒', '250g', '6901234567892'), "
            "('10000002', '安吉白茶', '罐', '100g', '6901234567908'), "
            "('10000003', '茶具套装', '套', '', '')");
    }
    // Comm's fields are static and outlive the test object, so rights, templates and settings
    // changed by one test would otherwise reach the next.
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }

    // A purchase receipt as the purchase window saves it: header and lines under the number.
    static void purchaseReceipt() {
        // The header agrees with the lines below: 180 * 5 = 900 and 35 * 3 = 105 make 1005 due,
        // and 5 off leaves 1000 paid. The printing test looks for the 1005 both in figures and in
        // capitals, so change them together.
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, u_sn, j_note, a_name, "
            "j_sn2, "
            "j_status, j_kmmc, j_jsfs) VALUES ('CJ24030110001', '100009', '200001', '2024-03-01', 1005, "
            "1000, 5, "
            "'300001', '春茶到货', 'li', 'GH-88', 0, '现金', '0')");
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_tax, jh_taxdj, jh_dzl, jh_je, jh_zje, "
            "jh_taxje, "
            "jh_bz, a_name) VALUES "
            "('CJ24030110001', '10000001', 180, 5, 0, 180, 1, 900, 900, 0, '', 'li'), "
            "('CJ24030110001', '10000002', 35, 3, 0, 35, 1, 105, 105, 0, '样品', 'li')");
    }
};

TEST_F(DocumentPrintTest, EveryShippedTemplateLoadsAndRenders) {
    const QStringList names =
        QDir(AppPaths::path(QStringLiteral("report"))).entryList({QStringLiteral("*.fr3")});
    // Adding or removing a shipped template means changing this count; it keeps the loop below
    // from passing over a directory that is only partly filled.
    EXPECT_EQ(names.size(), 72);
    const DBO::Rows none;
    for (const QString& name : names) {
        Report report;
        ASSERT_TRUE(report.loadTemplate(name)) << report.error().toStdString();
        const ReportModel::PreparedReport prepared = report.prepare();
        ASSERT_GE(prepared.pages.size(), 1u) << name.toStdString();
        // The picture itself is not compared. Painting the first page onto a small image only
        // proves that each template gets through the paint code.
        QImage image(200, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        ReportModel::PaintPage(painter, prepared, 0);
    }
    // A second start copies nothing and keeps a shop's own change.
    QFile own(AppPaths::path(QStringLiteral("report/cgjh.fr3")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Replaces a shipped template with a minimal one whose title can be recognised. The install
    // must then report 0 copied files, and the title read back shows that the existing file was
    // left alone.
    own.write("<report title='own'/>");
    own.close();
    EXPECT_EQ(Report::installShippedTemplates(), 0);
    Report report;
    ASSERT_TRUE(report.loadTemplate(QStringLiteral("cgjh.fr3")));
    EXPECT_EQ(report.reportTemplate().title, QStringLiteral("own"));
}

TEST_F(DocumentPrintTest, PurchaseReceiptPrintsItsNumberLinesAndCapitals) {
    purchaseReceipt();
    Comm::purchasePrintTemplate = QStringLiteral("cgjh.fr3");
    Report report;
    ASSERT_TRUE(DocPrint::PrepareSavedDocument(report, QStringLiteral("CJ24030110001")));
    const QString pdf = QDir(home()).filePath(QStringLiteral("cgjh.pdf"));
    ASSERT_TRUE(report.exportPdf(pdf));
    const QString text = pdfText(pdf);
    // The list mixes values from the header, the joined names, a line, the page counter and the
    // amount in words, so a break in any of these sources shows up by its own text.
    for (const char* expected : {"青禾商行", "采购进货单", "CJ24030110001", "绿野茶业有限公司", "总仓",
                                 "安吉白茶", "壹仟零伍元整", "1,005.00", "王五", "GH-88", "第1页 / 共1页"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_NEAR(pdfPageMm(pdf).width(), 210, 0.5);

    // With a fixed number of lines per page, each page holds exactly that many (blanks fill the last).
    Comm::csCs006 = QStringLiteral("1");
    // The same report object is prepared a second time. The receipt has two lines and now fills
    // two pages, where it took one before.
    ASSERT_TRUE(DocPrint::PrepareSavedDocument(report, QStringLiteral("CJ24030110001")));
    ASSERT_EQ(report.prepare().pages.size(), 2u);
    EXPECT_TRUE(report.prepare().plainText().contains(QStringLiteral("第2页 / 共2页")));
    Comm::csCs006.clear();

    // Preview and printing go through the same preparation.
    ui->modal(QStringLiteral("dlgPrintPreview"), [](QDialog&) { return int(QDialog::Accepted); });
    // Without an output argument the call opens the preview, whose dialog is answered by the
    // handler registered just before; that handler has to be in place before the call.
    EXPECT_TRUE(DocPrint::PrintSavedDocument(QStringLiteral("CJ24030110001")));
    Report::capturePrintsInto(home());
    // With the capture directory set, the job lands in a file under home(). Two copies are one job
    // with a count of 2, not two jobs.
    EXPECT_TRUE(DocPrint::PrintSavedDocument(QStringLiteral("CJ24030110001"), DocPrint::Output::Print, 2));
    ASSERT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(Report::printJobs()[0].copies, 2);
    EXPECT_TRUE(pdfText(Report::printJobs()[0].file).contains(QStringLiteral("西湖龙井")));
    Report::capturePrintsInto({});
    // No kind belongs to the prefix ZZ, so the call returns false.
    EXPECT_FALSE(DocPrint::PrintSavedDocument(QStringLiteral("ZZ1")));
}

TEST_F(DocumentPrintTest, TheNumbersPrefixChoosesKindAndTemplate) {
    Comm::salePrintTemplate = QStringLiteral("spxs4.fr3");
    // Each row holds a number, the expected lines kind, variables kind and template, and the cost
    // right to set first. That right matters for the template: the KB and BS rows run without it
    // and expect kbd2.fr3 and bsby2.fr3. The XS row expects the sale template set above.
    const std::tuple<const char*, const char*, const char*, const char*, bool> cases[] = {
        {"CJ24030110001", "CJ", "cgjh", "cgjh.fr3", true},
        {"XS24030110001", "XS", "spxs", "spxs4.fr3", true},
        {"CT1", "CT", "cgth", "cgth.fr3", true},
        {"XT1", "XT", "xsth", "xsth.fr3", true},
        {"DB1", "DB", "kcdb", "kcdbd.fr3", true},
        {"PD1", "PD", "kcpd", "kcpdd.fr3", true},
        {"CF1", "CF", "spcf", "cfd.fr3", true},
        {"KB1", "KB", "spkb", "kbd2.fr3", false},
        {"BS1", "BS", "spbs", "bsby2.fr3", false},
        {"BY1", "BY", "spby", "bsby.fr3", true},
        {"HH1", "khjh", "khjh", "khjh.fr3", true},
        {"JH1", "khjh", "khjh", "khjh.fr3", true},
    };
    for (const auto& [number, lines, vars, file, cost] : cases) {
        Comm::canSeeCost = cost;
        const auto kind = DocPrint::KindOfNumber(QString::fromLatin1(number));
        ASSERT_TRUE(kind.has_value()) << number;
        // Joins the three names on both sides so that one comparison covers them; the number is
        // printed to tell which row failed.
        EXPECT_EQ(kind->linesKind + kind->variablesKind + kind->templateName,
                  QString::fromLatin1(lines) + QString::fromLatin1(vars) + QString::fromLatin1(file))
            << number;
    }
    EXPECT_FALSE(DocPrint::KindOfNumber(QStringLiteral("SK1")).has_value());
}

TEST_F(DocumentPrintTest, TheChooserPicksTheTemplateAndAMissingOneIsNamed) {
    purchaseReceipt();
    Comm::purchasePrintTemplate = QStringLiteral("cgjh.fr3");
    Comm::csCs011 = QStringLiteral("1");
    // The operator picks the variant without cost prices and leaves with Esc: the choice holds.
    ui->modal(QStringLiteral("F_PrinSele"), [](QDialog& d) {
        // The first choice is checked because cgjh.fr3 is in use, and the third stays hidden
        // because a purchase has only two variants.
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("rPrin1"))->isChecked());
        EXPECT_FALSE(d.findChild<QRadioButton*>(QStringLiteral("rPrin3"))->isVisibleTo(&d));
        // The click stores the template at once, which is why the Rejected result on the next line
        // does not undo it.
        d.findChild<QRadioButton*>(QStringLiteral("rPrin2"))->click();
        return int(QDialog::Rejected);
    });
    Report report;
    ASSERT_TRUE(DocPrint::PrepareSavedDocument(report, QStringLiteral("CJ24030110001")));
    EXPECT_EQ(Comm::purchasePrintTemplate, QStringLiteral("cgjh2.fr3"));
    // The kind handed to the chooser must not stay behind, or a later opening could start from it.
    EXPECT_TRUE(Comm::argPrintKind.isEmpty());
    const QString text = report.prepare().plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("安吉白茶")));
    EXPECT_FALSE(text.contains(QStringLiteral("单价")));

    // The sale kind offers three choices, the one in use selected.
    Comm::salePrintTemplate = QStringLiteral("spxs2.fr3");
    // Here the chooser is driven without a document: FormActivate reads the kind from this
    // argument and the template in use from Comm, so both are set first.
    Comm::argPrintKind = QStringLiteral("spxs");
    F_PrinSele()->FormActivate();
    EXPECT_TRUE(F_PrinSele()->findChild<QRadioButton*>(QStringLiteral("rPrin3"))->isChecked());
    EXPECT_EQ(F_PrinSele()->findChild<QRadioButton*>(QStringLiteral("rPrin3"))->text(),
              QStringLiteral("销售单(含零售价)"));
    Comm::argPrintKind.clear();

    // Removes the variant chosen earlier in this test, which is still the one in use. The chooser
    // setting is cleared as well, so the print goes straight to the missing file and the message
    // has to name it.
    QFile::remove(AppPaths::path(QStringLiteral("report/cgjh2.fr3")));
    Comm::csCs011.clear();
    ui->info();
    EXPECT_FALSE(DocPrint::PrintSavedDocument(QStringLiteral("CJ24030110001")));
    EXPECT_TRUE(ui->lastText().contains(QStringLiteral("cgjh2.fr3"))) << ui->lastText().toStdString();
}

TEST_F(DocumentPrintTest, TheChooserOffersOnlyWhatThePriceRightsAllow) {
    // kind, sale price right, cost right, template in use, radios shown, checked radio, template after
    // a click on the first radio (a hidden one clicked in code changes nothing).
    const struct {
        // In the second row spxs2.fr3 is in use but the sale price right is missing: only radio 2
        // is shown, activation moves the choice to spxs4.fr3, and the click on hidden radio 1
        // leaves it there.
        const char* kind;
        bool salePrice, cost;
        const char* before;
        const char* shown;
        const char* checked;
        const char* afterFirst;
    } cases[] = {
        {"spxs", true, false, "spxs2.fr3", "123", "rPrin3", "spxs.fr3"},
        {"spxs", false, true, "spxs2.fr3", "2", "rPrin2", "spxs4.fr3"},
        {"spxs", false, true, "spxs.fr3", "2", "rPrin2", "spxs4.fr3"},
        {"cgjh", false, true, "cgjh2.fr3", "12", "rPrin2", "cgjh.fr3"},
        {"cgjh", true, false, "cgjh.fr3", "2", "rPrin2", "cgjh2.fr3"},
    };
    TF_PrinSele* d = F_PrinSele();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.before + (c.salePrice ? " price" : "") +
                     (c.cost ? " cost" : ""));
        Comm::canSeeSalePrice = c.salePrice;
        Comm::canSeeCost = c.cost;
        // A reference, so that the check after the click reads the very field the chooser writes.
        QString& global = QLatin1String(c.kind) == QLatin1String("spxs") ? Comm::salePrintTemplate
                                                                         : Comm::purchasePrintTemplate;
        global = QString::fromLatin1(c.before);
        Comm::ArgGuard args(Comm::argPrintKind, QString::fromLatin1(c.kind));
        d->FormActivate();
        QString shown;
        // r[5] is the digit ending the name, so with rPrin1 and rPrin2 visible the string becomes
        // "12".
        for (const char* r : {"rPrin1", "rPrin2", "rPrin3"})
            if (d->findChild<QRadioButton*>(QString::fromLatin1(r))->isVisibleTo(d))
                shown += QLatin1Char(r[5]);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_TRUE(d->findChild<QRadioButton*>(QString::fromLatin1(c.checked))->isChecked());
        d->rPrin1Click();
        EXPECT_EQ(global, QString::fromLatin1(c.afterFirst));
    }
}

TEST_F(DocumentPrintTest, A58mmReceiptIsARollOf58mm) {
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, pos_zlje) "
        "VALUES ('XS24030110002', '100001', '200001', '2024-03-01 10:15:00', 87.5, 87.5, '300001', 'li', "
        "12.5)");
    // The amounts add up to the header's: 80 + 7.5 + 0 = 87.5. The third line is a gift at price 0
    // with its mark in t_zp.
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, t_zp, a_name) VALUES "
        "('XS24030110002', '10000001', 80, 1, 80, 1, '', 'li'), ('XS24030110002', '10000002', 7.5, 1, 7.5, "
        "1, '', 'li'),"
        "('XS24030110002', '10000003', 0, 1, 0, 1, '(赠品)', 'li')");
    Report report;
    ASSERT_TRUE(report.loadTemplate(QStringLiteral("posxp58.fr3")));
    // These variables are set by hand instead of through DocPrint. The amounts fit each other: 100
    // - 87.5 = 12.5.
    for (const auto& [name, value] :
         {std::pair{"bt1", "青禾商行"}, std::pair{"bt2", "欢迎光临"}, std::pair{"yfje", "87.5"},
          std::pair{"sfje", "100"}, std::pair{"zlje", "12.5"}, std::pair{"zffs", "现金结账"},
          std::pair{"jz1", "谢谢惠顾"}})
        report.setVariable(QString::fromLatin1(name), QString::fromUtf8(value));
    // Renames the line columns to the pos_ names and appends the gift mark to the goods name.
    // COALESCE is needed because joining text with NULL gives NULL and would lose the name.
    report.setLines(DBO::OpenSelectSql(
        QStringLiteral("SELECT a.*, a.ls_dj AS pos_dj, a.ls_sl AS pos_sl, a.ls_zje AS pos_zje, "
                       "b.g_name || COALESCE(a.t_zp, '') AS g_name FROM jxc_lsxssp a "
                       "JOIN jxc_goods b ON b.g_sn = a.g_sn WHERE a.gl_djh = ? ORDER BY a.id"),
        {QStringLiteral("XS24030110002")}));
    const QString pdf = QDir(home()).filePath(QStringLiteral("posxp58.pdf"));
    ASSERT_TRUE(report.exportPdf(pdf));
    const QSizeF size = pdfPageMm(pdf);
    // The paper fixes the width, so it is checked closely; the height of a roll depends on what is
    // printed and only gets bounds.
    EXPECT_NEAR(size.width(), 58, 0.5);
    EXPECT_GT(size.height(), 60);
    EXPECT_LT(size.height(), 200);
    const QString text = pdfText(pdf);
    for (const char* expected : {"XS24030110002", "茶具套装(赠品)", "87.5", "找零：12.5", "谢谢惠顾"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

}  // namespace
