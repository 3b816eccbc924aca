/*
 * Seeds one small set of business documents around a fixed day and checks the figures, day and
 * month tables, chart and links of the statistics window against totals worked out by hand. Each
 * test starts from the rows written in SetUp, may change them or the login globals, then fetches
 * the window, activates it and acts on it as a user through Person. The summary is read as label
 * text, the tables through their row models. The amounts are linked across tests, so changing one
 * seeded row shifts several expected values at once.
 */
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Inventory.h"
#include "kit/MenuEntry.h"
#include "kit/SqlRowModel.h"
#include "reports/Yyfx.h"
#include "tests/reports/LedgerRows.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace yyfx_test {

using LedgerRows::Add;

// Today is 2021-03-20. The main warehouse took a receipt today and one on the 10th (and one not audited),
// returned goods, sold, took a customer return, sent a transfer to the branch and got one back, lost and
// found goods; the branch (bound to operator 100002) sold once. Money moved with the supplier and a
// customer today.
class YyfxTest : public ReportsFixture {
protected:
    // The base set-up runs first because every exec below needs its database. The clock is fixed
    // before a test activates the window, since activation takes its period from today.
    void SetUp() override {
        ReportsFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2021, 3, 20), QTime(10, 0)));
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200002', '分仓', '100002,')");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_status) VALUES ('300001', 'K300', '百货商店', "
            "1)");
        // The last receipt has j_status 0 and today's date, so only its status can keep it out.
        // Its 9 pieces and 900 would turn cgsl=5 into 14 and cgje=500.00 into 1400.00.
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_status) VALUES "
            "('CJ21032010001', '100009', '200001', '2021-03-20', 1), "
            "('CJ21031010001', '100009', '200001', '2021-03-10', 1), "
            "('CJ21032010002', '100009', '200001', '2021-03-20', 0)");
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl, jh_zje) VALUES ('CJ21032010001', '10000001', 5, 500), "
            "('CJ21031010001', '10000001', 2, 200), ('CJ21032010002', '10000001', 9, 900)");
        exec(
            "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_status) VALUES "
            "('CT21032010001', '100009', '200001', '2021-03-20', 1)");
        exec(
            "INSERT INTO jxc_thsp (gl_djh, g_sn, th_sl, th_zje) VALUES ('CT21032010001', '10000001', 1, "
            "100)");
        // Sales and customer returns are stored with a time of day, while receipts carry a bare
        // date. A period ending on the 20th must still take in 09:40 of that day.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_status) VALUES "
            "('XS21032010001', '300001', '200001', '2021-03-20 09:30:00', 1), "
            "('XS21032010002', '300001', '200002', '2021-03-20 09:40:00', 1)");
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) VALUES ('XS21032010001', '10000001', 3, "
            "360), "
            "('XS21032010002', '10000002', 1, 50)");
        exec(
            "INSERT INTO jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_status) VALUES "
            "('XT21032010001', '300001', '200001', '2021-03-20 09:50:00', 1)");
        exec(
            "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_sl, th_zje) VALUES ('XT21032010001', '10000001', 1, "
            "120)");
        // The two transfers run in opposite directions with different quantities, 4 out of the
        // main warehouse and 7 back, so a total shows which of them it counted.
        exec(
            "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status) VALUES "
            "('DB21032010001', '200001', '200002', '2021-03-20', 1), "
            "('DB21032010002', '200002', '200001', '2021-03-20', 1)");
        exec(
            "INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl) VALUES ('DB21032010001', '10000001', 4), "
            "('DB21032010002', '10000002', 7)");
        exec(
            "INSERT INTO jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status) VALUES ('BS21032010001', '200001', "
            "'2021-03-20', 1)");
        exec(
            "INSERT INTO jxc_bssp (gl_djh, g_sn, bs_sl, bs_zje) VALUES ('BS21032010001', '10000001', 1, 10)");
        exec(
            "INSERT INTO jxc_byd (gl_djh, ck_sn, by_byrq, by_status) VALUES ('BY21032010001', '200001', "
            "'2021-03-20', 1)");
        exec(
            "INSERT INTO jxc_bysp (gl_djh, g_sn, by_sl, by_zje) VALUES ('BY21032010001', '10000001', 2, 20)");
        // Stock value is quantity times cost: 10 x 18.5 + 3 x 35 = 290. The 100 pieces of 00000000
        // would raise the quantity from 13 to 113 and the value to 390 if they were counted.
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) VALUES ('10000001', '200001', 10, 18.5), "
            "('10000002', '200002', 3, 35), ('00000000', '200001', 100, 1)");
        // Amounts due stand in k_yfje and amounts paid in k_sfje, on separate rows. Today has two
        // supplier rows but ghsds expects 1, so only the payment is counted as a document, and
        // likewise for the customer.
        exec(
            "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_type, k_djlx, k_ghskh, k_yfje, k_sfje) VALUES "
            "('CJ21032010001', '2021-03-20', 'ghs', 'YF', '100009', 500, 0), "
            "('FK21032010001', '2021-03-20 11:00:00', 'ghs', 'FK', '100009', 0, 300), "
            "('XS21032010001', '2021-03-20 09:30:00', 'kh', 'XS', '300001', 360, 0), "
            "('SK21032010001', '2021-03-20', 'kh', 'SK', '300001', 0, 200.5), "
            "('FK21031010001', '2021-03-10', 'ghs', 'FK', '100009', 0, 50)");
        // clang-format off
        Add({"cj", "CJ21032010001", "2021-03-20", "10000001", "200001", 5, 100, 500});
        // The ledger repeats the audited purchase and sales documents above, and the two sets must
        // agree. The receipt with status 0 has no row here.
        Add({"cj", "CJ21031010001", "2021-03-10", "10000001", "200001", 2, 100, 200});
        // Returns carry negative quantity and amount, so plain sums give net figures: 500 - 100 =
        // 400 for today's purchases.
        Add({"ct", "CT21032010001", "2021-03-20", "10000001", "200001", -1, 100, -100});
        // The extra last number is the cost of one piece. Net cost of sales is 3 x 100 - 1 x 100 +
        // 1 x 35 = 235, which is the xscb expected for today.
        Add({"xs", "XS21032010001", "2021-03-20 09:30:00", "10000001", "200001", 3, 120, 360, 100});
        Add({"xt", "XT21032010001", "2021-03-20 09:50:00", "10000001", "200001", -1, 120, -120, 100});
        Add({"xs", "XS21032010002", "2021-03-20 09:40:00", "10000002", "200002", 1, 50, 50, 35});
        // clang-format on
    }

    static QString shown(TF_Yyfx* w, const char* label) {
        return w->value(QString::fromLatin1(label))->text();
    }
    // Each value is joined to its label, so a failed list comparison names the figure that
    // differs. The order follows the labels passed in, and the expected list must keep the same
    // order.
    static QStringList figures(TF_Yyfx* w, const QStringList& labels) {
        QStringList out;
        for (const QString& l : labels) out << l + "=" + w->value(l)->text();
        return out;
    }
};

TEST_F(YyfxTest, TodayLimitsTheDocumentsWhileTheStockStaysCurrent) {
    TF_Yyfx* w = F_Yyfx();
    w->FormActivate();
    Person p(w);
    const QStringList labels{"cgds", "cgsl",   "cgje",  "cgthds", "cgzsl", "cgzje", "xsds",  "xssl",
                             "xsje", "xsthds", "xszje", "djzs",   "dczl",  "drzl",  "bsds",  "bsje",
                             "byds", "bysl",   "kczl",  "kczj",   "ghsds", "yfghs", "sfghs", "khds",
                             "yskh", "sskh",   "xscb",  "xslr",   "xsmll"};
    // Activation shows today; the receipt not audited and the one of the 10th do not count; the stock
    // leaves out the odd-goods code.
    const QStringList today{
        "cgds=1",        "cgsl=5",        "cgje=500.00元", "cgthds=1",       "cgzsl=4",        "cgzje=400.00",
        "xsds=2",        "xssl=4",        "xsje=410.00元", "xsthds=1",       "xszje=290.00",   "djzs=2",
        "dczl=11",       "drzl=11",       "bsds=1",        "bsje=10.00元",   "byds=1",         "bysl=2",
        "kczl=13",       "kczj=290.00元", "ghsds=1",       "yfghs=500.00元", "sfghs=300.00元", "khds=1",
        "yskh=360.00元", "sskh=200.50元", "xscb=235.00元", "xslr=55.00元",   "xsmll=18.97%"};
    // Net sales are 360 + 50 - 120 = 290. Less the cost of 235 that leaves a profit of 55, and 55
    // / 290 gives the margin of 18.97%. Across all warehouses both transfers count on both sides,
    // 4 + 7 = 11.
    EXPECT_EQ(figures(w, labels), today);
    EXPECT_EQ(shown(w, "date1"), "2021-03-20");
    // The time comes from the fixed clock, so this label would vary from run to run without the
    // Clock::set in SetUp.
    EXPECT_EQ(shown(w, "date3"), "2021-03-20 10:00:00");
    // A month typed into the period: the 10th's receipt and payment join; the stock is the same.
    // Reached with Tab: a click on a date field with a calendar steps the year it lands on.
    p.find<QDateEdit>("tdate11")->setFocus(Qt::TabFocusReason);
    p.type("tdate11", "2021-03-01");
    // The typed date has to reach the page before F2 runs the statistics; otherwise the checks
    // below would still read today's figures.
    EXPECT_EQ(w->pageFrom(TF_Yyfx::Summary)->date(), QDate(2021, 3, 1));
    p.press(Qt::Key_F2);
    EXPECT_EQ(shown(w, "cgds"), "2");
    // 500 of today plus 200 of the 10th. The return is not taken off here, as it is only in cgzje.
    EXPECT_EQ(shown(w, "cgje"), "700.00元");
    // The payments of 300 and 50 went to the same supplier, so 2 is a count of payments, not of
    // suppliers.
    EXPECT_EQ(shown(w, "ghsds"), "2");
    EXPECT_EQ(shown(w, "kczj"), "290.00元");
    // F3 goes back to today.
    p.press(Qt::Key_F3);
    EXPECT_EQ(w->pageFrom(TF_Yyfx::Summary)->date(), QDate(2021, 3, 20));
    EXPECT_EQ(figures(w, labels), today);
    // A reopening starts on today again.
    p.find<QDateEdit>("tdate11")->setFocus(Qt::TabFocusReason);
    p.type("tdate11", "2021-03-01");
    // The month is searched as well as typed, so the reopening must replace both the date and the
    // figures already shown.
    p.click("btnSearch1");
    w->FormActivate();
    EXPECT_EQ(w->pageFrom(TF_Yyfx::Summary)->date(), QDate(2021, 3, 20));
    EXPECT_EQ(shown(w, "cgds"), "1");
}

TEST_F(YyfxTest, OneWarehouseCountsItsSentTransfersInBothTotals) {
    TF_Yyfx* w = F_Yyfx();
    w->FormActivate();
    Person p(w);
    // Choosing a warehouse runs the statistics by itself.
    p.choose("comCk", "总仓");
    // Only the transfer of 4 sent by the main warehouse is counted, and it appears as both
    // outgoing and incoming; the 7 received back are in neither. Stock is 10 x 18.5 = 185.
    // Supplier payments stay at 300 because the rows in jxc_ysyfk name no warehouse.
    EXPECT_EQ(figures(w, {"djzs", "dczl", "drzl", "xsds", "xsje", "kczl", "kczj", "sfghs"}),
              (QStringList{"djzs=1", "dczl=4", "drzl=4", "xsds=1", "xsje=360.00元", "kczl=10",
                           "kczj=185.00元", "sfghs=300.00元"}));
}

TEST_F(YyfxTest, TheSummaryMarginDividesByTotalsTheTablesByAmountsWithoutTax) {
    // A taxed sale: 100 without tax, 113 with it, 40 profit.
    exec(
        "UPDATE jxc_goodslist SET gl_je = 100, gl_zje = 113, gl_taxje = 13, gl_lr = 40 WHERE gl_djh = "
        "'XS21032010002'");
    // The other sales and the customer return go, so the margin rests on one sale. The purchase
    // rows stay and feed the cgje checks further down.
    exec("DELETE FROM jxc_goodslist WHERE gl_flag IN ('xs', 'xt') AND gl_djh <> 'XS21032010002'");
    exec("INSERT INTO jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) VALUES ('2021-03', '200002', 3, 105)");
    TF_Yyfx* w = F_Yyfx();
    w->FormActivate();
    Person p(w);
    // 40 profit over the total of 113 with tax is 35.4%, whereas the tables divide by the 100
    // without tax and show 40.
    EXPECT_EQ(shown(w, "xsmll"), "35.4%");
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(TF_Yyfx::Daily);
    SqlRowModel* daily = w->pageModel(TF_Yyfx::Daily);
    // The sale at 09:40 falls into its day with that day's receipt: one row a day, whatever the time.
    ASSERT_EQ(daily->totalRowCount(), 2);
    // Rows run from the earlier day to the later: row 0 is the 10th, with a purchase only, and row
    // 1 is the 20th with the sale.
    const int sale = 1;
    EXPECT_EQ(daily->text(sale, "gl_kdrq"), "2021-03-20");
    EXPECT_DOUBLE_EQ(daily->value(sale, "lrl").toDouble(), 40);
    // Cost is the amount without tax less the profit, 100 - 40 = 60.
    EXPECT_DOUBLE_EQ(daily->value(sale, "xscb").toDouble(), 60);
    EXPECT_GT(daily->value(sale, "cgje").toDouble(), 0);
    // Purchases are net of returns: 200 on the 10th and 500 - 100 = 400 on the 20th.
    EXPECT_DOUBLE_EQ(daily->value(0, "cgje").toDouble() + daily->value(sale, "cgje").toDouble(), 600);
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(TF_Yyfx::Monthly);
    // The month page opens with its period starting in January, yet only March has data, hence the
    // single row below.
    EXPECT_EQ(p.find<QSpinBox>("yue1")->value(), 1);
    SqlRowModel* monthly = w->pageModel(TF_Yyfx::Monthly);
    ASSERT_EQ(monthly->totalRowCount(), 1);
    EXPECT_DOUBLE_EQ(monthly->value(0, "lrl").toDouble(), 40);
    EXPECT_DOUBLE_EQ(monthly->value(0, "xscb").toDouble(), 60);
    EXPECT_DOUBLE_EQ(monthly->value(0, "cgje").toDouble(), 600);
}

TEST_F(YyfxTest, ABoundOperatorsDaysAndMonthsCountHisWarehousesOnly) {
    exec("INSERT INTO jxc_role (r_sn, r_name, tjgl) VALUES ('100002', '统计', '1111111111111')");
    exec(
        "INSERT INTO jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) VALUES ('2021-03', '200001', 10, 185), "
        "('2021-03', '200002', 3, 105)");
    // These globals are set before the window is fetched and activated, because activation must
    // already see operator 100002, whose number stands in the branch's ck_asn.
    Comm::csCgyh = QStringLiteral("1");
    Comm::adminSn = QStringLiteral("100002");
    Comm::roleSn = QStringLiteral("100002");
    TF_Yyfx* w = F_Yyfx();
    w->FormActivate();
    Person p(w);
    // The single entry is his own warehouse; there is no choice that covers all of them.
    ASSERT_EQ(p.find<QComboBox>("comCk")->count(), 1);
    EXPECT_EQ(shown(w, "xsds"), "1");
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(TF_Yyfx::Daily);
    SqlRowModel* daily = w->pageModel(TF_Yyfx::Daily);
    // One row instead of two: the 10th had only a main warehouse receipt, so that day drops out
    // for him.
    ASSERT_EQ(daily->totalRowCount(), 1);
    EXPECT_EQ(daily->text(0, "gl_kdrq"), "2021-03-20");
    // The chart of the days, by the content chosen.
    p.click("rChart2");
    p.choose("comNr", "销售数量");
    // An empty series list yields a null pointer here, and the cast passes it on, so the assertion
    // below stops the test before it is used.
    auto* bars = qobject_cast<QAbstractBarSeries*>(w->chart(TF_Yyfx::Daily)->series().value(0));
    ASSERT_TRUE(bars);
    // The bar is the one piece sold by the branch; the amount would have given 50.
    EXPECT_EQ(bars->barSets().value(0)->at(0), 1);
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(TF_Yyfx::Monthly);
    SqlRowModel* monthly = w->pageModel(TF_Yyfx::Monthly);
    ASSERT_EQ(monthly->totalRowCount(), 1);
    // The branch's 3 pieces alone; with the main warehouse it would be 13.
    EXPECT_DOUBLE_EQ(monthly->value(0, "sl").toDouble(), 3);
    EXPECT_DOUBLE_EQ(monthly->value(0, "xsje").toDouble(), 50);
    EXPECT_DOUBLE_EQ(monthly->value(0, "cgsl").toDouble(), 0);  // no purchases in his warehouse
}

TEST_F(YyfxTest, EachLinkOpensItsWindow) {
    TF_Yyfx* w = F_Yyfx();
    w->FormActivate();
    Person p(w);
    UiScript ui;
    QStringList opened;
    // Runs while each window is open and notes its object name, title and current tab, with -1 for
    // a window without tabs. It then returns Rejected, so the click that opened the window can
    // return.
    const auto seen = [&opened](QDialog& d) {
        const auto* tabs = d.findChild<QTabWidget*>();
        opened << d.objectName() + "|" + d.windowTitle() + "|" +
                      QString::number(tabs ? tabs->currentIndex() : -1);
        return int(QDialog::Rejected);
    };
    // The names stand in the same order as the links clicked below, and the checks by index in
    // opened rely on that order.
    for (const char* name : {"TF_Spcgtj", "TF_Spxstj", "TF_Kcdb", "TF_Bsby", "TF_Kccx", "TF_Spxsph"})
        ui.modal(QString::fromLatin1(name), seen);
    for (const char* link : {"lnkCgqk", "lnkXsqk", "lnkKcdb", "lnkBsby", "lnkKczk", "lnkCwfx"}) p.click(link);
    // Must be an assertion that ends the test, since the lines below index into the list up to 5.
    ASSERT_EQ(opened.size(), 6);
    EXPECT_TRUE(opened[0].startsWith("TF_Spcgtj|"));
    EXPECT_TRUE(opened[1].startsWith("TF_Spxstj|"));
    // The ending is the tab index noted by the handler: 1 is the second tab, as indexes start at
    // 0.
    EXPECT_TRUE(opened[2].startsWith("TF_Kcdb|") && opened[2].endsWith("|1")) << opened[2].toStdString();
    EXPECT_TRUE(opened[3].startsWith("TF_Bsby|") && opened[3].endsWith("|1")) << opened[3].toStdString();
    EXPECT_TRUE(opened[4].startsWith("TF_Kccx|库存商品变动查询|")) << opened[4].toStdString();
    EXPECT_TRUE(opened[5].startsWith("TF_Spxsph|"));
    // The stock query has its own caption again; the transfer and loss windows took the caller and
    // started on their audit tabs.
    EXPECT_TRUE(ui.finished());
    EXPECT_TRUE(Comm::argCaller.isEmpty());
    // Opened from its menu entry the window must show its usual caption, not the one it had when
    // the link opened it.
    EXPECT_EQ(FaceWindow(Inventory::MenuEntries(), Inventory::Names::TF_Kccx)->windowTitle(), "当前库存查询");
}

}  // namespace yyfx_test
