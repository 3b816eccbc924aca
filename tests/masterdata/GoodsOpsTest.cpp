/*
 * Runs the goods operations against the fixture's database and checks the rows they leave behind.
 * The helpers goods() and ledger() insert test rows with plain SQL, so a test can put a goods into
 * a state without going through the code it checks. Each test then calls the operation and reads
 * the tables back, or compares the refusal text. Deletion is covered from three sides: the
 * question asked beforehand, the single delete that asks again, and the batch that collects its
 * refusals.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "masterdata/GoodsOps.h"
#include "platform/AppPaths.h"
#include "tests/support/DbFixture.h"

namespace {

using namespace MasterData;

class GoodsOpsTest : public DbFixture {
protected:
    // The discount goods "00000000" comes with the database.
    static int goods(const QString& sn, const QString& classSn = "1000", double sj = 0) {
        if (sn == kDiscountGoods) return DBO::QueryInt("SELECT id FROM jxc_goods WHERE g_sn = ?", {sn});
        DBO::ExecSqlText("INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_sj, g_jy) VALUES (?, ?, ?, ?, 0)",
                         {sn, QStringLiteral("品") + sn, classSn, sj});
        return DBO::QueryInt("SELECT id FROM jxc_goods WHERE g_sn = ?", {sn});
    }
    // The flag decides what the row means to the delete check: "qc" does not block a delete, while
    // "xs" does.
    static void ledger(const QString& sn, const QString& flag, const QString& no) {
        DBO::ExecSqlText("INSERT INTO jxc_goodslist (g_sn, gl_flag, gl_djh) VALUES (?, ?, ?)",
                         {sn, flag, no});
    }
};

// Rows are added but not removed, so each new message shows that its table is consulted before the
// ones already filled: jxc_jhsp before jxc_lsxssp, and that before the ledger.
TEST_F(GoodsOpsTest, DeleteProbeInItsOrder) {
    goods("1");
    EXPECT_EQ(GoodsDeleteRefusal("1"), "");
    ledger("1", "qc", "QC1");
    EXPECT_EQ(GoodsDeleteRefusal("1"), "");  // opening stock is no business
    ledger("1", "xs", "XS-3");
    EXPECT_EQ(GoodsDeleteRefusal("1"), "该商品已发生过业务，单据号：XS-3 不能删除！");
    DBO::ExecSqlText("INSERT INTO jxc_lsxssp (gl_djh, g_sn) VALUES ('LS-2', '1')");
    EXPECT_EQ(GoodsDeleteRefusal("1"), "该商品已发生过业务，单据号：LS-2 不能删除！");
    // JH-1 goes in before JH-0 and is the one reported, so the number is not the smallest one.
    DBO::ExecSqlText("INSERT INTO jxc_jhsp (j_sn, g_sn) VALUES ('JH-1', '1'), ('JH-0', '1')");
    EXPECT_EQ(GoodsDeleteRefusal("1"), "该商品已发生过业务，单据号：JH-1 不能删除！");
    EXPECT_EQ(GoodsDeleteRefusal("00000000"), "该商品为系统内置商品，不能删除！");
    // A fresh goods without business rows, so the pending selection is the sole ground for
    // refusal; the message takes the operator from a_name.
    goods("2");
    DBO::ExecSqlText("INSERT INTO jxc_tempspxf (g_sn, ts_sl, a_name) VALUES ('2', 1, '店员')");
    EXPECT_EQ(GoodsDeleteRefusal("2"), "该商品正在操作员店员的待选商品中，不能删除！");
}

TEST_F(GoodsOpsTest, DeleteTakesLedgerStockAndPictureButNoPathOutside) {
    goods("A1");
    ledger("A1", "qc", "QC1");
    DBO::ExecSqlText("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('A1', '100001', 5)");
    // QFile::open does not create missing directories, so the folder has to exist first.
    QDir().mkpath(AppPaths::path("picture"));
    QFile f(AppPaths::path("picture/A1.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Lies one level above the picture folder, exactly where "picture/../secret.jpg" would lead.
    QFile outside(AppPaths::path("secret.jpg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    DeleteGoods("A1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goods WHERE g_sn = 'A1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goodslist WHERE g_sn = 'A1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcsp WHERE g_sn = 'A1'"), 0);
    EXPECT_FALSE(QFile::exists(AppPaths::path("picture/A1.jpg")));

    // Pasted unchecked into the picture path, this code would name the file created above.
    goods("../secret");
    DeleteGoods("../secret");
    EXPECT_TRUE(QFile::exists(AppPaths::path("secret.jpg")));

    // A line saved after the question is found again inside the delete: nothing goes.
    goods("B1");
    DBO::ExecSqlText("INSERT INTO jxc_thsp (gl_djh, g_sn) VALUES ('CT-1', 'B1')");
    EXPECT_THROW(DeleteGoods("B1"), Comm::Refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goods WHERE g_sn = 'B1'"), 1);
}

TEST_F(GoodsOpsTest, BatchDeleteListsRefusalsAndDeletesTheRest) {
    const int disc = goods("00000000");
    const int sold = goods("S1");
    const int opening = goods("Q1");
    DBO::ExecSqlText("INSERT INTO jxc_lsxssp (gl_djh, g_sn) VALUES ('LS-9', 'S1')");
    ledger("Q1", "qc", "QC");
    // Refusals come back in the order of the input, worded with the code and name passed in. Q1
    // has just an opening row, so it is the one deleted.
    const BatchDeleteResult r =
        DeleteGoodsBatch({{disc, "00000000", "折扣"}, {sold, "S1", "可乐"}, {opening, "Q1", "茶"}});
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.refusals,
              QStringList({"商品编号：00000000 商品名称：折扣  为系统内置商品，不能删除！",
                           "商品编号：S1 商品名称：可乐  已发生过业务，单据号：LS-9 不能删除！"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goods WHERE g_sn IN ('00000000', 'S1', 'Q1')"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goodslist WHERE g_sn = 'Q1'"), 0);
}

TEST_F(GoodsOpsTest, FlagsClassRatioMinimumAndShortCode) {
    const int disc = goods("00000000");
    const int a = goods("A", "1000", 10);
    const int b = goods("B", "1000100", 20);
    DBO::ExecSqlText("UPDATE jxc_goods SET g_jy = 1 WHERE id = ?", {b});

    // The seeded flag is read, not assumed, so the checks below hold whichever state the database
    // ships with.
    const int discState = count("SELECT g_jy FROM jxc_goods WHERE id = ?", {disc});
    // Each goods is inverted on its own: A goes from 0 to 1, B from 1 to 0, and the discount goods
    // stays as it was.
    FlipGoodsDisabled({disc, a, b});
    EXPECT_EQ(count("SELECT g_jy FROM jxc_goods WHERE id = ?", {a}), 1);
    EXPECT_EQ(count("SELECT g_jy FROM jxc_goods WHERE id = ?", {b}), 0);
    EXPECT_EQ(count("SELECT g_jy FROM jxc_goods WHERE id = ?", {disc}), discState);
    // Asks for the opposite of the current state, so an unchanged flag proves that the request was
    // ignored.
    SetGoodsDisabled(disc, discState == 0);
    EXPECT_EQ(count("SELECT g_jy FROM jxc_goods WHERE id = ?", {disc}), discState);

    EXPECT_EQ(SetSaleCostFromPurchase({a, b}, true), 2);
    // The sum runs over the whole table: 2 is A and B at 1 each, with nothing added by the
    // discount goods.
    EXPECT_EQ(count("SELECT SUM(g_gdcbj) FROM jxc_goods"), 2);

    // The class only, not its sub-class.
    SetRetailByRatio("1000", false, 1.1);
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_lsj FROM jxc_goods WHERE id = ?", {a}), 11);
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_lsj FROM jxc_goods WHERE id = ?", {b}), 0);
    // With the second argument true the empty class does not matter: B, in the sub-class, gets 20
    // * 2 = 40.
    SetRetailByRatio({}, true, 2);
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT g_lsj FROM jxc_goods WHERE id = ?", {b}), 40);

    DBO::ExecSqlText(
        "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) "
        "VALUES (7, 2, 7, '1000100', '子类', 'ZL')");
    // Just the class code is passed; the 7 stored in gc_cid has to be looked up in the class row
    // inserted above.
    ChangeGoodsClass({a}, "1000100");
    EXPECT_EQ(DBO::QueryValue("SELECT gc_sn || ':' || gc_cid FROM jxc_goods WHERE id = ?", {a}), "1000100:7");

    EXPECT_EQ(SetMinimumStock({a, b}, 5), 2);
    EXPECT_EQ(count("SELECT SUM(g_zdkc) FROM jxc_goods"), 10);

    // Surrounding blanks are trimmed and letters are raised to upper case before storing.
    SetGoodsShortCode(a, " kl-1 ");
    EXPECT_EQ(DBO::QueryValue("SELECT g_jm FROM jxc_goods WHERE id = ?", {a}), "KL-1");
}

}  // namespace
