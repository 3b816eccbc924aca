/*
 * Checks how points and top-up gifts are worked out: the level a total falls in, the shares of
 * referrers, the remainder below one point, the birthday and period multipliers and the
 * instalments of gift plans. The fixture sets up level bands with a gap and freezes the clock at
 * 12 April 2024, from which due and lapsed instalments are counted unless a test moves it. Plans
 * and the gifts paid from them share the table jxc_hyxf, so the plan tests plant rows there, run
 * Comm::PostScheduledGifts and read back the plan, the gift rows and the member's balance.
 */
#include <QDateTime>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "tests/support/DbFixture.h"

namespace {

class MemberPointsTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // The points settings are variables of Comm that outlive a test, so they are reset before
        // and after each one.
        Comm::ResetState();
        logIn(QStringLiteral("li"));
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
        // Levels: the seeded 100001 [0, 0] and 100002 [1, 999999] become three bands with a gap.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyfl SET hl_jfsx = 99 WHERE hl_sn = '100002'"));
        // The bands are now 0 alone, 1 to 99, 100 to 499 and 1000 upwards; totals from 500 to 999
        // and below zero belong to none.
        level("100003", 100, 499);
        level("100004", 1000, 999999);
    }
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }

    static void level(const QString& sn, double low, double high) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) "
                           "VALUES (?, ?, 1, ?, ?, 0)"),
            {sn, QStringLiteral("级别") + sn, low, high});
    }
    // The points fill both hy_jf and hy_zjf. With follows at 0 the member keeps its level whatever
    // its points. The referrer need not exist yet, so a chain can be inserted from its lower end.
    static void member(const QString& sn, const QString& referrer = {}, double points = 0, int follows = 1,
                       const QString& level = QStringLiteral("100002")) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_fsn, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, "
                           "hy_zhje, hy_ye, hy_zje, hy_sj) VALUES (?, ?, ?, ?, '100001', ?, ?, 0, 0, 0, ?)"),
            {sn, referrer, QStringLiteral("会员") + sn, level, points, points, follows});
    }
    // The column is put into the SQL text because a placeholder cannot stand for an identifier;
    // the callers here pass literals.
    static QString field(const QString& sn, const QString& column) {
        return DBO::QueryValue(QStringLiteral("SELECT %1 FROM jxc_hyxx WHERE hy_sn = ?").arg(column), {sn});
    }
    // A top-up plan row of the stored-value journal.
    static void plan(const QString& doc, const QString& sn, int kind, double left, double perPeriod,
                     const QString& lastPaid) {
        // The date fills xf_zsrq as well as xf_rq; xf_zsrq is the one from which instalments are
        // counted and which a run moves forward.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, hs_zsfs, hs_zsje, "
                           "hs_myje, xf_zsrq) VALUES (?, ?, ?, 0, ?, ?, ?, ?)"),
            {doc, sn, lastPaid, kind, left, perPeriod, lastPaid});
    }
    // A gift row carries its plan's kind negated in hs_zsfs, such as -1 for kind 1, which keeps it
    // apart from the plans, whose kind is above 0.
    static DBO::Rows gifts() {
        return DBO::OpenSelectSql(
            QStringLiteral("SELECT gl_djh, hy_sn, xf_je, xf_note, xf_zt, hs_zsfs, xf_zsrq, "
                           "a_name FROM jxc_hyxf WHERE hs_zsfs < 0 ORDER BY id"));
    }
    static QString planField(const QString& doc, const QString& column) {
        return DBO::QueryValue(
            QStringLiteral("SELECT %1 FROM jxc_hyxf WHERE gl_djh = ? AND hs_zsfs > 0").arg(column), {doc});
    }
};

TEST_F(MemberPointsTest, LevelOfAPointsChange) {
    member("200001", {}, 90, 1);
    // This member has 90 points but holds the level for 100 to 499, so a level worked out from the
    // points would show up as a change.
    member("200002", {}, 90, 0, "100003");
    struct Case {
        const char* member;
        qint64 delta;
        const char* expected;
    };
    const Case cases[] = {
        {"200001", 0, "100002"},     // 90 is in [1, 99]
        {"200001", 10, "100003"},    // 100
        {"200001", 910, "100004"},   // 1000
        {"200001", 500, "100002"},   // 590 lies in no band: the member keeps its level
        {"200001", -100, "100002"},  // -10: no band either
        {"200001", -90, "100001"},   // 0 is the default level's band
        {"200002", 910, "100003"},   // the level does not follow the points
    };
    // The call takes the change, not the new total, and the stored 90 is the starting point in
    // every case for 200001.
    for (const Case& c : cases)
        EXPECT_EQ(Comm::MemberClassForPoints(QLatin1String(c.member), c.delta), QLatin1String(c.expected))
            << c.member << " " << c.delta;

    // With a bare total there is no member whose level could be kept, so 500 and -3, which lie in
    // no band, give 100001.
    const std::pair<const char*, const char*> totals[] = {
        {"0", "100001"},   {"5", "100002"},   {"100", "100003"},
        {"499", "100003"}, {"500", "100001"}, {"-3", "100001"},
    };
    for (const auto& [total, expected] : totals)
        EXPECT_EQ(Comm::MemberClassForTotal(QLatin1String(total)), QLatin1String(expected)) << total;
}

TEST_F(MemberPointsTest, PointsPassUpTheReferrerChain) {
    // The setting is a divisor applied anew at each step, with the result cut to whole points: 250
    // gives 25, 25 gives 2, and 2 gives 0.
    Comm::jfJsrjf = QStringLiteral("10");
    struct Case {
        const char* name;
        const char* points;
        // members 300001 <- 300002 <- 300003 <- 300004, and their points before
        std::vector<std::pair<const char*, const char*>> chain;  // member, its referrer
        std::vector<const char*> expected;                       // hy_jf of 300002.. after
    };
    // In both cycles the third share would be 25. It would go to 300001 in the first and raise
    // 300002 to 2525 in the second; neither happens, so a loop in the data ends the walk.
    const Case cases[] = {
        {"250 gives 25 and 2, then stops",
         "250",
         {{"300001", "300002"}, {"300002", "300003"}, {"300003", "300004"}, {"300004", ""}},
         {"25", "2", "0"}},
        {"a return takes the shares back",
         "-250",
         {{"300001", "300002"}, {"300002", "300003"}, {"300003", "300004"}, {"300004", ""}},
         {"-25", "-2", "0"}},
        {"below the divisor the first referrer gets 0",
         "9",
         {{"300001", "300002"}, {"300002", "300003"}, {"300003", ""}, {"300004", ""}},
         {"0", "0", "0"}},
        {"a cycle back to the member ends there",
         "25000",
         {{"300001", "300002"}, {"300002", "300003"}, {"300003", "300001"}, {"300004", ""}},
         {"2500", "250", "0"}},
        {"a cycle among referrers credits each once",
         "25000",
         {{"300001", "300002"}, {"300002", "300003"}, {"300003", "300002"}, {"300004", ""}},
         {"2500", "250", "0"}},
        {"a member naming itself",
         "250",
         {{"300001", "300001"}, {"300002", ""}, {"300003", ""}, {"300004", ""}},
         {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        // The cases reuse the same numbers, so the previous chain has to go first; the seeded
        // member stays.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyxx WHERE hy_sn <> '100001'"));
        for (const auto& [sn, ref] : c.chain) member(QLatin1String(sn), QLatin1String(ref), 0, 0);
        Comm::PassPointsToReferrers(QStringLiteral("300001"), QLatin1String(c.points));
        // The call credits referrers only. The member that earned the points gets nothing from it,
        // even when it names itself or a cycle leads back to it.
        EXPECT_EQ(field("300001", "hy_jf"), "0") << c.name;
        const char* referrers[] = {"300002", "300003", "300004"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(field(QLatin1String(referrers[i]), "hy_jf"), QLatin1String(c.expected[i]))
                << c.name << " " << referrers[i];
            // The second counter moves by the same share, downwards too when a return takes points
            // back.
            EXPECT_EQ(field(QLatin1String(referrers[i]), "hy_zjf"), QLatin1String(c.expected[i])) << c.name;
        }
    }
}

TEST_F(MemberPointsTest, ReferrersFollowTheirBandWhenOneHoldsThem) {
    Comm::jfJsrjf = QStringLiteral("10");
    member("300001", "300002");
    member("300002", "300003", 80, 1);  // 80 + 25 = 105: band 100003
    member("300003", {}, 590, 1);       // 590 + 2 = 592: no band, keeps 100002
    // The shares are again 25 and 2, but these referrers have hy_sj at 1, so their level is worked
    // out from the new total.
    Comm::PassPointsToReferrers(QStringLiteral("300001"), QStringLiteral("250"));
    EXPECT_EQ(field("300002", "hl_sn"), "100003");
    EXPECT_EQ(field("300002", "hy_zjf"), "105");
    EXPECT_EQ(field("300003", "hl_sn"), "100002");
    EXPECT_EQ(field("300003", "hy_zjf"), "592");
}

TEST_F(MemberPointsTest, RemainderBelowOnePoint) {
    member("200001");
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_hyxx SET hy_zje = 1234.8, hy_ye = 99 WHERE hy_sn = '200001'"));
    struct Case {
        const char* perPoint;
        const char* carry;
        const char* expected;
    };
    // At 10 per point 1234.8 leaves 4.8, stored as 4; at 7 it leaves 2.8 (7 x 176 = 1232), stored
    // as 2. Without an amount per point or with carry "0" the planted 99 stays. Those cases come
    // first because the row is not reset in between.
    const Case cases[] = {
        {"0", "1", "99"}, {"", "1", "99"}, {"10", "0", "99"}, {"10", "1", "4"}, {"7", "1", "2"}};
    for (const Case& c : cases) {
        Comm::jfMfje = QLatin1String(c.perPoint);
        Comm::jfYelj = QLatin1String(c.carry);
        Comm::UpdatePointsRemainder(QStringLiteral("200001"));
        EXPECT_EQ(field("200001", "hy_ye"), QLatin1String(c.expected)) << c.perPoint << "/" << c.carry;
    }
}

TEST_F(MemberPointsTest, WholePointsAndBadSettings) {
    // Decimal fractions are not exact in a double, so a result may lie a hair beside the whole
    // number and must still count as 58 or 3. A true half is cut towards zero on both sides.
    EXPECT_EQ(Comm::TruncPoints(19.9 + 38.1), 58);
    EXPECT_EQ(Comm::TruncPoints(0.1 * 3 / 0.1), 3);
    EXPECT_EQ(Comm::TruncPoints(6.5), 6);
    EXPECT_EQ(Comm::TruncPoints(-6.5), -6);
    // A setting that is not a number raises a refusal instead of being read as 0.
    Comm::jfMfje = QStringLiteral("十元");
    EXPECT_THROW(Comm::CurrentPointsRules(), Comm::Refusal);
}

TEST_F(MemberPointsTest, BirthdayWindowAndPeriodMultiplier) {
    Comm::PointsRules rules;
    rules.birthdayFactor = 2;
    struct Case {
        bool window;
        int days;
        const char* birthday;
        const char* date;
        bool applies;
    };
    // Without the window, month and day must match exactly. With 3 days both ends count, so 5
    // March covers 2 to 8 March, and a time after the date makes no difference. Distance is taken
    // across the turn of the year: 2 January is two days from 31 December, 5 January is five. An
    // empty or unpadded birthday does not apply, the latter not even on the day itself.
    const Case cases[] = {
        {false, 0, "1990-03-05", "2024-03-05", true}, {false, 0, "1990-03-05", "2024-03-06", false},
        {true, 3, "1990-03-05", "2024-03-02", true},  {true, 3, "1990-03-05", "2024-03-08 10:15:00", true},
        {true, 3, "1990-03-05", "2024-03-01", false}, {true, 3, "1990-03-05", "2024-03-09", false},
        {true, 3, "1990-01-02", "2024-12-31", true},  // next year's birthday
        {true, 3, "1990-12-30", "2025-01-01", true},  // last year's birthday
        {true, 3, "1990-01-05", "2024-12-31", false}, {true, 3, "", "2024-01-01", false},
        {true, 3, "1990-3-5", "2024-03-05", false},
    };
    for (const Case& c : cases) {
        rules.birthdayWindow = c.window;
        rules.birthdayDays = c.days;
        EXPECT_EQ(Comm::BirthdayApplies(rules, QLatin1String(c.date), QLatin1String(c.birthday)), c.applies)
            << c.birthday << " " << c.date;
    }

    // Birthday beats the period; the period is tested on today, not on the document's date.
    rules.birthdayWindow = true;
    rules.birthdayDays = 3;
    rules.periodFactor = 3;
    rules.periodFrom = QStringLiteral("2024-04-01");
    rules.periodTo = QStringLiteral("2024-04-30");
    // 5 x 2 = 10; the two factors are not combined, which would give 30.
    EXPECT_EQ(Comm::ApplyPointsMultipliers(rules, 5, "2024-03-05", "1990-03-05"), 10);
    // 20 March lies outside the birthday window and before the period, yet today, 12 April, is
    // inside the period: 5 x 3 = 15.
    EXPECT_EQ(Comm::ApplyPointsMultipliers(rules, 5, "2024-03-20", "1990-03-05"), 15);
    // The period now ends the day before the frozen today, so the 5 points come back unchanged.
    rules.periodTo = QStringLiteral("2024-04-11");
    EXPECT_EQ(Comm::ApplyPointsMultipliers(rules, 5, "2024-03-20", "1990-03-05"), 5);
}

TEST_F(MemberPointsTest, MonthlyPlansPayTheMonthsDue) {
    member("200001");
    member("200002");
    plan("CZ24010110001", "200001", 1, 1000, 100, "2024-01-12");  // 3 months due
    // Months are counted by the calendar: from 20 February to 12 April makes 2, although the
    // second is not complete.
    plan("CZ24020110001", "200002", 1, 1000, 50, "2024-02-20");   // 2 months due
    // Only whole instalments are paid: 150 covers one of the three due, and the 80 of the next
    // plan covers none.
    plan("CZ24030110001", "200002", 1, 150, 100, "2024-01-01");   // 3 due, covers 1
    plan("CZ24030110002", "200002", 1, 80, 100, "2024-01-01");    // covers none
    Comm::PostScheduledGifts();

    const DBO::Rows g = gifts();
    ASSERT_EQ(g.count(), 3);
    // All gifts of one run share a single number, so gl_djh does not identify a gift; the note
    // names the plan it came from.
    const QString number = QStringLiteral("XF24041210001");
    const struct {
        const char* member;
        const char* amount;
        const char* note;
    } expected[] = {
        {"200001", "300", "CZ24010110001该单据充值按月赠送，本次赠送：3个月"},
        {"200002", "100", "CZ24020110001该单据充值按月赠送，本次赠送：2个月"},
        {"200002", "100", "CZ24030110001该单据充值按月赠送，本次赠送：1个月"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.text(i, "gl_djh"), number);
        EXPECT_EQ(g.text(i, "hy_sn"), QLatin1String(expected[i].member));
        EXPECT_EQ(g.text(i, "xf_je"), QLatin1String(expected[i].amount));
        EXPECT_EQ(g.text(i, "xf_note"), QString::fromUtf8(expected[i].note));
        EXPECT_EQ(g.text(i, "xf_zt"), "按月到账");
        EXPECT_EQ(g.text(i, "hs_zsfs"), "-1");
        EXPECT_EQ(g.text(i, "xf_zsrq"), "2024-04-12");
        EXPECT_EQ(g.text(i, "a_name"), "li");
    }
    // Three instalments of 100 are taken off, and the date below moves to the day of the run,
    // which leaves no month due when the run is repeated.
    EXPECT_EQ(planField("CZ24010110001", "hs_zsje"), "700");
    EXPECT_EQ(planField("CZ24010110001", "xf_zsrq"), "2024-04-12");
    EXPECT_EQ(planField("CZ24030110001", "hs_zsje"), "50");
    EXPECT_EQ(planField("CZ24030110002", "hs_zsje"), "80");
    // A plan that could pay nothing keeps its old date along with its 80.
    EXPECT_EQ(planField("CZ24030110002", "xf_zsrq"), "2024-01-01");
    EXPECT_EQ(field("200001", "hy_zhje"), "300");
    // Two plans of this member paid 100 each.
    EXPECT_EQ(field("200002", "hy_zhje"), "200");

    // A second run on the same day pays nothing twice.
    Comm::PostScheduledGifts();
    EXPECT_EQ(gifts().count(), 3);
    EXPECT_EQ(field("200001", "hy_zhje"), "300");
}

TEST_F(MemberPointsTest, MonthlyPlansWaitForTheTenth) {
    member("200001");
    plan("CZ24010110001", "200001", 1, 1000, 100, "2024-01-12");
    // On the 12th this same plan pays 300 in the test above; on the 5th the run leaves plan and
    // balance alone.
    Comm::Clock::set(QDateTime(QDate(2024, 4, 5), QTime(8, 0)));
    Comm::PostScheduledGifts();
    EXPECT_EQ(gifts().count(), 0);
    EXPECT_EQ(planField("CZ24010110001", "hs_zsje"), "1000");
    EXPECT_EQ(field("200001", "hy_zhje"), "0");
}

TEST_F(MemberPointsTest, UnboughtMonthsAndDaysLapse) {
    member("200001");
    plan("CZ24011510001", "200001", 2, 1000, 100, "2024-01-15");  // Feb and Mar unbought
    plan("CZ24031510001", "200001", 2, 100, 100, "2024-03-15");   // nothing lapsed yet
    plan("CZ24011510002", "200001", 2, 150, 100, "2024-01-15");   // would go below zero
    Comm::PostScheduledGifts();
    // A lapsed month is taken off the plan without being credited: 1000 - 2 x 100. The date moves
    // to one month before today, which leaves April open for a purchase.
    EXPECT_EQ(planField("CZ24011510001", "hs_zsje"), "800");
    EXPECT_EQ(planField("CZ24011510001", "xf_zsrq"), "2024-03-12");
    EXPECT_EQ(planField("CZ24031510001", "hs_zsje"), "100");
    // Two lapsed months would take 200 from the 150 left, so the amount stops at 0.
    EXPECT_EQ(planField("CZ24011510002", "hs_zsje"), "0");
    EXPECT_EQ(gifts().count(), 0);

    // This month's purchase then pays April's gift.
    EXPECT_EQ(Comm::PayConsumptionGifts(QStringLiteral("200001"), QStringLiteral("XS24041210001")), 100);
    // This plan accounts for the whole 100 returned; the 100 still held by CZ24031510001 is not
    // paid out by this purchase.
    EXPECT_EQ(planField("CZ24011510001", "hs_zsje"), "700");
    EXPECT_EQ(field("200001", "hy_zhje"), "100");
}

TEST_F(MemberPointsTest, DailyPlansAndTheirLapse) {
    member("200001");
    // The days are counted up to and including today, the 10th to the 12th, so 30 is paid and 70
    // remains.
    plan("CZ24040910001", "200001", 3, 100, 10, "2024-04-09");  // 3 days due
    plan("CZ24040510001", "200001", 4, 100, 10, "2024-04-05");  // bought last on the 5th
    Comm::PostScheduledGifts();
    const DBO::Rows g = gifts();
    ASSERT_EQ(g.count(), 1);
    EXPECT_EQ(g.text(0, "xf_je"), "30");
    EXPECT_EQ(g.text(0, "xf_note"), "CZ24040910001该单据充值按天赠送，本次赠送：3天");
    EXPECT_EQ(g.text(0, "xf_zt"), "按天到账");
    EXPECT_EQ(g.text(0, "hs_zsfs"), "-3");
    EXPECT_EQ(planField("CZ24040910001", "hs_zsje"), "70");
    EXPECT_EQ(planField("CZ24040510001", "hs_zsje"), "40");  // 6 days to yesterday
    // The date stops at yesterday, so that today does not lapse while a purchase can still be
    // made.
    EXPECT_EQ(planField("CZ24040510001", "xf_zsrq"), "2024-04-11");
    EXPECT_EQ(field("200001", "hy_zhje"), "30");
}

TEST_F(MemberPointsTest, AFailedRunLeavesNothingAndIsLogged) {
    member("200001");
    plan("CZ24010110001", "200001", 1, 1000, 100, "2024-01-12");
    // The credit fails after the gift rows and the plan were written.
    DBO::ExecSqlText(QStringLiteral("ALTER TABLE jxc_hyxx RENAME TO jxc_hyxx_gone"));
    // The failure must not reach the caller: an exception here would fail the test. The run takes
    // back its own writes and reports through the log.
    Comm::PostScheduledGifts();
    // The table gets its name back before the checks, which read the balance from it.
    DBO::ExecSqlText(QStringLiteral("ALTER TABLE jxc_hyxx_gone RENAME TO jxc_hyxx"));
    EXPECT_EQ(gifts().count(), 0);
    EXPECT_EQ(planField("CZ24010110001", "hs_zsje"), "1000");
    EXPECT_EQ(field("200001", "hy_zhje"), "0");
    // The newest log row outlives the writes that were taken back, so it cannot be part of the
    // same transaction.
    const QString logged =
        DBO::QueryValue(QStringLiteral("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"));
    EXPECT_TRUE(logged.startsWith(QStringLiteral("充值赠送自动到账失败："))) << logged.toStdString();
}

}  // namespace
