/*
 * Checks the sales analysis window TF_Spxsph over March 2024: rankings per goods, slow movers,
 * goods per customer and the customers of one goods. The fixture writes ledger rows straight into
 * jxc_goodslist, so quantities, amounts and profits are known exactly. The tests activate the
 * form, switch to a tab and read its model; some go on to the chart, the printed report or the
 * exported sheet made from it. The last test adds a second warehouse and checks that its sales
 * stay out of the figures of an operator bound to the first.
 */
#include <gtest/gtest.h>

#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>

#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "kit/report/ReportEngine.h"
#include "platform/DataGrid.h"
#include "platform/SheetReader.h"
#include "reports/Spxsph.h"
#include "tests/reports/SpxstjFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace spxsph_test {

using W = TF_Spxsph;

// Besides March's 可乐 (8 bought net, 2 sold net, 6 in stock): 橙汁 bought 50, sold 30 to two members,
// 10 in stock; 雪碧 sold to a member but not bought in the month.
class SpxsphTest : public SpxstjFixture {
protected:
    // The base setup has to run first: 可乐 and 会员甲, which the tests count on, are not inserted
    // here.
    void SetUp() override {
        SpxstjFixture::SetUp();
        exec("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_status) VALUES ('100003', 'K3', '会员丙', 1)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_kc, g_jy) VALUES "
            "('G5', '橙汁', 'CZ', '瓶', '01', 10, 0), ('G6', '雪碧', 'XB', '瓶', '01', 0, 0)");
        ledger("cj", "CJ24031210001", "G5", "橙汁", "100001", "普通供货商", 50, 100, 0);
        ledger("xs", "XS24031310001", "G5", "橙汁", "100002", "会员甲", 20, 80, 20);
        ledger("xs", "XS24031410001", "G5", "橙汁", "100003", "会员丙", 10, 40, 10);
        ledger("xs", "XS24031510001", "G6", "雪碧", "100003", "会员丙", 1, 3, 1);
    }
    // Writes one ledger row directly, without posting a document. The day is cut from the document
    // number: characters 6 and 7 of "CJ24031210001" are "12", giving 2024-03-12, so numbers must
    // keep this layout and lie in March. The total goes into both gl_je and gl_zje, as if there
    // were no tax.
    static void ledger(const char* flag, const char* no, const char* goods, const char* name,
                       const char* party, const char* partyName, double qty, double total, double profit,
                       const char* warehouse = "100001") {
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, ck_name, ghs_sn, "
            "ghs_name, "
            "gl_sl, gl_je, gl_zje, gl_lr) VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?)",
            {QString::fromLatin1(flag), QString::fromLatin1(no),
             QStringLiteral("2024-03-") + QString::fromLatin1(no).mid(6, 2), QString::fromLatin1(goods),
             QString::fromUtf8(name), QString::fromLatin1(warehouse), QString::fromLatin1(party),
             QString::fromUtf8(partyName), qty, total, total, profit});
    }
};

TEST_F(SpxsphTest, RankingsPerGoodsAndTheSlowMoversBySellThrough) {
    W w;
    w.FormActivate();
    // Ranked by net quantity sold, not by stock or number: 30, 2, 1. The 30 of G5 are the sales of
    // 20 and 10 to two members.
    EXPECT_EQ(rows(w.pageModel(W::GoodsTab), {"g_sn"}, {"xssl", "xsje", "g_kc"}),
              (QStringList{"G5|30|120|10", "G1|2|30|6", "G6|1|3|0"}));
    Person p(&w);
    w.pageTabs()->setCurrentIndex(W::SlowTab);
    // 30 sold of 50 bought and 10 in stock: 50 %; 可乐 2 of 8 and 6; 雪碧 was not bought: absent.
    EXPECT_EQ(rows(w.pageModel(W::SlowTab), {"g_sn"}, {"cgsl", "xssl", "zzbl"}),
              (QStringList{"G1|8|2|14.29", "G5|50|30|50"}));
    // Its print names its own period and warehouse.
    p.choose("comCk5", "主仓库");
    Person(&w).fill(w.pageFrom(W::SlowTab), "2024-03-02");
    // The changed start date and warehouse take effect with this run, before the report is
    // prepared.
    p.press(Qt::Key_F2);
    Report report;
    ASSERT_TRUE(w.preparePageReport(W::SlowTab, report));
    const QString text = report.prepare().plainText();
    EXPECT_TRUE(text.contains("统计仓库：主仓库"));
    EXPECT_TRUE(text.contains("2024-03-02"));
    // The old start date in the text would mean that the print took a period other than this
    // page's.
    EXPECT_FALSE(text.contains("2024-03-01"));
}

TEST_F(SpxsphTest, GoodsPerCustomerHasARowForEachPairAndItsChartPlotsTheChosenFigure) {
    W w;
    w.FormActivate();
    Person p(&w);
    w.pageTabs()->setCurrentIndex(W::GoodsCustomerTab);
    EXPECT_EQ(rows(w.pageModel(W::GoodsCustomerTab), {"gsn", "khname"}, {"xssl"}),
              (QStringList{"G5|会员甲|20", "G5|会员丙|10", "G1|会员甲|2", "G6|会员丙|1"}));
    w.cxPage4->setCurrentIndex(1);
    // value(0) gives null when the chart has no series, and the cast gives null for another type;
    // the assertion below catches both before pie is used.
    auto* pie = qobject_cast<QPieSeries*>(w.chart(W::GoodsCustomerTab)->series().value(0));
    ASSERT_TRUE(pie);
    // One slice for each goods and customer pair, so G5 takes two of the four.
    ASSERT_EQ(pie->count(), 4);
    // Both 橙汁 slices are named after the goods; the marks show shares.
    const auto markers = w.chart(W::GoodsCustomerTab)->legend()->markers(pie);
    EXPECT_EQ(markers.at(0)->label(), "橙汁");
    EXPECT_EQ(markers.at(1)->label(), "橙汁");
    EXPECT_TRUE(pie->slices().at(0)->label().endsWith('%'));
    // "销售毛利" on the first tab's chart plots the profit.
    w.pageTabs()->setCurrentIndex(W::GoodsTab);
    w.cxPage1->setCurrentIndex(1);
    p.choose("comNr", "销售毛利");
    auto* bars = qobject_cast<QStackedBarSeries*>(w.chart(W::GoodsTab)->series().value(0));
    ASSERT_TRUE(bars);
    std::vector<double> values;
    // Each set stands for one goods, and sum() gives its figure wherever in the set the value is
    // placed. The profits are 20 + 10 for G5, 10 for G1 and 1 for G6.
    for (QBarSet* set : bars->barSets()) values.push_back(set->sum());
    EXPECT_EQ(values, (std::vector<double>{30, 10, 1}));
}

TEST_F(SpxsphTest, TheCustomerTabAnalysesTheListsGoodsOnEntryAndExportsItsRanking) {
    W w;
    w.FormActivate();
    Person p(&w);
    w.pageTabs()->setCurrentIndex(W::CustomerTab);
    // Nothing picked yet: the first goods by number.
    EXPECT_EQ(p.shown("lblGsn"), "G1");
    EXPECT_EQ(p.shown("lblGname"), "可乐");
    EXPECT_EQ(rows(w.pageModel(W::CustomerTab), {"khname"}, {"xssl"}), QStringList{"会员甲|2"});
    // Typing opens the picker, and its OK button alone reruns the analysis; no F2 is needed.
    p.type("tGoods3", "橙");
    ASSERT_TRUE(w.goodsPicker->isVisible());
    p.click(w.goodsPicker->btnOK);
    EXPECT_EQ(p.shown("lblGsn"), "G5");
    EXPECT_EQ(rows(w.pageModel(W::CustomerTab), {"khname"}, {"xssl"}),
              (QStringList{"会员甲|20", "会员丙|10"}));
    const QString file = home() + "/ranking.xlsx";
    UiScript ui;
    // The answer to the file chooser must be queued before the click that opens it.
    ui.choose(file);
    p.click("btn_Export");
    ASSERT_TRUE(ui.finished());
    SheetReader sheet(file);
    ASSERT_TRUE(sheet.ok()) << sheet.errorText().toStdString();
    QStringList names;
    sheet.readRows(0, [&names](const QStringList& cells) {
        // value(0) yields an empty text for a row without cells, where at(0) would fail.
        names << cells.value(0);
        return true;
    });
    // Only the heading and the two customers are compared; rows that may follow them are left
    // open.
    EXPECT_EQ(names.mid(0, 3), (QStringList{"客户名称", "会员甲", "会员丙"}));
    // An emptied goods box clears the labels and leaves the list.
    p.type("tGoods3", "");
    p.press(Qt::Key_F2);
    EXPECT_EQ(p.shown("lblGsn"), "");
    // The two rows are those of G5, still there from the run before.
    EXPECT_EQ(w.pageModel(W::CustomerTab)->totalRowCount(), 2);
}

TEST_F(SpxsphTest, ABoundOperatorCountsOnlyHisWarehousesOnEveryTab) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100002', '分仓', '')");
    // The list in ck_asn ends each operator number with a comma. The new warehouse has an empty
    // list, so this operator is bound to 主仓库 alone.
    exec("UPDATE jxc_ckxx SET ck_asn = ? WHERE ck_sn = '100001'", {Comm::adminSn + ","});
    // A large sale in the other warehouse, so that a leak shows: G5 would count 130 instead of 30.
    ledger("xs", "XS24031610001", "G5", "橙汁", "100003", "会员丙", 100, 400, 100, "100002");
    Comm::csCgyh = "1";
    Comm::roleSn = "100002";
    W w;
    w.FormActivate();
    for (int tab : {W::GoodsTab, W::ClassTab, W::SlowTab}) {
        QComboBox* box = w.pageWarehouse(tab);
        // A single entry also means that no choice for all warehouses is offered.
        ASSERT_EQ(box->count(), 1) << tab;
        EXPECT_EQ(box->itemText(0), "主仓库");
    }
    EXPECT_EQ(w.pageModel(W::GoodsTab)->value(0, "xssl").toDouble(), 30);
    w.pageTabs()->setCurrentIndex(W::GoodsCustomerTab);
    // With the other warehouse counted, 会员丙 would lead with 110 instead of 会员甲 with 20.
    EXPECT_EQ(w.pageModel(W::GoodsCustomerTab)->value(0, "xssl").toDouble(), 20);
    w.pageTabs()->setCurrentIndex(W::CustomerTab);
    Person p(&w);
    p.type("tGoods3", "橙汁");
    p.press(Qt::Key_F2);
    EXPECT_EQ(rows(w.pageModel(W::CustomerTab), {"khname"}, {"xssl"}),
              (QStringList{"会员甲|20", "会员丙|10"}));
}

}  // namespace spxsph_test
