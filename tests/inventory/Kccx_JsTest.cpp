#include <gtest/gtest.h>

#include <QComboBox>

#include "core/CommSettings.h"
#include "inventory/Kccx_Js.h"
#include "inventory/StockRepair.h"
#include "tests/inventory/StockCardFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

const QString kRecomputeAsk =
    QStringLiteral("重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？");
const QString kRecomputeDone = QStringLiteral("重新计算完成！");

class Kccx_JsTest : public StockCardFixture {
protected:
    // The dialog as a person runs it: the start date typed, F5, Enter on the question and the notice.
    static void recompute(const QString& from, const QString& warehouse = QStringLiteral("所有仓库"),
                          const QString& notice = kRecomputeDone) {
        TF_Kccx_Js* w = F_Kccx_Js();
        w->FormActivate();
        Person p(w);
        p.choose("comCk", warehouse);
        p.type("tdate1", from);
        p.tab();
        UiScript ui;
        ui.enter(kRecomputeAsk).enter(notice);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    static void spoil() {
        exec("UPDATE jxc_goodslist SET gl_kc = 99, gl_pjjj = 99, gl_kczje = 99, gl_sqsl = 99");
    }
};

TEST_F(Kccx_JsTest, RebuildsEachCardByItsKindsRules) {
    struct Row {
        const char* flag;
        double sl, dj, je;
    };
    struct Case {
        const char* what;
        double goodsAverage;
        std::vector<Row> rows;
        Balance last;
    };
    const Case cases[] = {
        {"below zero, a receipt blends magnitudes", 5, {{"xs", 4, 8, 32}, {"cj", 10, 5, 50}}, {6, 5, 30}},
        {"a return against stock takes absolute values",
         0,
         {{"cj", 10, 5, 50}, {"ct", -4, 6, -24}},
         {6, 5.29, 31.74}},
        {"a transfer in re-averages, out does not",
         0,
         {{"cj", 10, 5, 50}, {"db", 10, 7, 70}, {"db", -5, 9, -45}},
         {15, 6, 90}},
        {"a sale to zero keeps the average, the next receipt its own price",
         0,
         {{"cj", 10, 5, 50}, {"xs", 10, 9, 90}, {"cj", 4, 8, 32}},
         {4, 8, 32}},
        {"a whole-stock return sets its price", 0, {{"cj", 10, 5, 50}, {"ct", -10, 6, -60}}, {0, 6, 0}},
        {"an opening row never resets", 0, {{"qc", 10, 5, 50}, {"qc", -10, 7, -70}}, {0, 5, 0}},
    };
    std::vector<std::pair<QString, qint64>> lastRows;
    int n = 0;
    for (const Case& c : cases) {
        const QString g = QStringLiteral("G%1").arg(++n);
        goods(g, QString::fromUtf8(c.what), c.goodsAverage);
        stock(g, "100001", 0, 0, 0);
        qint64 last = 0;
        int day = 1;
        for (const Row& r : c.rows)
            last = row(r.flag, QStringLiteral("2024-03-%1").arg(day++, 2, 10, QChar('0')).toLatin1(), g, r.sl,
                       r.dj, r.je);
        lastRows.push_back({g, last});
    }
    spoil();
    recompute("2024-03-01");
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& [g, last] = lastRows.at(n++);
        const Balance b = balance(last);
        EXPECT_NEAR(b.kc, c.last.kc, 1e-9);
        EXPECT_NEAR(b.pjjj, c.last.pjjj, 1e-9);
        EXPECT_NEAR(b.kczje, c.last.kczje, 1e-9);
        EXPECT_NEAR(num("SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = ?", {g}), c.last.pjjj, 1e-9);
        // A goods with no book stock keeps its own average.
        EXPECT_NEAR(num("SELECT g_pjjj FROM jxc_goods WHERE g_sn = ?", {g}), c.goodsAverage, 1e-9);
    }
}

TEST_F(Kccx_JsTest, ADiscountedPurchaseKeepsThePostedAverageAndFixedCostsStay) {
    // Price 10 before the line discount, 90 for the 10 after it: the posting averaged 9.
    goods("G1", "折扣品", 0);
    stock("G1", "100001", 12, 12, 0);
    row("cj", "2024-03-02", "G1", 10, 10, 90);
    const qint64 last = row("cj", "2024-03-05", "G1", 2, 12, 24);
    post("G1");
    const Balance posted = balance(last);
    EXPECT_NEAR(posted.pjjj, 9.5, 1e-9);
    spoil();
    recompute("2024-01-01");
    const Balance again = balance(last);
    EXPECT_NEAR(again.kc, posted.kc, 1e-9);
    EXPECT_NEAR(again.pjjj, posted.pjjj, 1e-9);
    EXPECT_NEAR(again.kczje, posted.kczje, 1e-9);
    EXPECT_NEAR(num("SELECT g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"), 9.5, 1e-9);

    // With fixed costs the card is rewritten, the warehouse and goods averages are not.
    Comm::csCs009 = QStringLiteral("1");
    exec("UPDATE jxc_kcsp SET kc_cbj = 3");
    exec("UPDATE jxc_goods SET g_pjjj = 4 WHERE g_sn = 'G1'");
    spoil();
    recompute("2024-01-01");
    EXPECT_NEAR(balance(last).pjjj, 9.5, 1e-9);
    EXPECT_EQ(num("SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = 'G1'"), 3);
    EXPECT_EQ(num("SELECT g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"), 4);
}

TEST_F(Kccx_JsTest, AFailingCardStaysAsItWasTheOthersAreDoneAndARepeatFinishes) {
    for (const char* g : {"G1", "G2", "G3"}) {
        goods(g, QStringLiteral("商品") + g, 0);
        stock(g, "100001", 10, 10, 0);
        row("cj", "2024-03-02", g, 10, 5, 50);
    }
    spoil();
    TestDb::RefuseWrites("refuse_g2", "jxc_goodslist", "UPDATE", "OLD.g_sn = 'G2'");
    recompute("2024-03-01", "所有仓库",
              QStringLiteral(
                  "重新计算完成，但以下1个商品的结存数据未能重新计算（保持原样），请稍后再次计算：\r\n\r\n"
                  "G2 商品G2（主仓库）"));
    EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = 'G1'"), 10);
    EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = 'G3'"), 10);
    EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = 'G2'"), 99);
    TestDb::DropRefusal("refuse_g2", "jxc_goodslist");
    recompute("2024-03-01");
    EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = 'G2'"), 10);
    EXPECT_EQ(num("SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = 'G2'"), 5);
}

TEST_F(Kccx_JsTest, TheRunTidiesOpeningsDuplicatesTotalsAndSalesCounts) {
    goods("G1", "水杯", 0);
    stock("G1", "100001", 3, 3, 0);
    stock("G1", "100001", 50, 50, 0);  // a duplicate: the first row stays
    stock("G1", "100002", 4, 4, 0);
    row("qc", "2024-01-01", "G1", 100, 1, 100, "100001", "期初结转");
    row("qc", "2024-01-02", "G1", 100, 1, 100, "100001", "库存同步");
    row("qc", "2024-01-03", "G1", 5, 2, 10, "100001", "同步");
    row("xs", "2024-02-01", "G1", 2, 9, 18);
    row("xt", "2024-02-02", "G1", -1, 9, -9);
    row("xs", "2024-02-03", "G1", 1, 9, 9, "100002");
    exec("UPDATE jxc_goods SET g_kc = 77");

    // "no" writes nothing and closes the dialog.
    TF_Kccx_Js* w = F_Kccx_Js();
    w->FormActivate();
    {
        Person p(w);
        UiScript ui;
        ui.esc(kRecomputeAsk);
        p.press(Qt::Key_F5);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goodslist"), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcsp WHERE g_sn = 'G1'"), 3);

    recompute("2024-03-01", "主仓库");
    EXPECT_EQ(text("SELECT ghs_name FROM jxc_goodslist WHERE gl_flag = 'qc'"), "同步");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'"), 1);
    EXPECT_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'"), 3);
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 7);
    EXPECT_EQ(num("SELECT kc_xssl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'"), 1);
    EXPECT_EQ(num("SELECT kc_xssl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100002'"), 1);
}

}  // namespace
