/*
 * Tests when a reminder is due, the lists of low stock, open member balances and due reminders,
 * and the text in which a reminder's time is stored. The due rule and the time text need no
 * database; the lists run on the fixture, with rows that must be left out placed among those that
 * must appear. LowStockQuery and OpenBalancesQuery return a statement that the test opens itself,
 * while DueReminders returns finished rows. Today's date is passed in as an argument, so these
 * tests set no clock.
 */
#include <gtest/gtest.h>

#include "core/posting/CommReminders.h"

namespace {

// A one-time reminder (kind 1) is due when its date lies in the period, both ends included,
// whatever today is. Weekly (3) and monthly (4) ones go by today's weekday or day of the month,
// until the period is long enough to be due regardless: 7 days or more between its ends for
// weekly, 31 for monthly. Kind 2 is due daily, and an unknown kind is not due.
TEST(CommRemindersTest, DueRuleByKindPeriodAndToday) {
    // 4 March 2024 is a Monday, so the weekly cases with 1,3,5 match on the first date and not on
    // the second.
    const QDate monday(2024, 3, 4), tuesday(2024, 3, 5), wed6(2024, 3, 6);
    const struct {
        const char* what;
        int kind;
        const char* txSj;
        QDate from, to, today;
        bool due;
    } cases[] = {
        {"once inside", 1, "2024-03-05", tuesday, tuesday, tuesday, true},
        {"once on the last day", 1, "2024-03-06", monday, wed6, wed6, true},
        {"once before", 1, "2024-03-04", tuesday, tuesday, tuesday, false},
        {"once after", 1, "2024-03-06", tuesday, tuesday, tuesday, false},
        {"once yesterday preset", 1, "2024-03-04", monday, monday, tuesday, true},
        {"daily", 2, "程序启动时", tuesday, tuesday, tuesday, true},
        {"weekly on Monday", 3, "每周1,3,5", monday, monday, monday, true},
        {"weekly on Tuesday", 3, "每周1,3,5", tuesday, tuesday, tuesday, false},
        {"weekly span of 6 days", 3, "每周1,3,5", tuesday, tuesday.addDays(6), tuesday, false},
        {"weekly span of 7 days", 3, "每周1,3,5", tuesday, tuesday.addDays(7), tuesday, true},
        {"weekly no day ticked", 3, "", monday, monday, monday, false},
        {"weekly no day, long span", 3, "", monday, monday.addDays(7), monday, true},
        // The yesterday preset still goes by today's weekday.
        {"weekly yesterday preset", 3, "每周1,3,5", monday, monday, tuesday, false},
        {"monthly on the 5th", 4, "每月05日", tuesday, tuesday, tuesday, true},
        {"monthly on the 6th", 4, "每月05日", wed6, wed6, wed6, false},
        {"monthly span of 30 days", 4, "每月05日", wed6, wed6.addDays(30), wed6, false},
        {"monthly span of 31 days", 4, "每月05日", wed6, wed6.addDays(31), wed6, true},
        {"monthly yesterday preset", 4, "每月05日", monday, monday, tuesday, true},
        {"unknown kind", 9, "", monday, monday, monday, false},
    };
    // The thresholds are exact. From 6 March, 30 days lead to 5 April, which is inside the period,
    // yet the monthly reminder for the 5th is not due; with 31 days it is. The long weekly span is
    // due even with no day ticked.
    for (const auto& c : cases)
        EXPECT_EQ(Comm::ReminderDue(c.kind, QString::fromUtf8(c.txSj), c.from, c.to, c.today), c.due)
            << c.what;
}

}  // namespace

#include "core/database/DBO.h"
#include "tests/support/DbFixture.h"

namespace {

class ReminderListsTest : public DbFixture {
protected:
    // The total stock kc is stored with the goods and is independent of the warehouse rows added
    // by stock(). The minimum is zdkc, and jy set to 1 disables the goods.
    static void goods(const char* sn, const char* name, const char* jm, double kc, int zdkc, int jy = 0) {
        exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_kc, g_zdkc, g_jy, dw_name) "
                            "VALUES (?, ?, ?, ?, ?, ?, '个')"),
             {QString::fromUtf8(sn), QString::fromUtf8(name), QString::fromUtf8(jm), kc, zdkc, jy});
    }
    static void stock(const char* goodsSn, const char* warehouse, double qty) {
        exec(QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES (?, ?, ?)"),
             {QString::fromLatin1(goodsSn), QString::fromLatin1(warehouse), qty});
    }
    static QStringList column(const DBO::Rows& rows, const QString& field) {
        QStringList out;
        for (int r = 0; r < rows.count(); ++r) out << rows.text(r, field);
        return out;
    }
};

TEST_F(ReminderListsTest, LowStockOverAllWarehousesAndInOne) {
    goods("A01", "红茶", "HC", 2, 5);
    goods("A02", "绿茶", "LC", 10, 5);
    goods("A03", "白茶", "BC", 0, 5, 1);  // disabled goods never warn
    goods("A04", "花茶", "HUAC", 4, 5);
    // The warehouse rows deliberately disagree with the totals: A01 has 2 in total but 6 and 3 in
    // the warehouses. Reading the wrong source therefore changes the result.
    stock("A01", "100001", 6);
    stock("A02", "100001", 1);
    stock("A03", "100001", 0);
    stock("A01", "100002", 3);
    stock("A04", "100002", 0);
    // With -1 the total is compared with the minimum of 5, so A01 (2) and A04 (4) are listed. In
    // 100001, A01 has 6 and drops out, while A02 has 1 and appears despite its total of 10. A
    // warehouse without stock rows lists nothing.
    const struct {
        const char* warehouse;
        const char* keyword;
        QStringList goods;  // in order of the stock compared
        QStringList kc;
    } cases[] = {
        {"-1", "", {"A01", "A04"}, {"2", "4"}},  // the goods' total stock
        {"100001", "", {"A02"}, {"1"}},          // that warehouse's stock, not the total
        {"100002", "", {"A04", "A01"}, {"0", "3"}},
        {"-1", "hc", {"A01"}, {"2"}},  // short code, letter case ignored
        {"100002", "花", {"A04"}, {"0"}},
        {"-1", "A04", {"A04"}, {"4"}},
        {"-1", "咖啡", {}, {}},
        {"100009", "", {}, {}},
    };
    // The trace adds warehouse and keyword to a failure message, as the cases share the same two
    // checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.warehouse) + " " + c.keyword);
        const DBO::Query q =
            Comm::LowStockQuery(QString::fromLatin1(c.warehouse), QString::fromUtf8(c.keyword));
        const DBO::Rows rows = DBO::OpenSelectSql(q.sql, q.params);
        EXPECT_EQ(column(rows, QStringLiteral("g_sn")), c.goods);
        EXPECT_EQ(column(rows, QStringLiteral("kc")), c.kc);
    }
}

// What counts is the row with the highest id on the member's latest day, not simply the highest
// id. A member whose latest row is 0 is left out, as are inactive members and parties without a
// member record.
TEST_F(ReminderListsTest, OpenBalancesKeepEachMembersLatestRow) {
    // The member's card number is the serial number with a K in front, which lets the keyword
    // k200002 show that it is searched regardless of letter case.
    const auto member = [](const char* sn, const char* name, const char* mobile, int status) {
        exec(QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hy_status) "
                            "VALUES (?, ?, ?, '', ?, ?)"),
             {QString::fromLatin1(sn), QStringLiteral("K") + QString::fromLatin1(sn), QString::fromUtf8(name),
              QString::fromLatin1(mobile), status});
    };
    member("200001", "张一", "13800000001", 1);
    member("200002", "李二", "13800000002", 1);
    member("200003", "王三", "13800000003", 0);  // inactive
    member("200004", "赵四", "13900000004", 1);
    exec(QStringLiteral("INSERT INTO jxc_user (u_sn, u_name) VALUES ('300001', '小周')"));
    // The type defaults to kh, the member side of the ledger. Rows get rising ids in the order of
    // the calls, and the cases below depend on that order.
    const auto ledger = [](const char* party, const char* day, double balance, const char* type = "kh") {
        exec(QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, k_rq, k_ljje, k_type, gl_djh, u_sn) "
                            "VALUES (?, ?, ?, ?, ?, '300001')"),
             {QString::fromLatin1(party), QString::fromLatin1(day), balance, QString::fromLatin1(type),
              QStringLiteral("D") + QString::fromLatin1(day).remove(QLatin1Char('-'))});
    };
    ledger("200001", "2024-03-01", 100);
    ledger("200001", "2024-03-05", 50);
    ledger("200001", "2024-03-05", 0);  // settled on its latest day: left out
    ledger("200002", "2024-03-09", 30);
    ledger("200002", "2024-03-02", 0);        // entered later for an earlier day: the latest day still counts
    ledger("200002", "2024-03-20", 0, "gh");  // a supplier row is no member's balance
    ledger("200003", "2024-03-03", 40);
    ledger("200004", "2024-03-05", 20);
    ledger("200004", "2024-03-05", 80);  // the highest id of the day
    ledger("999999", "2024-03-05", 70);  // no such member
    // 李二 keeps 30 from 9 March, although a 0 for 2 March was entered later. 赵四 has 20 and then 80
    // on one day, so 80 counts. 139 finds the start of a mobile number. Searching for 王三 or 张一
    // finds nothing, because a keyword does not bring back an inactive or settled member.
    const struct {
        const char* keyword;
        QStringList names;
        QStringList balances;
    } cases[] = {
        {"", {"李二", "赵四"}, {"30", "80"}},
        {"139", {"赵四"}, {"80"}},
        {"k200002", {"李二"}, {"30"}},
        {"王三", {}, {}},
        {"张一", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        const DBO::Query q = Comm::OpenBalancesQuery(QString::fromUtf8(c.keyword));
        const DBO::Rows rows = DBO::OpenSelectSql(q.sql, q.params);
        EXPECT_EQ(column(rows, QStringLiteral("kh_name")), c.names);
        EXPECT_EQ(column(rows, QStringLiteral("k_ljje")), c.balances);
        if (rows.count() > 0) {
            // The ledger stores the staff number 300001; the list has to show the name that
            // belongs to it.
            EXPECT_EQ(rows.text(0, QStringLiteral("u_name")), QStringLiteral("小周"));
        }
    }
}

TEST_F(ReminderListsTest, DueRemindersFollowTargetsGoodsAndKeyword) {
    goods("A01", "红茶", "HC", 0, 0);
    exec(
        QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jy, a_jyt) "
                       "VALUES ('100002', '张三', '100001', '', 0, 0)"));
    // The target is either the number of an operator or -1 for everybody. A reminder whose
    // operator or goods no longer exists is left out of the list.
    const auto reminder = [](const char* goodsSn, const char* target, int kind, const char* txSj,
                             const char* note, const char* entered) {
        exec(QStringLiteral("INSERT INTO jxc_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) "
                            "VALUES (?, ?, ?, ?, ?, ?, 'admin', 0)"),
             {QString::fromLatin1(goodsSn), QString::fromLatin1(target), kind, QString::fromUtf8(txSj),
              QString::fromUtf8(note), QString::fromLatin1(entered)});
    };
    reminder("A01", "-1", 2, "程序启动时", "每天补货", "2024-03-02");
    reminder("A01", "100002", 1, "2024-03-05", "盘点红茶", "2024-03-01");    // another operator's: listed
    reminder("A01", "100008", 2, "程序启动时", "旧操作员的", "2024-03-01");  // operator deleted
    reminder("B99", "-1", 2, "程序启动时", "商品已删除", "2024-03-01");
    reminder("A01", "-1", 3, "每周1,3,5", "周一提醒", "2024-03-03");
    // Passed as today in all cases. It is not one of the days 1,3,5, so the weekly reminder can
    // appear through the length of the period alone.
    const QDate tuesday(2024, 3, 5);
    // The second case runs from 4 to 11 March, exactly 7 days, which adds the weekly reminder. The
    // keyword is matched against the goods' short code (hc) as well as the note (补货), and it
    // applies to daily reminders like the others. The expected order differs from the order of
    // insertion.
    const struct {
        const char* keyword;
        QDate from, to;
        QStringList notes;
    } cases[] = {
        {"", tuesday, tuesday, {"盘点红茶", "每天补货"}},
        {"", tuesday.addDays(-1), tuesday.addDays(6), {"盘点红茶", "每天补货", "周一提醒"}},
        {"hc", tuesday, tuesday, {"盘点红茶", "每天补货"}},
        {"补货", tuesday, tuesday, {"每天补货"}},
        {"没有这个", tuesday, tuesday, {}},  // a daily reminder goes too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        const DBO::Rows rows = Comm::DueReminders(QString::fromUtf8(c.keyword), c.from, c.to, tuesday);
        EXPECT_EQ(column(rows, QStringLiteral("tx_note")), c.notes);
        // The targets are compared just for the results with two rows. The operator's number is
        // shown as 张三 and -1 as 全体人员.
        if (rows.count() == 2 && c.notes.size() == 2) {
            EXPECT_EQ(column(rows, QStringLiteral("txdx")), QStringList({"张三", "全体人员"}));
        }
    }
}

// The texts written here are the same forms that the due rule above reads, so a change to either
// side has to keep them in step.
TEST(CommRemindersTest, StoredTimeFormsByKind) {
    Comm::ReminderTime t;
    t.date = QDate(2024, 3, 5);
    t.monthDay = 5;
    EXPECT_EQ(Comm::ReminderTimeText(1, t), QStringLiteral("2024-03-05"));
    EXPECT_EQ(Comm::ReminderTimeText(2, t), QStringLiteral("程序启动时"));
    // No weekday is set by default, and the weekly text is then empty, without the 每周 in front.
    // The due rule is tested with that empty text too.
    EXPECT_EQ(Comm::ReminderTimeText(3, t), QString());  // no day ticked
    // Index 0 is Monday, so the ticked places 0, 2 and 4 are written as 1,3,5.
    t.weekdays = {true, false, true, false, true, false, false};
    EXPECT_EQ(Comm::ReminderTimeText(3, t), QStringLiteral("每周1,3,5"));
    // The day of the month is padded to two digits: 5 becomes 05.
    EXPECT_EQ(Comm::ReminderTimeText(4, t), QStringLiteral("每月05日"));
    // Read back into fields that held something else.
    Comm::ReminderTime back;
    // All days start as ticked, so reading 2,7 must also clear the other five. Setting only the
    // days found in the text would leave everything ticked.
    back.weekdays.fill(true);
    Comm::ReadReminderTime(3, QStringLiteral("每周2,7"), back);
    EXPECT_EQ(back.weekdays, (std::array<bool, 7>{false, true, false, false, false, false, true}));
    Comm::ReadReminderTime(4, QStringLiteral("每月31日"), back);
    EXPECT_EQ(back.monthDay, 31);
    Comm::ReadReminderTime(1, QStringLiteral("2024-12-01"), back);
    EXPECT_EQ(back.date, QDate(2024, 12, 1));
}

}  // namespace
