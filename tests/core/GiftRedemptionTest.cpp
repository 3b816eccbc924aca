// Gifts redeemed for points: the redemption row, the member's points, the 'dh' issue with its stock,
// goods total, stock card and month total, each all-or-nothing.
#include "core/database/CommErrors.h"
#include "core/posting/GiftRedemption.h"
#include "tests/core/PostingFixture.h"

namespace {

const QString kMember = QStringLiteral("200001");
const QString kOther = QStringLiteral("200002");
const QString kGift = QStringLiteral("ZP1");
const QString kWarehouse = QStringLiteral("100001");

class GiftRedemptionTest : public PostingFixture {
protected:
    void SetUp() override {
        setUpPosting(QDate(2024, 5, 9));
        // The tests lean on three figures of this row: cost 4, 2 points per unit in g_zpjf, and
        // the gift warehouse 100001 in g_zpck. g_kc starts at 0 because openStock then brings the
        // goods total to 100.
        exec(QStringLiteral(
                 "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_pjjj, "
                 "g_kc, g_iszp, g_zpjf, g_zpck, g_jy) VALUES (?, '水杯', 'SB', '个', '大', '红', 4, 0, "
                 "1, 2, ?, 0)"),
             {kGift, kWarehouse});
        openStock(kGift);  // 100 at cost 4
        // Both members start with 50 points, so a posting to the wrong one shows. The ledger
        // checks expect the name, 会员 followed by the number, beside the member number.
        for (const QString& sn : {kMember, kOther})
            exec(QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_name, hy_jf) VALUES (?, ?, 50)"),
                 {sn, QStringLiteral("会员") + sn});
    }
    static double points(const QString& sn) {
        return num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = ?", {sn});
    }
    static double stock() {
        return num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ?", {kGift, kWarehouse});
    }
    static double goodsTotal() { return num("SELECT g_kc FROM jxc_goods WHERE g_sn = ?", {kGift}); }
    static double monthTotal() {
        return num("SELECT js_sl FROM jxc_kcjs WHERE ck_sn = ? AND js_rq = '2024-05'", {kWarehouse});
    }
    static qint64 lastRedemption() { return count("SELECT MAX(id) FROM jxc_hyzp"); }
    // The 'dh' ledger row of a DH number: date, quantity, value, note, member, warehouse, staff, operator.
    static QString ledgerRow(const QString& no) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT gl_kdrq, gl_sl, gl_je, gl_note, ghs_sn, ghs_name, ck_sn, u_name, "
                           "a_name FROM jxc_goodslist WHERE gl_djh = ? AND gl_flag = 'dh'"),
            {no});
        if (r.count() != 1) return QStringLiteral("rows: %1").arg(r.count());
        QStringList f;
        // Fields are joined in SELECT order, so section() can pick them by index: 0 date, 1
        // quantity, 2 value, 3 note, 4 and 5 member, 6 warehouse, 7 staff, 8 operator.
        for (const QString& c : r.fields) f << r.text(0, c);
        return f.join(QLatin1Char('|'));
    }
};

TEST_F(GiftRedemptionTest, RedeemingTakesPointsAndIssuesFromTheGiftWarehouse) {
    // Quantity 0 passes every test and still writes; a quantity above the stock drives it below zero.
    struct Case {
        qint64 quantity;
        double points, stock;
    } cases[] = {{0, 50, 100}, {3, 44, 97}, {25, 0, 75}};
    double month = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        // Points and stock are put back first, so each case is reckoned from 50 and 100: 3 units
        // leave 50 - 3 x 2 = 44 points and 97 in stock. 25 units use up exactly the 50 points,
        // which is still allowed.
        exec("UPDATE jxc_hyxx SET hy_jf = 50 WHERE hy_sn = ?", {kMember});
        exec("UPDATE jxc_goods SET g_kc = 100 WHERE g_sn = ?", {kGift});
        exec("UPDATE jxc_kcsp SET kc_sl = 100, kc_zsl = 100 WHERE g_sn = ?", {kGift});
        const int logs = count("SELECT COUNT(*) FROM jxc_log");
        // The month total is not put back between cases, so it is read just before the call and
        // compared by difference.
        if (c.quantity > 0) month = monthTotal();
        const QString no = Comm::RedeemGift(kMember, kGift, c.quantity);
        EXPECT_TRUE(no.startsWith(QStringLiteral("DH240509")));
        EXPECT_EQ(points(kMember), c.points);
        EXPECT_EQ(stock(), c.stock);
        EXPECT_EQ(goodsTotal(), c.stock);
        EXPECT_EQ(
            text("SELECT g_sn || '|' || hy_sn || '|' || hz_rq || '|' || a_name FROM jxc_hyzp WHERE id = ?",
                 {lastRedemption()}),
            kGift + "|" + kMember + "|2024-05-09|li");
        EXPECT_EQ(num("SELECT hz_dhjf FROM jxc_hyzp WHERE id = ?", {lastRedemption()}), c.quantity * 2.0);
        // For 3 units the row holds quantity 3 and value 12, reckoned at cost 4 and not by points.
        // %3 stands twice, so one arg() fills both the member number and the end of the member's
        // name.
        EXPECT_EQ(ledgerRow(no), QStringLiteral("2024-05-09|%1|%2|兑换赠品增加|%3|会员%3|100001|%4|li")
                                     .arg(c.quantity)
                                     .arg(c.quantity * 4)
                                     .arg(kMember)
                                     .arg(Comm::DefaultStaffName()));
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_log"), logs + 1);
        EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
                  QStringLiteral("增加赠品兑换单") + no + QStringLiteral("，共1种商品"));
        if (c.quantity > 0) {
            EXPECT_EQ(monthTotal(), month - c.quantity);
        }
    }
    // kc_xssl is left out of the resets above, so it adds up over the cases: 0 + 3 + 25 = 28.
    EXPECT_EQ(num("SELECT kc_xssl FROM jxc_kcsp WHERE g_sn = ?", {kGift}), 28);
    // The stock card runs on from the opening: 100 - 0 - 3 - 25.
    EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = ? ORDER BY id DESC LIMIT 1", {kGift}), 72);
}

TEST_F(GiftRedemptionTest, RefusalsWriteNothing) {
    exec("UPDATE jxc_goods SET g_zpjf = 10 WHERE g_sn = ?", {kGift});
    const QStringList before = tableSnapshot();
    struct Case {
        const char* setUp;
        qint64 quantity;
        QString message;
    } cases[] = {
        {"", -1, Comm::kGiftNegativeText},
        {"", 6, Comm::kGiftPointsShortText},
        {"UPDATE jxc_goods SET g_zpck = '' WHERE g_sn = 'ZP1'", 1, Comm::kGiftNoWarehouseText},
        // Another till spent the points after the dialog read them.
        {"UPDATE jxc_hyxx SET hy_jf = 9 WHERE hy_sn = '200001'", 1, Comm::kGiftPointsShortText},
    };
    // Arranged changes stay in place for the cases after them. The last case therefore has neither
    // a gift warehouse nor enough points (9 against 10) and expects the points message, which
    // fixes the order of the two tests.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        if (*c.setUp) exec(QString::fromUtf8(c.setUp));
        // Taken after the arranged update, so a difference found below comes from the refused
        // call.
        const QStringList arranged = tableSnapshot();
        try {
            Comm::RedeemGift(kMember, kGift, c.quantity);
            ADD_FAILURE() << "redeemed";
        } catch (const Comm::Refusal& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        }
        EXPECT_EQ(differences(arranged, tableSnapshot()), QString());
    }
    EXPECT_NE(differences(before, tableSnapshot()), QString());  // the arranged changes did land
}

TEST_F(GiftRedemptionTest, ChangeMovesByTheDifferenceAtTheRedemptionsOwnPoints) {
    Comm::RedeemGift(kMember, kGift, 3);  // 6 points
    const qint64 id = lastRedemption();
    // The new rate must not reach the existing redemption: recomputed at 3, the three units would
    // cost 9 points and leave 41 instead of 44.
    exec("UPDATE jxc_goods SET g_zpjf = 3 WHERE g_sn = ?", {kGift});
    // The same quantity still writes a row of 0.
    const QString same = Comm::ChangeGiftRedemption(id, 3);
    EXPECT_EQ(ledgerRow(same).section('|', 1, 3), QStringLiteral("0|0|兑换赠品修改"));
    EXPECT_EQ(points(kMember), 44);
    const QString more = Comm::ChangeGiftRedemption(id, 5);
    EXPECT_NE(more, same);
    // Back the 6 taken, taken 5 x 2: the redemption keeps the points per unit it was made at.
    EXPECT_EQ(points(kMember), 40);
    EXPECT_EQ(num("SELECT hz_sl FROM jxc_hyzp WHERE id = ?", {id}), 5);
    EXPECT_EQ(num("SELECT hz_dhjf FROM jxc_hyzp WHERE id = ?", {id}), 10);
    // Ledger and stock carry just the difference: 5 - 3 = 2 units worth 2 x 4 = 8, which takes the
    // stock from 97 to 95.
    EXPECT_EQ(ledgerRow(more).section('|', 1, 3), QStringLiteral("2|8|兑换赠品修改"));
    EXPECT_EQ(stock(), 95);
    EXPECT_EQ(goodsTotal(), 95);
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              QStringLiteral("修改赠品兑换单") + more + QStringLiteral("，共1种商品"));
    // The test counts the whole new quantity against what is left (40 < 21 x 2).
    EXPECT_THROW(Comm::ChangeGiftRedemption(id, 21), Comm::Refusal);
    // Giving back the 10 points first would make 50, enough for 42, so the refusal shows that they
    // are not counted. The balance stays as the last accepted change left it.
    EXPECT_EQ(points(kMember), 40);
}

TEST_F(GiftRedemptionTest, DeletionGivesBackTheStoredPointsUnderANewNumber) {
    const QString first = Comm::RedeemGift(kMember, kGift, 4);  // 8 points
    // At the new rate the four units would give back 20 points and end at 62; the expected 50
    // needs the 8 stored with the redemption.
    exec("UPDATE jxc_goods SET g_zpjf = 5 WHERE g_sn = ?", {kGift});
    const QString undo = Comm::DeleteGiftRedemption(lastRedemption());
    EXPECT_NE(undo, first);
    EXPECT_EQ(points(kMember), 50);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyzp"), 0);
    // The original issue stays in the ledger. The deletion is a second row with the signs turned,
    // so the two cancel out.
    EXPECT_EQ(ledgerRow(first).section('|', 1, 3), QStringLiteral("4|16|兑换赠品增加"));
    EXPECT_EQ(ledgerRow(undo).section('|', 1, 3), QStringLiteral("-4|-16|兑换赠品删除"));
    EXPECT_EQ(stock(), 100);
    EXPECT_EQ(goodsTotal(), 100);
    EXPECT_EQ(value("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              QStringLiteral("删除赠品兑换单") + undo + QStringLiteral("，共1种商品"));
}

TEST_F(GiftRedemptionTest, ChangeAndDeletionCreditTheMemberWhoRedeemed) {
    Comm::RedeemGift(kOther, kGift, 5);  // 10 points of the other member
    const qint64 id = lastRedemption();
    // The 10 points come back and 2 x 2 are taken: 40 + 10 - 4 = 46.
    const QString changed = Comm::ChangeGiftRedemption(id, 2);
    EXPECT_EQ(points(kOther), 46);
    EXPECT_EQ(ledgerRow(changed).section('|', 4, 5), kOther + QStringLiteral("|会员") + kOther);
    Comm::DeleteGiftRedemption(id);
    EXPECT_EQ(points(kOther), 50);
    EXPECT_EQ(points(kMember), 50);
    EXPECT_THROW(Comm::DeleteGiftRedemption(id), Comm::Refusal);  // gone meanwhile
}

TEST_F(GiftRedemptionTest, AfterTheGiftMarkWasRemovedStockAndPointsGoBackWhereTheyCameFrom) {
    Comm::RedeemGift(kMember, kGift, 5);  // 10 points, 5 out of the gift warehouse
    const qint64 id = lastRedemption();
    // The points rules take the goods off the gift list: no points, no gift warehouse.
    exec("UPDATE jxc_goods SET g_zpjf = 0, g_iszp = 0, g_zpck = '' WHERE g_sn = ?", {kGift});
    // The goods row now offers 0 points, so the rate has to come from the redemption: 10 points
    // for 5 units is 2 each, hence 4 for the 2 units kept. The warehouse cannot be read from the
    // goods any more either.
    const QString changed = Comm::ChangeGiftRedemption(id, 2);
    EXPECT_EQ(points(kMember), 46);  // 10 back, 2 x 2 taken
    EXPECT_EQ(num("SELECT hz_dhjf FROM jxc_hyzp WHERE id = ?", {id}), 4);
    EXPECT_EQ(ledgerRow(changed).section('|', 1, 1), QStringLiteral("-3"));
    EXPECT_EQ(ledgerRow(changed).section('|', 6, 6), kWarehouse);
    EXPECT_EQ(stock(), 98);
    Comm::DeleteGiftRedemption(id);
    EXPECT_EQ(points(kMember), 50);
    EXPECT_EQ(stock(), 100);
    EXPECT_EQ(goodsTotal(), 100);
    // A return booked to any other warehouse would show up here as a stock row outside the gift
    // warehouse.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_kcsp WHERE g_sn = ? AND ck_sn <> ?", {kGift, kWarehouse}), 0);
}

TEST_F(GiftRedemptionTest, AFailureAfterTheLedgerRowLeavesNothing) {
    Comm::RedeemGift(kMember, kGift, 2);
    const qint64 id = lastRedemption();
    // Taken after one good redemption, because the change and the deletion need a row to work on.
    // One snapshot serves the three calls, since none of them may leave a trace.
    const QStringList before = tableSnapshot();
    // With inserts into jxc_log refused, each call breaks off when it writes its log row, so
    // whatever it had already written must be taken back.
    TestDb::RefuseWrites(QStringLiteral("no_log"), QStringLiteral("jxc_log"), QStringLiteral("INSERT"));
    EXPECT_ANY_THROW(Comm::RedeemGift(kMember, kGift, 1));
    EXPECT_ANY_THROW(Comm::ChangeGiftRedemption(id, 4));
    EXPECT_ANY_THROW(Comm::DeleteGiftRedemption(id));
    TestDb::DropRefusal(QStringLiteral("no_log"), QStringLiteral("jxc_log"));
    EXPECT_EQ(differences(before, tableSnapshot()), QString());
}

}  // namespace
