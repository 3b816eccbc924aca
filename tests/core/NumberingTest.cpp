/*
 * Checks how serials and document numbers are drawn, how a number is found to be held by somebody
 * else, and how a clash between operators is settled. A document number is a kind, the day as
 * yymmdd and a five-digit serial that starts at 10001, and it continues the highest one found in
 * the named table and in the tables that share its sequence. Drawing does not reserve anything:
 * the number counts only once a row carries it, so draw and insert belong in one transaction. The
 * last tests run that on a server with another text order and in four processes at once. The
 * fixture fixes operator and day, since both decide the results.
 */
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <vector>

#include "core/Comm.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/DComm.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommState.h"
#include "platform/AppPaths.h"
#include "platform/Timings.h"
#include "tests/support/DbFixture.h"

namespace {

// One value to place in one column before a number is drawn. The other columns are left to their
// defaults, which is enough because the drawing looks at the number column only.
struct Row {
    const char* table;
    const char* column;
    const char* value;
};

class NumberingTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        // Today becomes 240305 in the numbers. Functions that take a date are given it explicitly;
        // NextDocNo relies on this clock.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    }
    void TearDown() override {
        // The operator's name is static and would otherwise still be set when the next test
        // begins.
        Comm::adminName.clear();
        DbFixture::TearDown();
    }

    static void insert(const Row& r) {
        // Table and column names cannot be bound as parameters, so they are put into the SQL text;
        // the value itself is bound.
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                             .arg(QLatin1String(r.table), QLatin1String(r.column)),
                         {QString::fromUtf8(r.value)});
    }
    // A line or header row of a document, held by an operator.
    static void line(const QString& table, const QString& column, const QString& number, const QVariant& op) {
        // op is a QVariant so that a test can store NULL as the operator, which counts as somebody
        // else when a number is checked.
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 (%2, a_name) VALUES (?, ?)").arg(table, column),
                         {number, op});
    }
    static void header(const QString& table, const QString& column, const QString& statusCol,
                       const QString& dateCol, const QString& number, const QString& op, int status,
                       const QString& date) {
        // Document tables name their status and date columns differently, such as j_status and
        // j_jhrq or ls_status and ls_xsrq, so the caller supplies both.
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 (%2, a_name, %3, %4) VALUES (?, ?, ?, ?)")
                             .arg(table, column, statusCol, dateCol),
                         {number, op, status, date});
    }
    static QStringList column(const QString& sql, const DBO::Params& params = {}) {
        QStringList out;
        const DBO::Rows rows = DBO::OpenSelectSql(sql, params);
        // Takes the first field of each row, so a query may select an expression without naming
        // it. The order is that of the query, and an empty result gives an empty list.
        for (int i = 0; i < rows.count(); ++i) out << rows.text(i, rows.fields.first());
        return out;
    }
};

TEST_F(NumberingTest, MasterSerialContinuesTheHighestValue) {
    struct Case {
        std::vector<const char*> values;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "100001"},                              // empty table
        {{"", ""}, "100001"},                        // only empty values
        {{"100001", "100009", "100003"}, "100010"},  // highest + 1
        {{"", "100002"}, "100003"},
    };
    for (const Case& c : cases) {
        // The table is not empty at the start, because the fixture's database comes with seeded
        // zones, and each case needs exactly its own rows.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_zone"));
        for (const char* v : c.values) insert({"jxc_zone", "z_sn", v});
        EXPECT_EQ(Comm::NextSerial(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")),
                  QLatin1String(c.expected))
            << c.values.size() << " values";
    }
}

TEST_F(NumberingTest, MasterSerialOfTheSeededRowsAndOfTheRegistry) {
    // The three seeded zones are 100001..100003.
    EXPECT_EQ(Comm::NextSerial(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), QStringLiteral("100004"));
    prepareRegistry();
    // The registry has its own connection, which must be open before its tables can be ensured.
    // The 100002 expected afterwards means that this step leaves 100001 as the highest entry.
    DBO::ConnectAccountRegistry();
    DComm::EnsureAccountRegistry();
    EXPECT_EQ(Comm::NextSerialZt(QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn")),
              QStringLiteral("100002"));
}

TEST_F(NumberingTest, ANonNumberStopsWithARefusalAndNamesAreChecked) {
    insert({"jxc_zone", "z_sn", "10000A"});
    // The kind of exception matters: a stored value that is not a number is a Refusal, while a
    // table or column name that is not a plain identifier is a DbError.
    EXPECT_THROW(Comm::NextSerial(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), Comm::Refusal);
    EXPECT_THROW(Comm::NextSerial(QStringLiteral("jxc_zone; DELETE FROM jxc_zone"), QStringLiteral("z_sn")),
                 DbError);
    EXPECT_THROW(
        Comm::ValueExists(QStringLiteral("jxc_zone"), QStringLiteral("z_sn) OR (1=1"), QStringLiteral("x")),
        DbError);
    // A number must consist of ASCII digits alone, apart from a leading minus: blanks, a line
    // break, an exponent, a hex prefix and full-width digits are refused instead of being read as
    // a number. Leading zeros are accepted, so 00007 is 7.
    for (const char* bad : {"", " 12", "12 ", "12\n", "1e3", "0x10", "１２"})
        EXPECT_THROW(Comm::StrToIntStrict(QString::fromUtf8(bad)), Comm::Refusal) << bad;
    EXPECT_EQ(Comm::StrToIntStrict(QStringLiteral("00007")), 7);
    EXPECT_EQ(Comm::StrToIntStrict(QStringLiteral("-12")), -12);
}

TEST_F(NumberingTest, MemberCardNumberCountsOnlySixDigitNumbers) {
    struct Case {
        std::vector<const char*> cards;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "100001"},
        {{"000123"}, "100001"},  // 124 has fewer than six digits
        {{"100005", "99999", "1000070", "A00009", "10000X", "200000 "}, "100006"},
        {{"654321", "100002"}, "654322"},
    };
    for (const Case& c : cases) {
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyxx"));
        int n = 0;
        for (const char* v : c.cards)
            DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_bh) VALUES (?, ?)"),
                             {QString::number(200000 + ++n), QString::fromUtf8(v)});
        EXPECT_EQ(Comm::NextMemberCardNo(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_bh")),
                  QLatin1String(c.expected))
            << c.cards.size() << " cards";
    }
}

TEST_F(NumberingTest, DocumentNumbersFollowKindDayAndSharedSequences) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* table;
        const char* column;
        const char* kind;
        const char* date;
        const char* expected;
    };
    const Case cases[] = {
        {"first of the day", {}, "jxc_jhd", "j_sn", "CJ", "2024-03-05", "CJ24030510001"},
        {"highest + 1",
         {{"jxc_jhd", "j_sn", "CJ24030510057"}, {"jxc_jhd", "j_sn", "CJ24030510012"}},
         "jxc_jhd",
         "j_sn",
         "CJ",
         "2024-03-05",
         "CJ24030510058"},
        {"serial below 10000",
         {{"jxc_jhd", "j_sn", "CJ24030500007"}},
         "jxc_jhd",
         "j_sn",
         "CJ",
         "2024-03-05",
         "CJ24030510001"},
        {"other days do not count",
         {{"jxc_jhd", "j_sn", "CJ24030499999"}, {"jxc_jhd", "j_sn", "CJ24030610044"}},
         "jxc_jhd",
         "j_sn",
         "CJ",
         "2024-03-05",
         "CJ24030510001"},
        {"other kinds and letter case do not count",
         {{"jxc_jhd", "j_sn", "cj24030510080"}, {"jxc_jhd", "j_sn", "CT24030510090"}},
         "jxc_jhd",
         "j_sn",
         "CJ",
         "2024-03-05",
         "CJ24030510001"},
        {"the line table the caller names",
         {{"jxc_jhsp", "j_sn", "CJ24030510020"}, {"jxc_jhd", "j_sn", "CJ24030510030"}},
         "jxc_jhsp",
         "j_sn",
         "CJ",
         "2024-03-05",
         "CJ24030510021"},
        {"terminal sales share the sale sequence",
         {{"jxc_lsxsd", "gl_djh", "XS24030510012"}, {"jxc_posxssp", "gl_djh", "XS24030510090"}},
         "jxc_lsxsd",
         "gl_djh",
         "XS",
         "2024-03-05",
         "XS24030510091"},
        {"held baskets share the sale sequence",
         {{"jxc_lsxssp", "gl_djh", "XS24030510003"}, {"jxc_lsxssptemp", "gl_djh", "XS24030510100"}},
         "jxc_lsxssp",
         "gl_djh",
         "XS",
         "2024-03-05",
         "XS24030510101"},
        {"terminal returns share the return sequence",
         {{"jxc_posthsp", "gl_djh", "XT24030510007"}},
         "jxc_xsthsp",
         "gl_djh",
         "XT",
         "2024-03-05",
         "XT24030510008"},
        {"terminal sales do not touch returns",
         {{"jxc_posxssp", "gl_djh", "XS24030510090"}},
         "jxc_xsthd",
         "gl_djh",
         "XT",
         "2024-03-05",
         "XT24030510001"},
        {"receipts share the registration documents",
         {{"jxc_ysyfk_dj", "gl_djh", "SK24030510040"}},
         "jxc_ysyfk",
         "gl_djh",
         "SK",
         "2024-03-05",
         "SK24030510041"},
        {"stock counts have no shared table",
         {{"jxc_posxssp", "gl_djh", "PD24030510040"}},
         "jxc_kcpdsp",
         "gl_djh",
         "PD",
         "2024-03-05",
         "PD24030510001"},
    };
    for (const Case& c : cases) {
        // These are the tables the cases insert into, along with jxc_ysyfk; a row left by one case
        // would raise the serial expected in the next.
        for (const char* t : {"jxc_jhd", "jxc_jhsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_posxssp",
                              "jxc_lsxssptemp", "jxc_posthsp", "jxc_ysyfk_dj", "jxc_ysyfk"})
            DBO::ExecSqlText(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const Row& r : c.rows) insert(r);
        EXPECT_EQ(Comm::NextDocNoForDate(QLatin1String(c.table), QLatin1String(c.column),
                                         QLatin1String(c.kind), QLatin1String(c.date)),
                  QLatin1String(c.expected))
            << c.name;
    }
}

TEST_F(NumberingTest, NextDocNoUsesTodayAndABadDateIsRefused) {
    insert({"jxc_kcdbd", "gl_djh", "DB24030510005"});
    // Yesterday's serial is higher than today's, so continuing the highest number whatever its day
    // would give 10010 instead of 10006.
    insert({"jxc_kcdbd", "gl_djh", "DB24030410009"});
    EXPECT_EQ(Comm::NextDocNo(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), QStringLiteral("DB")),
              QStringLiteral("DB24030510006"));
    // One second past midnight is enough to start a new sequence, since only the date part of the
    // clock enters the number.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1)));
    EXPECT_EQ(Comm::NextDocNo(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), QStringLiteral("DB")),
              QStringLiteral("DB24030610001"));
    // The date has the right form but does not exist. It is refused rather than moved to a
    // neighbouring day.
    EXPECT_THROW(Comm::NextDocNoForDate(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"),
                                        QStringLiteral("DB"), QStringLiteral("2024-02-30")),
                 Comm::Refusal);
}

TEST_F(NumberingTest, UsedUpDayIsRefusedAndItsTransactionRollsBack) {
    insert({"jxc_posxssp", "gl_djh", "XS24030599998"});
    // 99999 is the last serial that fits into five digits and may still be given out. A sixth
    // digit would break the fixed width on which the text order of the numbers depends.
    EXPECT_EQ(Comm::NextDocNoForDate(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"),
                                     QStringLiteral("XS"), QStringLiteral("2024-03-05")),
              QStringLiteral("XS24030599999"));
    insert({"jxc_lsxssp", "gl_djh", "XS24030599999"});
    try {
        // The insert succeeds and then the draw throws, so commit is never reached. Leaving the
        // block destroys tx, which rolls the insert back; the empty jxc_lsxsd and the depth of 0
        // below confirm both.
        Comm::Transaction tx;
        insert({"jxc_lsxsd", "gl_djh", "XS24030510001"});
        Comm::NextDocNo(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        tx.commit();
        // Reached only if the draw did not throw. FAIL leaves the test, so the checks after the
        // catch block are not run on a state they do not describe.
        FAIL() << "no refusal";
    } catch (const Comm::Refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("该类单据今日编号已用完，请改日期后再开单！"));
    }
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_lsxsd")), QStringLiteral("0"));
    EXPECT_EQ(Comm::Transaction::depth(), 0);
    // The next day starts afresh.
    EXPECT_EQ(Comm::NextDocNoForDate(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"),
                                     QStringLiteral("XS"), QStringLiteral("2024-03-06")),
              QStringLiteral("XS24030610001"));
}

// Two rules meet here. In the line table a number is taken once a line belongs to another operator
// or to none, while my own lines leave it free. In the tables sharing the sequence any row takes
// it, even my own, because a held basket or terminal sale is a different document.
TEST_F(NumberingTest, NumberIsTakenWhenSomebodyElseHoldsIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> holders;  // table, operator
        const char* number;
        bool taken;
    };
    const QVariant me = QStringLiteral("li");
    const QVariant other = QStringLiteral("zhang");
    const Case cases[] = {
        {"nobody", {}, "CJ24030510001", false},
        {"only my lines", {{"jxc_jhsp", me}, {"jxc_jhsp", me}}, "CJ24030510001", false},
        {"mine and another's", {{"jxc_jhsp", me}, {"jxc_jhsp", other}}, "CJ24030510001", true},
        {"only another's", {{"jxc_jhsp", other}}, "CJ24030510001", true},
        {"a line without operator", {{"jxc_jhsp", QVariant()}}, "CJ24030510001", true},
        {"held basket of a sale", {{"jxc_lsxssptemp", me}}, "XS24030510001", true},
        {"terminal sale", {{"jxc_posxssp", me}}, "XS24030510001", true},
        {"terminal return", {{"jxc_posthsp", me}}, "XT24030510001", true},
        {"terminal sale does not take a purchase number", {{"jxc_posxssp", other}}, "CJ24030510001", false},
    };
    for (const Case& c : cases) {
        for (const char* t : {"jxc_jhsp", "jxc_lsxssptemp", "jxc_posxssp", "jxc_posthsp"})
            DBO::ExecSqlText(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The purchase lines keep their number in j_sn, the other tables here in gl_djh.
        for (const auto& [table, op] : c.holders) {
            const QString t = QLatin1String(table);
            line(t, t == QLatin1String("jxc_jhsp") ? QStringLiteral("j_sn") : QStringLiteral("gl_djh"),
                 QLatin1String(c.number), op);
        }
        // The kind of the number decides which line table is asked about. That lets the last case
        // put a purchase number into the terminal sales and show that they are not consulted for
        // it.
        const QString lineTable = QLatin1String(c.number).startsWith(QLatin1String("CJ"))
                                      ? QStringLiteral("jxc_jhsp")
                                      : QStringLiteral("jxc_lsxssp");
        const QString col =
            lineTable == QLatin1String("jxc_jhsp") ? QStringLiteral("j_sn") : QStringLiteral("gl_djh");
        EXPECT_EQ(Comm::DocNoTaken(lineTable, col, QLatin1String(c.number)), c.taken) << c.name;
    }
}

TEST_F(NumberingTest, NewLinesKeepAFreeNumberAndMoveToAFreshOneWhenItIsHeld) {
    struct Case {
        const char* name;
        const char* holder;  // a row under CJ24030510001 besides my two lines: table and operator
        const char* holderOp;
        // Says which further table to check besides the lines, and by which rule. Left empty, only
        // the lines count; with true as its second value any row in that table holds the number,
        // even the operator's own.
        Comm::NumberHeld held;
        const char* expected;
    };
    const QString shown = QStringLiteral("CJ24030510001");
    const Case cases[] = {
        {"nobody else works", nullptr, nullptr, {}, "CJ24030510001"},
        {"another operator's line", "jxc_jhsp", "zhang", {}, "CJ24030510002"},
        {"my own saved header, other operators' rule",
         "jxc_jhd",
         "li",
         {QStringLiteral("jxc_jhd")},
         "CJ24030510001"},
        {"my own saved header, any-row rule",
         "jxc_jhd",
         "li",
         {QStringLiteral("jxc_jhd"), true},
         "CJ24030510002"},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("DELETE FROM jxc_jhsp"));
        exec(QStringLiteral("DELETE FROM jxc_jhd"));
        // Two lines rather than one, so that a move which updates only a single row is noticed.
        line(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), shown, QStringLiteral("li"));
        line(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), shown, QStringLiteral("li"));
        if (c.holder)
            line(QLatin1String(c.holder), QStringLiteral("j_sn"), shown, QString::fromLatin1(c.holderOp));
        // Checking the number, drawing a fresh one and moving the lines must be one step, or
        // another program could take the number in between.
        Comm::Transaction tx;
        const QString got =
            Comm::NumberForNewLines(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ"),
                                    shown, QStringLiteral("2024-03-05"), c.held);
        tx.commit();
        EXPECT_EQ(got, QLatin1String(c.expected)) << c.name;
        // My lines stand under the answer; nobody else's moved.
        EXPECT_EQ(column(QStringLiteral("SELECT j_sn FROM jxc_jhsp WHERE a_name = 'li' ORDER BY id")),
                  QStringList({got, got}))
            << c.name;
        // qstrcmp accepts the null holder of the first case and reports it as different, so "0" is
        // expected there. In the second case zhang's line has to stay where it was while mine go
        // to 10002.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM jxc_jhsp WHERE a_name = 'zhang' AND j_sn = ?"),
                        {shown}),
                  QLatin1String(qstrcmp(c.holder, "jxc_jhsp") == 0 ? "1" : "0"))
            << c.name;
    }
}

TEST_F(NumberingTest, FirstIdAndValueExists) {
    line(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ24030510002"),
         QStringLiteral("li"));
    line(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ24030510001"),
         QStringLiteral("li"));
    line(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ24030510001"),
         QStringLiteral("li"));
    // Number 10001 is on two rows, and the smaller id is the answer. The row with 10002 was
    // inserted before them, so simply returning the first row of the table would be wrong.
    const QString first = DBO::QueryValue(QStringLiteral("SELECT MIN(id) FROM jxc_jhsp WHERE j_sn = ?"),
                                          {QStringLiteral("CJ24030510001")});
    EXPECT_EQ(
        Comm::FirstId(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ24030510001")),
        first);
    EXPECT_EQ(
        Comm::FirstId(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ24030510009")),
        QString());
    EXPECT_TRUE(Comm::ValueExists(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"),
                                  QStringLiteral("CJ24030510002")));
    EXPECT_FALSE(Comm::ValueExists(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"),
                                   QStringLiteral("cj24030510002")));
}

// Purchase receipt CJ24030510001 held by two or three operators.
class ClashTest : public NumberingTest {
protected:
    // The number under dispute. Headers and lines both carry it, and they are linked to each other
    // only by number and operator, so settling a clash has to move the two together.
    const QString number = QStringLiteral("CJ24030510001");
    // Status 1 is an audited document and 0 one that is still pending. The date matters because a
    // document that has to move gets a number of its own day, not of today.
    void hdr(const QString& op, int status, const QString& date = QStringLiteral("2024-03-05")) {
        header(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("j_status"),
               QStringLiteral("j_jhrq"), number, op, status, date);
    }
    void lines(const QString& op, int count, const QString& num = {}) {
        for (int i = 0; i < count; ++i)
            line(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), num.isEmpty() ? number : num, op);
    }
    QStringList headers() {
        // Gives each header as operator:status:number, for example li:1:CJ24030510001. Comparing
        // the whole list shows in one go which headers moved, which vanished and which were left.
        return column(
            QStringLiteral("SELECT a_name || ':' || j_status || ':' || j_sn FROM jxc_jhd ORDER BY id"));
    }
    QStringList lineNumbers(const QString& op) {
        return column(QStringLiteral("SELECT j_sn FROM jxc_jhsp WHERE a_name = ? ORDER BY id"), {op});
    }
};

TEST_F(ClashTest, AuditedDocumentKeepsItsNumberAndTheOtherOperatorMoves) {
    hdr(QStringLiteral("li"), 1);
    hdr(QStringLiteral("li"), 0);
    // A date with a time of day must serve as well as a plain one: its day turns into the 240307
    // of the new number.
    hdr(QStringLiteral("zhang"), 0, QStringLiteral("2024-03-07 14:20:00"));
    lines(QStringLiteral("li"), 2);
    lines(QStringLiteral("zhang"), 2);
    lines(QStringLiteral("wang"), 1);                                   // still editing, no header
    // This line makes 10004 the highest serial of the 7th, so zhang has to get 10005. A number
    // drawn for the disputed document's day, or without looking at the lines, would come out
    // differently.
    lines(QStringLiteral("zhao"), 1, QStringLiteral("CJ24030710004"));  // another document of the 7th

    Comm::ResolveDocNoClash(number, QStringLiteral("CJ"));

    // li's pending copy is gone; zhang's document moved to the next number of its own date.
    EXPECT_EQ(headers(),
              QStringList({QStringLiteral("li:1:CJ24030510001"), QStringLiteral("zhang:0:CJ24030710005")}));
    EXPECT_EQ(lineNumbers(QStringLiteral("li")), QStringList(2, number));
    EXPECT_EQ(lineNumbers(QStringLiteral("zhang")), QStringList(2, QStringLiteral("CJ24030710005")));
    // wang has lines but no header, so there is no document to move yet and the lines stay under
    // the old number.
    EXPECT_EQ(lineNumbers(QStringLiteral("wang")), QStringList({number}));
}

// Here the clash is between two headers of one operator. The pending copy is dropped, and with
// nobody else left no new number is drawn; the lines stay with the audited header.
TEST_F(ClashTest, AuditedDocumentWithOnlyItsOwnPendingCopyEndsThere) {
    hdr(QStringLiteral("li"), 1);
    hdr(QStringLiteral("li"), 0);
    lines(QStringLiteral("li"), 1);
    Comm::ResolveDocNoClash(number, QStringLiteral("CJ"));
    EXPECT_EQ(headers(), QStringList({QStringLiteral("li:1:CJ24030510001")}));
    EXPECT_EQ(lineNumbers(QStringLiteral("li")), QStringList({number}));
}

TEST_F(ClashTest, WithoutAnAuditedRowTheFirstOperatorByNameKeepsTheNumber) {
    // zhang saved first (smaller id); name order, not row order, decides.
    hdr(QStringLiteral("zhang"), 0);
    // A second pending header of zhang's. Only the first moves to the new number and this one is
    // removed, since moving both would merely repeat the duplicate elsewhere.
    hdr(QStringLiteral("zhang"), 0);
    hdr(QStringLiteral("li"), 0);
    lines(QStringLiteral("zhang"), 2);
    lines(QStringLiteral("li"), 1);

    Comm::ResolveDocNoClash(number, QStringLiteral("CJ"));

    // zhang's first header moved (the line table's highest is 10001 itself), its second copy is gone.
    EXPECT_EQ(headers(),
              QStringList({QStringLiteral("zhang:0:CJ24030510002"), QStringLiteral("li:0:CJ24030510001")}));
    EXPECT_EQ(lineNumbers(QStringLiteral("zhang")), QStringList(2, QStringLiteral("CJ24030510002")));
    EXPECT_EQ(lineNumbers(QStringLiteral("li")), QStringList({number}));
}

TEST_F(ClashTest, SaleClashDrawsPastTheTerminalsNumbers) {
    const QString sale = QStringLiteral("XS24030510001");
    // zhang is inserted first, yet li keeps the number because the name decides. Each operator has
    // a header and a line, so both tables can be checked for the move.
    for (const char* op : {"zhang", "li"}) {
        header(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("ls_status"),
               QStringLiteral("ls_xsrq"), sale, QLatin1String(op), 0, QStringLiteral("2024-03-05 10:00:00"));
        line(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), sale, QLatin1String(op));
    }
    // The sale tables themselves reach only 10001. The terminal's 10090 makes the new number
    // 10091, which shows that settling a clash draws from the same shared sequence as a new
    // document does.
    insert({"jxc_posxssp", "gl_djh", "XS24030510090"});
    Comm::ResolveDocNoClash(sale, QStringLiteral("XS"));
    EXPECT_EQ(column(QStringLiteral("SELECT gl_djh FROM jxc_lsxsd WHERE a_name = 'zhang'")),
              QStringList({QStringLiteral("XS24030510091")}));
    EXPECT_EQ(column(QStringLiteral("SELECT gl_djh FROM jxc_lsxssp WHERE a_name = 'zhang'")),
              QStringList({QStringLiteral("XS24030510091")}));
    EXPECT_EQ(column(QStringLiteral("SELECT gl_djh FROM jxc_lsxsd WHERE a_name = 'li'")),
              QStringList({sale}));
}

TEST_F(ClashTest, SingleHolderAndOtherKindsAreLeftAlone) {
    hdr(QStringLiteral("zhang"), 0);
    lines(QStringLiteral("zhang"), 1);
    Comm::ResolveDocNoClash(number, QStringLiteral("CJ"));
    EXPECT_EQ(headers(), QStringList({QStringLiteral("zhang:0:CJ24030510001")}));

    // Kind DB is not among those that are settled: two operators hold the same number, and both
    // headers must still have it after the call.
    for (const char* op : {"zhang", "li"})
        header(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), QStringLiteral("db_status"),
               QStringLiteral("db_dbrq"), QStringLiteral("DB24030510001"), QLatin1String(op), 0,
               QStringLiteral("2024-03-05"));
    Comm::ResolveDocNoClash(QStringLiteral("DB24030510001"), QStringLiteral("DB"));
    EXPECT_EQ(
        DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_kcdbd WHERE gl_djh = 'DB24030510001'")),
        QStringLiteral("2"));
}

TEST_F(ClashTest, UsedUpDayRollsTheWholeSettlementBack) {
    hdr(QStringLiteral("li"), 1);
    hdr(QStringLiteral("li"), 0);
    hdr(QStringLiteral("zhang"), 0);
    lines(QStringLiteral("zhang"), 1);
    // The last serial of the day is in use, so the new number for zhang is refused. By then li's
    // pending copy may already be deleted, which is why the whole settlement has to be a single
    // transaction.
    lines(QStringLiteral("zhao"), 1, QStringLiteral("CJ24030599999"));
    const QStringList before = headers();
    EXPECT_THROW(Comm::ResolveDocNoClash(number, QStringLiteral("CJ")), Comm::Refusal);
    // Equal lists mean that the same headers are back with their status and number, in the same
    // order of ids.
    EXPECT_EQ(headers(), before);  // li's pending copy is back
    EXPECT_EQ(lineNumbers(QStringLiteral("zhang")), QStringList({number}));
    EXPECT_EQ(Comm::Transaction::depth(), 0);
}

TEST_F(NumberingTest, NumbersHoldOnAServerWhoseDefaultOrderIsNotByteWise) {
    SKIP_ON_SQLITE("the order of text is the server's");
    // ICU sorts ':' before the digits, so a range read by the default order finds no number of the day.
    const QString icu =
        QStringLiteral("TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'en-US'");
    InstallSettings settings = InstallSettings::load();
    // The connection follows the saved settings, not the name passed to ConnectDatabase, so the
    // new database's name must be saved before connecting.
    settings.name = createServerDatabase(QStringLiteral("icu"), icu);
    settings.save();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    DComm::EnsureDatabase();
    QStringList drawn;
    for (int i = 0; i < 3; ++i) {
        Comm::Transaction tx;
        // Each round has to see the number stored by the round before it. If the search for the
        // day's highest number came back empty, it would hand out 10001 three times.
        drawn << Comm::NextDocNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_lsxsd (gl_djh) VALUES (?)"), {drawn.last()});
        tx.commit();
    }
    EXPECT_EQ(drawn.join(QLatin1Char(' ')).toStdString(), "XS24030510001 XS24030510002 XS24030510003");

    // A database whose tables were made with the default order is refused, saying how to make one.
    settings.name = createServerDatabase(QStringLiteral("old"), icu);
    settings.save();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    // The first connection is accepted because the database has no tables yet. This table is
    // created by hand, without EnsureDatabase, and so takes the database's own text order; the
    // next connection finds it and refuses.
    DBO::ExecSqlText(QStringLiteral("CREATE TABLE jxc_zone (z_sn varchar(8))"));
    try {
        DBO::ConnectDatabase(QStringLiteral("jxc.db"));
        FAIL() << "opened a database ordered by ICU";
    } catch (const DatabaseUnusable& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("排序规则不是C"))) << e.what();
        // The message has to contain the options for creating a suitable database together with
        // its name, so that the user can act on it.
        EXPECT_TRUE(e.text().contains(QStringLiteral("-l C -T template0 ") + settings.name)) << e.what();
    }
}

// Several programs drawing numbers at once: each draw and its insert are one transaction, as every save
// is. The workers are this test executable started again with the home to work on.
const char* const kWorkerHome = "VELMORA_NUMBER_WORKER_HOME";
// Four workers make 240 draws from each sequence, enough for their transactions to overlap again
// and again.
constexpr int kDrawsPerWorker = 60;

TEST(NumberingWorker, DrawsNumbersIntoTheHomeItIsGiven) {
    // In a normal run the variable is not set and the test skips itself. It uses TEST and not the
    // fixture, because a worker must open the database it is given instead of creating one of its
    // own.
    if (qEnvironmentVariableIsEmpty(kWorkerHome)) GTEST_SKIP() << "runs only as a worker of the test below";
    AppPaths::setHome(qEnvironmentVariable(kWorkerHome));
    // Four programs take turns at the write lock: they wait for it as long as real ones do.
    Timings::current().lockWaitMs = Timings().lockWaitMs;
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    for (int i = 0; i < kDrawsPerWorker; ++i) {
        // Begins before the draws and ends after the inserts. If the number were read outside, two
        // workers could see the same highest value and both store its successor.
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_dw (dw_sn, dw_name) VALUES (?, ?)"),
            {Comm::NextSerial(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), QStringLiteral("件")});
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_jhd (j_sn) VALUES (?)"),
                         {Comm::NextDocNoForDate(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"),
                                                 QStringLiteral("CJ"), QStringLiteral("2024-03-05"))});
        tx.commit();
        // every worker adds the same zone names
        Comm::AddZoneIfMissing(QStringLiteral("区%1").arg(i % 20));
    }
    DBO::DisconnectDatabase();
}

TEST_F(NumberingTest, ProgramsDrawingAtOnceNeverShareANumber) {
    // These two tables start empty so that the totals at the end are made up of the workers' rows
    // alone.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_dw"));
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_zone"));
    // A QProcess can be neither copied nor moved, so the vector holds pointers. If an assertion
    // ends the test early, destroying them also kills workers that are still running.
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable is set in the child's environment only, so the worker test keeps skipping
        // itself in this process.
        env.insert(QString::fromLatin1(kWorkerHome), home());
        p->setProcessEnvironment(env);
        // Errors go straight to this run's error output, while standard output is kept to be shown
        // if a worker fails.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The filter limits the child to the worker test; without it the child would run the whole
        // suite, this test included, and start workers of its own.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=NumberingWorker.*")});
        ASSERT_TRUE(p->waitForStarted(5000));
        workers.push_back(std::move(p));
    }
    // Waiting begins only after all four were started; waiting inside the starting loop would run
    // them one after another, and nothing would compete.
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    // Returns "distinct/total", for example 240/240. A number given out twice would lower the
    // first figure, and a lost insert the second, so one comparison covers both.
    const auto distinctAndAll = [](const QString& table, const QString& column) {
        return (DBO::QueryValue(QStringLiteral("SELECT count(DISTINCT %2) FROM %1").arg(table, column)) +
                '/' + DBO::QueryValue(QStringLiteral("SELECT count(*) FROM %1").arg(table)))
            .toStdString();
    };
    const std::string all = std::to_string(4 * kDrawsPerWorker);
    EXPECT_EQ(distinctAndAll(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), all + '/' + all);
    EXPECT_EQ(distinctAndAll(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn")), all + '/' + all);
    // Twelve attempts at each of the 20 names must leave one row per name. The serials are checked
    // as well, since a zone draws its own number when it is added.
    EXPECT_EQ(distinctAndAll(QStringLiteral("jxc_zone"), QStringLiteral("z_name")), "20/20");
    EXPECT_EQ(distinctAndAll(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), "20/20");
}

}  // namespace
