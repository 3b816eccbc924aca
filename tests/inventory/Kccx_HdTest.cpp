/*
 * Drives the stock check window by key presses and clicks, then reads the database to see what was
 * written. arrange() seeds goods, stock and cards, activating the window fills its list, listed()
 * reads the differences, and synchronise() overwrites one side with the other. The window compares
 * each stock row with the closing balance of the card for the same goods and warehouse. The book
 * quantity takes part as a third figure where Comm::csSprk is set to "1" before activation.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/state/CommSettings.h"
#include "inventory/Kccx_Hd.h"
#include "inventory/Kccx_Tb.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "tests/inventory/StockCardFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

const QString kSyncAsk = QStringLiteral("库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？");

// 水杯: the card says 8 at 5.00 (value 40), the stock row 10 current and `book` book; 茶壶 has stock but no
// card; 茶盘 agrees with its card.
class Kccx_HdTest : public StockCardFixture {
protected:
    // Only G1 disagrees with its card: G3 has 3 on both sides and G2 has no card rows to post.
    // `book` touches G1 alone, so arrange(10) makes it equal the current stock, while arrange(12)
    // sets three figures apart.
    void arrange(double book) {
        goods("G1", "水杯", 5);
        goods("G2", "茶壶", 0);
        goods("G3", "茶盘", 0);
        stock("G1", "100001", 10, book, 5);
        stock("G2", "100001", 500, 500, 0);
        stock("G3", "100001", 3, 3, 2);
        row("cj", "2024-03-02", "G1", 8, 5, 40);
        row("cj", "2024-03-02", "G3", 3, 2, 6);
        post("G1");
        post("G3");
    }
    static QStringList listed(const char* field) {
        QStringList out;
        const DataGrid* grid = F_kccx_Hd()->cxGrid1;
        for (int r = 0; r < grid->totalRowCount(); ++r)
            out << grid->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    // "库存同步" from the check with the direction chosen by keys, confirmed with F5 and Enter.
    static void synchronise(Person& check, const QString& direction, bool yes = true) {
        // The answers are queued before the click, because the dialog, the question and the notice
        // all open while that click is still running.
        UiScript ui;
        ui.modal("TF_Kccx_Tb", [&](QDialog& d) {
            Person p(&d);
            p.choose("comKctb", direction);
            p.press(Qt::Key_F5);
            return d.result();
        });
        if (yes)
            ui.enter(kSyncAsk).enter(QStringLiteral("同步完成！"));
        else
            ui.esc(kSyncAsk);
        check.click("btnTb");
        EXPECT_TRUE(ui.finished());
    }
    // There is no warehouse condition, so this suits tests where G1 has a single stock row.
    static double stockOf(const char* column) {
        return num(QStringLiteral("SELECT %1 FROM jxc_kcsp WHERE g_sn = 'G1'").arg(QLatin1String(column)));
    }
};

TEST_F(Kccx_HdTest, CurrentStockAgainstTheCardBothWays) {
    arrange(10);
    TF_kccx_Hd* w = F_kccx_Hd();
    w->FormActivate();
    Person p(w);
    // A goods without any card row is never listed, however large its stock.
    EXPECT_EQ(listed("g_sn"), QStringList{"G1"});
    EXPECT_EQ(listed("gl_kc"), QStringList{"8"});
    EXPECT_FALSE(w->cxGrid1->isColumnVisible(QStringLiteral("kc_zsl")));

    synchronise(p, QStringLiteral("用当前库存数量替换结存数量"), false);
    // The one row is the purchase from arrange(); declining must not append a balancing row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goodslist WHERE g_sn = 'G1'"), 1);

    synchronise(p, QStringLiteral("用当前库存数量替换结存数量"));
    EXPECT_EQ(stockOf("kc_zsl"), 10);
    const DBO::Rows qc = DBO::OpenSelectSql(QStringLiteral(
        "SELECT gl_sl, gl_sqsl, gl_sqje, gl_kc, gl_kczje, gl_pjjj, gl_kdrq, ghs_name, gl_note, ck_name FROM "
        "jxc_goodslist WHERE gl_flag = 'qc'"));
    ASSERT_EQ(qc.count(), 1);
    // The appended row carries the difference, 10 in stock less 8 on the card, and opens with the
    // old balance of 8 pieces worth 40.
    EXPECT_EQ(qc.num(0, "gl_sl"), 2);
    EXPECT_EQ(qc.num(0, "gl_sqsl"), 8);
    EXPECT_EQ(qc.num(0, "gl_sqje"), 40);
    EXPECT_EQ(qc.num(0, "gl_kc"), 10);
    EXPECT_EQ(qc.num(0, "gl_kczje"), 50);  // today's cost 5.00 x 10, not 40 + 5.00 x 2
    EXPECT_EQ(qc.text(0, "gl_kdrq"), "2024-03-20");
    EXPECT_EQ(qc.text(0, "ghs_name"), "同步");
    EXPECT_EQ(qc.text(0, "gl_note"), "库存同步");
    EXPECT_EQ(qc.text(0, "ck_name"), "主仓库");
    EXPECT_EQ(w->cxGrid1->totalRowCount(), 0);  // checked again after the synchronisation

    // The other way: the stock follows the card, the goods' total follows the stock.
    exec("UPDATE jxc_kcsp SET kc_sl = 4, kc_zsl = 4 WHERE g_sn = 'G1'");
    // The card now ends at 10, so a stock of 4 is a new difference for F2 to find.
    p.press(Qt::Key_F2);
    synchronise(p, QStringLiteral("用结存数量替换当前库存数量"));
    EXPECT_EQ(stockOf("kc_sl"), 10);
    EXPECT_EQ(stockOf("kc_zsl"), 10);
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 10);
}

// Both stock rows of G3 meet the same card: 3 agrees and stays out, 1 against 3 is listed. G1 is
// judged per warehouse, 10 against 8 and 2 against 3.
TEST_F(Kccx_HdTest, EachStockRowMeetsItsOwnCardInItsWarehouse) {
    arrange(10);
    stock("G3", "100001", 1, 1, 2);  // a duplicate row of 茶盘 that its card (3) does not agree with
    goods("G4", "茶叶", 0);
    row("cj", "2024-03-02", "G4", 6, 1, 6);  // a card without a stock row is not compared
    post("G4");
    stock("G1", "100002", 2, 2, 5);
    row("cj", "2024-03-03", "G1", 3, 5, 15, QStringLiteral("100002"));
    post("G1", QStringLiteral("100002"));
    TF_kccx_Hd* w = F_kccx_Hd();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(listed("g_sn"), (QStringList{"G1", "G1", "G3"}));
    EXPECT_EQ(listed("ck_name"), (QStringList{"主仓库", "二号仓", "主仓库"}));
    EXPECT_EQ(listed("kc_sl"), (QStringList{"10", "2", "1"}));
    EXPECT_EQ(listed("gl_kc"), (QStringList{"8", "3", "3"}));
    p.choose("comCk", "二号仓");
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed("ck_name"), QStringList{"二号仓"});
}

// Only the figure being replaced may move. Replacing the book quantity by the card gives 10, 8, 8:
// the current stock and the card stay as they were.
TEST_F(Kccx_HdTest, WithGoodsReceiptsTheBookQuantityInFourDirections) {
    struct Case {
        const char* direction;
        double kcSl, kcZsl, cardKc;
    };
    // Current 10, book 12, card 8.
    const Case cases[] = {
        {"用结存数量替换帐面库存数量", 10, 8, 8},
        {"用帐面库存数量替换结存数量", 10, 12, 12},
        {"用当前库存数量替换帐面库存数量", 10, 10, 8},
        {"用帐面库存数量替换当前库存数量", 12, 12, 8},
    };
    Comm::csSprk = QStringLiteral("1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // The cases share one database, so the previous one's rows must go before arrange() adds
        // G1 to G3 again.
        exec("DELETE FROM jxc_goodslist");
        exec("DELETE FROM jxc_kcsp WHERE g_sn <> '00000000'");
        exec("DELETE FROM jxc_goods WHERE g_sn <> '00000000'");
        arrange(12);
        TF_kccx_Hd* w = F_kccx_Hd();
        w->FormActivate();
        Person p(w);
        EXPECT_TRUE(w->cxGrid1->isColumnVisible(QStringLiteral("kc_zsl")));
        EXPECT_EQ(listed("g_sn"), QStringList{"G1"});
        synchronise(p, QString::fromUtf8(c.direction));
        EXPECT_EQ(stockOf("kc_sl"), c.kcSl);
        EXPECT_EQ(stockOf("kc_zsl"), c.kcZsl);
        // The newest row holds the closing balance, whether or not the synchronisation appended
        // one.
        EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = 'G1' ORDER BY id DESC LIMIT 1"),
                  c.cardKc);
    }
}

TEST_F(Kccx_HdTest, ASalePostedBetweenCheckAndSynchronisationIsKept) {
    arrange(10);
    TF_kccx_Hd* w = F_kccx_Hd();
    w->FormActivate();
    Person p(w);
    ASSERT_EQ(listed("kc_sl"), QStringList{"10"});
    // A till sells 1 meanwhile: stock 9, card 7.
    row("xs", "2024-03-20", "G1", 1, 9, 9);
    post("G1");
    exec("UPDATE jxc_kcsp SET kc_sl = 9, kc_zsl = 9 WHERE g_sn = 'G1'");
    synchronise(p, QStringLiteral("用当前库存数量替换结存数量"));
    EXPECT_EQ(stockOf("kc_sl"), 9);
    const DBO::Rows qc = DBO::OpenSelectSql(
        QStringLiteral("SELECT gl_sl, gl_sqsl, gl_kc FROM jxc_goodslist WHERE gl_flag = 'qc'"));
    ASSERT_EQ(qc.count(), 1);
    // The list was not refreshed and still holds 10 against 8, but the figures must be the present
    // 9 and 7. The difference is 2 either way, so gl_sl alone would not reveal stale numbers; the
    // opening 7 and closing 9 do.
    EXPECT_EQ(qc.num(0, "gl_sqsl"), 7);
    EXPECT_EQ(qc.num(0, "gl_sl"), 2);
    EXPECT_EQ(qc.num(0, "gl_kc"), 9);
}

}  // namespace
