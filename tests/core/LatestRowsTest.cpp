/*
 * Seeds ledger tables with rows that tie on a date, carry a time, fall past a cut or are filtered
 * out, and compares what the SQL built by Comm::LatestRows returns with the rows expected. A
 * LatestRows names a table, its key columns and its date column, with an optional filter and list
 * of keys. Its methods give SQL text together with parameters, which must stay in placeholder
 * order when a caller composes them. Whether ids, whole rows or a joined value are asked for, the
 * same row has to win for a key: the latest date, then the largest id.
 */
#include <QSet>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/database/LatestRows.h"
#include "tests/support/DbFixture.h"

namespace {

class LatestRowsTest : public DbFixture {
protected:
    // A ledger row; returns its id.
    static qint64 row(const char* gSn, const char* ckSn, const char* date, const char* flag = "cj") {
        exec(QStringLiteral(
                 "INSERT INTO jxc_goodslist (gl_flag, gl_kdrq, g_sn, ck_sn, gl_sl) VALUES (?, ?, ?, ?, 1)"),
             {QString::fromLatin1(flag), QString::fromLatin1(date), QString::fromLatin1(gSn),
              QString::fromLatin1(ckSn)});
        // Ids grow with each insert, so the largest belongs to the row just added. The tie cases
        // rely on that order.
        return value(QStringLiteral("SELECT MAX(id) FROM jxc_goodslist")).toLongLong();
    }
    static QSet<qint64> ids(const Comm::SqlPart& part) {
        QSet<qint64> out;
        const DBO::Rows r = DBO::OpenSelectSql(part.sql, part.params);
        for (int i = 0; i < r.count(); ++i) out.insert(r.value(i, "id").toLongLong());
        return out;
    }
};

TEST_F(LatestRowsTest, PicksTheLatestDateThenTheLargestIdPerKeyWithinTheBound) {
    // Goods A in two warehouses, goods B in one; ties on a date, a row with a time, rows after the cut.
    const qint64 a1Early = row("A", "1", "2024-03-01");
    const qint64 a1TieLow = row("A", "1", "2024-03-10");
    const qint64 a1Late = row("A", "1", "2024-03-20");
    const qint64 a1TieHigh = row("A", "1", "2024-03-10");  // same date, larger id: wins on that date
    // Stored with a time, this row sorts after the bare 2024-03-10, so a plain comparison up to
    // that day would lose it.
    const qint64 a2Timed = row("A", "2", "2024-03-10 18:30:00");
    const qint64 a2Next = row("A", "2", "2024-03-11");
    const qint64 bOnly = row("B", "1", "2024-03-05");
    Q_UNUSED(a1TieLow);

    const Comm::LatestRows last{QStringLiteral("jxc_goodslist"),
                                {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
                                QStringLiteral("gl_kdrq")};
    struct Case {
        const char* what;
        Comm::DayBound bound;
        const char* day;
        QSet<qint64> expected;
    };
    // Strictly before 2024-03-10, goods A in warehouse 1 falls back to its row of 2024-03-01, and
    // in warehouse 2 it drops out, as its earliest row lies on that day. A key without a row in
    // range is simply absent.
    const Case cases[] = {
        {"every row", Comm::DayBound::Any, "", {a1Late, a2Next, bOnly}},
        {"up to the end of the tie day, its timed row included",
         Comm::DayBound::UpToEnd,
         "2024-03-10",
         {a1TieHigh, a2Timed, bOnly}},
        {"strictly before the tie day", Comm::DayBound::Before, "2024-03-10", {a1Early, bOnly}},
        {"strictly before the day after: the timed row counts",
         Comm::DayBound::Before,
         "2024-03-11",
         {a1TieHigh, a2Timed, bOnly}},
        {"before any row: no key at all", Comm::DayBound::Before, "2024-03-01", {}},
    };
    // The same rows sought key by key from a list of keys, one of which has no row.
    Comm::LatestRows keyed = last;
    // Key C has no ledger row and must yield nothing. It is bound as a parameter, so the keyed
    // form also has to put the parameters of the key list in the right place among those of the
    // date bound.
    keyed.keySource = QStringLiteral(
        "SELECT 'A' AS g_sn, '1' AS ck_sn UNION ALL SELECT 'A', '2' UNION ALL SELECT 'B', '1' "
        "UNION ALL SELECT ?, '1'");
    keyed.keySourceParams = {QStringLiteral("C")};
    for (const Case& c : cases) {
        EXPECT_EQ(ids(last.idsSql(c.bound, QString::fromLatin1(c.day))), c.expected) << c.what;
        EXPECT_EQ(ids(keyed.idsSql(c.bound, QString::fromLatin1(c.day))), c.expected) << c.what << " (keyed)";
    }
}

TEST_F(LatestRowsTest, TheFilterNarrowsTheRowsAndNeverLetsAnExcludedRowWinATie) {
    const qint64 kept = row("A", "1", "2024-03-10", "cj");
    row("A", "1", "2024-03-10", "qc");  // latest date, largest id, but filtered out
    row("A", "2", "2024-03-12", "cj");  // other warehouse, filtered out by its value
    Comm::LatestRows last{QStringLiteral("jxc_goodslist"),
                          {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
                          QStringLiteral("gl_kdrq")};
    // The filter has to act while the latest row is chosen. Applied afterwards, the qc row would
    // win on its larger id and then be dropped, leaving no row at all.
    last.filter = QStringLiteral("gl_flag <> ? AND ck_sn = ?");
    last.filterParams = {QStringLiteral("qc"), QStringLiteral("1")};
    EXPECT_EQ(ids(last.idsSql(Comm::DayBound::UpToEnd, QStringLiteral("2024-03-31"))), QSet<qint64>{kept});

    // Composed inside a caller's statement, with the caller's own placeholders around it.
    const Comm::SqlPart part = last.idsSql(Comm::DayBound::UpToEnd, QStringLiteral("2024-03-31"));
    // The placeholders of the part stand before gl.g_sn = ?, so its parameters go first; in the
    // other order A would be bound inside the subquery.
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT gl.gl_flag FROM jxc_goodslist gl JOIN (") + part.sql +
                               QStringLiteral(") last ON last.id = gl.id WHERE gl.g_sn = ?"),
                           part.params + DBO::Params{QStringLiteral("A")});
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "gl_flag"), QStringLiteral("cj"));
}

TEST_F(LatestRowsTest, ServesAnyTableWithOneKey) {
    auto party = [](const char* sn, const char* date) {
        exec(QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, k_type, k_rq, k_ljje) VALUES (?, 'ghs', ?, 0)"),
             {QString::fromLatin1(sn), QString::fromLatin1(date)});
        return value(QStringLiteral("SELECT MAX(id) FROM jxc_ysyfk")).toLongLong();
    };
    const qint64 p1 = party("100001", "2024-01-05");
    // Lies past the cut, so 100001 falls back to p1. The row of 100002 is dated on the cut day
    // itself and still counts.
    party("100001", "2024-02-01");
    const qint64 p2 = party("100002", "2024-01-31");
    const Comm::LatestRows last{
        QStringLiteral("jxc_ysyfk"), {QStringLiteral("k_ghskh")}, QStringLiteral("k_rq")};
    EXPECT_EQ(ids(last.idsSql(Comm::DayBound::UpToEnd, QStringLiteral("2024-01-31"))),
              (QSet<qint64>{p1, p2}));
}

TEST_F(LatestRowsTest, BringsTheLatestRowsColumnsPerKeyAsItsIdsPickThem) {
    auto ledger = [](const char* sn, const char* type, const char* date, double balance) {
        exec(QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, k_type, k_rq, k_ljje) VALUES (?, ?, ?, ?)"),
             {QString::fromLatin1(sn), QString::fromLatin1(type), QString::fromLatin1(date), balance});
        return value(QStringLiteral("SELECT MAX(id) FROM jxc_ysyfk")).toLongLong();
    };
    const qint64 aEarly = ledger("A", "ghs", "2024-02-10", 10);
    const qint64 aTieLow = ledger("A", "ghs", "2024-02-29", 20);
    const qint64 aTieHigh = ledger("A", "ghs", "2024-02-29", 30);  // same day, larger id: wins
    const qint64 aAfter = ledger("A", "ghs", "2024-03-05", 40);
    // k_type is part of the key, so this row does not compete with the ghs rows of A, and the key
    // list below does not ask for it.
    ledger("A", "kh", "2024-02-28", 99);  // the other side of the same party
    const qint64 bAfter = ledger("B", "ghs", "2024-03-02", 50);
    // A year-end row carried with a time sorts after a plain row of its day entered later.
    const qint64 dCarried = ledger("D", "ghs", "2023-12-31 23:59:59", 70);
    ledger("D", "ghs", "2023-12-31", 60);

    Comm::LatestRows last{QStringLiteral("jxc_ysyfk"),
                          {QStringLiteral("k_ghskh"), QStringLiteral("k_type")},
                          QStringLiteral("k_rq")};
    last.keySource = QStringLiteral(
        "SELECT k AS k_ghskh, 'ghs' AS k_type FROM (SELECT 'A' AS k UNION ALL SELECT 'B' UNION ALL "
        "SELECT ? UNION ALL SELECT 'D') keys");
    last.keySourceParams = {QStringLiteral("C")};  // C has no row at all
    // Turns each result row into party|type|id|balance, so a wrong id and a wrong balance both
    // show. Whole balances print without decimals, which lets the row lambda below build the same
    // text from an int.
    const auto rows = [](const Comm::SqlPart& part) {
        QSet<QString> out;
        const DBO::Rows r = DBO::OpenSelectSql(part.sql, part.params);
        for (int i = 0; i < r.count(); ++i)
            out.insert(QStringLiteral("%1|%2|%3|%4")
                           .arg(r.text(i, "k_ghskh"), r.text(i, "k_type"), r.text(i, "id"))
                           .arg(r.num(i, "k_ljje")));
        return out;
    };
    const auto row = [](const char* sn, qint64 id, int balance) {
        return QStringLiteral("%1|ghs|%2|%3").arg(QString::fromLatin1(sn)).arg(id).arg(balance);
    };
    struct Case {
        const char* what;
        Comm::DayBound bound;
        const char* day;
        const char* leftOut;  // a filter value of k_ljje, or none
        QSet<QString> expected;
    };
    // The single row of B is dated 2024-03-02, so B appears just in the case that reaches the end
    // of March. With balance 30 filtered out, A falls back to aTieLow on the same day.
    const Case cases[] = {
        {"before the period",
         Comm::DayBound::Before,
         "2024-03-01",
         nullptr,
         {row("A", aTieHigh, 30), row("D", dCarried, 70)}},
        {"up to the end of the tie day",
         Comm::DayBound::UpToEnd,
         "2024-02-29",
         nullptr,
         {row("A", aTieHigh, 30), row("D", dCarried, 70)}},
        {"before the tie day",
         Comm::DayBound::Before,
         "2024-02-29",
         nullptr,
         {row("A", aEarly, 10), row("D", dCarried, 70)}},
        {"up to the period's end",
         Comm::DayBound::UpToEnd,
         "2024-03-31",
         nullptr,
         {row("A", aAfter, 40), row("B", bAfter, 50), row("D", dCarried, 70)}},
        {"before the carried day's end",
         Comm::DayBound::Before,
         "2024-01-01",
         nullptr,
         {row("D", dCarried, 70)}},
        {"a filtered row never wins the tie",
         Comm::DayBound::Before,
         "2024-03-01",
         "30",
         {row("A", aTieLow, 20), row("D", dCarried, 70)}},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps the filter of one case from reaching the next.
        Comm::LatestRows filtered = last;
        if (c.leftOut) {
            filtered.filter = QStringLiteral("k_ljje <> ?");
            filtered.filterParams = {QString::fromLatin1(c.leftOut).toDouble()};
        }
        const QString day = QString::fromLatin1(c.day);
        EXPECT_EQ(rows(filtered.rowsSql(c.bound, day, {QStringLiteral("k_ljje")})), c.expected) << c.what;
        EXPECT_EQ(rows(filtered.rowsByIdSql(c.bound, day, {QStringLiteral("k_ljje")})), c.expected)
            << c.what << " (by id)";
        // Field 2 of the expected text is the id, so the same cases also check idsSql. The local
        // set hides the fixture's method of that name, hence this-> below.
        QSet<qint64> ids;
        for (const QString& r : c.expected) ids.insert(r.section(QLatin1Char('|'), 2, 2).toLongLong());
        EXPECT_EQ(this->ids(filtered.idsSql(c.bound, day)), ids) << c.what << " (ids)";
        // Named twice per outer row, as a summary names an opening; keys without a row get NULL.
        const Comm::LatestRows::Joined joined =
            filtered.joinedValue({QStringLiteral("k.k_ghskh"), QStringLiteral("k.k_type")}, c.bound, day,
                                 QStringLiteral("k_ljje"), QStringLiteral("o"));
        // Parameters are matched to placeholders by position, so the pieces are added in the order
        // they stand in the statement. The joined value is added twice with its parameters, and
        // the key list, read here as the outer table k, brings its own again.
        Comm::SqlPart twice;
        twice.add(QStringLiteral("SELECT k.k_ghskh, "));
        twice.add(joined.value);
        twice.add(QStringLiteral(" AS v, 1 + "));
        // The second use sits inside an expression: a balance of 30 gives 31, and NULL plus 1
        // stays NULL.
        twice.add(joined.value);
        twice.add(QStringLiteral(" AS w FROM (") + last.keySource + QStringLiteral(") k"),
                  last.keySourceParams);
        twice.add(joined.join);
        QSet<QString> named, expected;
        const DBO::Rows r = DBO::OpenSelectSql(twice.sql, twice.params);
        for (int i = 0; i < r.count(); ++i)  // NULL reads as empty text
            named.insert(r.text(i, "k_ghskh") + QLatin1Char('|') + r.text(i, "v") + QLatin1Char('|') +
                         r.text(i, "w"));
        // A key without a row must still appear, with both values empty, so C is expected as C||,
        // while A at balance 30 is expected as A|30|31. The join may not drop an outer row.
        for (const char* k : {"A", "B", "C", "D"}) {
            QString found = QStringLiteral("|");
            for (const QString& e : c.expected)
                if (e.section(QLatin1Char('|'), 0, 0) == QLatin1String(k)) {
                    const double balance = e.section(QLatin1Char('|'), 3, 3).toDouble();
                    found = Comm::NumText(balance) + QLatin1Char('|') + Comm::NumText(balance + 1);
                }
            expected.insert(QLatin1String(k) + QLatin1Char('|') + found);
        }
        EXPECT_EQ(named, expected) << c.what << " (joined)";
    }
    // idsSql works without a key list, as the first test shows, but the two calls that bring
    // columns answer with DbError.
    Comm::LatestRows unkeyed = last;
    unkeyed.keySource.clear();
    EXPECT_THROW(unkeyed.rowsSql(Comm::DayBound::Any, {}, {QStringLiteral("k_ljje")}), DbError);
    EXPECT_THROW(unkeyed.rowsByIdSql(Comm::DayBound::Any, {}, {QStringLiteral("k_ljje")}), DbError);
}

TEST_F(LatestRowsTest, RefusesANameThatIsNotAnIdentifier) {
    // Table and column names become part of the statement text and cannot be bound as parameters,
    // so a name that is not a plain identifier has to be refused while the SQL is being built.
    const Comm::LatestRows bad{QStringLiteral("jxc_goodslist; DROP TABLE jxc_goods"),
                               {QStringLiteral("g_sn")},
                               QStringLiteral("gl_kdrq")};
    EXPECT_THROW(bad.idsSql(Comm::DayBound::Any), DbError);
}

}  // namespace
