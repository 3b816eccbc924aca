// Goods receipts against audited purchases and goods issues against audited sales: the audit with its
// over-fulfilment test, its cancel, and the giving up of what is still outstanding with its return.
#include <QDateTime>
#include <tuple>
#include <vector>

#include "core/Comm.h"
#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/database/DbError.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommFulfilment.h"
#include "core/posting/CommPurchasePost.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "tests/core/PostingFixture.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/UiScript.h"

namespace {

// Warehouse of the purchase, its receipts and the stock rows that stock() reads. The other
// warehouse-bound rows here must use the same number, or the quantities under test land in a row
// nobody checks.
const QString kCk = QStringLiteral("100001");
const QString kCj = QStringLiteral("CJ24030110001");

// One purchase line as goods, unit price, quantity. The price comes before the quantity: {"G1", 5,
// 10} is 10 pieces at 5, a line of 50. The pairs passed to receipt() carry no price, just goods
// and quantity.
struct Bought {
    const char* goods;
    double dj, sl;
};

// Starts each test with one audited purchase of three goods and nothing received. Two counters on
// each purchase line drive the tests: jh_rksl for what was received and jh_qxsl for what was given
// up. Outstanding is jh_sl less both, and j_crk on the header turns to 1 once no line has anything
// outstanding.
class FulfilmentTest : public PostingFixture {
protected:
    // The order matters: the settings and the goods have to be in place before purchase() posts,
    // because posting works with both. The purchase totals 5 x 10 + 4 x 5 + 2 x 3 = 76.
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 10));
        // With receipts and issues switched on, posting a purchase raises kc_zsl but leaves kc_sl
        // at 0 until a receipt is audited. With csKp off, no invoice rows are expected.
        Comm::csSprk = QStringLiteral("1");
        Comm::csSpck = QStringLiteral("1");
        Comm::csKp = QStringLiteral("0");
        for (const char* g : {"G1", "G2", "G3"})
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_cgpl, g_xspl, g_scjj, "
                "ghs_sn, g_sptm) VALUES (?, ?, 'JM', '个', 0, 0, 0, 0, 0, '', ?)",
                {QString::fromLatin1(g), QStringLiteral("商品") + QString::fromLatin1(g),
                 QStringLiteral("69") + QString::fromLatin1(g)});
        // Bought 10, 5 and 3: on the books at once, in the warehouse only through goods receipts.
        purchase(kCj, {{"G1", 5, 10}, {"G2", 4, 5}, {"G3", 2, 3}});
    }

    // Writes a purchase straight into the tables with its status already 1 and nothing paid, then
    // posts it. Both line counters start at 0, the tax is 0 and the discount factor 1, so the
    // taxed price equals the plain price and both line amounts are price x quantity.
    static void purchase(const QString& no, const std::vector<Bought>& lines) {
        double total = 0;
        for (const Bought& b : lines) total += b.dj * b.sl;
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, "
            "j_fpno, j_fpje, j_status, j_jsfs, j_kmmc, j_chkrq, j_checker, j_hkje, j_crk) VALUES (?, "
            "'100001', "
            "?, '2024-03-01', ?, 0, '100001', '', 'li', '', '', 0, 1, 1, '现金', '2024-03-01', 'li', 0, 0)",
            {no, kCk, total});
        for (const Bought& b : lines)
            exec(
                "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
                "jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 1, '', "
                "'li')",
                {no, QString::fromLatin1(b.goods), b.dj, b.sl, b.dj * b.sl, b.dj * b.sl, b.dj});
        // Posting comes after the inserts since it works from the saved header and lines.
        Comm::PostPurchase(no);
    }
    // Key that ties receipt and return lines to their purchase line. The INSERT in purchase() does
    // not set it, so it has to be read back from the saved row.
    static QVariant id2(const char* goods, const QString& cj = kCj) {
        return DBO::QueryValue(QStringLiteral("SELECT id2 FROM jxc_jhsp WHERE j_sn = ? AND g_sn = ?"),
                               {cj, QString::fromLatin1(goods)});
    }
    // A saved pending goods receipt of (goods, quantity) lines against the purchase.
    static void receipt(const QString& no, const std::vector<std::pair<const char*, double>>& lines) {
        // Status 0 with an empty checker and check date is the pending state; a cancelled audit
        // must bring the header back to just this.
        exec(
            "INSERT INTO jxc_rkd (gl_djh, rk_rq, rk_zsl, ck_sn, ghs_sn, u_sn, rk_note, a_name, rk_status, "
            "rk_checker, rk_chkrq) VALUES (?, '2024-03-10', 0, ?, '100001', '100001', '', 'li', 0, '', '')",
            {no, kCk});
        // Each line carries the purchase number as well as id2, so the audit can find the purchase
        // line whose jh_rksl it raises.
        for (const auto& [g, sl] : lines)
            exec(
                "INSERT INTO jxc_rksp (gl_djh, rk_sl, g_sn, a_name, j_sn, id2, t_jhrq) VALUES (?, ?, ?, "
                "'li', "
                "?, ?, '2024-03-10')",
                {no, sl, QString::fromLatin1(g), kCj, id2(g)});
    }
    // A column name cannot be a bound parameter, so it is put into the text with arg(), while the
    // values stay bound. The purchase holds each goods once, so the query meets a single row.
    static double line(const char* column, const char* goods) {
        return num(
            QStringLiteral("SELECT %1 FROM jxc_jhsp WHERE j_sn = ? AND g_sn = ?").arg(QLatin1String(column)),
            {kCj, QString::fromLatin1(goods)});
    }
    // Reads one stock figure in the test's warehouse: kc_sl is what lies on the shelf, kc_zsl what
    // the books hold. A receipt moves the first, a purchase or a return of undelivered goods the
    // second.
    static double stock(const char* column, const char* goods) {
        return num(
            QStringLiteral("SELECT %1 FROM jxc_kcsp WHERE ck_sn = ? AND g_sn = ?").arg(QLatin1String(column)),
            {kCk, QString::fromLatin1(goods)});
    }
    static QString crk() { return value("SELECT j_crk FROM jxc_jhd WHERE j_sn = ?", {kCj}); }
    // Turns a refusal into its message so that tests can compare the text; an empty string means
    // no refusal was thrown. The result of the call itself is dropped, which is why tests also
    // check the status or the quantities. A DbError is not caught and fails the test.
    static QString audit(const QString& no) {
        try {
            Comm::AuditFulfilment(Comm::GoodsReceiptKind(), no);
        } catch (const Comm::Refusal& r) {
            return r.message();
        }
        return {};
    }
    // Selects the receipt side of the shared fulfilment routines. audit() is static and cannot
    // reach this member, so it asks for the kind itself.
    const Comm::FulfilmentKind& rk = Comm::GoodsReceiptKind();
};

TEST_F(FulfilmentTest, AuditReceivesIntoCurrentStockAndTheLastQuantityCompletesThePurchase) {
    // Takes 6 of 10 G1 and all 5 G2, leaving 4 G1 and 3 G3 outstanding, so the purchase must stay
    // open.
    receipt("RK1", {{"G1", 6}, {"G2", 5}});
    ASSERT_EQ(audit("RK1"), QString());
    EXPECT_EQ(value("SELECT rk_status FROM jxc_rkd WHERE gl_djh = 'RK1'"), "1");
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 6);
    EXPECT_DOUBLE_EQ(stock("kc_zsl", "G1"), 10);  // the books had it at the purchase's audit
    EXPECT_DOUBLE_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 6);
    EXPECT_DOUBLE_EQ(line("jh_rksl", "G1"), 6);
    // A receipt adds no ledger row: the goods entered the books when the purchase was posted, and
    // a second row would count them twice.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = 'RK1'"), 0);
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"), "审核入库单RK1，共2种商品");
    EXPECT_EQ(crk(), "0");

    // Brings G1 to 6 + 4 = 10 and G3 to 3 of 3. With G2 already complete, nothing is left and the
    // flag turns to 1.
    receipt("RK2", {{"G1", 4}, {"G3", 3}});
    ASSERT_EQ(audit("RK2"), QString());
    EXPECT_EQ(crk(), "1");

    // Taken back: the purchase is open again, the received quantity and the stock come down.
    ASSERT_EQ(Comm::FulfilmentCancelRefusal(rk, "RK2"), QString());
    // Undoes RK2 alone: G1 falls from 10 to the 6 that RK1 brought in, and G3 from 3 to 0.
    ASSERT_TRUE(Comm::CancelFulfilment(rk, "RK2"));
    EXPECT_EQ(crk(), "0");
    EXPECT_DOUBLE_EQ(line("jh_rksl", "G1"), 6);
    EXPECT_DOUBLE_EQ(line("jh_rksl", "G3"), 0);
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G3"), 0);
    // Joining the three columns checks them at once: the result is "0" just when the status is 0
    // and both checker fields are empty strings. A NULL in one of them would make the whole
    // expression NULL.
    EXPECT_EQ(value("SELECT rk_status || rk_checker || rk_chkrq FROM jxc_rkd WHERE gl_djh = 'RK2'"), "0");
    EXPECT_FALSE(Comm::CancelFulfilment(rk, "RK2"));  // pending now: nothing to take back
}

TEST_F(FulfilmentTest, CancelNeverLeavesAReceivedQuantityBelowZero) {
    // The cancel would take 6 off a counter that has meanwhile dropped to 2. The result is held at
    // 0 instead of going to -4, which would make the line look as if it had more than its ordered
    // quantity outstanding.
    receipt("RK1", {{"G1", 6}});
    ASSERT_EQ(audit("RK1"), QString());
    exec("UPDATE jxc_jhsp SET jh_rksl = 2 WHERE g_sn = 'G1'");  // lowered meanwhile by other means
    ASSERT_TRUE(Comm::CancelFulfilment(rk, "RK1"));
    EXPECT_DOUBLE_EQ(line("jh_rksl", "G1"), 0);
}

TEST_F(FulfilmentTest, OverReceiptIsRefusedAndChangesNothing) {
    // The valid G2 line stands before the G1 line that asks for 11 of 10. The refusal must
    // therefore leave no trace of G2 either, not merely skip the bad line.
    receipt("RK1", {{"G2", 1}, {"G1", 11}});
    const QStringList before = tableSnapshot();
    // The full text is compared, line breaks included, because the user needs the purchase number
    // and the goods to find the line that blocks the receipt.
    EXPECT_EQ(audit("RK1"),
              "采购进货单【" + kCj +
                  "】的商品【G1】\r\n\r\n已经完成入库或入库数量大于采购数量或已经取消入库，\r\n\r\n"
                  "不能重复入库，请检查！");
    EXPECT_EQ(differences(before, tableSnapshot()), QString());

    // Two pending receipts each fine alone: the second is refused once the first is in.
    exec("DELETE FROM jxc_rksp WHERE gl_djh = 'RK1'");
    // Each asks for 6 of 10, but together they make 12. After RK2 only 4 are outstanding, so the
    // test must be made against the line as it stands at the audit, not as it stood when the
    // receipt was saved.
    receipt("RK2", {{"G1", 6}});
    receipt("RK3", {{"G1", 6}});
    EXPECT_EQ(audit("RK2"), QString());
    EXPECT_NE(audit("RK3"), QString());
    EXPECT_DOUBLE_EQ(line("jh_rksl", "G1"), 6);
    EXPECT_EQ(value("SELECT rk_status FROM jxc_rkd WHERE gl_djh = 'RK3'"), "0");
}

// Two desks audit two receipts of one purchase line at once, each fine alone: the other desk's audit
// holds the write lock while ours starts; ours then sees its receipt and is refused, writing nothing.
TEST_F(FulfilmentTest, TwoDesksAuditingReceiptsOfOneLineAtOnceNeverOverReceive) {
    receipt("RK2", {{"G1", 6}});
    receipt("RK3", {{"G1", 6}, {"G2", 1}});
    // Taken before the other desk writes, so the comparison at the end shows that desk's changes
    // plus anything our refused audit might have left behind.
    const QStringList before = tableSnapshot();
    // Read in advance because the other connection gets complete SQL texts, with no bound values.
    const QString g1 = id2("G1").toString();
    QString refused;
    // The three statements stand in for the audit of RK2 on the other desk: received quantity,
    // shelf stock and header. Our audit of RK3 runs in the callback and would bring G1 to 6 + 6 =
    // 12 of 10 if it worked from an earlier reading.
    ASSERT_TRUE(MeanwhileOnAnotherConnection(
        {QStringLiteral("UPDATE jxc_jhsp SET jh_rksl = jh_rksl + 6 WHERE id2 = %1").arg(g1),
         QStringLiteral("UPDATE jxc_kcsp SET kc_sl = kc_sl + 6 WHERE g_sn = 'G1' AND ck_sn = '%1'").arg(kCk),
         QStringLiteral("UPDATE jxc_rkd SET rk_status = 1, rk_checker = 'wang' WHERE gl_djh = 'RK2'")},
        [&] { refused = audit("RK3"); }));
    EXPECT_TRUE(refused.contains(QStringLiteral("不能重复入库")) && refused.contains("G1"))
        << refused.toStdString();
    EXPECT_DOUBLE_EQ(line("jh_rksl", "G1"), 6);
    // G2 was fine by itself, but it belongs to the refused receipt and so must not come in.
    EXPECT_DOUBLE_EQ(line("jh_rksl", "G2"), 0);
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 6);
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G2"), 0);
    EXPECT_EQ(value("SELECT rk_status FROM jxc_rkd WHERE gl_djh = 'RK3'"), "0");
    // Only the other desk's three rows changed: nothing of ours, no log, no month or goods totals.
    const QStringList changed = differences(before, tableSnapshot()).split(QLatin1Char('\n'));
    // A changed row shows up as two difference lines, so three rows give six.
    EXPECT_EQ(changed.size(), 6) << changed.join('\n').toStdString();
    // The first two characters of a difference line stand before the table name, hence mid(2). For
    // the receipt headers the number is checked too, since a change to RK3 would be ours.
    for (const QString& l : changed)
        EXPECT_TRUE(l.mid(2).startsWith("jxc_jhsp|") || l.mid(2).startsWith("jxc_kcsp|") ||
                    (l.mid(2).startsWith("jxc_rkd|") && l.contains("gl_djh=RK2")))
            << l.toStdString();
}

TEST_F(FulfilmentTest, AuditCreatesAMissingStockRowAtThePurchasePrice) {
    // Removes the row that posting the purchase had made, together with its 10 on the books.
    exec("DELETE FROM jxc_kcsp WHERE g_sn = 'G1'");
    receipt("RK1", {{"G1", 6}});
    ASSERT_EQ(audit("RK1"), QString());
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 6);
    // The new row starts with 0 on the books and stays there, because a receipt moves the shelf
    // quantity alone. The cost comes from the purchase line's price of 5.
    EXPECT_DOUBLE_EQ(stock("kc_zsl", "G1"), 0);
    EXPECT_DOUBLE_EQ(stock("kc_cbj", "G1"), 5);
}

TEST_F(FulfilmentTest, AFailureMidAuditLeavesEveryTableAsBefore) {
    receipt("RK1", {{"G1", 6}, {"G2", 5}});
    const QStringList before = tableSnapshot();
    // Makes the update of the goods total fail inside the audit. That is a DbError, not a Refusal,
    // and the snapshot comparison then shows that the receipt, purchase line and stock row were
    // all rolled back with it.
    TestDb::RefuseWrites("rk_goods", "jxc_goods", "UPDATE");
    EXPECT_THROW(Comm::AuditFulfilment(rk, "RK1"), DbError);
    TestDb::DropRefusal("rk_goods", "jxc_goods");
    EXPECT_EQ(differences(before, tableSnapshot()), QString());
}

TEST_F(FulfilmentTest, GivingUpBooksAReturnOfWhatNeverArrived) {
    // Leaves 10 - 6 = 4 of G1, none of G2 and all 3 of G3 outstanding.
    receipt("RK1", {{"G1", 6}, {"G2", 5}});
    ASSERT_EQ(audit("RK1"), QString());
    // Read after the purchase was posted and before the give-up, so the later difference is the
    // return's amount alone.
    const double balance = num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '100001'");
    const QString ct = Comm::GiveUpOutstanding(rk, kCj);
    // The number is built from the prefix, the business date 2024-03-10 set in SetUp as 240310,
    // and the tail 10001.
    EXPECT_EQ(ct, "CT24031010001");
    EXPECT_DOUBLE_EQ(line("jh_qxsl", "G1"), 4);
    EXPECT_DOUBLE_EQ(line("jh_qxsl", "G2"), 0);
    EXPECT_DOUBLE_EQ(line("jh_qxsl", "G3"), 3);
    // Given-up pieces count as settled like received ones: G1 6 + 4, G2 5 + 0 and G3 0 + 3 all
    // reach the ordered quantity.
    EXPECT_EQ(crk(), "1");
    // Lines only for what was given up, linked to their purchase lines; 4 x 5 + 3 x 2 = 26.
    const DBO::Rows lines = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, th_sl, th_zje, id2 FROM jxc_thsp WHERE gl_djh = ? ORDER BY id"), {ct});
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines.text(0, "g_sn") + lines.text(1, "g_sn"), "G1G3");
    EXPECT_DOUBLE_EQ(lines.num(0, "th_sl"), 4);
    EXPECT_EQ(lines.value(0, "id2").toString(), id2("G1").toString());
    // The return is created with status 1, already audited, and its note names the purchase it
    // came from.
    EXPECT_EQ(value("SELECT th_status || '/' || th_note FROM jxc_thd WHERE gl_djh = ?", {ct}),
              "1/单据" + kCj + "取消入库");
    // Returns carry negative amounts in the header, while the line quantities stay positive.
    EXPECT_DOUBLE_EQ(num("SELECT th_yfje FROM jxc_thd WHERE gl_djh = ?", {ct}), -26);
    EXPECT_DOUBLE_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '100001'"), balance - 26);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_fpdjb WHERE gl_djh = ?", {ct}), 0);  // csKp off
    // A cash row is written although no money moves; its amount is 0.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ? AND xj_je = 0", {ct}), 1);
    // Off the books, not out of the warehouse: the goods never came in.
    EXPECT_DOUBLE_EQ(stock("kc_zsl", "G1"), 6);
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 6);
    EXPECT_DOUBLE_EQ(stock("kc_zsl", "G3"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G3'"), 0);
    // Unlike a receipt, the return does change the books and so needs its ledger row, with a
    // negative quantity and the link to the purchase line.
    const DBO::Rows gl = DBO::OpenSelectSql(
        QStringLiteral("SELECT gl_flag, gl_sl, id2 FROM jxc_goodslist WHERE gl_djh = ? AND g_sn = 'G1'"),
        {ct});
    ASSERT_EQ(gl.count(), 1);
    EXPECT_EQ(gl.text(0, "gl_flag"), "ct");
    EXPECT_DOUBLE_EQ(gl.num(0, "gl_sl"), -4);
    EXPECT_EQ(gl.text(0, "id2"), id2("G1").toString());
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "增加采购退货单" + ct + "，共2种商品");

    // The receipt of a given-up line stays until the return is taken back, which re-opens the purchase.
    EXPECT_EQ(Comm::FulfilmentCancelRefusal(rk, "RK1"),
              "入库单：RK1，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单：" + ct +
                  "，\r\n\r\n然后才能取消审核该入库单！");
    // The cancel tests the same condition itself and throws, so a caller who skips
    // FulfilmentCancelRefusal() cannot get past it.
    EXPECT_THROW(Comm::CancelFulfilment(rk, "RK1"), Comm::Refusal);
    EXPECT_THROW(Comm::GiveUpOutstanding(rk, kCj), Comm::Refusal);  // nothing outstanding any more
    UiScript ui;
    // The scripted yes has to be in place before the return is cancelled.
    ui.ask(true);
    ASSERT_TRUE(Comm::CancelPurchaseReturnAudit(ct).done());
    // Cancelling the return reverses the give-up in full: the given-up quantity goes from 4 to 0,
    // the books from 6 back to 10 and the supplier balance to its earlier value. The shelf stays
    // at 6, as the return never touched it.
    EXPECT_DOUBLE_EQ(line("jh_qxsl", "G1"), 0);
    EXPECT_EQ(crk(), "0");
    EXPECT_DOUBLE_EQ(stock("kc_zsl", "G1"), 10);
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 6);
    EXPECT_DOUBLE_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '100001'"), balance);
    EXPECT_EQ(Comm::FulfilmentCancelRefusal(rk, "RK1"), QString());
}

TEST_F(FulfilmentTest, ASecondGiveUpReturnsOnlyTheNewlyGivenUpQuantities) {
    receipt("RK1", {{"G1", 6}});
    // G2 gets a receipt of its own because RK1 can no longer be cancelled once part of G1 is given
    // up; RK2 holds no given-up line and still can.
    receipt("RK2", {{"G2", 5}});
    ASSERT_EQ(audit("RK1"), QString());
    ASSERT_EQ(audit("RK2"), QString());
    const QString first = Comm::GiveUpOutstanding(rk, kCj);
    // The fully received line's receipt goes back: the purchase is open again for that line alone.
    ASSERT_TRUE(Comm::CancelFulfilment(rk, "RK2"));
    EXPECT_EQ(crk(), "0");
    // G2 now has 5 outstanding again, while G1 and G3 were settled by the first give-up. Returning
    // them once more would take them off the books and the balance twice.
    const QString second = Comm::GiveUpOutstanding(rk, kCj);
    EXPECT_NE(second, first);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp WHERE gl_djh = ?", {second}), 1);
    EXPECT_DOUBLE_EQ(num("SELECT th_sl FROM jxc_thsp WHERE gl_djh = ? AND g_sn = 'G2'", {second}), 5);
    // Still 4, not 8: the second give-up adds nothing to a line without outstanding pieces.
    EXPECT_DOUBLE_EQ(line("jh_qxsl", "G1"), 4);
    EXPECT_DOUBLE_EQ(line("jh_qxsl", "G2"), 5);
}

TEST_F(FulfilmentTest, AGivenUpLineTaxIsDiscountedLikeItsAmountsAndRoundedWithTotals) {
    // Changed after posting, with nothing received, so all 10 of G1 are given up. If the discount
    // were left out of the tax, it would be 5 and amount plus tax 50, no longer matching the total
    // of 49.5.
    exec("UPDATE jxc_jhsp SET jh_tax = 10, jh_taxdj = 5.5, jh_dzl = 0.9 WHERE g_sn = 'G1'");
    Comm::csZjews = QStringLiteral("1");
    Comm::csJews = QStringLiteral("1");
    const QString ct = Comm::GiveUpOutstanding(rk, kCj);
    const DBO::Rows l =
        DBO::OpenSelectSql(QStringLiteral("SELECT th_je, th_taxje, th_zje FROM jxc_thsp WHERE gl_djh = ? AND "
                                          "g_sn = 'G1'"),
                           {ct});
    // 10 x 5 x 0.9 = 45, tax 10 x 5 x 10% x 0.9 = 4.5, total 10 x 5.5 x 0.9 = 49.5: total = amount + tax.
    EXPECT_DOUBLE_EQ(l.num(0, "th_je"), 45);
    EXPECT_DOUBLE_EQ(l.num(0, "th_taxje"), 4.5);
    EXPECT_DOUBLE_EQ(l.num(0, "th_zje"), 49.5);
}

TEST_F(FulfilmentTest, AFailureMidGiveUpLeavesEveryTableAsBefore) {
    const QStringList before = tableSnapshot();
    // The ledger insert is made to fail, so the return, the given-up quantities and the supplier
    // balance must all go back with it.
    TestDb::RefuseWrites("rk_ledger", "jxc_goodslist", "INSERT");
    EXPECT_THROW(Comm::GiveUpOutstanding(rk, kCj), DbError);
    TestDb::DropRefusal("rk_ledger", "jxc_goodslist");
    EXPECT_EQ(differences(before, tableSnapshot()), QString());
}

// The goods issue: the same routines take goods out of the warehouse against a sale's lines.
TEST_F(FulfilmentTest, IssueTakesGoodsOutAgainstTheSaleAndBackOnCancel) {
    const Comm::FulfilmentKind& ck = Comm::GoodsIssueKind();
    // Adds to the row the purchase left behind: the books go from 10 to 18 and the shelf from 0 to
    // 8.
    Comm::AddToStockRow("G1", kCk, 8, 8, 0, 5);
    // The goods total is set by hand to match the shelf, so that the issue can be seen to lower
    // both from 8 to 5.
    exec("UPDATE jxc_goods SET g_kc = 8 WHERE g_sn = 'G1'");
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
        "gl_djh2, ls_fpno, ls_fpje, ls_status, ls_jsfs, ls_kmmc, ls_crk) VALUES ('XS1', '100001', ?, "
        "'2024-03-02', 30, 30, '100001', '', 'li', '', '', 0, 1, 1, '现金', 0)",
        {kCk});
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, ls_taxje, "
        "ls_cksl, "
        "ls_qxsl, ls_dzl, ls_bz, a_name, ls_cbj, id2) VALUES ('XS1', 'G1', 10, 3, 30, 30, 0, 10, 0, 0, 0, 1, "
        "'', "
        "'li', 5, 0)");
    // The issue line finds its sale line through id2, so the 0 from the insert has to be replaced
    // before the issue is saved.
    exec("UPDATE jxc_lsxssp SET id2 = id");
    exec(
        "INSERT INTO jxc_ckd (gl_djh, ck_rq, ck_zsl, ck_sn, kh_sn, u_sn, ck_note, a_name, ck_status, "
        "ck_checker, "
        "ck_chkrq) VALUES ('CK1', '2024-03-10', 3, ?, '', '100001', '', 'li', 0, '', '')",
        {kCk});
    // Asks for 4 of the 3 sold, to be refused first and then corrected to 3 and audited.
    exec(
        "INSERT INTO jxc_cksp (gl_djh, ck_sl, g_sn, a_name, gl_djh2, id2, t_jhrq) SELECT 'CK1', 4, 'G1', "
        "'li', "
        "'XS1', id2, '2024-03-10' FROM jxc_lsxssp");
    EXPECT_THROW(Comm::AuditFulfilment(ck, "CK1"), Comm::Refusal);  // 4 of 3 sold
    exec("UPDATE jxc_cksp SET ck_sl = 3");
    // The sale was written straight into the tables and never posted here, so kc_zsl keeps its 18
    // and just the shelf side moves, from 8 to 5.
    ASSERT_TRUE(Comm::AuditFulfilment(ck, "CK1"));
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 5);
    EXPECT_DOUBLE_EQ(stock("kc_zsl", "G1"), 18);  // the books stay: the sale moved them
    EXPECT_DOUBLE_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 5);
    EXPECT_DOUBLE_EQ(num("SELECT ls_cksl FROM jxc_lsxssp"), 3);
    EXPECT_EQ(value("SELECT ls_crk FROM jxc_lsxsd"), "1");
    ASSERT_TRUE(Comm::CancelFulfilment(ck, "CK1"));
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 8);
    EXPECT_DOUBLE_EQ(num("SELECT ls_cksl FROM jxc_lsxssp"), 0);
    EXPECT_EQ(value("SELECT ls_crk FROM jxc_lsxsd"), "0");
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"), "取消审核商品出库单：CK1");
}

// ---- Goods issues against sales and giving up what will not leave ----

const QString kIssueSale = QStringLiteral("XS24030110001");
// Customer of the sale. The same number keys the member record and the receivables rows that
// consumed() and owed() read.
const QString kIssueMember = QStringLiteral("200001");

// The sale side of the fixture: one posted sale with 3 of G1 left to issue. ls_cksl and ls_qxsl on
// the sale lines play the parts of jh_rksl and jh_qxsl, and ls_crk that of j_crk.
class IssueGiveUpTest : public PostingFixture {
protected:
    // Goods, opening stock and member must exist before the sale is posted, and the sale lines
    // before issue() can copy from them. The opening shelf stock is 100 of each, so G1 stands at
    // 93 once 7 are issued.
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 10));
        Comm::csSpck = QStringLiteral("1");
        Comm::csKp = QStringLiteral("0");
        for (const char* g : {"G1", "G2"}) {
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_xspl, g_sj) VALUES (?, "
                "?, 'JM', '个', 4, 0, 0, 10)",
                {QString::fromLatin1(g), QStringLiteral("商品") + QString::fromLatin1(g)});
            openStock(QString::fromLatin1(g));
        }
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_name, hy_jm, hl_sn, hh_sn, hy_jf, hy_zjf, hy_zhje, hy_ye, "
            "hy_zje, "
            "hy_sj, hy_sr) VALUES (?, '张三', 'ZS', '100002', '100001', 0, 0, 0, 0, 0, 0, '1990-03-05')",
            {kIssueMember});
        // Sold 10 of G1 at 10 (cost 4) and 4 of G2 at 5, written as the sales window saves it with
        // goods issues on; audited, then 7 and 4 issued.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
            "gl_djh2, ls_fpno, ls_fpje, ls_status, ls_jsfs, ls_kmmc) VALUES (?, ?, '100001', '2024-03-01', "
            "120, 0, '100001', '', 'li', '', '', 0, 1, 1, '现金')",
            {kIssueSale, kIssueMember});
        // Goods, price, quantity: 10 x 10 + 5 x 4 = 120, the amount in the header. Each piece
        // costs 4, so the lines' total costs are 40 and 16.
        for (const auto& [g, dj, sl] : {std::tuple{"G1", 10.0, 10.0}, std::tuple{"G2", 5.0, 4.0}})
            exec(
                "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, "
                "ls_taxje, ls_cksl, ls_qxsl, ls_dzl, ls_bz, a_name, ls_lsj, ls_cbj, ls_zcb) VALUES (?, ?, "
                "?, ?, ?, ?, 0, ?, 0, 0, 0, 1, '', 'wang', 12, 4, ?)",
                {kIssueSale, QString::fromLatin1(g), dj, sl, dj * sl, dj * sl, dj, 4 * sl});
        // The header was saved without ls_crk; posting works it out from the lines.
        Comm::PostSale(kIssueSale);
        issue("CK1", {{"G1", 7}, {"G2", 4}});
        EXPECT_TRUE(Comm::AuditFulfilment(ck, "CK1"));
    }
    // A saved pending goods issue of (goods, quantity) lines against the sale.
    static void issue(const QString& no, const std::vector<std::pair<const char*, double>>& lines) {
        exec(
            "INSERT INTO jxc_ckd (gl_djh, ck_rq, ck_zsl, ck_sn, kh_sn, u_sn, ck_note, a_name, ck_status, "
            "ck_checker, ck_chkrq) VALUES (?, '2024-03-10', 0, '100001', '', '100001', '', 'li', 0, '', '')",
            {no});
        // Copies the sale number and id2 from the sale line itself. Goods that are not on the sale
        // would match no row and quietly add no line.
        for (const auto& [g, sl] : lines)
            exec(
                "INSERT INTO jxc_cksp (gl_djh, ck_sl, g_sn, a_name, gl_djh2, id2, t_jhrq) SELECT ?, ?, g_sn, "
                "'li', gl_djh, id2, '2024-03-10' FROM jxc_lsxssp WHERE gl_djh = ? AND g_sn = ?",
                {no, sl, kIssueSale, QString::fromLatin1(g)});
    }
    // Filters by goods alone, which is enough as long as a single sale holds them.
    static double saleLine(const char* column, const char* goods) {
        return num(QStringLiteral("SELECT %1 FROM jxc_lsxssp WHERE g_sn = ?").arg(QLatin1String(column)),
                   {QString::fromLatin1(goods)});
    }
    static double stock(const char* column, const char* goods) {
        return num(QStringLiteral("SELECT %1 FROM jxc_kcsp WHERE ck_sn = '100001' AND g_sn = ?")
                       .arg(QLatin1String(column)),
                   {QString::fromLatin1(goods)});
    }
    static QString crk() { return value("SELECT ls_crk FROM jxc_lsxsd WHERE gl_djh = ?", {kIssueSale}); }
    // What the member owes and has consumed.
    static double owed() {
        // The newest row by date, then by id, holds the running total, so its k_ljje is the
        // balance after the last booking.
        return num(
            "SELECT k_ljje FROM jxc_ysyfk WHERE k_ghskh = ? AND k_type = 'kh' ORDER BY k_rq DESC, id "
            "DESC LIMIT 1",
            {kIssueMember});
    }
    static double consumed() { return num("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = ?", {kIssueMember}); }
    const Comm::FulfilmentKind& ck = Comm::GoodsIssueKind();
};

TEST_F(IssueGiveUpTest, GivingUpBooksAnAuditedCustomerReturnOfWhatNeverLeft) {
    EXPECT_EQ(crk(), "0");
    const double owedBefore = owed(), consumedBefore = consumed();
    // Baselines taken after the sale and the first issue, so the checks below measure the give-up
    // by itself.
    const double books = stock("kc_zsl", "G1"), sold = stock("kc_xssl", "G1");
    const QString xt = Comm::GiveUpOutstanding(ck, kIssueSale);
    EXPECT_EQ(xt, "XT24031010001");
    EXPECT_DOUBLE_EQ(saleLine("ls_qxsl", "G1"), 3);
    EXPECT_DOUBLE_EQ(saleLine("ls_qxsl", "G2"), 0);
    EXPECT_EQ(crk(), "1");
    const DBO::Rows l = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, th_sl, th_zje, th_zcb, th_cbj, id2 FROM jxc_xsthsp WHERE gl_djh = ?"),
        {xt});
    // G2 was issued in full and gets no line; a return line of quantity 0 would be noise in the
    // books.
    ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(l.text(0, "g_sn"), "G1");
    EXPECT_DOUBLE_EQ(l.num(0, "th_sl"), 3);
    EXPECT_DOUBLE_EQ(l.num(0, "th_zje"), 30);
    EXPECT_DOUBLE_EQ(l.num(0, "th_zcb"), 12);  // 3 x the line's cost 4
    EXPECT_EQ(l.text(0, "id2"), value("SELECT id2 FROM jxc_lsxssp WHERE g_sn = 'G1'"));
    EXPECT_EQ(
        value("SELECT th_status || '/' || kh_sn || '/' || th_note FROM jxc_xsthd WHERE gl_djh = ?", {xt}),
        "1/" + kIssueMember + "/单据" + kIssueSale + "取消出库");
    EXPECT_DOUBLE_EQ(num("SELECT th_yfje FROM jxc_xsthd WHERE gl_djh = ?", {xt}), -30);
    // Back on the books and no longer sold; the shelf never lost them.
    EXPECT_DOUBLE_EQ(stock("kc_zsl", "G1"), books + 3);
    EXPECT_DOUBLE_EQ(stock("kc_xssl", "G1"), sold - 3);
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 93);
    EXPECT_DOUBLE_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 93);
    const DBO::Rows gl = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT gl_flag, gl_sl, gl_sysl, gl_zje, gl_zcb, gl_lr, ghs_sn, id2 FROM jxc_goodslist "
            "WHERE gl_djh = ?"),
        {xt});
    ASSERT_EQ(gl.count(), 1);
    EXPECT_EQ(gl.text(0, "gl_flag") + gl.text(0, "ghs_sn"), "xt" + kIssueMember);
    // Quantity, gl_sysl, amount, cost and profit in one string, so a failure shows them all. The
    // profit is -30 - (-12) = -18: the sale's margin of 6 a piece is taken back for 3 pieces.
    EXPECT_EQ(QString::number(gl.num(0, "gl_sl")) + ' ' + QString::number(gl.num(0, "gl_sysl")) + ' ' +
                  QString::number(gl.num(0, "gl_zje")) + ' ' + QString::number(gl.num(0, "gl_zcb")) + ' ' +
                  QString::number(gl.num(0, "gl_lr")),
              "-3 3 -30 -12 -18");
    EXPECT_EQ(gl.text(0, "id2"), l.text(0, "id2"));
    // The member owes and has consumed 30 less; no invoice row while invoices are off.
    EXPECT_DOUBLE_EQ(owed(), owedBefore - 30);
    EXPECT_DOUBLE_EQ(consumed(), consumedBefore - 30);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_fpdjb WHERE gl_djh = ?", {xt}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ? AND xj_je = 0", {xt}), 1);
    // The last log entry names the sale, where the purchase side names the new return.
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "销售单" + kIssueSale + "通过审核，共1种商品");

    // The issue stays audited while the return stands; taking the return back re-opens the sale and
    // leaves the member as before the give-up.
    EXPECT_EQ(Comm::FulfilmentCancelRefusal(ck, "CK1"),
              "出库单：CK1，至少有一种商品做了取消出库，\r\n\r\n请先取消审核顾客退货单：" + xt +
                  "，\r\n\r\n然后才能取消审核该出库单！");
    EXPECT_THROW(Comm::GiveUpOutstanding(ck, kIssueSale), Comm::Refusal);  // nothing outstanding any more
    UiScript ui;
    ui.ask(true);
    // Must undo each side of the give-up: the line, the flag, the member's two totals and the
    // books. After that the issue can be cancelled again.
    ASSERT_TRUE(Comm::CancelSaleReturnAudit(xt).done());
    EXPECT_DOUBLE_EQ(saleLine("ls_qxsl", "G1"), 0);
    EXPECT_EQ(crk(), "0");
    EXPECT_DOUBLE_EQ(consumed(), consumedBefore);
    EXPECT_DOUBLE_EQ(owed(), owedBefore);
    EXPECT_DOUBLE_EQ(stock("kc_zsl", "G1"), books);
    EXPECT_DOUBLE_EQ(stock("kc_xssl", "G1"), sold);
    EXPECT_EQ(Comm::FulfilmentCancelRefusal(ck, "CK1"), QString());

    // With invoices kept the return has its invoice row too.
    Comm::csKp = QStringLiteral("1");
    // The cancelled return left 3 of G1 outstanding, so the same give-up can be repeated with
    // invoices on.
    const QString again = Comm::GiveUpOutstanding(ck, kIssueSale);
    EXPECT_DOUBLE_EQ(num("SELECT fp_yfje FROM jxc_fpdjb WHERE gl_djh = ?", {again}), -30);
}

// Each failure rolls its whole transaction back: every table as before.
TEST_F(IssueGiveUpTest, AFailureMidAuditOrMidGiveUpLeavesEveryTableAsBefore) {
    // 2 of the 3 left, so the audit would pass if the goods update were not refused.
    issue("CK2", {{"G1", 2}});
    const QStringList before = tableSnapshot();
    TestDb::RefuseWrites("ck_goods", "jxc_goods", "UPDATE");
    EXPECT_THROW(Comm::AuditFulfilment(ck, "CK2"), DbError);
    TestDb::DropRefusal("ck_goods", "jxc_goods");
    EXPECT_EQ(differences(before, tableSnapshot()), QString());

    // The same snapshot serves again, since the first failure left nothing changed; CK2 is still
    // pending and all 3 pieces are still outstanding.
    TestDb::RefuseWrites("xt_ledger", "jxc_goodslist", "INSERT");
    EXPECT_THROW(Comm::GiveUpOutstanding(ck, kIssueSale), DbError);
    TestDb::DropRefusal("xt_ledger", "jxc_goodslist");
    EXPECT_EQ(differences(before, tableSnapshot()), QString());
}

// Two issues of the last 3 of a line, audited on two machines at once: the second audit reads the
// line only once it holds the lock, so it sees the first one's quantity and refuses.
TEST_F(IssueGiveUpTest, TwoMachinesCannotBothIssueTheLastQuantity) {
    // Either issue alone brings the line to 7 + 3 = 10 of 10; both would make 13.
    issue("CK2", {{"G1", 3}});
    issue("CK3", {{"G1", 3}});
    QString refused;
    // The statements do what auditing CK2 would do to the header, the sale line and the shelf,
    // while the audit of CK3 runs in the callback.
    ASSERT_TRUE(MeanwhileOnAnotherConnection(
        {QStringLiteral("UPDATE jxc_ckd SET ck_status = 1, ck_checker = 'wang' WHERE gl_djh = 'CK2'"),
         QStringLiteral("UPDATE jxc_lsxssp SET ls_cksl = ls_cksl + 3 WHERE g_sn = 'G1'"),
         QStringLiteral("UPDATE jxc_kcsp SET kc_sl = kc_sl - 3 WHERE g_sn = 'G1'")},
        [&] {
            try {
                Comm::AuditFulfilment(ck, "CK3");
            } catch (const Comm::Refusal& r) {
                refused = r.message();
            }
        }));
    EXPECT_EQ(refused, "商品销售单【" + kIssueSale +
                           "】的商品【G1】\r\n\r\n已经完成出库或出库数量大于销售数量或已经取消出库，\r\n\r\n"
                           "不能重复出库，请检查！");
    EXPECT_EQ(value("SELECT ck_status FROM jxc_ckd WHERE gl_djh = 'CK3'"), "0");
    // 10 and 90 are the other machine's 3 pieces added once, to 7 issued and 93 on the shelf less
    // 3; CK3 added nothing.
    EXPECT_DOUBLE_EQ(saleLine("ls_cksl", "G1"), 10);
    EXPECT_DOUBLE_EQ(stock("kc_sl", "G1"), 90);
}

// The sale's issue flag follows its lines at the posting, whoever wrote the header: a till's sale,
// issued in full as it is rung up, is complete; one with goods still to issue is open.
TEST_F(IssueGiveUpTest, TheSalePostingSetsTheIssueFlagFromItsLines) {
    // ls_crk is left out on purpose for the check: the value read after posting can then come from
    // the lines alone, here 1 issued of 1 sold.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
        "ls_status, ls_jsfs, ls_kmmc) VALUES ('XS2', '100001', '100001', '2024-03-10', 10, 10, '100001', '', "
        "'li', 1, 0, '现金')");
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_taxdj, ls_cksl, ls_dzl, "
        "a_name, "
        "ls_cbj) VALUES ('XS2', 'G2', 10, 1, 10, 10, 10, 1, 1, 'li', 4)");
    Comm::PostSale(QStringLiteral("XS2"));
    EXPECT_EQ(value("SELECT ls_crk FROM jxc_lsxsd WHERE gl_djh = 'XS2'"), "1");
    EXPECT_EQ(crk(), "0");  // the fixture's sale, posted with 14 to issue
}

}  // namespace
