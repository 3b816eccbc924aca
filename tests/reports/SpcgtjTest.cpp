#include <gtest/gtest.h>

#include <QChart>
#include <QPieSeries>

#include "tests/reports/PurchaseStatsFixture.h"

namespace spcgtj_test {

TEST_F(PurchaseStatsTest, AFilterServesOneRunAndReturnsShowNegative) {
    TF_Spcgtj w;
    Person p(&w);
    w.FormActivate();
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Lines), "gl_djh"), (QStringList{"CT1", "CJ3", "CJ2", "CJ1"}));
    filterWith(p, "btn_Search1", {}, false, "退货单");
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Lines), "gl_djh"), QStringList{"CT1"});
    EXPECT_EQ(w.pageModel(TF_Spcgtj::Lines)->value(0, "gl_sl").toDouble(), -1.0);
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
    EXPECT_TRUE(Comm::argGhsSn.isEmpty());
    // Quote and percent in the keyword are dropped as typed.
    p.type("tName", "'%龙井");
    EXPECT_EQ(p.shown("tName"), "龙井");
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
    for (int r = 0; r < m->totalRowCount(); ++r)
        rows << m->text(r, "g_sn") + "|" + m->text(r, "ghsname") + "|" + m->text(r, "dj");
    EXPECT_EQ(rows, (QStringList{"10000001|青山茶行|170", "10000001|绿野茶业有限公司|180",
                                 "10000002|绿野茶业有限公司|35"}));
    // The classes as a table and as a pie.
    w.pageTabs()->setCurrentIndex(TF_Spcgtj::Classes);
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Classes), "gcname"), (QStringList{"绿茶", "白茶"}));
    EXPECT_EQ(column(w.pageModel(TF_Spcgtj::Classes), "zje"), (QStringList{"1080", "105"}));
    w.pageTabs()->setCurrentIndex(TF_Spcgtj::Chart);
    p.click("rBzt");
    ASSERT_EQ(w.chart()->series().size(), 1);
    EXPECT_EQ(w.chart()->series().front()->type(), QAbstractSeries::SeriesTypePie);
    EXPECT_TRUE(w.chart()->title().startsWith("分类采购额(2024-03-01至2024-03-20)"));
}

TEST_F(PurchaseStatsTest, ABoundOperatorSeesOnlyHisWarehousesPurchases) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200002', '分店', '100001,')");
    exec("UPDATE jxc_ckxx SET ck_asn = '' WHERE ck_sn = '200001'");
    exec("UPDATE jxc_goodslist SET ck_sn = '200002', ck_name = '分店' WHERE gl_djh = 'CJ3'");
    exec("UPDATE jxc_jhd SET ck_sn = '200002' WHERE j_sn = 'CJ3'");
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

}  // namespace spcgtj_test
