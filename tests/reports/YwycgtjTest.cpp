#include <gtest/gtest.h>

#include <QLabel>

#include "tests/reports/PurchaseStatsFixture.h"

namespace ywycgtj_test {

TEST_F(PurchaseStatsTest, PurchaserStatisticsForOneHandlerListOnlyAuditedDocuments) {
    TF_Ywycgtj w;
    Person p(&w);
    {
        Comm::ArgGuard from(Comm::argExtra, QStringLiteral("李四"));
        w.FormActivate();
    }
    EXPECT_EQ(w.pageStaff(0)->currentText(), "李四");
    EXPECT_EQ(w.pageModel(TF_Ywycgtj::Documents)->totalRowCount(), 0);  // his receipt is pending
    w.FormActivate();
    EXPECT_EQ(w.pageStaff(0)->currentIndex(), 0);
    EXPECT_EQ(column(w.pageModel(TF_Ywycgtj::Documents), "djh"), (QStringList{"CT1", "CJ3", "CJ2", "CJ1"}));
    EXPECT_EQ(w.pageModel(TF_Ywycgtj::Documents)->text(0, "zflx"), "采购退货");
    ASSERT_TRUE(p.clickCell("cxGrid1", 3, "djh"));
    EXPECT_EQ(Person::shown(w.pageLinesCaption(TF_Ywycgtj::Documents)), "CJ1  张三  绿野茶业有限公司");
    EXPECT_EQ(column(w.pageLinesModel(TF_Ywycgtj::Documents), "g_sn"), QStringList{"10000001"});
}

TEST_F(PurchaseStatsTest, APurchaserKindStaysAcrossTabsAndReopeningUntilTheNextSearch) {
    TF_Ywycgtj w;
    Person p(&w);
    w.FormActivate();
    filterWith(p, "btn_Search1", {}, false, "退货单");
    EXPECT_EQ(column(w.pageModel(TF_Ywycgtj::Documents), "djh"), QStringList{"CT1"});
    w.pageTabs()->setCurrentIndex(TF_Ywycgtj::Lines);
    EXPECT_EQ(column(w.pageModel(TF_Ywycgtj::Lines), "gl_djh"), QStringList{"CT1"});
    w.FormActivate();
    EXPECT_EQ(column(w.pageModel(TF_Ywycgtj::Documents), "djh"), QStringList{"CT1"});
    // "付款单" adds nothing: receipts and returns alike.
    filterWith(p, "btn_Search1", {}, false, "付款单");
    EXPECT_EQ(column(w.pageModel(TF_Ywycgtj::Documents), "djh").size(), 4);
    filterWith(p, "btn_Search1", {}, false, "进货单");
    w.pageTabs()->setCurrentIndex(TF_Ywycgtj::Goods);
    EXPECT_EQ(column(w.pageModel(TF_Ywycgtj::Goods), "sl"), (QStringList{"7", "3"}));
}

}  // namespace ywycgtj_test
