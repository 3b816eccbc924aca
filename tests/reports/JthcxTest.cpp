#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "kit/QueryFilter.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/NumberEdit.h"
#include "purchasing/Cgth.h"
#include "reports/Jthcx.h"
#include "tests/reports/DocQueryFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace jthcx_test {

class JthcxTest : public DocQueryFixture {
protected:
    static QStringList column(DocQueryWindow& w, int page, const QString& field) {
        QStringList out;
        SqlRowModel* m = w.pageModel(page);
        for (int r = 0; r < m->totalRowCount(); ++r) out << m->text(r, field);
        return out;
    }
    static void menu(DocQueryWindow& w, const char* item) {
        w.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    }
    static int returnLines() { return count("SELECT count(*) FROM jxc_thsp WHERE gl_djh <> ?", {kReturn}); }
};

TEST_F(JthcxTest, KindFilterListsEachKindAndTheDocumentsThatStillOwe) {
    TF_Jthcx w;
    w.FormActivate();
    const struct {
        const char* item;
        QStringList documents;
    } cases[] = {
        {"btnJhd", {kOwing, kPaid}},
        {"btnThd", {kReturn}},
        // 100 with 60 paid, 10 off and 30 paid later owes nothing; with 20 paid later it owes 10.
        {"btnRQk", {kOwing}},
        {"btnAllDJ", {kReturn, kOwing, kPaid}},
    };
    for (const auto& c : cases) {
        menu(w, c.item);
        EXPECT_EQ(column(w, 0, "djh"), c.documents) << c.item;
        // One kind alone is one select, without the union.
        const bool both = QByteArray(c.item) == "btnAllDJ" || QByteArray(c.item) == "btnRQk";
        EXPECT_EQ(w.pageModel(0)->sql().contains("UNION"), both) << c.item;
    }
    menu(w, "btnRQk");
    SqlRowModel* m = w.pageModel(0);
    EXPECT_EQ(m->value(0, "wfje").toDouble(), 10);
    EXPECT_EQ(m->data(m->index(0, m->fieldIndex("wfje")), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_EQ(m->data(m->index(0, m->fieldIndex("hkje")), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::blue));
    // The summary and the detail show the rows of the documents that still owe.
    Person p(&w);
    p.click("rHzb");
    EXPECT_EQ(column(w, 1, "g_sn"), QStringList{"G2"});
    EXPECT_EQ(w.pageModel(1)->value(0, "sl").toDouble(), 20);
    p.click("rMxb");
    EXPECT_EQ(column(w, 2, "gl_djh"), QStringList{kOwing});
}

TEST_F(JthcxTest, KeywordDatesAndTheLinesOfTheCurrentDocument) {
    TF_Jthcx w;
    w.FormActivate();
    EXPECT_EQ(w.pageFrom(0)->date(), QDate(2024, 2, 1));  // the first of last month
    Person p(&w);
    p.type("tchkKey", "0610");
    p.press(Qt::Key_Return);
    EXPECT_EQ(column(w, 0, "djh"), QStringList{kOwing});
    EXPECT_EQ(w.pageLinesModel(0)->text(0, "g_name"), "纸巾");
    EXPECT_TRUE(w.pageLinesCaption(0)->text().startsWith("单据详细信息：" + kOwing));
    // The keyword stays through an activation; "顺序" lists the oldest first.
    p.type("tchkKey", "");
    w.FormActivate();
    p.choose("comSort", "顺序");
    EXPECT_EQ(column(w, 0, "djh"), (QStringList{kPaid, kOwing, kReturn}));
    // The end of the purchase query's period is the bare day.
    exec("UPDATE jxc_jhd SET j_jhrq = '2024-03-20 09:00:00' WHERE j_sn = ?", {kPaid});
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w, 0, "djh"), (QStringList{kOwing, kReturn}));
}

TEST_F(JthcxTest, WholeReturnRefusalsAndTheFilledReturnWindow) {
    TF_Jthcx w;
    w.FormActivate();
    Person p(&w);
    menu(w, "btnThd");
    {
        UiScript ui;
        ui.info("单据" + kReturn + "不能退货，只有“CJ”开头的单据才能退货！");
        p.click("btn_Zdth");
        EXPECT_TRUE(ui.finished());
    }
    menu(w, "btnJhd");
    // Returned whole on another machine after the list was read.
    exec("UPDATE jxc_jhd SET j_th = 1 WHERE j_sn = ?", {kOwing});
    {
        UiScript ui;
        ui.info("该单据已经进行过整单退货，不能重复退货！");
        p.click("btn_Zdth");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(returnLines(), 0);
    exec("UPDATE jxc_jhd SET j_th = 0 WHERE j_sn = ?", {kOwing});
    // Started twice before a save: the lines come again under a new number each time.
    QStringList numbers;
    for (int i = 0; i < 2; ++i) {
        UiScript ui;
        ui.modal("TF_Cgth", [&numbers](QDialog& d) {
            auto& r = static_cast<TF_Cgth&>(d);
            EXPECT_EQ(r.tyfje->value(), 90);  // the payable net of the receipt's discount
            EXPECT_FALSE(r.comCk->isEnabled());
            numbers << r.currentDocNo;
            return 0;
        });
        p.click("btn_Zdth");
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(Comm::argReturnOf, kOwing);
    }
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_NE(numbers[0], numbers[1]);
    for (const QString& n : numbers)
        EXPECT_EQ(
            text("SELECT g_sn || ':' || CAST(th_sl AS TEXT) FROM jxc_thsp WHERE gl_djh = ?", {n}).left(5),
            "G2:20");
}

TEST_F(JthcxTest, WholeReturnChecksItsRightAndCopiesAllLinesOrNone) {
    receipt("CJ24031210001", "2024-03-12", 3, 3, {{"G1", 1, 1}, {"G2", 2, 1}});
    TF_Jthcx w;
    w.FormActivate();
    ASSERT_EQ(w.pageModel(0)->text(0, "djh"), "CJ24031210001");
    Person p(&w);
    TestDb::RefuseWrites("cx71_copy", "jxc_thsp", "INSERT", "NEW.g_sn = 'G2'");
    {
        UiScript ui;
        ui.info();  // the database's refusal
        p.click("btn_Zdth");
        EXPECT_TRUE(ui.finished());
    }
    TestDb::DropRefusal("cx71_copy", "jxc_thsp");
    EXPECT_EQ(returnLines(), 0);
    EXPECT_TRUE(Comm::argReturnOf.isEmpty());
    // A role without 整单退货 is refused by the handler too (a pop-up or key reaches it directly).
    exec("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('100002', '采购员', '1011111111111111')");
    Comm::roleSn = QStringLiteral("100002");
    w.FormActivate();
    EXPECT_FALSE(p.find<QPushButton>("btn_Zdth")->isEnabled());
    UiScript ui;
    ui.info("您没有权限进行整单退货操作！");
    w.btn_ZdthClick();
    EXPECT_TRUE(ui.finished());
}

TEST_F(JthcxTest, BatchPrintsEveryDocumentWithoutChooserThenAViewPreviewsAgain) {
    Comm::csCs011 = QStringLiteral("1");  // the template chooser for receipts
    QTemporaryDir pdfs;
    Report::capturePrintsInto(pdfs.path());
    TF_Jthcx w;
    w.FormActivate();
    Person p(&w);
    {
        UiScript ui;
        ui.ask(true, "您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？");
        p.click("btn_Lxdy");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(Report::printJobs().size(), 3u);
    EXPECT_TRUE(w.batchPrinting.isEmpty());
    EXPECT_TRUE(w.printDirect.isEmpty());
    // A single view asks for the template and previews: the batch's direct print is over.
    ASSERT_TRUE(p.clickCell("cxGrid2", 1, "djh"));
    UiScript ui;
    ui.modal("F_PrinSele", [](QDialog&) { return 0; }).modal("dlgPrintPreview", [](QDialog&) { return 0; });
    p.click("btn_ChaKan");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(Report::printJobs().size(), 3u);
    Report::capturePrintsInto({});
}

TEST_F(JthcxTest, APrinterErrorStopsTheBatch) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    TF_Jthcx w;
    w.FormActivate();
    Person p(&w);
    UiScript ui;
    ui.ask(true).info("没有找到可用的打印机，请先安装打印机。");
    p.click("btn_Lxdy");
    EXPECT_TRUE(ui.finished());  // one error, not one per document
    EXPECT_TRUE(w.batchPrinting.isEmpty());
}

TEST_F(JthcxTest, CancelOneDropsItAndRightsDecideButtonsAndColumns) {
    TF_Jthcx w;
    w.FormActivate();
    Person p(&w);
    {
        UiScript ui;
        ui.ask(true, "您的操作将取消当前选中的已审核单据：" + kReturn + "，确认吗？");
        p.click("btn_UnChk");
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(column(w, 0, "djh"), (QStringList{kOwing, kPaid}));
    EXPECT_EQ(count("SELECT th_status FROM jxc_thd WHERE gl_djh = ?", {kReturn}), 0);
    // Without the cost right: no amounts, no list printing.
    Comm::canSeeCost = false;
    w.FormActivate();
    EXPECT_FALSE(p.find<QPushButton>("btn_Prin")->isEnabled());
    EXPECT_FALSE(w.pageGrid(0)->isColumnVisible("yfje"));
    // Paying follows its setting.
    EXPECT_TRUE(p.find<QPushButton>("btn_Fukuan")->isHidden());
    EXPECT_FALSE(w.pageGrid(0)->isColumnVisible("hkje"));
}

TEST_F(JthcxTest, PayingRefusesSettledDocumentsAndOpensThePaymentForOneThatOwes) {
    Comm::csBarunique = QStringLiteral("1");
    TF_Jthcx w;
    w.FormActivate();
    Person p(&w);
    EXPECT_FALSE(p.find<QPushButton>("btn_Fukuan")->isHidden());
    EXPECT_TRUE(w.pageGrid(0)->isColumnVisible("hkje"));
    // The return paid 20 of 20 and the receipt settled by 60, 10 off and 30 later need nothing.
    for (int row : {0, 2}) {
        ASSERT_TRUE(p.clickCell("cxGrid2", row, "djh"));
        UiScript ui;
        ui.info("该单据不需要付款！");
        p.click("btn_Fukuan");
        EXPECT_TRUE(ui.finished()) << row;
    }
    ASSERT_TRUE(p.clickCell("cxGrid2", 1, "djh"));
    {
        UiScript ui;
        ui.modal("TF_Yfkgl_Fk", [](QDialog&) {
            EXPECT_EQ(Comm::argGoodsSn, kOwing);
            return 0;
        });
        p.click("btn_Fukuan");
        EXPECT_TRUE(ui.finished());
    }
    p.click("rMxb");
    UiScript ui;
    ui.info("付款只能在“单据表”进行！");
    w.btn_FukuanClick();
    EXPECT_TRUE(ui.finished());
}

TEST_F(JthcxTest, AdvancedKeysSurviveActivation) {
    TF_Jthcx w;
    w.FormActivate();
    UiScript ui;
    ui.modal("TF_Cgth_Zdth_Search", [](QDialog& d) {
        auto& f = static_cast<QueryFilterDialog&>(d);
        f.FormActivate();
        Person(&f).choose(QStringLiteral("comAdmin"), QStringLiteral("admin"));  // the documents are li's
        f.btnOKClick();
        return 1;
    });
    Person(&w).click("btn_ChaZhao");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(w.advOperatorName, "admin");
    EXPECT_EQ(w.pageModel(0)->totalRowCount(), 0);
    w.FormActivate();
    EXPECT_EQ(w.pageModel(0)->totalRowCount(), 0);
}

}  // namespace jthcx_test
