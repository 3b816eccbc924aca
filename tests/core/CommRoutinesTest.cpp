/*
 * Exercises small shared routines: the weekday name, the search for the nth hit, clearing an
 * operator's temporary lines, adding a zone, and setting the default unit of goods. Apart from the
 * search, they depend on state set up beforehand, namely the clock, the logged-in operator or
 * table rows. The database tests call a routine and then compare whole rows, joined into one text,
 * so that unwanted changes to other rows show up as well.
 */
#include <QDateTime>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommState.h"
#include "tests/support/DbFixture.h"

namespace {

// Logs in "li" before each test, since ClearTempLines picks the rows to delete by the current
// operator. The name is global and is cleared again so that it does not reach other tests.
class CommRoutinesTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
    }
    void TearDown() override {
        Comm::adminName.clear();
        DbFixture::TearDown();
    }
    // Returns only the first selected column, as text and in query order. A query that needs
    // several columns has to join them with || itself.
    static QStringList rows(const QString& sql, const DBO::Params& params = {}) {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        for (int i = 0; i < r.count(); ++i) out << r.text(i, r.fields.first());
        return out;
    }
    // Adds goods with a base unit, a second unit and the factor between them. The last two are
    // what ApplyDefaultUnit overwrites.
    static void goods(const QString& sn, const QString& unit, const QString& unit2, double factor) {
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, dw_name2, g_zhxs) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {sn, QStringLiteral("商品") + sn, unit, unit2, factor});
    }
    // Gives second unit and factor as one text, for example "件/6". The goods must exist, because
    // row 0 is read without looking at the count.
    static QString units(const QString& sn) {
        const DBO::Rows r =
            DBO::OpenSelectSql(QStringLiteral("SELECT dw_name2, g_zhxs FROM jxc_goods WHERE g_sn = ?"), {sn});
        return r.text(0, QStringLiteral("dw_name2")) + QLatin1Char('/') + r.text(0, QStringLiteral("g_zhxs"));
    }
};

// The blank at the end belongs to the name. The time is the last second of the day, so any shift
// forward in time would show up as the next weekday.
TEST_F(CommRoutinesTest, WeekdayNameFollowsTheClock) {
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2024, 3, 3), "星期日 "}, {QDate(2024, 3, 4), "星期一 "},   {QDate(2024, 3, 6), "星期三 "},
        {QDate(2024, 3, 9), "星期六 "}, {QDate(2024, 12, 31), "星期二 "},
    };
    for (const auto& [date, name] : cases) {
        Comm::Clock::set(QDateTime(date, QTime(23, 59, 59)));
        EXPECT_EQ(Comm::WeekdayName(), QString::fromUtf8(name)) << date.toString(Qt::ISODate).toStdString();
    }
}

// Positions count from one and 0 means no hit. With "a,b,c" the commas are at 2 and 4, so asking
// for the fifth gives 4, the last one there is. In "aaa" the search for "aa" goes on one character
// after a hit, which finds 1 and then 2. Counts below one and an empty search text give 0.
TEST_F(CommRoutinesTest, PosOfNth) {
    struct Case {
        const char* sub;
        const char* text;
        int n;
        int expected;
    };
    const Case cases[] = {
        {",", "a,b,c", 1, 2}, {",", "a,b,c", 2, 4}, {",", "a,b,c", 5, 4},  // fewer hits: the last one
        {",", "abc", 1, 0},   {",", "a,b,c", 0, 0}, {",", "a,b,c", -1, 0},
        {"aa", "aaa", 2, 2},  // overlapping hits count
        {"", "abc", 1, 0},    {"b", "", 1, 0},      {"，", "甲，乙，丙", 2, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Comm::PosOfNth(QString::fromUtf8(c.sub), QString::fromUtf8(c.text), c.n), c.expected)
            << c.sub << " in " << c.text << " #" << c.n;
}

// Both rows of "li" must go and the others keep their order. "lily" is there to show that the
// whole name is compared and not just its beginning.
TEST_F(CommRoutinesTest, ClearTempLinesLeavesOtherOperatorsRows) {
    for (const char* op : {"li", "zhang", "li", "wang", "lily"})
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, a_name) VALUES (?, ?)"),
                         {QStringLiteral("0001"), QLatin1String(op)});
    Comm::ClearTempLines();
    EXPECT_EQ(rows(QStringLiteral("SELECT a_name FROM jxc_tempspxf ORDER BY id")),
              QStringList({QStringLiteral("zhang"), QStringLiteral("wang"), QStringLiteral("lily")}));
}

TEST_F(CommRoutinesTest, AddZoneIfMissing) {
    const QString zones = QStringLiteral(
        "SELECT z_sn || '|' || z_name || '|' || z_jm || '|' || z_default "
        "FROM jxc_zone ORDER BY id");
    // A snapshot of the zones that come with the database. Later results are compared with it as a
    // whole, so a changed or duplicated old row would be noticed too.
    const QStringList seeded = rows(zones);
    ASSERT_TRUE(seeded.contains(QStringLiteral("100001|省会地区|SHDQ|0")));

    // An empty name and a name that already exists must both leave the table as it was.
    Comm::AddZoneIfMissing(QString());
    Comm::AddZoneIfMissing(QStringLiteral("省会地区"));
    EXPECT_EQ(rows(zones), seeded);

    // The second call finds the row added by the first, so only one is added. New zones get the
    // next number, 100004 and then 100005, and a short code made of initials: 华东区 gives HDQ, while
    // Latin letters are raised and kept in full.
    Comm::AddZoneIfMissing(QStringLiteral("华东区"));
    Comm::AddZoneIfMissing(QStringLiteral("华东区"));
    Comm::AddZoneIfMissing(QStringLiteral("O'Brien区"));  // bound, not spliced
    EXPECT_EQ(rows(zones), seeded + QStringList({QStringLiteral("100004|华东区|HDQ|0"),
                                                 QStringLiteral("100005|O'Brien区|O'BRIENQ|0")}));
}

TEST_F(CommRoutinesTest, DefaultUnitWithoutTheFurtherUnitsTable) {
    // The case depends on this table being absent. The two tests after this one create it
    // themselves.
    ASSERT_FALSE(DBO::TableExists(QStringLiteral("jxc_goodsdw")));
    goods(QStringLiteral("0001"), QStringLiteral("个"), QStringLiteral("箱"), 12);
    goods(QStringLiteral("0002"), QStringLiteral("瓶"), QStringLiteral("件"), 6);
    // With no further units to choose from, the second unit becomes the base unit with factor 1,
    // replacing 箱 and 12. The other goods must stay untouched.
    Comm::ApplyDefaultUnit(QStringLiteral("0001"));
    EXPECT_EQ(units(QStringLiteral("0001")), QStringLiteral("个/1"));
    EXPECT_EQ(units(QStringLiteral("0002")), QStringLiteral("件/6"));
}

TEST_F(CommRoutinesTest, DefaultUnitFromTheFirstFurtherUnitWithAFactor) {
    DBO::ExecSqlText(
        QStringLiteral("CREATE TABLE jxc_goodsdw (id integer, g_sn varchar(32), dw_name varchar(64), "
                       "g_zhxs numeric(28,6))"));
    // Read together with factors by index. For 0001, 盒 has factor 0 and is skipped, 包 with 6 is
    // taken, and 箱 with 24 is no longer looked at. For 0002 the only unit has -1, which does not
    // count as a factor either.
    const char* const further[][3] = {
        {"3", "0001", "盒"},
        {"4", "0001", "包"},
        {"5", "0001", "箱"},
        {"1", "0002", "瓶"},
    };
    const double factors[] = {0, 6, 24, -1};
    for (int i = 0; i < 4; ++i)
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_goodsdw (id, g_sn, dw_name, g_zhxs) VALUES (?, ?, ?, ?)"),
            {QLatin1String(further[i][0]).toInt(), QLatin1String(further[i][1]),
             QString::fromUtf8(further[i][2]), factors[i]});
    goods(QStringLiteral("0001"), QStringLiteral("个"), QString(), 0);
    // Starts with a usable pair, 件 and 9, to show that existing values are overwritten and not
    // kept as a fallback.
    goods(QStringLiteral("0002"), QStringLiteral("个"), QStringLiteral("件"), 9);
    Comm::ApplyDefaultUnit(QStringLiteral("0001"));
    Comm::ApplyDefaultUnit(QStringLiteral("0002"));  // only a unit without a factor: the base unit
    EXPECT_EQ(units(QStringLiteral("0001")), QStringLiteral("包/6"));
    EXPECT_EQ(units(QStringLiteral("0002")), QStringLiteral("个/1"));
}

// The table exists here, so a test for its presence is not enough: reading it fails, and the
// routine must then act as if there were no further units.
TEST_F(CommRoutinesTest, UnreadableFurtherUnitsFallBackQuietlyInsideATransaction) {
    // A table of that name from elsewhere, without the columns the routine reads.
    DBO::ExecSqlText(QStringLiteral("CREATE TABLE jxc_goodsdw (id integer, note varchar(10))"));
    goods(QStringLiteral("0001"), QStringLiteral("个"), QStringLiteral("箱"), 12);
    {
        // Some databases refuse all further statements in a transaction after one has failed. The
        // update to 个/1 comes after the failed read, so it is stored only if that failure was
        // contained.
        Comm::Transaction tx;
        EXPECT_NO_THROW(Comm::ApplyDefaultUnit(QStringLiteral("0001")));
        tx.commit();  // the failed read did not spoil the surrounding transaction
    }
    EXPECT_EQ(units(QStringLiteral("0001")), QStringLiteral("个/1"));
}

}  // namespace
