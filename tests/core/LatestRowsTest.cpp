#include <QSet>

#include "core/DBO.h"
#include "core/LatestRows.h"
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
    last.filter = QStringLiteral("gl_flag <> ? AND ck_sn = ?");
    last.filterParams = {QStringLiteral("qc"), QStringLiteral("1")};
    EXPECT_EQ(ids(last.idsSql(Comm::DayBound::UpToEnd, QStringLiteral("2024-03-31"))), QSet<qint64>{kept});

    // Composed inside a caller's statement, with the caller's own placeholders around it.
    const Comm::SqlPart part = last.idsSql(Comm::DayBound::UpToEnd, QStringLiteral("2024-03-31"));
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
    party("100001", "2024-02-01");
    const qint64 p2 = party("100002", "2024-01-31");
    const Comm::LatestRows last{
        QStringLiteral("jxc_ysyfk"), {QStringLiteral("k_ghskh")}, QStringLiteral("k_rq")};
    EXPECT_EQ(ids(last.idsSql(Comm::DayBound::UpToEnd, QStringLiteral("2024-01-31"))),
              (QSet<qint64>{p1, p2}));
}

TEST_F(LatestRowsTest, RefusesANameThatIsNotAnIdentifier) {
    const Comm::LatestRows bad{QStringLiteral("jxc_goodslist; DROP TABLE jxc_goods"),
                               {QStringLiteral("g_sn")},
                               QStringLiteral("gl_kdrq")};
    EXPECT_THROW(bad.idsSql(Comm::DayBound::Any), DbError);
}

}  // namespace
