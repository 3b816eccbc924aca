/*
 * Drives till report windows through their print path and reads the result back as text. A table
 * of window factories and page numbers feeds one loop: activate, show the page, search, build the
 * report, export it to PDF, then extract its text with pdftotext. The shipped templates have to be
 * installed before the first report is prepared.
 */
#include <QDateEdit>
#include <QProcess>

#include "frontdesk/Posxs_Lsz.h"
#include "frontdesk/Posxs_Ph.h"
#include "frontdesk/Posxs_Sytj.h"
#include "frontdesk/Posxs_Tj.h"
#include "kit/report/Report.h"
#include "tests/frontdesk/PosFixture.h"

namespace {

class PosPrintTest : public PosFixture {};

QString pdfText(const QString& file) {
    QProcess tool;
    // pdftotext has to be on the path; when it cannot start, the text is empty and the checks
    // below fail.
    tool.start("pdftotext", {"-layout", file, "-"});
    tool.waitForFinished();
    // CJK text may come back as radical look-alikes; compatibility folding undoes that.
    return QString::fromUtf8(tool.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Each shipped template (or built-in list) prints the window's title, its rows' fields and both dates.
TEST_F(PosPrintTest, EveryPagePrintsItsTitleRowsAndDates) {
    Report::installShippedTemplates();
    const struct {
        std::function<ListWindow*()> window;
        int page;
        const char* title;
        const char* field;
    } cases[] = {
        {[] { return F_Posxs_Lsz(); }, 0, "POS商品销售流水帐", "XS2"},
        {[] { return F_Posxs_Lsz(); }, 1, "POS商品销售明细", "茶杯(赠品)"},
        {[] { return F_Posxs_Tj(); }, 0, "POS商品销售统计", "滇红"},
        {[] { return F_Posxs_Ph(); }, 0, "POS商品销售排行统计", "滇红"},
        {[] { return F_Posxs_Sytj(); }, 0, "POS收银员收银明细", "默认员工"},
        {[] { return F_Posxs_Sytj(); }, 1, "POS收银员收银汇总", "小李子"},
    };
    int n = 0;
    for (const auto& c : cases) {
        ListWindow* w = c.window();
        w->FormActivate();
        w->showPage(c.page);
        w->searchPage(c.page);
        Report report;
        // A report that cannot be prepared ends the whole test here, so later cases do not run.
        ASSERT_TRUE(w->preparePageReport(c.page, report)) << c.title;
        const QString file = home() + QString("/print%1.pdf").arg(++n);
        ASSERT_TRUE(report.exportPdf(file));
        const QString text = pdfText(file);
        // Expected strings get the same compatibility folding as the PDF text, otherwise equal
        // words could compare as different.
        for (const QString& expected : {QString::fromUtf8(c.title), QString::fromUtf8(c.field),
                                        QString("2024-03-01"), QString("2024-03-20")})
            EXPECT_TRUE(text.contains(expected.normalized(QString::NormalizationForm_KC)))
                << c.title << ": " << expected.toStdString() << "\n"
                << text.toStdString();
    }
}

}  // namespace
