#include <gtest/gtest.h>

#include <QComboBox>

#include "core/posting/CommStock.h"
#include "core/state/CommSettings.h"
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

// The run walks many cards at once (a few reads, bulk writes, the goods' averages kept in memory); it
// must leave exactly what recomputing each card on its own leaves, also where a goods' card opens
// with the average its card in the previous warehouse left, where cards have rows before the date,
// where another warehouse holds rows without a stock row, and with fixed costs.
TEST_F(Kccx_JsTest, ManyCardsAtOnceGiveWhatEachCardAloneGives) {
    const QString w1 = QStringLiteral("100001"), w2 = QStringLiteral("100002");
    goods("A1", "甲", 4.4);
    goods("B2", "乙", 0);
    goods("C3", "丙", 7.25);
    goods("D4", "丁", 1.1);
    for (const char* g : {"A1", "B2", "C3"}) {
        stock(g, w1, 5, 5, 3.3);
        stock(g, w2, 2, 3, 6.6);
    }
    stock("D4", w1, 1, 1, 2.2);  // a stock row without card rows; D4 has rows in 二号仓 but no stock row
    stock("B2", w2, 9, 9, 1.5);  // a duplicate in 二号仓: both rows follow the card
    row("cj", "2024-02-01", "A1", 7, 3.3, 23.1);
    row("xs", "2024-03-02", "A1", 2, 9, 18);
    row("cj", "2024-03-06", "A1", 5, 3.9, 19.37);
    row("db", "2024-03-07", "A1", -3, 4, -12, w1);
    row("xs", "2024-03-08", "A1", 4, 9, 36, w2);  // opens with what 主仓库 left A1
    row("db", "2024-03-09", "A1", 3, 4.1, 12.3, w2);
    row("cj", "2024-03-01", "B2", 3, 2.5, 7.5, w2);
    row("ct", "2024-03-06", "B2", -1, 2.9, -2.9, w2);
    row("xs", "2024-03-03", "B2", 1, 5, 5);
    row("pd", "2024-03-10", "B2", 1.5, 0, 0);
    row("qc", "2024-01-01", "C3", 10, 7, 70);
    row("xs", "2024-03-05", "C3", 10, 9, 90);
    row("cj", "2024-03-05", "C3", 4, 8.15, 32.6);
    row("xt", "2024-03-06", "C3", -2, 9, -18, w2);
    row("cj", "2024-03-02", "D4", 6, 1.2, 7.2, w2);
    row("xs", "2024-03-04", "00000000", 1, 2, 2);

    // The costs and averages a card without rows before the date opens with.
    const auto resetCosts = [] {
        exec("UPDATE jxc_kcsp SET kc_cbj = CASE WHEN ck_sn = '100001' THEN 3.3 ELSE 6.6 END, kc_xssl = 7");
        exec("UPDATE jxc_goods SET g_pjjj = CASE g_sn WHEN 'A1' THEN 4.4 WHEN 'C3' THEN 7.25 ELSE 1.1 END");
    };
    const auto reset = [&] {
        exec("UPDATE jxc_goodslist SET gl_sqsl = 99, gl_sqje = 99, gl_pjjj = 99, gl_kc = 99, gl_kczje = 99");
        resetCosts();
    };
    const auto snapshot = [] {
        QStringList out;
        for (const char* sql : {"SELECT id, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje FROM jxc_goodslist",
                                "SELECT id, kc_cbj FROM jxc_kcsp", "SELECT g_sn, g_pjjj FROM jxc_goods"}) {
            const DBO::Rows rows =
                DBO::OpenSelectSql(QString::fromLatin1(sql) + QStringLiteral(" ORDER BY 1"));
            for (const QVariantList& r : rows.data) {
                QStringList fields;
                for (const QVariant& v : r)
                    fields << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                               : v.toString());
                out << fields.join(QLatin1Char(' '));
            }
        }
        return out;
    };
    const QList<Comm::StockCard> cards = {{"A1", w1}, {"A1", w2}, {"B2", w1}, {"B2", w2},
                                          {"B2", w2}, {"C3", w1}, {"C3", w2}, {"D4", w1}};
    for (const char* from : {"2000-01-01", "2024-03-05"}) {
        for (const char* fixed : {"0", "1"}) {
            SCOPED_TRACE(QStringLiteral("from %1, fixed costs %2").arg(from, fixed).toStdString());
            Comm::csCs009 = QString::fromLatin1(fixed);
            reset();
            for (const Comm::StockCard& c : cards) StockRepair::RecomputeCard(c.gSn, c.ckSn, from);
            const QStringList alone = snapshot();
            reset();
            // Read whole (nothing before the date), the cards' stock rows count their sales too.
            const bool whole = QLatin1String(from) == QLatin1String("2000-01-01");
            EXPECT_EQ(Comm::RecomputeGoodsCards(cards, from), whole);
            EXPECT_EQ(snapshot(), alone);
            const QString sold = QStringLiteral(
                "SELECT COALESCE(SUM(gl_sl), 0) FROM jxc_goodslist gl WHERE gl.g_sn = k.g_sn AND gl.ck_sn = "
                "k.ck_sn AND gl.gl_flag IN ('xs', 'xt')");
            EXPECT_EQ(
                count(QStringLiteral("SELECT COUNT(*) FROM jxc_kcsp k WHERE kc_xssl <> CASE WHEN g_sn = "
                                     "'00000000' OR ? = 0 THEN 7 ELSE (%1) END")
                          .arg(sold),
                      {whole ? 1 : 0}),
                0);
            // Split where one goods' warehouses fall into two calls, as the run's slices may.
            reset();
            Comm::RecomputeGoodsCards(cards.mid(0, 1), from);
            Comm::RecomputeGoodsCards(cards.mid(1, 5), from);
            Comm::RecomputeGoodsCards(cards.mid(6), from);
            EXPECT_EQ(snapshot(), alone);
            // Ledger rows already right are left as they are, the few put wrong (a balance, a NULL where
            // 0 is right) are mended. The cards open with the same costs as before.
            resetCosts();
            exec(
                "UPDATE jxc_goodslist SET gl_kc = gl_kc + 1 WHERE g_sn = 'A1' AND gl_flag = 'db' AND "
                "ck_sn = '100001'");
            exec("UPDATE jxc_goodslist SET gl_sqje = NULL WHERE g_sn = 'C3' AND ck_sn = '100002'");
            Comm::RecomputeGoodsCards(cards, from);
            EXPECT_EQ(snapshot(), alone);
        }
    }
    // The 二号仓 rows of D4, which has no stock row there, are no card of the run.
    EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = 'D4'"), 99);
}

}  // namespace
