/*
 * Follows barcode labels from the queue to the printed page. The window and
 * MasterData::QueueLabels fill jxc_tm with goods and counts, PrepareLabelRows expands that into
 * one jxc_txm row per label, and a report prints those rows. The seeded goods cover a shared
 * barcode, a missing one and goods out of use, because each takes a different way through these
 * steps. Messages and questions are scripted before the click that raises them.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include "core/database/DBO.h"
#include "kit/Openers.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "masterdata/LabelQueue.h"
#include "masterdata/Tmdy.h"
#include "masterdata/Tmdy_Modi.h"
#include "platform/DataGrid.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class TmdyTest : public DbFixture {
protected:
    TF_Tmdy* w = nullptr;
    void SetUp() override {
        DbFixture::SetUp();
        // The print test loads the label layout from the report folder, so the shipped templates
        // have to be there first.
        Report::installShippedTemplates();
        // 可乐 and 雪碧 share a barcode; 散装糖 has none; 旧茶 is out of use.
        DBO::ExecSqlText(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_sj, g_jy, g_sptm) VALUES "
            "('10010001', '可乐', 'KL', 3, 0, '6901234567892'), ('10010002', '雪碧', 'XB', 3, 0, "
            "'6901234567892'), "
            "('10010003', '散装糖', 'SZT', 8, 0, ''), ('10010004', '矿泉水', 'KQS', 2, 0, 'WATER-01'), "
            "('10010005', '旧茶', 'JC', 2, 1, '6900000000017')");
        w = F_Tmdy();
        w->FormActivate();
    }
    // Goes through the fields and the button as a user would. If the input should raise a message
    // or question, the caller must have scripted it already.
    void add(const QString& gsn, int count) {
        Person(w).fill(w->tgsn, gsn);
        Person(w).fill(w->tsl, QString::number(count));
        w->btnAddClick();
    }
    // Gives the queue as text in insertion order, such as "10010001:2 10010004:1", so goods and
    // counts are compared in one go.
    static QString queue() {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql("SELECT g_sn, tm_sl FROM jxc_tm ORDER BY id");
        for (int i = 0; i < r.count(); ++i) out << r.text(i, "g_sn") + ":" + r.text(i, "tm_sl");
        return out.join(' ');
    }
    static QStringList labelNames(const DBO::Rows& r) {
        QStringList out;
        for (int i = 0; i < r.count(); ++i) out << r.text(i, "tm_code") + "/" + r.text(i, "g_name");
        return out;
    }
};

TEST_F(TmdyTest, AddAccumulatesOnYesAndRefusesBadInput) {
    UiScript ui;
    ui.info("请输入商品编号！");
    // Blanks count as no number, so this gets the "enter a number" message and not the "goods not
    // found" one.
    add("  ", 1);
    ui.info("系统中没有所查询的商品，请核对后输入！");
    add("99999999", 1);
    ui.info("数量必须大于0！");
    add("10010001", 0);
    add("10010001", 2);
    // A successful add empties the number field, ready for the next goods.
    EXPECT_TRUE(w->tgsn->text().isEmpty());
    ui.ask(false, "商品编号已经存在，是否累加条码数量？");
    add("10010001", 3);
    // Answering No leaves the old count alone: it neither becomes 3 nor gains a second row.
    EXPECT_EQ(queue(), "10010001:2");
    ui.ask(true, "商品编号已经存在，是否累加条码数量？");
    add("10010001", 3);
    // Yes adds to the queued count: 2 + 3 = 5.
    EXPECT_EQ(queue(), "10010001:5");
    add("10010004", 1);
    // The first footer counts goods, here 2, while the second sums labels: 5 + 1 = 6.
    EXPECT_EQ(w->grid->footerText("g_sn"), "商品合计：2");
    EXPECT_EQ(w->grid->footerText("tm_sl"), "6");

    // Modify refuses 0 and stores a new count; delete asks.
    w->grid->setCurrentRow(0);
    // The message for the zero count appears while this dialog is open, so the script is captured
    // by reference and extended from inside.
    ui.modal("TF_Tmdy_Modi", [&ui](QDialog&) {
        TF_Tmdy_Modi* m = F_Tmdy_Modi();
        EXPECT_EQ(m->tsl->value(), 5);
        Person(m).fill(m->tsl, QString::number(0));
        ui.info("数量必须大于0！");
        // The refused save leaves the dialog usable, and the second save with 4 goes through.
        m->btnSaveClick();
        Person(m).fill(m->tsl, QString::number(4));
        m->btnSaveClick();
        return 1;
    });
    w->btnModiClick();
    // The new count replaces the old 5 rather than adding to it.
    EXPECT_EQ(queue(), "10010001:4 10010004:1");
    ui.ask(false, "您确定要删除选中的商品条码吗？");
    w->btnDeleClick();
    ui.ask(true);
    w->btnDeleClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(queue(), "10010004:1");
}

TEST_F(TmdyTest, GoodsPanelOffersGoodsInUseWithABarcode) {
    Person(w).fill(w->tgsn, "1001");
    // Qt emits textEdited for edits by the user and not for setText, so the signal that opens the
    // panel is raised by hand.
    emit w->tgsn->textEdited("1001");
    EXPECT_TRUE(w->pnlGoods->isVisibleTo(w));
    QStringList offered;
    for (int r = 0; r < w->pnlGoods->grid->rowCount(); ++r)
        offered << w->pnlGoods->grid->value(r, "g_sn").toString();
    // All five numbers start with 1001. 10010003 is missing for lack of a barcode and 10010005
    // because it is out of use.
    EXPECT_EQ(offered, QStringList({"10010001", "10010002", "10010004"}));
    // Row 2 is the third offer, 10010004, and pick() copies its number into the field and hides
    // the panel.
    w->pnlGoods->grid->setCurrentRow(2);
    EXPECT_TRUE(w->pnlGoods->pick());
    EXPECT_EQ(w->tgsn->text(), "10010004");
    EXPECT_FALSE(w->pnlGoods->isVisibleTo(w));
}

TEST_F(TmdyTest, PrintRebuildsLabelRowsOncePerLabelAndSkipsGoodsWithoutBarcode) {
    MasterData::QueueLabels("10010004", 3);
    MasterData::QueueLabels("10010003", 2);  // no barcode: no label
    // A leftover from an earlier run, which must be gone after the rebuild: the count below is 3
    // and not 4.
    DBO::ExecSqlText("INSERT INTO jxc_txm (tm_code) VALUES ('OLD-LABEL')");
    DBO::Rows labels = MasterData::PrepareLabelRows();
    EXPECT_EQ(labelNames(labels), QStringList({"WATER-01/矿泉水", "WATER-01/矿泉水", "WATER-01/矿泉水"}));
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_txm"), 3);

    // A printed queue is not repeated; a shared barcode prints once per goods that carries it.
    MasterData::RemoveQueuedGoods("10010004");
    MasterData::QueueLabels("10010001", 1);
    labels = MasterData::PrepareLabelRows();
    // One label was queued for 10010001 alone, yet two rows come out, since rows are matched by
    // barcode and 10010002 carries the same one.
    EXPECT_EQ(labelNames(labels), QStringList({"6901234567892/可乐", "6901234567892/雪碧"}));

    // The window previews the shipped template; the labels carry their digits when printed.
    UiScript ui;
    // Closes the preview without printing; the queue survives, as the count of 2 in the printed
    // text confirms.
    ui.modal("dlgPrintPreview", [](QDialog&) { return 0; });
    w->FormActivate();
    w->btnPrintClick();
    EXPECT_TRUE(ui.finished());

    MasterData::QueueLabels("10010004", 1);
    QTemporaryDir out;
    // Sends print jobs to files in the temporary directory, which is deleted when out goes out of
    // scope.
    Report::capturePrintsInto(out.path());
    Report report;
    ASSERT_TRUE(report.loadTemplate("txm.fr3")) << report.error().toStdString();
    report.setLines(MasterData::PrepareLabelRows());
    ASSERT_TRUE(report.print());
    ASSERT_EQ(Report::printJobs().size(), 1u);
    QProcess p;
    // Needs the pdftotext tool on the machine; the dash makes it write the text to standard
    // output.
    p.start("pdftotext", {Report::printJobs().back().file, "-"});
    p.waitForFinished(30000);
    // Whitespace is removed because the page layout may split a code or a name into pieces.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression("\\s"));
    // The queue holds one label each for 10010001 and 10010004: the shared code makes two labels
    // and WATER-01 one.
    EXPECT_EQ(text.count("6901234567892"), 2) << text.toStdString();
    EXPECT_EQ(text.count("WATER-01"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("可乐") && text.contains("雪碧")) << text.toStdString();
    // Capturing is a setting of the Report class, not of this report, so it must be switched off
    // for later tests.
    Report::capturePrintsInto({});
}

// isVisibleTo asks whether the button would show if its window did, so the answer does not depend
// on the window being open.
TEST_F(TmdyTest, DesignButtonWaitsForTheDesigner) { EXPECT_FALSE(w->btnSet->isVisibleTo(w)); }

}  // namespace
