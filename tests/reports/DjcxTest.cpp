#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "reports/Djcx.h"
#include "reports/Reports.h"
#include "tests/reports/DjcxFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class DjcxTest : public DjcxFixture {
protected:
    static QStringList column(TF_Djcx& w, const QString& field) {
        QStringList out;
        for (int r = 0; r < w.model()->totalRowCount(); ++r) out << w.model()->text(r, field);
        return out;
    }
    static QStringList lines(TF_Djcx& w) {
        QStringList out;
        for (int r = 0; r < w.pageLinesModel(0)->rowCount(); ++r)
            out << w.pageLinesModel(0)->text(r, "g_name");
        return out;
    }
};

const QStringList kAllOfMarch{"CJ24030510001", "CT24030610001", "XS24030710001", "XT24030810001",
                              "DB24030910001", "BS24031110001", "BY24031210001", "CF24031310001",
                              "KB24031410001", "DH24031010001"};

TEST_F(DjcxTest, EveryKindOfThePeriodInItsFixedOrder) {
    TF_Djcx w;
    w.FormActivate();
    // Pending and February's receipts stay out; the loss entered twice shows once; the gift exchange has
    // no state and comes last.
    EXPECT_EQ(column(w, "djh"), kAllOfMarch);
    EXPECT_EQ(w.grid()->footerText("djh"), "单据合计：");
    EXPECT_EQ(w.grid()->footerText("rq"), "10");
    const struct {
        int row;
        const char *kind, *party, *staff, *warehouse, *source, *due;
    } cases[] = {
        {0, "采购进货单", "华联供货", "老王", "主仓库", "HT778", "100"},
        {4, "库存调拨单", "---------", "老王", "主仓库", "------", "0"},  // under its issuing warehouse
        {9, "赠品兑换单", "---------", "", "主仓库", "------", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(w.model()->text(c.row, "zflx"), c.kind);
        EXPECT_EQ(w.model()->text(c.row, "ghskh"), c.party);
        EXPECT_EQ(w.model()->text(c.row, "u_name"), c.staff);
        EXPECT_EQ(w.model()->text(c.row, "djh2"), c.source);
        EXPECT_EQ(w.model()->value(c.row, "yfje").toDouble(), QString(c.due).toDouble());
    }
}

TEST_F(DjcxTest, KeywordMatchesNumbersSourcesAndRemarks) {
    TF_Djcx w;
    w.FormActivate();
    Person p(&w);
    const struct {
        const char* typed;
        QStringList rows;
    } cases[] = {
        {"HT778", {"CJ24030510001"}},     // a receipt's source number
        {"pf01", {"XS24030710001"}},      // a sale's source number, any letter case
        {"破损", {"BS24031110001"}},      // a remark
        {"'DB2403%", {"DB24030910001"}},  // quote and percent never arrive
        {"", kAllOfMarch},
    };
    for (const auto& c : cases) {
        p.type("tname", c.typed);
        p.press(Qt::Key_Return);  // Enter in the field searches
        EXPECT_EQ(column(w, "djh"), c.rows) << c.typed;
    }
}

TEST_F(DjcxTest, ABoundOperatorSeesHisWarehousesDocumentsOnly) {
    Comm::csCgyh = "1";
    Comm::roleSn = "100002";
    Comm::adminSn = "100002";
    TF_Djcx w;
    w.FormActivate();
    // The transfer from the main warehouse into his is not his.
    EXPECT_EQ(column(w, "djh"), QStringList{"XS24030710001"});
}

TEST_F(DjcxTest, LinesFollowTheCurrentDocument) {
    TF_Djcx w;
    w.FormActivate();
    Person p(&w);
    EXPECT_EQ(w.pageLinesCaption(0)->text(), "单据CJ24030510001的详细内容：");
    EXPECT_EQ(lines(w), (QStringList{"可乐", "纸巾"}));
    EXPECT_EQ(w.pageLinesGrid(0)->footerText("sl"), "7.00");
    p.clickCell("cxGrid1", 0, "djh");
    p.press(Qt::Key_Down);
    EXPECT_EQ(lines(w), QStringList{"可乐"});  // the purchase return's
    p.clickCell("cxGrid1", 2, "djh");
    EXPECT_EQ(lines(w), QStringList{"纸巾"});
    p.press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.pageLinesCaption(0)->text(), "单据DH24031010001的详细内容：");
    // The lines panel is 245 high up to a window 650 high, then half of what the rest leaves.
    EXPECT_EQ(w.pageLinesGrid(0)->parentWidget()->height(), 245);
    w.resize(w.width(), 900);
    EXPECT_EQ(w.pageLinesGrid(0)->parentWidget()->height(), 320);
    p.type("tname", "无此单据");
    p.press(Qt::Key_F2);
    EXPECT_TRUE(lines(w).isEmpty());
    EXPECT_TRUE(w.pageLinesCaption(0)->text().isEmpty());
}

TEST_F(DjcxTest, ReprintsWithTheKindsTemplateButNotAGiftExchange) {
    Report::installShippedTemplates();
    TF_Djcx w;
    w.FormActivate();
    Person p(&w);
    // A gift exchange prints nothing: no preview is scripted, so any would fail the test.
    p.clickCell("cxGrid1", 9, "djh");
    p.click("btnChakan2");
    ui->modal("dlgPrintPreview", [](QDialog&) { return int(QDialog::Accepted); });
    p.clickCell("cxGrid1", 0, "djh");
    p.click("btnChakan2");
    EXPECT_TRUE(ui->finished());

    // Without the cost right a purchase return takes its template without cost ("2").
    Comm::canSeeCost = false;
    Report reprint, plain;
    ASSERT_TRUE(DocPrint::PrepareSavedDocument(reprint, "CT24030610001"));
    ASSERT_TRUE(plain.loadTemplate("cgth2.fr3"));
    EXPECT_EQ(reprint.reportTemplate().bands.size(), plain.reportTemplate().bands.size());
    EXPECT_EQ(reprint.reportTemplate().title, plain.reportTemplate().title);
}

TEST_F(DjcxTest, TheTopBarOpensItWithItsRight) {
    const MenuEntry entry = Reports::MenuEntries().front();
    EXPECT_EQ(entry.panel, "top");
    EXPECT_EQ(entry.control, "btn_Djcx");
    Comm::roleSn = "100002";
    ui->info("您没有权限进行单据查询！\r\n\r\n或者没有可用的仓库。");
    EXPECT_FALSE(OpenMenuEntry(entry));
    EXPECT_TRUE(ui->finished());
}

}  // namespace
