/*
 * Drives the purchase statistics window TF_Spcgtj over four fixture documents, CJ1 to CJ3 and the
 * return CT1, and checks the rows its tabs show. The window tests first activate the form, which
 * fills the pages, then change a filter, a text box or the tab and read the page's model again.
 * One of them also limits the operator to a warehouse and opens TF_Ywycgtj under the same limit.
 * The last test opens no window: it builds each search twice and compares the SQL that joins every
 * ledger row with the SQL from PurchaseSummedSql.
 */
#include <gtest/gtest.h>

#include <QChart>
#include <QPieSeries>

#include "core/database/DBO.h"
#include "reports/PurchaseStats.h"
#include "tests/reports/PurchaseStatsFixture.h"

namespace spcgtj_test {

TEST_F(PurchaseStatsTest, AFilterServesOneRunAndReturnsShowNegative) {
    TF_Spcgtj w;
    Person p(&w);
    w.FormActivate();
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Lines), "gl_djh"), (QStringList{"CT1", "CJ3", "CJ2", "CJ1"}));
    // With no supplier text, the document kind alone narrows the list to the one return, which is
    // held as a negative quantity.
    filterWith(p, "btn_Search1", {}, false, "退货单");
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Lines), "gl_djh"), QStringList{"CT1"});
    EXPECT_EQ(w.pageModel(TF_Spcgtj::Lines)->value(0, "gl_sl").toDouble(), -1.0);
    // F2 runs the query without the dialog; all four lines are back, so the dialog's choice was
    // not kept.
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Lines), "gl_djh").size(), 4);
    // The goods totals are net of the return.
    w.pageTabs()->setCurrentIndex(TF_Spcgtj::Goods);
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Goods), "sl"), (QStringList{"6", "3"}));
}

TEST_F(PurchaseStatsTest, APickedSupplierFiltersByNumberATypedTextByContents) {
    TF_Spcgtj w;
    Person p(&w);
    w.FormActivate();
    // Typed, not picked: number, short code or name containing it.
    for (const char* typed : {"青山", "qsch", "100010"}) {
        filterWith(p, "btn_Search1", QString::fromUtf8(typed), false, "所有单据");
        EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Lines), "gl_djh"), (QStringList{"CT1", "CJ2"})) << typed;
    }
    // "茶" is in both names; picking the first listed one (绿野茶业) narrows to its number alone.
    filterWith(p, "btn_Search1", "茶", true, "所有单据");
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Lines), "gl_djh"), (QStringList{"CJ3", "CJ1"}));
    // Comm::argGhsSn is static, so a number left in it would outlive this window.
    EXPECT_TRUE(Comm::argGhsSn.isEmpty());
    // Quote and percent in the keyword are dropped as typed.
    p.type("tName", "'%龙井");
    EXPECT_EQ(p.shown("tName"), "龙井");
    // CT1 and CJ2 belong to 青山 and CJ1 to 绿野, so seeing them together shows that the supplier
    // picked before no longer filters.
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Lines), "gl_djh"), (QStringList{"CT1", "CJ2", "CJ1"}));
}

TEST_F(PurchaseStatsTest, ThePriceComparisonListsTheCheapestSupplierFirstWithoutReturns) {
    TF_Spcgtj w;
    Person p(&w);
    w.FormActivate();
    w.pageTabs()->setCurrentIndex(TF_Spcgtj::Prices);
    SqlRowModel* m = w.pageModel(TF_Spcgtj::Prices);
    QStringList rows;
    // Joining the fields into one text checks order and content at once: goods number first, then
    // rising price, 170 before 180.
    for (int r = 0; r < m->totalRowCount(); ++r)
        rows << m->text(r, "g_sn") + "|" + m->text(r, "ghsname") + "|" + m->text(r, "dj");
    EXPECT_EQ(rows, (QStringList{"10000001|青山茶行|170", "10000001|绿野茶业有限公司|180",
                                 "10000002|绿野茶业有限公司|35"}));
    // The classes as a table and as a pie.
    w.pageTabs()->setCurrentIndex(TF_Spcgtj::Classes);
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Classes), "gcname"), (QStringList{"绿茶", "白茶"}));
    // 105 is 3 pieces at 35, the only price listed above for 10000002.
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Classes), "zje"), (QStringList{"1080", "105"}));
    w.pageTabs()->setCurrentIndex(TF_Spcgtj::Chart);
    p.click("rBzt");
    // Has to end the test on failure, because front() needs a non-empty list.
    ASSERT_EQ(w.chart()->series().size(), 1);
    EXPECT_EQ(w.chart()->series().front()->type(), QAbstractSeries::SeriesTypePie);
    EXPECT_TRUE(w.chart()->title().startsWith("分类采购额(2024-03-01至2024-03-20)"));
}

TEST_F(PurchaseStatsTest, ABoundOperatorSeesOnlyHisWarehousesPurchases) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200002', '分店', '100001,')");
    exec("UPDATE jxc_ckxx SET ck_asn = '' WHERE ck_sn = '200001'");
    // CJ3 moves in both the ledger and the document table, so the two agree on its warehouse.
    exec("UPDATE jxc_goodslist SET ck_sn = '200002', ck_name = '分店' WHERE gl_djh = 'CJ3'");
    exec("UPDATE jxc_jhd SET ck_sn = '200002' WHERE j_sn = 'CJ3'");
    // These statics are set before either form exists. Operator 100001 now stands in the ck_asn of
    // 200002 and no longer in that of 200001, which leaves CJ3 in reach.
    Comm::csCgyh = "1";
    Comm::csShtc = "0";
    Comm::roleSn = "100002";
    Comm::adminSn = "100001";
    TF_Spcgtj s;
    s.FormActivate();
    EXPECT_EQ(column(s.pageModel(TF_Spcgtj::Lines), "gl_djh"), QStringList{"CJ3"});
    s.pageTabs()->setCurrentIndex(TF_Spcgtj::Classes);
    EXPECT_EQ(column(s.pageModel(TF_Spcgtj::Classes), "gcname"), QStringList{"白茶"});
    TF_Ywycgtj y;
    y.FormActivate();
    EXPECT_EQ(column(y.pageModel(TF_Ywycgtj::Documents), "djh"), QStringList{"CJ3"});
}

// Summing the ledger rows before the goods, warehouse and supplier are joined gives what joining every
// row gives, whichever tables the conditions read and in whatever order their values come.
TEST_F(PurchaseStatsTest, SumsBeforeTheJoinsGiveTheJoinedRowsFigures) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200002', '分店', '100001,')");
    exec("UPDATE jxc_goodslist SET ck_sn = '200002' WHERE gl_djh IN ('CJ3', 'CT1')");
    const QString select = QStringLiteral(
        "a.g_sn, MAX(a.g_name) AS gname, MAX(a.ghs_name) AS ghsname, SUM(a.gl_sl) AS sl, SUM(a.gl_zje) AS "
        "zje");
    const QString tail = QStringLiteral(" GROUP BY a.g_sn ORDER BY a.g_sn");
    struct Case {
        const char* name;
        std::function<void(ReportSearch&)> build;
        // Whether the ledger is expected to be summed in a subquery before the joins.
        bool summedFirst;
    };
    const Case cases[] = {
        {"none", [](ReportSearch&) {}, true},
        {"class, then a ledger value",
         [](ReportSearch& s) { s.where("g.gc_sn LIKE ?", {"01%"}).where("a.gl_flag = ?", {"cj"}); }, true},
        {"warehouse list between ledger values",
         [](ReportSearch& s) {
             // Once the ledger conditions move into the inner query, the warehouse placeholder
             // comes after both of theirs, so the values must change order with them. The added
             // commas make the number match whole: '100001,' becomes ',100001,,', which contains
             // ',100001,'.
             s.where("a.gl_kdrq >= ?", {"2024-03-02"})
                 .where("(',' || COALESCE(c.ck_asn, '') || ',') LIKE ?", {"%,100001,%"})
                 .where("a.u_name = ?", {QStringLiteral("张三")});
         },
         true},
        {"ledger and supplier in one condition",
         [](ReportSearch& s) {
             // An OR across ledger and supplier cannot be split: a row failing the first half may
             // still pass by the second, which is known only after the join.
             s.where("(a.ghs_sn = ? OR COALESCE(h.ghs_jm, '') = ?)", {"none", "QSCH"});
         },
         false},
    };
    const auto texts = [](const DBO::Rows& rows) {
        QStringList out;
        for (int r = 0; r < rows.count(); ++r)
            out << rows.text(r, "g_sn") + "|" + rows.text(r, "gname") + "|" + rows.text(r, "ghsname") + "|" +
                       rows.text(r, "sl") + "|" + rows.text(r, "zje");
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSearch joined;
        c.build(joined);
        const QStringList expected = texts(DBO::OpenSelectSql(
            "SELECT " + select + PurchaseLedgerFrom() + joined.whereClause() + tail, joined.params));
        // Two empty lists would compare equal and prove nothing.
        EXPECT_FALSE(expected.isEmpty());
        ReportSearch summed;
        c.build(summed);
        const QString sql = PurchaseSummedSql(summed, select, {}, tail);
        // The inner grouping keeps the goods, warehouse and supplier numbers, which the later
        // joins need.
        EXPECT_EQ(sql.contains("GROUP BY a.g_sn, a.ck_sn, a.ghs_sn) a"), c.summedFirst) << sql.toStdString();
        // The params are read after the statement is built, so any reordering done by the call is
        // included.
        EXPECT_EQ(texts(DBO::OpenSelectSql(sql, summed.params)), expected);
    }
}

}  // namespace spcgtj_test
