/*
 * Saves purchase receipts and returns as pending rows, audits them, and reads the resulting tables
 * back with SQL to compare them with worked numbers. The helpers follow the order the code needs:
 * a document is stored first, then marked and posted inside one transaction, and only then
 * queried. The Comm settings are shared static state, so SetUp puts them at a known value and a
 * test changes them afterwards. Documents posted in one test build on each other's balances, stock
 * and averages. Other tests settle a price difference on a receipt before posting, or make a
 * posting fail halfway and expect no trace of it.
 */
#include <QDateTime>
#include <vector>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommPurchasePost.h"
#include "core/posting/CommStock.h"
#include "tests/core/PostingFixture.h"

namespace {

// One document line: unit price, quantity and line total, in that order. Goods number 00000000
// marks the discount line, which has an amount but no quantity.
struct Line {
    const char* goods;
    double dj, sl, zje;
};

class PurchasePostingTest : public PostingFixture {
protected:
    // Both goods start with no stock, no average cost and a use count of 0, so the values a test
    // reads later come from its own documents. A test that needs another setting must assign it in
    // its body, since this runs first.
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 5));
        Comm::csKp = QStringLiteral("0");
        Comm::csSprk = QStringLiteral("0");
        for (const char* g : {"G1", "G2"})
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_cgpl) "
                               "VALUES (?, ?, 'JM', '个', 0, 0, 0)"),
                {QString::fromLatin1(g), QStringLiteral("商品") + QString::fromLatin1(g)});
    }

    // A pending receipt as the purchase window saves it.
    static void receipt(const QString& no, const QString& date, double yfje, double sfje, int jsfs,
                        const std::vector<Line>& lines, double fpje = 0) {
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, "
                "a_name, j_sn2, j_fpno, j_fpje, j_status, j_jsfs, j_kmmc) VALUES "
                "(?, '100001', '100001', ?, ?, ?, '100001', '备注', 'li', 'S-1', 'FP1', ?, 0, ?, '现金')"),
            {no, date, yfje, sfje, fpje, jsfs});
        // Lines are inserted in the order given, so queries sorted by id return them in that
        // order. Tax is 0, which is why the total is stored both with and without tax, and the
        // price likewise. The received quantity starts at 0 for posting to fill.
        for (const Line& l : lines)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, "
                               "jh_taxdj, jh_taxje, jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 1, '', 'li')"),
                {no, QString::fromLatin1(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj});
    }
    // A pending return; the window keeps header amounts negative and line quantities positive.
    static void purchaseReturn(const QString& no, const QString& date, double yfje, double sfje, int jsfs,
                               const std::vector<Line>& lines) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, "
                           "th_note, a_name, th_fpno, th_fpje, th_status, th_jsfs, th_kmmc) VALUES "
                           "(?, '100001', '100001', ?, ?, ?, '100001', '', 'li', '', 0, 0, ?, '现金')"),
            {no, date, yfje, sfje, jsfs});
        // Price, quantity and total are stored as positive numbers here; the minus signs in the
        // ledgers come from posting.
        for (const Line& l : lines)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, th_tax, "
                               "th_taxdj, th_taxje, th_dzl, th_bz, a_name) VALUES (?, ?, ?, ?, ?, ?, 0, ?, "
                               "0, 1, '', 'li')"),
                {no, QString::fromLatin1(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj});
    }
    // What the window does at audit: mark the header and post, as one transaction.
    static void auditReceipt(const QString& no) {
        // If posting throws, commit is not reached and leaving the scope undoes the status change
        // along with the ledger rows. A receipt therefore can't end up marked as audited without
        // being posted.
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_jhd SET j_status = 1, j_checker = ?, j_chkrq = ? WHERE j_sn = ?"),
            {Comm::adminName, Comm::Clock::todayText(), no});
        Comm::PostPurchase(no);
        tx.commit();
    }
    static void auditReturn(const QString& no) {
        Comm::Transaction tx;
        // Only the status is set here, with no checker or check date, yet the ledger rows of a
        // return are still expected to show the audit day.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_thd SET th_status = 1 WHERE gl_djh = ?"), {no});
        Comm::PostPurchaseReturn(no);
        tx.commit();
    }
    // Flattens the result row by row, with columns in the order selected: two rows of three
    // columns give six numbers. Comparing the whole vector therefore also catches a missing or
    // surplus row.
    static std::vector<double> nums(const QString& sql, const DBO::Params& params = {}) {
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        std::vector<double> out;
        for (int i = 0; i < r.count(); ++i)
            for (int c = 0; c < r.fields.size(); ++c) out.push_back(r.num(i, r.fields[c]));
        return out;
    }
};

TEST_F(PurchasePostingTest, AReceiptWritesEveryLedger) {
    // The lines add up to the payable amount: 120 + 20 - 10 = 130. With 100 paid in mode 1, 30 is
    // left on the supplier's account.
    receipt("CJ24030110001", "2024-03-01", 130, 100, 1,
            {{"G1", 12, 10, 120}, {"G2", 4, 5, 20}, {"00000000", 0, 0, -10}});
    auditReceipt("CJ24030110001");

    // Money paid out is negative in the cash book. The running balance equals the row because it
    // is the first one.
    EXPECT_EQ(nums("SELECT xj_je, xj_ljje FROM jxc_xjyh WHERE gl_djh = 'CJ24030110001'"),
              (std::vector<double>{-100, -100}));
    // The receipt stores only numbers for supplier, staff member and warehouse, so their names
    // must be looked up while posting.
    EXPECT_EQ(
        text("SELECT xj_dlx || xj_kmmc || ghs_name || u_name || ck_name || a_name || xj_chk FROM jxc_xjyh "
             "WHERE gl_djh = 'CJ24030110001'"),
        "采购进货现金普通供货商默认员工主仓库li1");
    EXPECT_EQ(nums("SELECT k_yfje, k_sfje, k_ljje, k_flag FROM jxc_ysyfk WHERE gl_djh = 'CJ24030110001'"),
              (std::vector<double>{130, 100, 30, 1}));
    EXPECT_EQ(text("SELECT k_type || k_djlx || k_djtxt || k_fkfs || k_note FROM jxc_ysyfk"),
              "ghsCJ采购进货单现金备注");
    // The balance is kept twice, in the last ledger row and on the supplier's record, and the two
    // must agree: 130 - 100 = 30.
    EXPECT_DOUBLE_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '100001'"), 30);
    EXPECT_EQ(text("SELECT count(*) FROM jxc_fpdjb"), "0");  // invoices not kept

    // Ledger rows: one per line, the discount line included with its amount and no quantity.
    EXPECT_EQ(nums("SELECT gl_sl, gl_je, gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist WHERE gl_flag = 'cj' "
                   "ORDER BY id"),
              (std::vector<double>{10, 120, 10, 12, 120, 5, 20, 5, 4, 20, 0, -10, 0, 0, 0}));
    EXPECT_EQ(text("SELECT g_name || dw_name || u_name || ck_name || ghs_name || gl_checker || gl_chkrq || "
                   "gl_note || "
                   "gl_djh2 FROM jxc_goodslist WHERE g_sn = 'G1'"),
              "商品G1个默认员工主仓库普通供货商li2024-03-05备注S-1");
    // Each ledger row points to its receipt line through id2, and that line gets its own id as id2
    // and its full quantity as received. A count of 3 means that this holds for the discount line
    // too, where both quantities are 0.
    EXPECT_EQ(text("SELECT count(*) FROM jxc_goodslist gl JOIN jxc_jhsp l ON l.id = gl.id2 AND l.id2 = l.id "
                   "AND l.jh_rksl = l.jh_sl AND l.jh_qxsl = 0"),
              "3");

    EXPECT_EQ(nums("SELECT kc_sl, kc_zsl, kc_cbj FROM jxc_kcsp WHERE ck_sn = '100001' AND g_sn <> '00000000' "
                   "ORDER BY g_sn"),
              (std::vector<double>{10, 10, 12, 5, 5, 4}));
    EXPECT_EQ(text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = '00000000'"), "0");  // the placeholder only
    EXPECT_EQ(
        nums("SELECT g_kc, g_cgpl, g_scjj, g_pjjj FROM jxc_goods WHERE g_sn IN ('G1', 'G2') ORDER BY g_sn"),
        (std::vector<double>{10, 1, 12, 12, 5, 1, 4, 4}));
    // SetUp leaves the supplier of the goods unset, so this value can only come from the receipt.
    EXPECT_EQ(text("SELECT ghs_sn FROM jxc_goods WHERE g_sn = 'G1'"), "100001");
    // The receipt has three lines, but the discount line isn't counted as goods.
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "审核采购进货单CJ24030110001，共2种商品");
    // The month totals cover goods only: 10 + 5 = 15 units and 120 + 20 = 140, without the -10 of
    // the discount line.
    EXPECT_EQ(nums("SELECT js_sl, js_zje FROM jxc_kcjs WHERE js_rq = '2024-03' AND ck_sn = '100001'"),
              (std::vector<double>{15, 140}));
    EXPECT_DOUBLE_EQ(num("SELECT u_cgpl FROM jxc_user WHERE u_sn = '100001'"), 1);
    EXPECT_EQ(text("SELECT j_status FROM jxc_jhd"), "1");
}

// The receipts are posted one after another for the same supplier, so each running balance
// includes the earlier ones and the order of the cases matters. It goes 0, then 0 + 100 - 90 = 10,
// then 10 + 100 - 0 = 110. In mode 0 the ledger records the 90 paid as the payable amount too, not
// the 100 on the receipt.
TEST_F(PurchasePostingTest, SettlementModeDecidesWhatTheSupplierOwes) {
    struct Case {
        int jsfs;
        double paid;
        std::vector<double> ledger;  // k_yfje, k_sfje, k_ljje
        double cash;
    } cases[] = {
        {0, 90, {90, 90, 0}, -90},    // pays in full: the account does not move
        {1, 90, {100, 90, 10}, -90},  // the rest goes to the account
        {1, 0, {100, 0, 110}, 0},     // nothing paid: a cash row of 0 all the same
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString no = QStringLiteral("CJ2403011000%1").arg(++n);
        receipt(no, "2024-03-01", 100, c.paid, c.jsfs, {{"G1", 10, 10, 100}});
        auditReceipt(no);
        EXPECT_EQ(nums("SELECT k_yfje, k_sfje, k_ljje FROM jxc_ysyfk WHERE gl_djh = ?", {no}), c.ledger)
            << c.jsfs;
        EXPECT_EQ(nums("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = ?", {no}), std::vector<double>{c.cash});
    }
}

// With a separate goods receipt step, posting raises only the book stock kc_zsl to 10. The current
// stock kc_sl and the goods total g_kc stay at 0 until the goods are taken in. The average cost
// and the ledger stock follow the book stock, so they are already set.
TEST_F(PurchasePostingTest, GoodsReceiptStepKeepsCurrentStock) {
    Comm::csSprk = QStringLiteral("1");
    receipt("CJ24030110001", "2024-03-01", 100, 100, 0, {{"G1", 10, 10, 100}});
    auditReceipt("CJ24030110001");
    EXPECT_EQ(nums("SELECT kc_sl, kc_zsl FROM jxc_kcsp WHERE g_sn = 'G1'"), (std::vector<double>{0, 10}));
    EXPECT_EQ(nums("SELECT g_kc, g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"), (std::vector<double>{0, 10}));
    EXPECT_EQ(nums("SELECT gl_kc FROM jxc_goodslist"), std::vector<double>{10});
}

TEST_F(PurchasePostingTest, SameGoodsTwiceAndTheAverageAcrossWarehouses) {
    // Another warehouse owes 20 units: after this receipt the book stock sums to 0.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_default) VALUES ('100002', '二仓', 0)"));
    // The 20 units received for G2 cancel these -20, so an average over all warehouses would have
    // to divide by 0.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                       "VALUES ('G2', '100002', -20, -20, 3, 0)"));
    receipt("CJ24030110001", "2024-03-01", 330, 330, 0,
            {{"G1", 10, 10, 100}, {"G1", 20, 10, 200}, {"G2", 1.5, 20, 30}});
    auditReceipt("CJ24030110001");
    EXPECT_EQ(text("SELECT count(*) FROM jxc_goodslist WHERE g_sn = 'G1'"), "2");
    // Created at the first line's price, then following the card.
    EXPECT_EQ(nums("SELECT kc_sl, kc_zsl, kc_cbj FROM jxc_kcsp WHERE g_sn = 'G1'"),
              (std::vector<double>{20, 20, 15}));
    // Use is counted per line, so the two lines give 2. The last price is that of the later line,
    // 20, while the average is (100 + 200) / 20 = 15.
    EXPECT_EQ(nums("SELECT g_kc, g_cgpl, g_scjj, g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"),
              (std::vector<double>{20, 2, 20, 15}));
    // With a total quantity of 0, the average falls to this receipt's price instead of failing or
    // staying at 0.
    EXPECT_DOUBLE_EQ(num("SELECT g_pjjj FROM jxc_goods WHERE g_sn = 'G2'"), 1.5);
    // The log counts goods lines, not distinct goods: G1 twice and G2 once make 3.
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "审核采购进货单CJ24030110001，共3种商品");
}

TEST_F(PurchasePostingTest, InvoiceLedgerWhenInvoicesAreKept) {
    Comm::csKp = QStringLiteral("1");
    receipt("CJ24030110001", "2024-03-01", 100, 100, 1, {{"G1", 10, 10, 100}}, 60);
    auditReceipt("CJ24030110001");
    // What remains to be invoiced is the payable amount less the invoice: 100 - 60 = 40.
    EXPECT_EQ(nums("SELECT fp_yfje, fp_sfje, fp_kpje, fp_ljje, fp_check FROM jxc_fpdjb"),
              (std::vector<double>{100, 100, 60, 40, 1}));
    // The check date here is the receipt's own date, 2024-03-01, not the audit day 2024-03-05 that
    // the goods ledger shows.
    EXPECT_EQ(text("SELECT fp_no || fp_type || fp_djlx || fp_djtxt || fp_checker || fp_chkrq FROM jxc_fpdjb"),
              "FP1ghsCJ采购进货单li2024-03-01");
    purchaseReturn("CT24030210001", "2024-03-02", -30, -30, 1, {{"G1", 10, 3, 30}});
    auditReturn("CT24030210001");
    // The return carries no invoice, so its -30 goes straight onto the running balance: 40 - 30 =
    // 10.
    EXPECT_EQ(nums("SELECT fp_yfje, fp_ljje FROM jxc_fpdjb WHERE fp_djlx = 'CT'"),
              (std::vector<double>{-30, 10}));
}

TEST_F(PurchasePostingTest, AReturnBooksNegativeRowsAndSkipsTheDiscountGoods) {
    receipt("CJ24030110001", "2024-03-01", 200, 200, 0, {{"G1", 10, 10, 100}, {"G1", 30, 5, 150}});
    auditReceipt("CJ24030110001");  // 15 units at 16.67, valued 250.05
    // Settlement mode 0 is ignored: both amounts always go to the supplier's account.
    purchaseReturn("CT24030410001", "2024-03-04 15:20:00", -60, -50, 0,
                   {{"G1", 12, 5, 60}, {"00000000", 0, 0, 5}});
    auditReturn("CT24030410001");

    EXPECT_EQ(
        nums("SELECT gl_sl, gl_zje, gl_je, gl_sysl, gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist "
             "WHERE gl_flag = 'ct' ORDER BY id"),
        (std::vector<double>{-5, -60, -60, -5, 10, 15.5, 155, 0, -5, -5, 0, 0, 0, 0}));  // (250.05 + 60) / 20
    // The document date loses its time of day, and the check date is the clock's day.
    EXPECT_EQ(text("SELECT gl_kdrq || gl_chkrq FROM jxc_goodslist WHERE gl_flag = 'ct' AND g_sn = 'G1'"),
              "2024-03-042024-03-05");
    EXPECT_EQ(nums("SELECT kc_sl, kc_zsl, kc_cbj FROM jxc_kcsp WHERE g_sn = 'G1'"),
              (std::vector<double>{10, 10, 15.5}));
    EXPECT_EQ(text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = '00000000'"), "0");
    // The receipt's two lines had raised the use count to 2, and the return takes one off. The
    // last purchase price stays at 30, because a return is no new purchase.
    EXPECT_EQ(nums("SELECT g_kc, g_cgpl, g_scjj, g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"),
              (std::vector<double>{10, 1, 30, 15.5}));
    // The receipt was paid in full and left a balance of 0, so the return leaves -60 - (-50) =
    // -10: the supplier still owes 10.
    EXPECT_EQ(nums("SELECT k_yfje, k_sfje, k_ljje FROM jxc_ysyfk WHERE k_djlx = 'CT'"),
              (std::vector<double>{-60, -50, -10}));
    EXPECT_EQ(text("SELECT k_rq || k_djtxt FROM jxc_ysyfk WHERE k_djlx = 'CT'"), "2024-03-04采购退货单");
    // The header holds -50, and the cash book turns the sign, since a refund is money coming in.
    EXPECT_EQ(nums("SELECT xj_je FROM jxc_xjyh WHERE xj_dlx = '采购退货'"), std::vector<double>{50});
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "增加采购退货单CT24030410001，共1种商品");
    // Unlike the count on the goods, the staff member's count goes up for a return as well: one
    // for the receipt and one for the return.
    EXPECT_DOUBLE_EQ(num("SELECT u_cgpl FROM jxc_user WHERE u_sn = '100001'"), 2);
}

// The order table is not there at first, so the test creates it between two receipts. The first
// shows that the setting alone does no harm, the second that order lines are updated once the
// table exists.
TEST_F(PurchasePostingTest, PurchaseOrderProgressWhenTheOrderTableExists) {
    Comm::csCs007 = QStringLiteral("1");
    receipt("CJ24030110001", "2024-03-01", 10, 10, 0, {{"G1", 1, 10, 10}});
    auditReceipt("CJ24030110001");  // no order table: nothing to do, nothing fails

    DBO::ExecSqlText(
        QStringLiteral("CREATE TABLE jxc_cgsp (id integer, id2 integer, g_sn varchar(32), jh_sl float, "
                       "jh_rksl float, jh_qxsl integer)"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_cgsp VALUES (7, 7, 'G1', 10, 4, 0), (8, 8, 'G2', 10, 0, 0)"));
    receipt("CJ24030110002", "2024-03-01", 20, 20, 0, {{"G1", 1, 6, 6}, {"G2", 1, 3, 3}});
    // id3 links a receipt line to its order line. The receipt helper doesn't set it, so it must be
    // filled in before the audit, when posting uses it.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_jhsp SET id3 = 7 WHERE j_sn = 'CJ24030110002' AND g_sn = 'G1'"));
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_jhsp SET id3 = 8 WHERE j_sn = 'CJ24030110002' AND g_sn = 'G2'"));
    auditReceipt("CJ24030110002");
    EXPECT_EQ(nums("SELECT jh_rksl, jh_qxsl FROM jxc_cgsp ORDER BY id"), (std::vector<double>{10, 1, 3, 0}));
}

// With this setting at 1, the difference between paid and payable goes onto a discount line, and
// the goods lines keep their prices. Settling happens while the receipt is still pending, so that
// posting picks up the extra line.
TEST_F(PurchasePostingTest, SettlingADifferenceWithADiscountLine) {
    Comm::csXsjgts = QStringLiteral("1");
    receipt("CJ24030110001", "2024-03-01", 100, 100, 0, {{"G1", 10, 10, 100}});
    Comm::SettlePurchaseDifference("CJ24030110001", 95, 100);
    EXPECT_EQ(nums("SELECT jh_zje, jh_je, jh_sl, jh_dzl FROM jxc_jhsp WHERE g_sn = '00000000'"),
              (std::vector<double>{-5, -5, 0, 1}));
    // A second call replaces the amount on the same line instead of adding to it or inserting
    // another: 97 - 100 = -3, not -8.
    Comm::SettlePurchaseDifference("CJ24030110001", 97, 100);
    EXPECT_EQ(nums("SELECT jh_zje, jh_je FROM jxc_jhsp WHERE g_sn = '00000000'"),
              (std::vector<double>{-3, -3}));
    // A gap of 0.0000001 is treated as rounding noise. The call then leaves everything alone,
    // including the -3 from before.
    Comm::SettlePurchaseDifference("CJ24030110001", 100, 100.0000001);  // no difference: nothing
    EXPECT_EQ(nums("SELECT jh_zje FROM jxc_jhsp WHERE g_sn = '00000000'"), std::vector<double>{-3});
    EXPECT_EQ(nums("SELECT j_yfje, j_sfje FROM jxc_jhd"),
              (std::vector<double>{100, 100}));  // header unchanged

    // Posted, the discount line is a ledger row of its own that moves no stock.
    auditReceipt("CJ24030110001");
    EXPECT_EQ(nums("SELECT gl_sl, gl_zje FROM jxc_goodslist WHERE g_sn = '00000000'"),
              (std::vector<double>{0, -3}));
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "审核采购进货单CJ24030110001，共1种商品");
}

// With the setting at 0, the difference is taken from the goods lines in equal shares. For 90 paid
// of 100, the gap of 10 over two lines is 5 each, giving 55 and 35. In the third case the share is
// 5 / 2 = 2.5, more than a line of 1 can give, so both lines stay and the header becomes their
// sum, 2.
TEST_F(PurchasePostingTest, SettlingADifferenceAcrossTheLines) {
    Comm::csXsjgts = QStringLiteral("0");
    struct Case {
        const char* what;
        std::vector<Line> lines;
        double paid, payable;
        std::vector<double> totals;  // jh_zje per line
        double header;
    } cases[] = {
        {"one pass takes five from each line", {{"G1", 10, 6, 60}, {"G2", 10, 4, 40}}, 90, 100, {55, 35}, 90},
        {"more paid than payable: the header gets the payable",
         {{"G1", 10, 6, 60}, {"G2", 10, 4, 40}},
         120,
         100,
         {60, 40},
         100},
        {"a share no line can absorb ends after one pass",
         {{"G1", 1, 1, 1}, {"G2", 1, 1, 1}},
         0,
         5,
         {1, 1},
         2},
        {"no goods line: nothing", {{"00000000", 0, 0, 3}}, 0, 3, {3}, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString no = QStringLiteral("CJ2403011000%1").arg(++n);
        // Both header amounts start at the payable amount, so a changed header can only come from
        // the settling call.
        receipt(no, "2024-03-01", c.payable, c.payable, 0, c.lines);
        Comm::SettlePurchaseDifference(no, c.paid, c.payable);
        EXPECT_EQ(nums("SELECT jh_zje FROM jxc_jhsp WHERE j_sn = ? ORDER BY id", {no}), c.totals);
        EXPECT_EQ(nums("SELECT j_yfje, j_sfje FROM jxc_jhd WHERE j_sn = ?", {no}),
                  (std::vector<double>{c.header, c.header}));
    }
    // Unit prices re-derived from the new totals at price decimals: 55 / 6 = 9.17.
    EXPECT_EQ(nums("SELECT jh_taxdj, jh_dj FROM jxc_jhsp WHERE j_sn = 'CJ24030110001' ORDER BY id"),
              (std::vector<double>{9.17, 9.17, 8.75, 8.75}));
    // The net amount is rebuilt from the rounded price, 6 * 9.17 = 55.02, so it no longer equals
    // the line total of 55.
    EXPECT_NEAR(num("SELECT jh_je FROM jxc_jhsp WHERE j_sn = 'CJ24030110001' ORDER BY id"), 55.02, 1e-9);
    // The tax amount takes up the rounding gap, 55 - 55.02 = -0.02, so that net and tax still add
    // up to the line total. The tolerance is for binary fractions.
    EXPECT_NEAR(num("SELECT jh_taxje FROM jxc_jhsp WHERE j_sn = 'CJ24030110001' ORDER BY id"), -0.02, 1e-9);
}

TEST_F(PurchasePostingTest, CountPurchaseUseCountsTheStaffMember) {
    Comm::CountPurchaseUse("100001");
    Comm::CountPurchaseUse("100001");
    // A staff number that doesn't exist must neither throw nor change the count of anyone else.
    Comm::CountPurchaseUse("999999");
    EXPECT_DOUBLE_EQ(num("SELECT u_cgpl FROM jxc_user WHERE u_sn = '100001'"), 2);
}

// Everything a posting touches, row by row.
std::vector<DBO::Rows> postingSnapshot() {
    std::vector<DBO::Rows> out;
    // The month totals table jxc_kcjs has to stay out of this list: the test below drops it before
    // taking a snapshot, and selecting from it would throw. Sorting by id keeps two snapshots
    // comparable row by row.
    for (const char* t : {"jxc_jhd", "jxc_jhsp", "jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb", "jxc_goodslist",
                          "jxc_kcsp", "jxc_goods", "jxc_ghsxx", "jxc_user", "jxc_log"})
        out.push_back(
            DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(t))));
    return out;
}

TEST_F(PurchasePostingTest, AFailureInTheMiddleLeavesTheDatabaseAsItWas) {
    Comm::csKp = QStringLiteral("1");
    receipt("CJ24030110001", "2024-03-01", 100, 80, 1, {{"G1", 10, 10, 100}});
    // This first posting fills the tables, so the failing one has existing stock, averages and
    // balances to change. Undoing it must then restore updated rows as well as remove inserted
    // ones.
    auditReceipt("CJ24030110001");
    receipt("CJ24030210001", "2024-03-02", 50, 50, 1, {{"G1", 5, 10, 50}, {"G2", 1, 1, 1}});
    // The month totals come last: by then cash, ledgers, stock and goods have been written.
    DBO::ExecSqlText(QStringLiteral("DROP TABLE jxc_kcjs"));
    // Taken after the second receipt is saved and the table dropped, so that any difference comes
    // from the failed audit alone.
    const std::vector<DBO::Rows> before = postingSnapshot();
    EXPECT_THROW(auditReceipt("CJ24030210001"), DbError);
    // A depth of 0 shows that the exception closed the transaction; one left open would swallow
    // the work of later code.
    EXPECT_EQ(Comm::Transaction::depth(), 0);
    const std::vector<DBO::Rows> after = postingSnapshot();
    // The loop uses one index for both lists, so unequal sizes must stop the test here.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].fields, after[i].fields);
        EXPECT_EQ(before[i].data, after[i].data) << before[i].fields.join(",").toStdString();
    }
    // The status was set to 1 before posting began, in the same transaction, so it has to fall
    // back too. The receipt can then be audited again.
    EXPECT_EQ(text("SELECT j_status FROM jxc_jhd WHERE j_sn = 'CJ24030210001'"), "0");  // still pending
}

}  // namespace
