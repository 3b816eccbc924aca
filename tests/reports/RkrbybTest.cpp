/*
 * Checks the summaries of goods received per day and per month, first through the window and then
 * by running the statements of ReportSets directly. SetUp() writes ledger rows of several kinds,
 * of which only receipts and returns may be counted, and the tests compare the summed rows as
 * joined text. They then follow a summary row down to the ledger rows listed below it. Clock,
 * operator, role and settings are global state that a test has to set before it activates the
 * window.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "core/posting/ReportSets.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "reports/Rkrbyb.h"
#include "tests/reports/LedgerRows.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace rkrbyb_test {

using LedgerRows::Add;

// Receipts of 2021 into two warehouses: on 2021-03-05 10 bought and 3 returned; one receipt in
// February, May and December each; a sale, a transfer and a count that never show; the branch bound to
// operator 100002 alone.
class RkrbybTest : public ReportsFixture {
protected:
    // The headers entered by ReportsFixture have no ledger rows, so the summaries rest on the
    // Add() calls below. The clock stands in March 2021, which leaves February, May and December
    // outside the current month.
    void SetUp() override {
        ReportsFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2021, 3, 20), QTime(10, 0)));
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200002', '分仓', '100002,')");
        // clang-format off
        Add({"cj", "CJ21030510001", "2021-03-05", "10000001", "200001", 10, 10, 100});
        // Nets the receipt of the same day and goods: 10 - 3 = 7 pieces and 100 - 30 = 70.
        Add({"ct", "CT21030510001", "2021-03-05", "10000001", "200001", -3, 10, -30});
        Add({"cj", "CJ21030610001", "2021-03-06", "10000002", "200002", 2, 35, 70});
        Add({"cj", "CJ21022010001", "2021-02-20", "10000001", "200001", 1, 10, 10});
        Add({"cj", "CJ21051010001", "2021-05-10", "10000001", "200001", 4, 10, 40});
        Add({"cj", "CJ21121010001", "2021-12-10", "10000001", "200001", 5, 10, 50});
        // This row and the two after it share day, goods and warehouse with the netted receipt, so
        // counting any of them would change the expected 7 and 70.
        Add({"xs", "XS21030510001", "2021-03-05", "10000001", "200001", 2, 20, 40});
        Add({"db", "DB21030510001", "2021-03-05", "10000001", "200001", -1, 10, -10});
        Add({"pd", "PD21030510001", "2021-03-05", "10000001", "200001", 1, 10, 10});
        // clang-format on
    }

    // The period column is a parameter because the daily page names it gl_kdrq and the monthly one
    // tjrq. Quantities and sums go through double, so 7.00 and 7 compare alike.
    static QStringList rows(const SqlRowModel& m, const char* period) {
        QStringList out;
        for (int r = 0; r < m.totalRowCount(); ++r)
            out << m.text(r, period) + "|" + m.text(r, "g_sn") + "|" +
                       QString::number(m.value(r, "sl").toDouble()) + "|" +
                       QString::number(m.value(r, "zje").toDouble());
        return out;
    }
};

// Opens on the daily page with the dates the window takes from the clock, which is why only March
// shows up. The newest day comes first.
TEST_F(RkrbybTest, DailyRowsAreNetOfReturnsAndListTheirLedgerRows) {
    TF_Rkrbyb* w = F_Rkrbyb();
    w->FormActivate();
    Person p(w);
    // Sales, transfers and counts never show; the day's return nets the receipt.
    EXPECT_EQ(rows(*w->pageModel(0), "gl_kdrq"),
              (QStringList{"2021-03-06|10000002|2|70", "2021-03-05|10000001|7|70"}));
    // Row 1 is 5 March, whose 7 pieces come from two ledger rows, the receipt and the return.
    ASSERT_TRUE(p.clickCell("cxGrid1", 1, "g_sn"));
    EXPECT_EQ(w->pageLinesModel(0)->totalRowCount(), 2);
    EXPECT_EQ(w->pageLinesCaption(0)->text(), "当前供货商业务明细：绿野茶业有限公司");
    // The arrow key moves the lines along.
    p.press(Qt::Key_Up);
    EXPECT_EQ(w->pageLinesModel(0)->text(0, "gl_djh"), "CJ21030610001");
    // A keyword on goods number, code or name.
    p.type("tKey1", "白茶");
    p.press(Qt::Key_F2);
    EXPECT_EQ(rows(*w->pageModel(0), "gl_kdrq"), QStringList{"2021-03-06|10000002|2|70"});
    // The daily mail's file lists the window's columns.
    QStringList captions;
    for (const ReportSets::Column& c : ReportSets::Q_GhsDJ({}, {}).columns) captions << c.caption;
    QStringList shown;
    // The supplier number is a column of the grid but not of the mailed file, so it is left out;
    // the remaining captions must match in order as well.
    for (const GridColumn& c : w->pageGrid(0)->columns())
        if (c.field != "ghs_sn") shown << c.caption;
    EXPECT_EQ(shown, captions);
}

// Asks for 2021-03 to 2021-12. Compared as text this works only with two-digit months: "2021-05"
// lies before "2021-12", whereas "2021-5" would sort after it. February falls outside, and both
// end months are included.
TEST_F(RkrbybTest, MonthsCompareAsTextWithBothEndsIncluded) {
    TF_Rkrbyb* w = F_Rkrbyb();
    w->FormActivate();
    Person p(w);
    p.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    for (auto [field, value] : {std::pair{"nian1", 2021}, {"yue1", 3}, {"nian2", 2021}, {"yue2", 12}})
        p.find<QSpinBox>(field)->setValue(value);
    p.click("btnSearch2");
    EXPECT_EQ(rows(*w->pageModel(1), "tjrq"),
              (QStringList{"2021-12|10000001|5|50", "2021-05|10000001|4|40", "2021-03|10000001|7|70",
                           "2021-03|10000002|2|70"}));
    // Row 2 is goods 10000001 in March, made of the receipt of 10 and the return of 3.
    ASSERT_TRUE(p.clickCell("cxGrid2", 2, "g_sn"));
    EXPECT_EQ(w->pageLinesModel(1)->totalRowCount(), 2);
}

// Every column of both summaries, in the listed order: a group of two ledger rows under each of two
// suppliers of one goods on one day, the goods' texts on each, and a goods no longer in the goods list.
TEST_F(RkrbybTest, SummariesCarryTheirGoodsTextsPerSupplierInListOrder) {
    // Only goods 10000001 gets these texts, so the empty fields expected for 10000002 show that
    // nothing spills over from one goods to another.
    exec("UPDATE jxc_goods SET gg_name = '250g', color_name = '绿', g_bz = '明前' WHERE g_sn = '10000001'");
    for (const char* row : {"'cj', 'CJ21030510002', '10000001', '100010', '东山茶园', 4, 40, 40, 5",
                            "'ct', 'CT21030510002', '10000001', '100010', '东山茶园', -1, -10, -10, 0",
                            "'cj', 'CJ21030510003', '10000003', '100009', '绿野茶业有限公司', 1, 8, 8, 0"})
        exec(QStringLiteral(
                 "INSERT INTO jxc_goodslist (gl_flag, gl_djh, g_sn, ghs_sn, ghs_name, gl_sl, gl_je, "
                 "gl_zje, gl_taxje, gl_kdrq, ck_sn, ck_name, a_name) "
                 "VALUES (%1, '2021-03-05', '200001', '总仓', 'admin')")
                 .arg(QString::fromUtf8(row)));
    // Limits the third case to supplier 100010, whose rows net to 4 - 1 = 3 pieces and 40 - 10 =
    // 30, with 5 + 0 = 5 in taxje.
    ReportSets::ReceiptScope oneSupplier;
    oneSupplier.supplierSn = "100010";
    // The expected lists also fix the order: newest period first, then goods number. Within one
    // goods 100010 stands before 100009, so suppliers are not sorted by number. Goods 10000003 has
    // no master row and must still appear, with empty texts.
    const struct {
        const char* name;
        ReportSets::Dataset d;
        const char* period;
        QStringList expected;
    } cases[] = {
        {"daily",
         ReportSets::Q_GhsDJ("2021-03-01", "2021-03-31"),
         "gl_kdrq",
         {"2021-03-06|10000002|绿野茶业有限公司|100009|2|70|0|70|安吉白茶|罐|||",
          "2021-03-05|10000001|东山茶园|100010|3|30|5|30|西湖龙井|盒|250g|绿|明前",
          "2021-03-05|10000001|绿野茶业有限公司|100009|7|70|0|70|西湖龙井|盒|250g|绿|明前",
          "2021-03-05|10000003|绿野茶业有限公司|100009|1|8|0|8|||||"}},
        {"monthly",
         ReportSets::Q_GHsGh("2021-02", "2021-03"),
         "tjrq",
         {"2021-03|10000001|东山茶园|100010|3|30|5|30|西湖龙井|盒|250g|绿|明前",
          "2021-03|10000001|绿野茶业有限公司|100009|7|70|0|70|西湖龙井|盒|250g|绿|明前",
          "2021-03|10000002|绿野茶业有限公司|100009|2|70|0|70|安吉白茶|罐|||",
          "2021-03|10000003|绿野茶业有限公司|100009|1|8|0|8|||||",
          "2021-02|10000001|绿野茶业有限公司|100009|1|10|0|10|西湖龙井|盒|250g|绿|明前"}},
        {"one supplier",
         ReportSets::Q_GhsDJ("2021-03-01", "2021-03-31", oneSupplier),
         "gl_kdrq",
         {"2021-03-05|10000001|东山茶园|100010|3|30|5|30|西湖龙井|盒|250g|绿|明前"}},
    };
    for (const auto& c : cases) {
        // Runs the statement with its own parameters and without a window, so the result does not
        // depend on grid columns or filters.
        const DBO::Rows r = DBO::OpenSelectSql(c.d.sql, c.d.params);
        QStringList got;
        for (int i = 0; i < r.count(); ++i) {
            QStringList fields;
            // Read by field name in the order of the expected strings; the period field differs
            // from case to case and comes first.
            for (const char* f : {c.period, "g_sn", "ghs_name", "ghs_sn", "sl", "je", "taxje", "zje",
                                  "g_name", "dw_name", "gg_name", "color_name", "g_bz"})
                fields << r.text(i, QString::fromLatin1(f));
            got << fields.join('|');
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Logs in as operator 100002 and checks the binding to warehouses twice, on the summary and on the
// statement for the lines below it.
TEST_F(RkrbybTest, ABoundOperatorSeesHisWarehousesOnlyAlsoBelow) {
    // Gives warehouse 200001 to another operator, so 100002 is left with 200002, where only the
    // receipt of 2 pieces was booked.
    exec("UPDATE jxc_ckxx SET ck_asn = '100009,' WHERE ck_sn = '200001'");
    exec("INSERT INTO jxc_role (r_sn, r_name, tjgl) VALUES ('100002', '采购', '1111111111111')");
    // Setting, operator and role are in place before FormActivate() runs the query; ReportsFixture
    // resets the Comm state afterwards.
    Comm::csCgyh = QStringLiteral("1");
    Comm::adminSn = QStringLiteral("100002");
    Comm::roleSn = QStringLiteral("100002");
    TF_Rkrbyb* w = F_Rkrbyb();
    w->FormActivate();
    EXPECT_EQ(rows(*w->pageModel(0), "gl_kdrq"), QStringList{"2021-03-06|10000002|2|70"});
    // A row of a warehouse he is not bound to lists nothing below, even when asked for directly.
    SqlRowModel other;
    // Imitates the summary row of 5 March that this operator can't see. Its ledger rows do exist
    // in warehouse 200001, so an empty result can only come from the warehouse restriction.
    other.setQuery(
        "SELECT '2021-03-05' AS gl_kdrq, '100009' AS ghs_sn, '绿野茶业有限公司' AS ghs_name, "
        "'10000001' AS g_sn");
    other.open();
    ReportSearch s;
    QString caption;
    const QString sql = w->linesStatement(false, other, 0, s, caption);
    // The statement goes together with the parameters in s, so both have to come from the same
    // call.
    EXPECT_EQ(DBO::OpenSelectSql(sql, s.params).count(), 0);
}

}  // namespace rkrbyb_test
