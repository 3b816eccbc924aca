#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/posting/CommCancel.h"
#include "core/posting/DailyReports.h"
#include "core/posting/ReportSets.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "reports/Xsdjcx.h"
#include "tests/reports/DocQueryFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace xsdjcx_test {

class XsdjcxTest : public DocQueryFixture {
protected:
    static QStringList column(SqlRowModel* m, const QString& field) {
        QStringList out;
        for (int r = 0; r < m->totalRowCount(); ++r) out << m->text(r, field);
        return out;
    }
    static QStringList rows(const DBO::Rows& r, const QStringList& fields) {
        QStringList out;
        for (int i = 0; i < r.count(); ++i) {
            QStringList cells;
            for (const QString& f : fields) cells << r.text(i, f);
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(XsdjcxTest, ASaleTimedInTheEveningIsFoundByItsDayWithTheMembersName) {
    TF_Xsdjcx w;
    w.FormActivate();
    EXPECT_EQ(column(w.pageModel(0), "gl_djh"), (QStringList{kSaleReturn, kSale}));
    Person p(&w);
    Person(&w).type(w.pageFrom(0), "2024-03-10");
    Person(&w).fill(w.pageTo(0), "2024-03-10");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w.pageModel(0), "gl_djh"), QStringList{kSale});
    // The member's name, not that of the customer sharing its number; the daily mail lists the same.
    EXPECT_EQ(w.pageModel(0)->text(0, "hy_name"), "会员甲");
    const ReportSets::Dataset mail = ReportSets::Q_Lsxsd("2024-03-10", "2024-03-10");
    EXPECT_EQ(rows(DBO::OpenSelectSql(mail.sql, mail.params), {"gl_djh", "hy_name"}),
              QStringList{kSale + "|会员甲"});
    EXPECT_EQ(w.pageLinesModel(0)->text(0, "g_sn"), "G1");
    // The detail and the summary of the day.
    p.click("rMxb");
    EXPECT_EQ(column(w.pageModel(2), "gl_djh"), QStringList{kSale});
    EXPECT_EQ(w.pageModel(2)->value(0, "lr").toDouble(), 15);  // 45 less a cost of 30
    p.click("rHzb");
    EXPECT_EQ(w.pageModel(1)->value(0, "zje").toDouble(), 45);
    EXPECT_EQ(column(w.pageLinesModel(1), "gl_djh"), QStringList{kSale});
}

TEST_F(XsdjcxTest, OwingDocumentsAndCollectingRefusals) {
    Comm::csZerocost = QStringLiteral("1");
    // The customer return's refund of 15 (stored negative, as its audit writes it) is still owed.
    exec("UPDATE jxc_xsthd SET th_sfje = 0 WHERE gl_djh = ?", {kSaleReturn});
    TF_Xsdjcx w;
    w.FormActivate();
    Person p(&w);
    w.findChild<QAction*>("btnRQk")->trigger();
    EXPECT_EQ(column(w.pageModel(0), "gl_djh"), QStringList{kSaleReturn});
    EXPECT_EQ(w.pageModel(0)->value(0, "wfje").toDouble(), -15);
    // The collection opens for that return; the sale paid in full is refused.
    {
        w.findChild<QAction*>("btnThd")->trigger();
        UiScript ui;
        ui.modal("TF_Yskgl_Sk", [](QDialog&) {
            EXPECT_EQ(Comm::argGoodsSn, kSaleReturn);
            return 0;
        });
        p.click("btn_Fukuan");
        EXPECT_TRUE(ui.finished());
    }
    {
        w.findChild<QAction*>("btnJhd")->trigger();
        UiScript ui;
        ui.info("该单据不需要收款！");
        p.click("btn_Fukuan");
        EXPECT_TRUE(ui.finished());
    }
    // A sale still owing opens the collection for it; left without collecting, the list stays.
    exec("UPDATE jxc_lsxsd SET ls_sfje = 40 WHERE gl_djh = ?", {kSale});
    p.press(Qt::Key_F2);
    {
        UiScript ui;
        ui.modal("TF_Yskgl_Sk", [](QDialog&) {
            EXPECT_EQ(Comm::argGoodsSn, kSale);
            return 0;
        });
        p.click("btn_Fukuan");
        EXPECT_TRUE(ui.finished());
    }
    p.click("rHzb");
    UiScript ui;
    ui.info("收款只能在“单据表”进行！");
    w.btn_FukuanClick();
    EXPECT_TRUE(ui.finished());
}

TEST_F(XsdjcxTest, CancelAllCountsADocumentCancelledElsewhereAsRefused) {
    sale("XS24031210001", "2024-03-12 09:00:00", {{"G2", 5, 1}});
    TF_Xsdjcx w;
    w.FormActivate();
    ASSERT_EQ(w.pageModel(0)->totalRowCount(), 3);
    {
        // Another operator cancels one while this list shows it.
        Comm::ArgGuard bulk(Comm::argContext, Comm::kBulkCancelContext);
        ASSERT_TRUE(Comm::CancelSaleAudit("XS24031210001").done());
    }
    UiScript ui;
    ui.ask(true)
        .info()  // the routine's own refusal of the cancelled sale
        .info(
            "取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n"
            "请单独取消审核！");
    Person(&w).click("btn_UnChkAll");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE ls_status = 1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthd WHERE th_status = 1"), 0);
    EXPECT_EQ(w.pageModel(0)->totalRowCount(), 0);
    EXPECT_TRUE(Comm::argContext.isEmpty());
}

TEST_F(XsdjcxTest, DailyChartAndTheChartOfOneGoods) {
    sale("XS24031210001", "2024-03-12 09:00:00", {{"G1", 15, 2}}, 0);  // pending
    TF_Xsdjcx w;
    w.FormActivate();
    Person p(&w);
    p.click("rTjt");
    // A day per sale or return day of the ledger; the return takes its quantity back.
    EXPECT_EQ(rows(w.chartRows(), {"ls_xsrq", "xssl"}), (QStringList{"2024-03-10|3", "2024-03-11|-1"}));
    EXPECT_EQ(w.comNr->currentText(), "销售总数量");
    EXPECT_EQ(w.chart()->series().size(), 1);
    p.click("rQxt");
    EXPECT_EQ(w.chart()->series().first()->type(), QAbstractSeries::SeriesTypeLine);
    // One goods: its sales of any state per day, no returns.
    p.type("tTjtKey", "kl");
    ASSERT_TRUE(w.goodsPicker->isVisible());
    EXPECT_EQ(w.goodsPicker->grid->rowCount(), 1);
    p.press(Qt::Key_F5);
    EXPECT_FALSE(w.goodsPicker->isVisible());
    EXPECT_EQ(p.shown("tTjtKey"), "可乐");
    EXPECT_EQ(rows(w.chartRows(), {"ls_xsrq", "xssl", "xslr"}),
              (QStringList{"2024-03-10|3|39", "2024-03-12|2|26"}));
    // The picker's header sort orders its statement: by class, 日用 before 饮料.
    p.type("tTjtKey", "");
    auto* goods = static_cast<SqlRowModel*>(w.goodsPicker->grid->model());
    goods->sortBy("gc_name", Qt::AscendingOrder);
    EXPECT_TRUE(goods->sql().contains("b.gc_name")) << goods->sql().toStdString();
    EXPECT_EQ(goods->text(0, "g_sn"), "G2");
    p.press(Qt::Key_Escape);
    EXPECT_FALSE(w.goodsPicker->isVisible());
    UiScript ui;
    ui.info("整单退货不能在统计图界面完成！");
    w.btn_ZdthClick();
    EXPECT_TRUE(ui.finished());
    // After the chart's own radios were used, the form switches still check one at a time.
    const auto checkedSwitches = [&w] {
        QStringList on;
        for (const char* name : {"rDjb", "rHzb", "rMxb", "rTjt"})
            if (w.findChild<QRadioButton*>(QString::fromLatin1(name))->isChecked()) on << name;
        return on;
    };
    for (const char* name : {"rMxb", "rDjb", "rTjt", "rHzb"}) {
        p.click(name);
        EXPECT_EQ(checkedSwitches(), QStringList{QString::fromLatin1(name)});
        EXPECT_TRUE(w.rQxt->isChecked());  // the chart's own choice is left alone
    }
}

TEST_F(XsdjcxTest, ColumnsFollowRightsAndSettingsAndAdvancedKeysAreCleared) {
    const struct {
        bool tax, cost;
        bool taxShown, profitShown;
    } cases[] = {{true, true, true, true}, {false, true, false, true}, {true, false, true, false}};
    for (const auto& c : cases) {
        Comm::csHs = c.tax ? QStringLiteral("1") : QStringLiteral("0");
        Comm::canSeeCost = c.cost;
        TF_Xsdjcx w;
        w.FormActivate();
        EXPECT_EQ(w.pageGrid(1)->isColumnVisible("taxje"), c.taxShown);
        EXPECT_EQ(w.pageGrid(2)->isColumnVisible("lr"), c.profitShown);
        EXPECT_EQ(w.pageGrid(2)->isColumnVisible("gl_cbj"), c.cost);
        EXPECT_EQ(w.findChild<QPushButton*>("btn_Prin")->isEnabled(), c.cost);
    }
    TF_Xsdjcx w;
    w.advOperatorName = QStringLiteral("admin");
    w.FormActivate();
    EXPECT_TRUE(w.advOperatorName.isEmpty());
    EXPECT_EQ(w.pageModel(0)->totalRowCount(), 2);
}

}  // namespace xsdjcx_test
