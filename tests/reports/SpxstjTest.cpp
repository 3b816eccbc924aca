#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QTabWidget>

#include "core/posting/ReportSets.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "kit/GoodsClassTree.h"
#include "kit/ReportSearch.h"
#include "kit/report/Report.h"
#include "kit/report/ReportEngine.h"
#include "platform/DataGrid.h"
#include "reports/Spxstj.h"
#include "tests/reports/SpxstjFixture.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace spxstj_test {

using W = TF_Spxstj;

class SpxstjTest : public SpxstjFixture {};

TEST_F(SpxstjTest, NetSalesPerGoodsAgreeWithTheDailyFileAndTakeTheMarginOverTheTotal) {
    // The sale carries 5 of tax: 40 of its 45 are without tax.
    exec("UPDATE jxc_goodslist SET gl_je = 40 WHERE gl_djh = ?", {kSale});
    W w;
    w.FormActivate();
    // A sale of 3 and a return of 1: the return is a line of -1.
    EXPECT_EQ(rows(w.pageModel(W::SalesTab), {"gl_djh"}, {"gl_sl"}),
              (QStringList{kSaleReturn + "|-1", kSale + "|3"}));
    w.cxPage->setCurrentIndex(W::GoodsPage);
    // Net 2 for 30 with a profit of 15 - 5; the margin is over the total amount 30.
    EXPECT_EQ(rows(w.Q_Sptj2, {"g_sn", "gname"}, {"sl", "zje", "lr", "lrl"}),
              QStringList{"G1|可乐|2|30|10|33.33"});
    // The daily file's per-goods sheet lists the same goods, quantity and amount; its margin is over
    // the amount without tax (10 of 25).
    const ReportSets::Dataset mail = ReportSets::Q_Sptj2("2024-03-01", "2024-03-20");
    const DBO::Rows r = DBO::OpenSelectSql(mail.sql, mail.params);
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "g_sn"), "G1");
    EXPECT_EQ(r.value(0, "sl").toDouble(), 2);
    EXPECT_EQ(r.value(0, "zje").toDouble(), 30);
    EXPECT_EQ(r.value(0, "lrl").toDouble(), 40);
    // The goods box narrows the page that shows.
    Person p(&w);
    p.type("tGoods", "纸巾");
    p.press(Qt::Key_F2);
    EXPECT_EQ(w.Q_Sptj2->totalRowCount(), 0);
}

// "最近供货商名称" is the supplier of the goods' last posted purchase, never the customer of its sales.
TEST_F(SpxstjTest, TheLatestSupplierIsTheOneOfTheGoodsLastPostedPurchase) {
    W w;
    w.FormActivate();
    w.cxPage->setCurrentIndex(W::GoodsPage);
    EXPECT_EQ(column(w.Q_Sptj2, "ghsname"), QStringList{"普通供货商"});
    receiptFrom("100009", "CJ24030810001", "2024-03-08", {{"G1", 4, 9}});
    Person p(&w);
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w.Q_Sptj2, "ghsname"), QStringList{"茶园"});
    const ReportSets::Dataset mail = ReportSets::Q_Sptj2("2024-03-01", "2024-03-20");
    EXPECT_EQ(DBO::OpenSelectSql(mail.sql, mail.params).text(0, "ghsname"), "茶园");
}

TEST_F(SpxstjTest, AClassMatchesItsSubClassesAndAllClassesMatchEveryGoods) {
    // 饮料 and 日用 under the root, 碳酸 under 饮料.
    exec("UPDATE jxc_goodsclass SET gc_key = 10 + gc_key, gc_pid = 1 WHERE gc_sn IN ('01', '02')");
    exec("INSERT INTO jxc_goodsclass (gc_sn, gc_name, gc_key, gc_pid) VALUES ('0101', '碳酸', 13, 11)");
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_kc, g_jy) VALUES "
        "('G3', '雪碧', 'XB', '瓶', '0101', 2, 0, 0)");
    receiptFrom("100001", "CJ24030810001", "2024-03-08", {{"G3", 2, 10}});
    sale("XS24031210001", "2024-03-12 09:00:00", {{"G3", 4, 2}, {"G2", 2, 1}});
    W w;
    w.FormActivate();
    Person p(&w);
    w.cxPage->setCurrentIndex(W::GoodsPage);
    EXPECT_EQ(column(w.Q_Sptj2, "g_sn"), (QStringList{"G1", "G2", "G3"}));
    // A header sort reorders the page's whole statement: amounts 30, 8 and 2.
    w.Q_Sptj2->sortBy("zje", Qt::DescendingOrder);
    EXPECT_EQ(column(w.Q_Sptj2, "g_sn"), (QStringList{"G1", "G3", "G2"}));
    p.click("tsplb");
    w.findChild<GoodsClassTree*>("DBTreeView")->findClass("饮料");
    p.click("btnOk2");
    EXPECT_EQ(column(w.Q_Sptj2, "g_sn"), (QStringList{"G1", "G3"}));
    w.cxPage->setCurrentIndex(W::ClassPage);
    EXPECT_EQ(rows(w.Q_Sptj3, {"gcname"}, {"sl", "zje"}), (QStringList{"饮料|2|30", "碳酸|2|8"}));
}

// Each grouped page's rows as "key|name|quantity|amount|profit|margin".
QStringList statisticsRows(const ReportSets::Dataset& d, const char* key, const char* name) {
    const DBO::Rows r = DBO::OpenSelectSql(d.sql, d.params);
    QStringList out;
    for (int i = 0; i < r.count(); ++i) {
        QStringList cells{r.text(i, QString::fromLatin1(key)), r.text(i, QString::fromLatin1(name))};
        for (const char* f : {"sl", "zje", "lr", "lrl"})
            cells << QString::number(r.value(i, QString::fromLatin1(f)).toDouble(), 'g', 10);
        out << cells.join('|');
    }
    return out;
}

TEST_F(SpxstjTest, PerGoodsAndPerClassSumsUnderLedgerAndGoodsFilters) {
    // 雪碧 in 碳酸 under 饮料, 果汁 in 饮料 beside 可乐 (which nets 2 for 30 with 10 of profit); every
    // sale line costs 10 a piece.
    exec("INSERT INTO jxc_goodsclass (gc_sn, gc_name, gc_key) VALUES ('0101', '碳酸', 3)");
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_kc, g_jy) VALUES "
        "('G3', '雪碧', 'XB', '瓶', '0101', 10, 0, 0), ('G4', '果汁', 'GZ', '瓶', '01', 10, 0, 0)");
    receiptFrom("100009", "CJ24030810001", "2024-03-08", {{"G3", 10, 10}, {"G4", 10, 5}});
    sale("XS24031210001", "2024-03-12 09:00:00", {{"G3", 12, 4}, {"G4", 25, 2}});
    sale("XS24031510001", "2024-03-15 09:00:00", {{"G2", 16, 2}});
    const QString cola = "G1|可乐|2|30|10|33.33", tissue = "G2|纸巾|2|32|12|37.5",
                  sprite = "G3|雪碧|4|48|8|16.67", juice = "G4|果汁|2|50|30|60";
    // 饮料's margin is over its own totals (40 of 80), not the mean of its goods' margins.
    const QStringList classes{"01|饮料|4|80|40|50", "0101|碳酸|4|48|8|16.67", "02|日用|2|32|12|37.5"};
    const QString march = "gl.gl_kdrq >= '2024-03-01' AND gl.gl_kdrq <= '2024-03-31 23:59:59'";
    const struct {
        const char* what;
        QStringList ledger;
        QString classSn;
        QStringList perGoods, perClass;
    } cases[] = {
        {"everything", {march}, {}, {cola, tissue, sprite, juice}, classes},
        {"a class with its sub-class", {march}, "01", {cola, sprite, juice}, classes.mid(0, 2)},
        {"returns of a class",
         {march, "gl.gl_flag = 'xt'"},
         "01",
         {"G1|可乐|-1|-15|-5|33.33"},
         {"01|饮料|-1|-15|-5|33.33"}},
        {"a goods text outside the class", {march, "gl.g_name LIKE '%纸%'"}, "01", {}, {}},
        {"a month without sales",
         {"gl.gl_kdrq >= '2024-02-01' AND gl.gl_kdrq <= '2024-02-29 23:59:59'"},
         {},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportSearch goods;
        goods.classSn = c.classSn;
        goods.classPrefix("g.gc_sn");
        const ReportSets::SalesFilter f{c.ledger, {}, goods.conditions, goods.params};
        EXPECT_EQ(statisticsRows(ReportSets::Q_Sptj2(f, ReportSets::MarginOver::Total), "g_sn", "gname"),
                  c.perGoods);
        EXPECT_EQ(statisticsRows(ReportSets::Q_Sptj3(f, ReportSets::MarginOver::Total), "gc_sn", "gcname"),
                  c.perClass);
    }
    // The daily file's sheets give the same rows for the month (without tax, the amount is the total).
    EXPECT_EQ(statisticsRows(ReportSets::Q_Sptj2("2024-03-01", "2024-03-31"), "g_sn", "gname"),
              (QStringList{cola, tissue, sprite, juice}));
    EXPECT_EQ(statisticsRows(ReportSets::Q_Sptj3("2024-03-01", "2024-03-31"), "gc_sn", "gcname"), classes);
}

TEST_F(SpxstjTest, TheFilterDialogsChoiceOutlivesAReopeningUntilConfirmedAnew) {
    W* w = F_Spxstj();
    const auto filter = [w](const char* kind, bool confirm) {
        UiScript ui;
        ui.modal("TF_Spxstj_Cx", [kind, confirm](QDialog& d) {
            Person in(&d);
            in.choose("comDj", QString::fromUtf8(kind));
            in.press(confirm ? Qt::Key_F5 : Qt::Key_Escape);
            return d.result();
        });
        Person(w).click("btn_Search1");
        EXPECT_TRUE(ui.finished());
    };
    w->FormActivate();
    filter("退货单", true);
    EXPECT_EQ(column(w->pageModel(W::SalesTab), "gl_djh"), QStringList{kSaleReturn});
    filter("所有单据", false);  // left with Esc: nothing changes
    // Closed and opened again, the window still lists returns only.
    w->reject();
    w->FormActivate();
    EXPECT_EQ(column(w->pageModel(W::SalesTab), "gl_djh"), QStringList{kSaleReturn});
    filter("所有单据", true);
    EXPECT_EQ(column(w->pageModel(W::SalesTab), "gl_djh"), (QStringList{kSaleReturn, kSale}));
}

TEST_F(SpxstjTest, SuppliersSellThroughWithSalesCreditedToTheLastSupplier) {
    // 可乐 was last bought from 茶园; 橙汁 of 果园 was bought before the month and sold in it.
    receiptFrom("100009", "CJ24030810001", "2024-03-08", {{"G1", 4, 9}});
    exec("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('100010', '果园', 'GY', 0)");
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_kc, g_jy) VALUES "
        "('G4', '橙汁', 'CZ', '瓶', '01', 3, 0, 0)");
    receiptFrom("100010", "CJ24020110001", "2024-02-01", {{"G4", 3, 5}});
    sale("XS24031210001", "2024-03-12 09:00:00", {{"G4", 6, 1}});
    W w;
    w.FormActivate();
    Person p(&w);
    w.pageTabs()->setCurrentIndex(W::SupplierTab);
    EXPECT_EQ(p.shown("tghs2"), "全部供货商");
    // Purchases stay with the supplier of each receipt; a supplier without sales sells 0 %, one
    // without purchases in the period too.
    EXPECT_EQ(rows(w.pageModel(W::SupplierTab), {"ghs_name"}, {"jhsl", "jhje", "xssl", "xsje", "xswcl"}),
              (QStringList{"普通供货商|28|180|0|0|0", "茶园|9|36|2|30|22.22", "果园|0|0|1|6|0"}));
    // The lines follow the supplier row: every ledger row of the goods last bought from it.
    EXPECT_EQ(column(w.pageLinesModel(W::SupplierTab), "g_sn"), QStringList{"G2"});
    ASSERT_TRUE(p.clickCell("cxGrid21", 1, "ghs_name"));
    EXPECT_EQ(w.pageLinesCaption(W::SupplierTab)->text(), "供货商商品销售明细：茶园");
    EXPECT_EQ(column(w.pageLinesModel(W::SupplierTab), "gl_djh"),
              (QStringList{kSaleReturn, kSale, "CJ24030810001", kReturn, kPaid}));
    // One supplier picked by typing, then all of them again.
    p.type("tghs2", "茶");
    p.press(Qt::Key_F5);
    EXPECT_EQ(column(w.pageModel(W::SupplierTab), "ghs_name"), QStringList{"茶园"});
    p.click("cbAll");
    EXPECT_EQ(p.shown("tghs2"), "全部供货商");
    EXPECT_EQ(w.pageModel(W::SupplierTab)->totalRowCount(), 3);
}

TEST_F(SpxstjTest, MemberConsumptionCountsEveryLineAndSplitsWholesaleFromRetail) {
    // Two identical lines of one retail sale paid by bank card.
    sale("XS24031210001", "2024-03-12 09:00:00", {{"G2", 5, 1}, {"G2", 5, 1}});
    exec("UPDATE jxc_lsxsd SET ls_zt = 'pos', pos_zffs = 3 WHERE gl_djh = 'XS24031210001'");
    W w;
    w.FormActivate();
    Person p(&w);
    w.pageTabs()->setCurrentIndex(W::MemberTab);
    const SqlRowModel* m = w.pageModel(W::MemberTab);
    EXPECT_EQ(rows(m, {"g_sn", "zffs"}, {"sl", "zje"}),
              (QStringList{"G2|银行卡结帐|1|5", "G2|银行卡结帐|1|5", "G1||3|45", "G1||-1|-15"}));
    EXPECT_EQ(w.pageGrid(W::MemberTab)->footerText("sl").toDouble(), 4);
    const struct {
        const char* status;
        int rows;
    } cases[] = {{"批发", 2}, {"零售", 2}, {"所有", 4}};
    for (const auto& c : cases) {
        p.choose("comZt", QString::fromUtf8(c.status));
        p.press(Qt::Key_F2);
        EXPECT_EQ(m->totalRowCount(), c.rows) << c.status;
    }
    // The member picked here filters the first tab's lines too, until the next activation.
    exec("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_status) VALUES ('100003', 'K3', '会员丙', 1)");
    exec("UPDATE jxc_goodslist SET ghs_sn = '100003' WHERE gl_djh = ?", {kSaleReturn});
    p.type("tHy3", "会员甲");
    p.press(Qt::Key_F5);
    EXPECT_EQ(Comm::argKhSn, "100002");
    w.pageTabs()->setCurrentIndex(W::SalesTab);
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w.pageModel(W::SalesTab), "gl_djh"),
              (QStringList{"XS24031210001", "XS24031210001", kSale}));
    w.FormActivate();
    EXPECT_EQ(w.pageModel(W::SalesTab)->totalRowCount(), 4);
}

TEST_F(SpxstjTest, TheChartPagePrintsAndExportsNothingAndTheListsPrintTheirFooters) {
    W w;
    w.FormActivate();
    Person p(&w);
    Report lines;
    ASSERT_TRUE(w.prepareVisibleReport(lines));
    const QString text = lines.prepare().plainText();
    for (const char* shown : {"销售统计报表", "统计仓库：所有仓库", "共2条记录", "总数量：", "总毛利："})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    w.cxPage->setCurrentIndex(W::ChartPage);
    auto* bars = qobject_cast<QStackedBarSeries*>(w.chart()->series().value(0));
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->count(), 1);
    EXPECT_EQ(bars->barSets().at(0)->label(), "饮料");
    EXPECT_EQ(bars->barSets().at(0)->at(0), 30);
    EXPECT_EQ(w.chart()->title(), "分类销售额(2024-03-01至2024-03-20) 统计仓库：所有仓库");
    p.click("rBzt");
    ASSERT_TRUE(qobject_cast<QPieSeries*>(w.chart()->series().value(0)));
    Report none;
    EXPECT_FALSE(w.prepareVisibleReport(none));
    UiScript ui;  // neither a file chooser nor a preview may show
    p.click("btn_Export");
    p.click("btn_Prin");
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(SpxstjTest, ViewDocumentPreviewsSalesAndReturnsOnly) {
    receiptFrom("100009", "CJ24030810001", "2024-03-08", {{"G1", 4, 9}});  // 可乐 now from 茶园
    W w;
    w.FormActivate();
    Person p(&w);
    {
        UiScript ui;
        ui.modal("dlgPrintPreview", [](QDialog&) { return 0; });
        p.click("btn_Ck");  // the newest line, the customer return
        EXPECT_TRUE(ui.finished());
    }
    // The supplier's lines stand on a receipt: nothing to preview.
    w.pageTabs()->setCurrentIndex(W::SupplierTab);
    ASSERT_EQ(column(w.pageLinesModel(W::SupplierTab), "gl_djh"), QStringList{kOwing});
    UiScript ui;
    p.click("btn_Ck");
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(SpxstjTest, AYearOfStatisticsDoesNotWaitForASaleBeingPostedElsewhere) {
    W w;
    w.FormActivate();
    w.pageFrom(W::SalesTab)->setDate(QDate(2024, 1, 1));
    w.cxPage->setCurrentIndex(W::GoodsPage);
    const bool held = WhileAnotherConnectionHolds(
        {QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje, gl_je, "
            "gl_lr) VALUES ('xs', 'XS24031510001', '2024-03-15', 'G2', '纸巾', 1, 2, 2, 1)")},
        [&] {
            Person(&w).press(Qt::Key_F2);
            // What the other desk has not committed yet is not counted.
            EXPECT_EQ(column(w.Q_Sptj2, "g_sn"), QStringList{"G1"});
        });
    EXPECT_TRUE(held);
}

}  // namespace spxstj_test
