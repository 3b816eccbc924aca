/*
 * Checks Comm::RecordMemberPayment against a test database in which four members start with 20 on
 * the card and the user and clock are fixed, so amounts, numbers and times compare exactly.
 * Payments are followed through the rows they leave: the movement in jxc_hyxf, the cash entry in
 * jxc_xjyh under the same gl_djh, and the balance, points and level in jxc_hyxx. The last two
 * tests make a payment fail half-way and let a second connection pay the same member, showing that
 * these rows appear together or not at all and that no credit is lost.
 */
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <future>
#include <thread>

#include "core/Comm.h"
#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/members/MemberPayment.h"
#include "tests/support/DbFixture.h"

namespace {

using Comm::MemberPaymentKind;

// Members of four discount modes: deposit factors 1.1 and 1.2, consumption to cash, top-up gifts with an
// at-once rule (500 gives 50) and a monthly one (300 gives 60 at 10 a month).
class MemberPaymentTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        // Frozen because the expected serial numbers (XF240412...), xf_rq and the plan dates are
        // built from it.
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30, 5)));
        mode("100010", 0, 1.1);
        mode("100011", 0, 1.2);
        mode("100012", 1, 1);
        mode("100013", 2, 1);
        exec(
            "INSERT INTO jxc_hyczzs (hs_sn, hs_zsfs, hs_txt, hs_myje, hs_czje, hs_zsje, hs_note) VALUES "
            "('100001', 0, '一次赠送', 0, 500, 50, '充500送50'), "
            "('100002', 1, '按月赠送', 10, 300, 60, '充300送60，每月10元')");
        // The 20 already on each card tells a payment that adds to the balance from a card
        // opening, which replaces it.
        member("100002", "100010", 20);
        member("100003", "100011", 20);
        member("100004", "100012", 20);
        member("100005", "100013", 20);
    }
    static void mode(const char* sn, int kind, double factor) {
        exec("INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) VALUES (?, ?, ?, ?, 0, 0)",
             {sn, QStringLiteral("方式") + sn, kind, factor});
    }
    // Points start at 5 in both counters and hy_sj at 0, which keeps the level fixed until a test
    // sets it to 1.
    static void member(const char* sn, const char* modeSn, double balance) {
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, hy_zhje, hy_sj, "
            "hy_mobile) VALUES (?, ?, ?, '100002', ?, 5, 5, ?, 0, '13800000001')",
            {sn, QStringLiteral("C") + sn, QStringLiteral("会员") + sn, modeSn, balance});
    }
    static double balance(const QString& sn) {
        return num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {sn});
    }
    // The whole amount goes in as cash and the mode is read from the member's row, so the payment
    // agrees with what SetUp stored. The blanks around the note make the note comparisons check
    // the trimming too.
    static Comm::MemberPayment payment(MemberPaymentKind kind, const QString& sn, double paid) {
        Comm::MemberPayment p;
        p.kind = kind;
        p.hySn = sn;
        p.paid = paid;
        p.tenders.cash = paid;
        p.note = QStringLiteral(" 续费备注 ");
        p.modeSn = DBO::QueryValue(QStringLiteral("SELECT hh_sn FROM jxc_hyxx WHERE hy_sn = ?"), {sn});
        return p;
    }
};

// An opening at 1.1 gives 100 x 1.1 = 110 and drops the old 20; a top-up at 1.2 gives 20 + 120 =
// 140; the batch top-up of the same member ignores the factor and gives 120. Gift rules do apply
// in a batch: 20 + 500 + 50 = 570. Paying 499 earns no gift, so being above the 300 of a rule is
// not enough.
TEST_F(MemberPaymentTest, CreditsByModeAndGiftRuleAndStoresThePlan) {
    const struct {
        MemberPaymentKind kind;
        const char* sn;
        double paid;
        double balanceAfter;  // from 20 (card opening sets it)
        // Only credit granted at once counts here; under the monthly rule it is 0, since the 60 is
        // still to be paid out.
        double yhje;
        int giftMode;
        // A gift at once also leaves 50 in giftLeft although the balance already has it, so this
        // amount means something is owed only together with a giftMode above 0.
        double perInstalment, giftLeft;
        const char* planStart;
        const char* note;
    } cases[] = {
        // A deposit factor's bonus is the movement's discount, as a gift at once is.
        {MemberPaymentKind::CardOpening, "100002", 100, 110, 10, 0, 0, 0, "", "会员开户时充值"},
        {MemberPaymentKind::TopUp, "100003", 100, 140, 20, 0, 0, 0, "", "续费备注"},
        {MemberPaymentKind::BatchTopUp, "100003", 100, 120, 0, 0, 0, 0, "", "续费备注"},
        {MemberPaymentKind::TopUp, "100004", 100, 120, 0, 0, 0, 0, "", "续费备注"},
        {MemberPaymentKind::TopUp, "100004", -20, 0, 0, 0, 0, 0, "", "续费备注"},  // a refund of all of it
        {MemberPaymentKind::CardOpening, "100005", 500, 550, 50, 0, 0, 50, "2024-04-12", "会员开户时充值"},
        {MemberPaymentKind::TopUp, "100005", 500, 570, 50, 0, 0, 50, "2024-04-12", "续费备注"},
        {MemberPaymentKind::BatchTopUp, "100005", 500, 570, 50, 0, 0, 50, "2024-04-12", "续费备注"},
        {MemberPaymentKind::TopUp, "100005", 300, 320, 0, 1, 10, 60, "2024-04-12", "充300送60，每月10元"},
        {MemberPaymentKind::CardOpening, "100005", 300, 300, 0, 1, 10, 60, "2024-04-12",
         "充300送60，每月10元"},
        {MemberPaymentKind::TopUp, "100005", 499, 519, 0, 0, 0, 0, "", "续费备注"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n << " member " << c.sn << " paid " << c.paid);
        // Several cases share a member; without this reset each expected balance would depend on
        // the cases before it.
        exec("UPDATE jxc_hyxx SET hy_zhje = 20 WHERE hy_sn = ?", {c.sn});
        const Comm::MemberPaymentResult r = Comm::RecordMemberPayment(payment(c.kind, c.sn, c.paid));
        ++n;
        // The day's serial starts at 1, so the first payment is XF24041210001; the trace above was
        // taken before the increment and counts from 0.
        EXPECT_EQ(r.number, QStringLiteral("XF2404121%1").arg(n, 4, 10, QLatin1Char('0')));
        EXPECT_DOUBLE_EQ(balance(c.sn), c.balanceAfter);
        EXPECT_DOUBLE_EQ(r.balance, c.balanceAfter);
        const DBO::Rows row =
            DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_hyxf WHERE gl_djh = ?"), {r.number});
        ASSERT_EQ(row.count(), 1);
        EXPECT_EQ(row.text(0, "hy_sn"), QString::fromLatin1(c.sn));
        EXPECT_EQ(row.text(0, "xf_rq"), QStringLiteral("2024-04-12 09:30:05"));
        // The movement keeps the money paid without the bonus: 100 here and 10 in xf_yhje make the
        // 110 credited.
        EXPECT_DOUBLE_EQ(row.num(0, "xf_je"), c.paid);
        EXPECT_DOUBLE_EQ(row.num(0, "xf_yhje"), c.yhje);
        EXPECT_EQ(row.integer(0, "hs_zsfs"), c.giftMode);
        EXPECT_DOUBLE_EQ(row.num(0, "hs_myje"), c.perInstalment);
        EXPECT_DOUBLE_EQ(row.num(0, "hs_zsje"), c.giftLeft);
        EXPECT_EQ(row.text(0, "xf_zsrq"), QString::fromLatin1(c.planStart));
        // An opening replaces the given note with a fixed text, and a monthly rule puts its own
        // hs_note in place of either.
        EXPECT_EQ(row.text(0, "xf_note"), QString::fromUtf8(c.note));
        EXPECT_EQ(row.text(0, "xf_zt"), QStringLiteral("储值卡续费"));
        EXPECT_EQ(row.text(0, "a_name"), QStringLiteral("li"));
        const DBO::Rows cash = DBO::OpenSelectSql(
            QStringLiteral("SELECT xj_rq, xj_dlx, xj_je, ghs_sn, ghs_name, xj_kmmc, xj_chk, xj_note "
                           "FROM jxc_xjyh WHERE gl_djh = ?"),
            {r.number});
        // A refund has its one cash row as well, with a negative xj_je.
        ASSERT_EQ(cash.count(), 1);
        // In the movement xf_zt reads the same for openings and top-ups; the cash journal tells
        // them apart by xj_dlx. Its note is not replaced by the gift rule's.
        const bool opening = c.kind == MemberPaymentKind::CardOpening;
        EXPECT_EQ(cash.text(0, "xj_dlx"),
                  opening ? QStringLiteral("会员开户时充值") : QStringLiteral("储值卡续费"));
        EXPECT_EQ(cash.text(0, "xj_note"), opening ? QString() : QStringLiteral("续费备注"));
        EXPECT_DOUBLE_EQ(cash.num(0, "xj_je"), c.paid);
        EXPECT_EQ(cash.text(0, "xj_kmmc"), QStringLiteral("现金"));
        EXPECT_EQ(cash.text(0, "ghs_sn"), QString::fromLatin1(c.sn));
        EXPECT_EQ(cash.text(0, "ghs_name"), QStringLiteral("会员") + QString::fromLatin1(c.sn));
        EXPECT_EQ(cash.text(0, "xj_rq"), QStringLiteral("2024-04-12"));
    }
    // The running balance of "现金" is the sum of every payment booked.
    EXPECT_DOUBLE_EQ(num("SELECT xj_ljje FROM jxc_xjyh ORDER BY id DESC LIMIT 1"),
                     num("SELECT SUM(xj_je) FROM jxc_xjyh WHERE xj_kmmc = '现金'"));
    // The sum is 2979, the money received less the refund; bonuses and gifts must not enter the
    // cash journal.
    EXPECT_DOUBLE_EQ(num("SELECT SUM(xj_je) FROM jxc_xjyh"),
                     100 + 100 + 100 + 100 - 20 + 1500 + 300 + 300 + 499);

    // A refund of more than the card holds is refused before anything is written, the balance read
    // inside the payment (a sale at a till may have spent it since the window showed it).
    exec("UPDATE jxc_hyxx SET hy_zhje = 20 WHERE hy_sn = '100004'");
    const int movements = count("SELECT count(*) FROM jxc_hyxf");
    // One cent over the 20 held is already refused, while the case table above refunds exactly 20
    // and ends at 0.
    for (const double paid : {-20.01, -500.0}) {
        try {
            Comm::RecordMemberPayment(payment(MemberPaymentKind::TopUp, "100004", paid));
            ADD_FAILURE() << "refund of " << paid << " taken";
        } catch (const Comm::Refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral("卡内余额不足，不能退款！"));
        }
    }
    EXPECT_DOUBLE_EQ(balance("100004"), 20);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), movements);
}

TEST_F(MemberPaymentTest, TendersAreKeptButTheBatchBooksCashAndEverythingGoesToTheCashAccount) {
    Comm::MemberPayment p = payment(MemberPaymentKind::TopUp, "100004", 100);
    // 60 + 30 + 20 - 10 = 100, the amount paid: the last figure counts against the others.
    p.tenders = {0, 60, 30, 20, 10};
    const QString single = Comm::RecordMemberPayment(p).number;
    // The tenders stay set in p, so the second call shows that a batch disregards them and stores
    // the 100 paid in xf_xj.
    p.kind = MemberPaymentKind::BatchTopUp;
    const QString batch = Comm::RecordMemberPayment(p).number;
    const QString sql = QStringLiteral(
        "SELECT xf_xj, xf_xyk, xf_wxje, xf_zfbje, xf_zlje, xf_czk, xf_djq FROM jxc_hyxf "
        "WHERE gl_djh = ?");
    const DBO::Rows s = DBO::OpenSelectSql(sql, {single});
    const DBO::Rows b = DBO::OpenSelectSql(sql, {batch});
    // For each field, the value in the single top-up comes first, the one in the batch second.
    const std::pair<const char*, std::pair<double, double>> expected[] = {
        {"xf_xj", {0, 100}},  {"xf_xyk", {60, 0}}, {"xf_wxje", {30, 0}}, {"xf_zfbje", {20, 0}},
        {"xf_zlje", {10, 0}}, {"xf_czk", {0, 0}},  {"xf_djq", {0, 0}}};
    for (const auto& [field, values] : expected) {
        EXPECT_DOUBLE_EQ(s.num(0, field), values.first) << field;
        EXPECT_DOUBLE_EQ(b.num(0, field), values.second) << field;
    }
    // The single top-up is booked under 现金 as well, although its cash tender was 0.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE xj_kmmc = '现金' AND xj_je = 100"), 2);
}

TEST_F(MemberPaymentTest, PointsOfAStoredValuePaymentFollowTheRuleAndMoveTheLevel) {
    // With this band ending at 9 and the next starting at 10, 5 points plus 9 earned cross the
    // border and 5 plus 0 do not.
    exec("UPDATE jxc_hyfl SET hl_jfsx = 9 WHERE hl_sn = '100002'");
    exec(
        "INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) VALUES "
        "('100003', '银卡', 1, 10, 999, 0)");
    exec("UPDATE jxc_hyxx SET hy_sj = 1");
    const struct {
        const char* rule;
        const char* perPoint;
        MemberPaymentKind kind;
        qint64 points;
        const char* level;
    } cases[] = {
        {"0", "10", MemberPaymentKind::TopUp, 9, "100003"},
        {"0", "10", MemberPaymentKind::BatchTopUp, 9, "100003"},
        {"0", "0", MemberPaymentKind::TopUp, 0, "100002"},
        {"1", "10", MemberPaymentKind::TopUp, 0, "100002"},
        {"0", "10", MemberPaymentKind::CardOpening, 0, "100002"},
    };
    // Paying 95 at 10 per point earns 9, the half point being cut. Zero per point, rule "1" and a
    // card opening earn none, and then the level stays too.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << "/" << c.perPoint << " kind " << int(c.kind));
        // Without this the second case would start from 14 points and the higher level.
        exec("UPDATE jxc_hyxx SET hy_jf = 5, hy_zjf = 5, hl_sn = '100002' WHERE hy_sn = '100004'");
        Comm::jfJfgz = QString::fromLatin1(c.rule);
        Comm::jfMfje = QString::fromLatin1(c.perPoint);
        const Comm::MemberPaymentResult r =
            Comm::RecordMemberPayment(payment(c.kind, QStringLiteral("100004"), 95));
        EXPECT_EQ(r.points, c.points);
        EXPECT_DOUBLE_EQ(r.pointsNow, 5 + c.points);
        EXPECT_DOUBLE_EQ(num("SELECT hy_zjf FROM jxc_hyxx WHERE hy_sn = '100004'"), 5 + c.points);
        EXPECT_EQ(text("SELECT hl_sn FROM jxc_hyxx WHERE hy_sn = '100004'"), QString::fromLatin1(c.level));
    }
}

TEST_F(MemberPaymentTest, AFailureInTheMiddleLeavesNothingOfThePayment) {
    const int cashRows = count("SELECT count(*) FROM jxc_xjyh");
    // Only the cash insert is refused, so a movement or credit written before it would remain if
    // the three did not share one transaction.
    TestDb::RefuseWrites(QStringLiteral("no_cash"), QStringLiteral("jxc_xjyh"), QStringLiteral("INSERT"));
    EXPECT_ANY_THROW(Comm::RecordMemberPayment(payment(MemberPaymentKind::TopUp, "100004", 100)));
    // Lifted before the next payment, so that the refusal expected there can come only from the
    // missing member.
    TestDb::DropRefusal(QStringLiteral("no_cash"), QStringLiteral("jxc_xjyh"));
    EXPECT_DOUBLE_EQ(balance("100004"), 20);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh"), cashRows);
    // A member deleted meanwhile refuses before any write.
    EXPECT_THROW(Comm::RecordMemberPayment(payment(MemberPaymentKind::TopUp, "199999", 100)), Comm::Refusal);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
}

TEST_F(MemberPaymentTest, ATerminalToppingUpTheSameMemberAtOnceIsNotLost) {
    // The terminal's top-up of 30 holds the write lock with its number and credit when this one starts;
    // it commits while this one waits.
    const QStringList begin = DBO::Dialect::BeginWrite();
    // The thread captures this and the flag below by reference; declared before it, they are
    // destroyed after it has been joined.
    std::promise<bool> holding;
    bool committed = false;
    // Joined however the test ends: a failed assertion must not leave a running thread behind.
    std::jthread terminal([&] {
        {
            // Qt wants a connection used in the thread that opened it; cloning by name gives this
            // thread its own without touching the one behind kMain.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("terminal"));
            bool held = db.open();
            QSqlQuery q(db);
            for (const QString& sql : begin) held = held && q.exec(sql);
            held = held &&
                   q.exec(QStringLiteral(
                       "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_je) VALUES ('XF24041210001', '100004', 30)"));
            held =
                held &&
                q.exec(QStringLiteral("UPDATE jxc_hyxx SET hy_zhje = hy_zhje + 30 WHERE hy_sn = '100004'"));
            // Set after a failed step too, or the test would wait on the future for ever. True
            // means that the lock is held with both writes done and not yet committed.
            holding.set_value(held);
            // Gives the payment below time to run into the lock. Should it start later, it must
            // reach the same number and balance.
            QThread::msleep(100);
            committed = held && q.exec(QStringLiteral("COMMIT"));
        }
        // Possible only here, once the block above has destroyed the query and the connection
        // object that use the name.
        QSqlDatabase::removeDatabase(QStringLiteral("terminal"));
    });
    ASSERT_TRUE(holding.get_future().get());
    const Comm::MemberPaymentResult r =
        Comm::RecordMemberPayment(payment(MemberPaymentKind::TopUp, "100004", 50));
    // The flag is a plain bool written by the thread, so it may be read only after the join.
    terminal.join();
    EXPECT_TRUE(committed);
    // The serial 0002 shows that the number was drawn after the terminal's commit; drawn before
    // the wait, it would have been 0001 again.
    EXPECT_EQ(r.number, QStringLiteral("XF24041210002"));
    EXPECT_DOUBLE_EQ(balance("100004"), 20 + 30 + 50);
}

}  // namespace
