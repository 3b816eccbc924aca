/*
 * Checks what typing a new average cost for a goods changes in its stock rows, its cards and the
 * goods record. SetUp() builds two warehouses with different costs, setAverage() runs the dialog
 * for one warehouse or for all, and the tests read the results back through SQL and the saved row
 * ids.
 */
#include <gtest/gtest.h>

#include "inventory/Kccx_Jj.h"
#include "tests/inventory/StockCardFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// 水杯 in two warehouses: 10 at 5.00 in the first (card value 50), 30 at 7.00 in the second.
class Kccx_JjTest : public StockCardFixture {
protected:
    void SetUp() override {
        StockCardFixture::SetUp();
        // 6.5 is already the weighted average of the two stock rows below, (5 x 10 + 7 x 30) / 40.
        goods("G1", "水杯", 6.5);
        stock("G1", "100001", 10, 10, 5);
        stock("G1", "100002", 30, 30, 7);
        m_first = row("cj", "2024-03-02", "G1", 10, 5, 50);
        m_firstLast = row("xs", "2024-03-02", "G1", 0, 0, 0);  // same date, larger id: the last row
        m_second = row("cj", "2024-03-01", "G1", 30, 7, 210, "100002");
        post("G1", "100001");
        post("G1", "100002");
    }
    // The dialog as the stock query opens it, the new average typed and confirmed with F5.
    static void setAverage(const QString& warehouseName, const QString& key, const QString& typed) {
        TF_Kccx_Jj* w = F_Kccx_Jj();
        w->setGoods("G1", "水杯", warehouseName, key, 5);
        w->FormActivate();
        Person p(w);
        p.type("txjj", typed);
        p.press(Qt::Key_F5);
    }
    qint64 m_first = 0, m_firstLast = 0, m_second = 0;
};

TEST_F(Kccx_JjTest, OneWarehouseSetsItsCostAndLastRowTheGoodsFollowTheWeightedAverage) {
    setAverage("主仓库", "100001", "6");
    EXPECT_EQ(num("SELECT kc_cbj FROM jxc_kcsp WHERE ck_sn = '100001'"), 6);
    EXPECT_EQ(num("SELECT kc_cbj FROM jxc_kcsp WHERE ck_sn = '100002'"), 7);
    EXPECT_EQ(balance(m_firstLast).pjjj, 6);
    // The quantity stays at 10, so the row's value becomes 6 x 10.
    EXPECT_EQ(balance(m_firstLast).kczje, 60);
    EXPECT_EQ(balance(m_first).pjjj, 5);  // only the last row of the card
    // (6 x 10 + 7 x 30) / 40 = 6.75
    EXPECT_EQ(num("SELECT g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"), 6.75);
    EXPECT_EQ(num("SELECT g_cbj FROM jxc_goods WHERE g_sn = 'G1'"), 6.75);
}

TEST_F(Kccx_JjTest, AllWarehousesSetEveryCostAndTheGoodsCostPrice) {
    setAverage("所有仓库", "-1", "8");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcsp WHERE g_sn = 'G1' AND kc_cbj = 8"), 2);
    EXPECT_EQ(num("SELECT g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"), 8);
    EXPECT_EQ(num("SELECT g_cbj FROM jxc_goods WHERE g_sn = 'G1'"), 8);
    EXPECT_EQ(balance(m_firstLast).kczje, 80);
    // This purchase is the only row of the second warehouse's card, hence also its last, and its
    // value becomes 8 x 30 = 240.
    EXPECT_EQ(balance(m_second).pjjj, 8);
    EXPECT_EQ(balance(m_second).kczje, 240);
}

TEST_F(Kccx_JjTest, ANegativeAverageIsRefusedAndNothingIsWritten) {
    UiScript ui;
    ui.enter(QStringLiteral("商品均价不能为负数！"));
    setAverage("主仓库", "100001", "-1");
    EXPECT_TRUE(ui.finished());
    // Both figures are still those from SetUp(), so the refusal came before the stock row or the
    // goods average was written.
    EXPECT_EQ(num("SELECT kc_cbj FROM jxc_kcsp WHERE ck_sn = '100001'"), 5);
    EXPECT_EQ(num("SELECT g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"), 6.5);
}

}  // namespace
