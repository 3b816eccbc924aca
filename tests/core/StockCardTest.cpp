/*
 * Checks stock ledger arithmetic against a database: movements go into jxc_goodslist with zero
 * balances, Comm recomputes them, and the stored quantity, average and value, or the warehouse
 * cost kc_cbj, are compared with figures worked by hand. Rows chain by date first and by id within
 * a date, so both the dates given and the order of the post calls decide the results. Later tests
 * cover cost lookups, month totals and shortage messages. Switches such as Comm::csCs009 and
 * Comm::csKc are shared state changed in the middle of a test, and the steps below such a line run
 * under the new value.
 */
#include <QDateTime>
#include <algorithm>
#include <random>
#include <vector>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "tests/core/PostingFixture.h"

namespace {

// Input of one ledger row, bound to gl_flag, gl_kdrq, gl_sl, gl_je and gl_dj. The two pointers own
// nothing, so the text behind them must outlive the Move.
struct Move {
    const char* code;
    const char* date;
    double sl, je, dj;
};

// The five computed columns of a ledger row. Expected values are written as bare lists, so the
// field order must stay opening quantity, opening value, closing quantity, average, closing value,
// as balance() fills it.
struct Balance {
    double sqsl, sqje, kc, pjjj, kczje;
};

class StockCardTest : public PostingFixture {
protected:
    // G1 starts with a goods average of 0 and no jxc_kcsp row; a test that expects a stored
    // warehouse cost has to call stockRow before it posts.
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 5));
        addGoods(QStringLiteral("G1"), 0);
    }

    // An explicit QVariant() for jj stores NULL in g_jj, which is a different case from the
    // default 0.0.
    static void addGoods(const QString& sn, double pjjj, int fixedCost = 0, const QVariant& jj = 0.0) {
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO jxc_goods (g_sn, g_name, g_pjjj, g_gdcbj, g_jj) VALUES (?, ?, ?, ?, ?)"),
            {sn, sn, pjjj, fixedCost, jj});
    }
    // Writes sl to both kc_sl and kc_zsl; a test that needs the two to differ changes one of them
    // afterwards.
    static void stockRow(const QString& gSn, const QString& ckSn, double sl, double cbj) {
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                                        "VALUES (?, ?, ?, ?, ?, 0)"),
                         {gSn, ckSn, sl, sl, cbj});
    }
    // Inserts a row as the postings do (empty balances) and returns its id.
    static QString insertRow(const Move& m, const QString& gSn = QStringLiteral("G1"),
                             const QString& ckSn = QStringLiteral("100001")) {
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO jxc_goodslist (gl_flag, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_dj, "
                "gl_kc, gl_kczje, gl_sqsl, gl_sqje, gl_pjjj) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
            {QString::fromLatin1(m.code), QString::fromLatin1(m.date), gSn, ckSn, m.sl, m.je, m.dj});
        // The highest id is the new row's, since ids ascend and nothing else inserts between the
        // two statements.
        return DBO::QueryValue(QStringLiteral("SELECT max(id) FROM jxc_goodslist"));
    }
    static QString post(const Move& m) {
        const QString id = insertRow(m);
        // Mode "0" counts the row itself in the recompute; mode "1", tested further down, leaves
        // it out.
        Comm::RecomputeGoodsLedger(id, QStringLiteral("0"));
        return id;
    }
    static Balance balance(const QString& id) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist WHERE id = ?"),
            {id.toLongLong()});
        return {r.num(0, "gl_sqsl"), r.num(0, "gl_sqje"), r.num(0, "gl_kc"), r.num(0, "gl_pjjj"),
                r.num(0, "gl_kczje")};
    }
    // Reads 0 both when the row is absent and when it stores 0, so a test expecting 0 must know
    // which of the two it has set up.
    static double warehouseCost(const QString& gSn = QStringLiteral("G1")) {
        return DBO::QueryValue(
                   QStringLiteral("SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = '100001'"), {gSn})
            .toDouble();
    }
};

// The tolerance of 1e-9 absorbs binary fraction noise yet still catches a wrong rounding, which
// would be off by 0.001 or more.
void expectBalance(const Balance& b, const Balance& e) {
    EXPECT_NEAR(b.sqsl, e.sqsl, 1e-9) << "gl_sqsl";
    EXPECT_NEAR(b.sqje, e.sqje, 1e-9) << "gl_sqje";
    EXPECT_NEAR(b.kc, e.kc, 1e-9) << "gl_kc";
    EXPECT_NEAR(b.pjjj, e.pjjj, 1e-9) << "gl_pjjj";
    EXPECT_NEAR(b.kczje, e.kczje, 1e-9) << "gl_kczje";
}

TEST_F(StockCardTest, EachMovementMovesQuantityAndAverageAsItsCodeSays) {
    // goodsAverage becomes g_pjjj, the average a card opens with when no earlier row exists: with
    // 7.5, selling 2 from nothing ends at -2 and -15.
    struct Case {
        const char* what;
        double goodsAverage;
        std::vector<Move> before;  // posted first, in order
        Move last;
        Balance expected;  // of the last row
    };
    // Averaging adds magnitudes, not signed values. From -4 worth -40, a receipt of 10 for 120
    // gives (40 + 120) / (4 + 10) = 11.43 and 6 x 11.43 = 68.58; signed sums would give 80 / 6 =
    // 13.33. The value is computed from the rounded average, hence 5 x 2.33 = 11.65 for the
    // return. Codes xs, xt and dh subtract gl_sl and the other known ones add it, so xt with -2
    // raises 10 to 12.
    const std::vector<Case> cases = {
        {"first purchase opens at zero", 0, {}, {"cj", "2024-01-02", 10, 120, 12}, {0, 0, 10, 12, 120}},
        {"negative stock meets a receipt: magnitudes blend",
         10,
         {{"xs", "2024-01-01", 4, 40, 10}},
         {"cj", "2024-01-02", 10, 120, 12},
         {-4, -40, 6, 11.43, 68.58}},
        {"a return on positive stock blends too",
         0,
         {{"qc", "2024-01-01", 10, 20, 2}},
         {"ct", "2024-01-02", -5, -15, 3},
         {10, 20, 5, 2.33, 11.65}},
        {"a return to zero takes the row's price",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"ct", "2024-01-02", -10, -120, 12},
         {10, 100, 0, 12, 0}},
        {"an opening entry to zero keeps the average",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"qc", "2024-01-02", -10, -50, 5},
         {10, 100, 0, 10, 0}},
        {"a sale keeps the average and revalues",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"xs", "2024-01-02", 3, 99, 33},
         {10, 100, 7, 10, 70}},
        {"a customer return subtracts its negative quantity",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"xt", "2024-01-02", -2, -40, 20},
         {10, 100, 12, 10, 120}},
        {"a loss adds its negative quantity without averaging",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"bs", "2024-01-02", -4, -80, 20},
         {10, 100, 6, 10, 60}},
        {"a transfer out does not average",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"db", "2024-01-02", -4, -80, 20},
         {10, 100, 6, 10, 60}},
        {"a transfer in averages",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"db", "2024-01-02", 10, 200, 20},
         {10, 100, 20, 15, 300}},
        {"a bundle out averages as well",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"kb", "2024-01-02", -5, -100, 20},
         {10, 100, 5, 13.33, 66.65}},
        {"a gift exchange subtracts",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"dh", "2024-01-02", 1, 0, 0},
         {10, 100, 9, 10, 90}},
        {"a stock count difference averages",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"pd", "2024-01-02", 10, 300, 30},
         {10, 100, 20, 20, 400}},
        {"an unknown code moves nothing",
         0,
         {{"cj", "2024-01-01", 10, 100, 10}},
         {"zz", "2024-01-02", 5, 500, 100},
         {10, 100, 10, 10, 100}},
        {"no earlier row opens at the goods average",
         7.5,
         {},
         {"xs", "2024-01-02", 2, 30, 15},
         {0, 0, -2, 7.5, -15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the same goods and dates, so rows left by the previous case would chain
        // into this one.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goodslist"));
        // Set again for each case, before any post, because the first row of the card takes its
        // opening average from here.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_pjjj = ? WHERE g_sn = 'G1'"),
                         {c.goodsAverage});
        for (const Move& m : c.before) post(m);
        expectBalance(balance(post(c.last)), c.expected);
    }
}

TEST_F(StockCardTest, ValuesRoundAtTotalDecimalsWhenTheSwitchIsOn) {
    Comm::csXsws = 3;
    Comm::csZjews = QStringLiteral("1");
    Comm::csJews = QStringLiteral("1");
    // 10 / 3 is kept as 3.333 with three price decimals, and 3 x 3.333 = 9.999 must then be stored
    // as 10; an unrounded 9.999 would miss by 0.001 and fail.
    const QString id = post({"cj", "2024-01-02", 3, 10, 3.333});
    expectBalance(balance(id), (Balance{0, 0, 3, 3.333, 10}));  // 9.999 shown with one decimal
}

TEST_F(StockCardTest, ARowInsertedInThePastRechainsEveryLaterRow) {
    // Rows a and b share a date, so only their ids put a first; the last step of this test depends
    // on that.
    const QString a = post({"cj", "2024-01-05", 10, 100, 10});
    const QString b = post({"xs", "2024-01-05", 4, 80, 20});
    const QString c = post({"xs", "2024-01-09", 1, 20, 20});
    // A purchase entered afterwards but dated before all of them.
    const QString early = post({"cj", "2024-01-03", 10, 200, 20});
    // The new row has the highest id but the earliest date, so it opens at zero. Row a then opens
    // at 10 worth 200 and averages (200 + 100) / 20 = 15, and the two sales carry 15 on: 16 x 15 =
    // 240, then 15 x 15 = 225.
    expectBalance(balance(early), (Balance{0, 0, 10, 20, 200}));
    expectBalance(balance(a), (Balance{10, 200, 20, 15, 300}));
    expectBalance(balance(b), (Balance{20, 300, 16, 15, 240}));
    expectBalance(balance(c), (Balance{16, 240, 15, 15, 225}));
    EXPECT_DOUBLE_EQ(warehouseCost(), 0);  // no stock row yet: nothing to store into

    // Started at the later row of a date, the earlier row of that date is recomputed again.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET gl_kc = 999 WHERE id = ?"), {a.toLongLong()});
    Comm::RecomputeGoodsLedger(b);
    // The planted 999 is gone. A recompute that began at b's own id would have left it in place
    // and carried it into b.
    expectBalance(balance(a), (Balance{10, 200, 20, 15, 300}));
}

// A long card recomputed in one go (its rows written in bulk) ends exactly as the same rows posted one by
// one, each written alone; random movements share dates, and another card interleaved with it by id is
// left untouched.
TEST_F(StockCardTest, AWholeCardRecomputedAtOnceEqualsItsRowsPostedOneByOne) {
    // A fixed seed gives the same mt19937 sequence with every standard library, and the draws use
    // % instead of a distribution, whose results may differ between libraries, so a failure can be
    // repeated.
    std::mt19937 random(20240305);
    const char* codes[] = {"cj", "xs", "pd", "db", "bs", "ct"};
    // Owns the date text that the Move objects below point into; the vector must not change once
    // the posting loop runs.
    std::vector<QByteArray> dates;
    for (int i = 0; i < 420; ++i)
        dates.push_back(QDate(2024, 1, 1).addDays(int(random() % 60)).toString("yyyy-MM-dd").toLatin1());
    // ISO dates sort as text in calendar order. Inserting in that order puts each new row at the
    // end of the card, so posting it leaves no later row to chain again.
    std::sort(dates.begin(), dates.end());
    QStringList ids;
    for (int i = 0; i < 420; ++i) {
        const char* code = codes[random() % 6];
        // Half-unit steps from -2.5 to 17, or from -7.5 to 12 for pd, so stock moves both ways and
        // a quantity of 0 can occur.
        const double sl = double(int(random() % 40) - (QByteArray(code) == "pd" ? 15 : 5)) / 2;
        // A unit price from 3.00 to 11.99; the amount takes the sign of the quantity.
        const double je = sl * double(300 + int(random() % 900)) / 100;
        // The zero check avoids 0 / 0, which would put NaN in the price.
        const Move m{code, dates[size_t(i)].constData(), sl, je, sl == 0 ? 0 : je / sl};
        const QString id = insertRow(m);
        Comm::RecomputePostedRows(
            {{id.toLongLong(), QStringLiteral("G1"), QStringLiteral("100001"), QString::fromLatin1(m.date)}});
        ids << id;
        // These rows of a second warehouse take ids between those of the card under test and are
        // never posted, so their balances must still be 0 at the end.
        if (i % 3 == 0) insertRow(m, QStringLiteral("G1"), QStringLiteral("100002"));
    }
    // Seventeen significant digits identify a double exactly, so comparing the strings demands
    // equality to the last bit, with no tolerance; the id in front shows which row differs.
    const auto balances = [](const QStringList& rows) {
        QStringList out;
        for (const QString& id : rows) {
            const Balance b = balance(id);
            QStringList figures{id};
            for (double f : {b.sqsl, b.sqje, b.kc, b.pjjj, b.kczje}) figures << QString::number(f, 'g', 17);
            out << figures.join(QLatin1Char('/'));
        }
        return out;
    };
    const QStringList oneByOne = balances(ids);
    // Without this reset the comparison would pass on the old figures even if the recompute wrote
    // nothing.
    DBO::ExecSqlText(QStringLiteral(
        "UPDATE jxc_goodslist SET gl_sqsl = 0, gl_sqje = 0, gl_kc = 0, gl_pjjj = 0, gl_kczje = 0"));
    // The start date lies before every generated date, so the whole card is chained from its first
    // row.
    Comm::RecomputeGoodsCard(QStringLiteral("G1"), QStringLiteral("100001"), QStringLiteral("2000-01-01"));
    EXPECT_EQ(balances(ids), oneByOne);
    EXPECT_EQ(DBO::QueryInt(QStringLiteral("SELECT count(*) FROM jxc_goodslist WHERE ck_sn = '100002' AND "
                                           "(gl_kc <> 0 OR gl_pjjj <> 0 OR gl_sqsl <> 0)")),
              0);
}

TEST_F(StockCardTest, ModeOneLeavesTheRowOutAndStoresTheOpeningAverage) {
    // The row must exist before the posts, or there would be nowhere to store the cost.
    stockRow(QStringLiteral("G1"), QStringLiteral("100001"), 0, 0);
    post({"cj", "2024-01-02", 10, 100, 10});
    const QString last = post({"cj", "2024-01-04", 10, 300, 30});
    EXPECT_DOUBLE_EQ(warehouseCost(), 20);
    // With both purchases the average is (100 + 300) / 20 = 20. Leaving out the last one puts the
    // average before it, 10, into kc_cbj, while that row's own balances stay as posted.
    Comm::RecomputeGoodsLedger(last, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(warehouseCost(), 10);
    expectBalance(balance(last), (Balance{10, 100, 20, 20, 400}));  // left as it was
}

TEST_F(StockCardTest, WarehouseCostFollowsTheCardUnlessCostsAreFixed) {
    stockRow(QStringLiteral("G1"), QStringLiteral("100001"), 0, 5);
    post({"cj", "2024-01-05", 10, 100, 10});
    EXPECT_DOUBLE_EQ(warehouseCost(), 10);
    // A back-dated sale re-chains a later purchase; kc_cbj must follow although a sale set it going.
    post({"cj", "2024-01-07", 10, 300, 30});
    // Plants a cost that no posting here yields, so reading anything else afterwards proves that
    // kc_cbj was written.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_cbj = 1"));
    post({"xs", "2024-01-06", 5, 100, 20});
    EXPECT_DOUBLE_EQ(warehouseCost(), 23.33);  // (5 x 10 + 300) / 15

    // With costs fixed, the purchase below must leave the planted 1 alone.
    Comm::csCs009 = QStringLiteral("1");
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_cbj = 1"));
    post({"cj", "2024-01-08", 10, 500, 50});
    EXPECT_DOUBLE_EQ(warehouseCost(), 1);
}

// CostPriceAt, and the same price from its inputs read as columns of a statement over the goods (the
// till reads them with the goods it scans): both must agree in every case.
double costAt(const QString& gSn, const QString& ckSn, const QString& date) {
    const double at = Comm::CostPriceAt(gSn, ckSn, date);
    DBO::Params params;
    // The call appends values for its own placeholders to params. They stand in the select list,
    // ahead of the WHERE clause, so gSn has to be appended after this call or the values would
    // bind to the wrong marks. The alias passed must match the one in the FROM clause.
    const QString columns = Comm::CostPriceAtColumns(QStringLiteral("g"), ckSn, date, params);
    params << gSn;
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT %1 FROM jxc_goods g WHERE g.g_sn = ? ORDER BY g.id LIMIT 1").arg(columns),
        params);
    // ASSERT_EQ cannot be used in a function that returns a value, so the count is tested once
    // more before row 0 is read.
    EXPECT_EQ(r.count(), 1) << gSn.toStdString();
    if (r.count() == 1) {
        EXPECT_DOUBLE_EQ(Comm::CostPriceAtFrom(r, 0), at) << gSn.toStdString() << " " << date.toStdString();
    }
    return at;
}

TEST_F(StockCardTest, CostLookups) {
    // The average of 3, the stored cost of 9 and the empty preset all differ, so a result of 0
    // shows that the preset won.
    addGoods(QStringLiteral("FIX"), 3, 1, QVariant());  // fixed cost with an empty preset price
    addGoods(QStringLiteral("NOROW"), 6.666);
    addGoods(QStringLiteral("ZERO"), 6);
    stockRow(QStringLiteral("ZERO"), QStringLiteral("100001"), 0, 0);
    stockRow(QStringLiteral("FIX"), QStringLiteral("100001"), 0, 9);
    EXPECT_DOUBLE_EQ(Comm::CurrentCostPrice(QStringLiteral("FIX"), QStringLiteral("100001")), 0);
    EXPECT_DOUBLE_EQ(costAt(QStringLiteral("FIX"), QStringLiteral("100001"), "2024-01-01"), 0);
    EXPECT_DOUBLE_EQ(
        Comm::CostPriceBefore(QStringLiteral("FIX"), QStringLiteral("100001"), "2024-01-01", "1"), 0);
    // Without a stock row the goods average is the price, rounded from 6.666 to two decimals.
    EXPECT_DOUBLE_EQ(Comm::CurrentCostPrice(QStringLiteral("NOROW"), QStringLiteral("100001")), 6.67);
    EXPECT_DOUBLE_EQ(Comm::CurrentCostPrice(QStringLiteral("ZERO"), QStringLiteral("100001")),
                     0);  // no fallback
    // No ledger row: the stored warehouse cost, and a stored 0 is a price, not a missing one.
    EXPECT_DOUBLE_EQ(costAt(QStringLiteral("ZERO"), QStringLiteral("100001"), "2024-01-01"), 0);
    EXPECT_DOUBLE_EQ(costAt(QStringLiteral("NOROW"), QStringLiteral("100001"), "2024-01-01"), 6.67);

    stockRow(QStringLiteral("G1"), QStringLiteral("100001"), 0, 0);
    // The card runs 10 at 10, then 9 worth 90 after the sale, then (90 + 300) / 19 = 20.53, worth
    // 390.07, and last (390.07 + 800) / 39 = 30.51. The sale and the second purchase share a date,
    // with the sale's id the lower.
    post({"qc", "2024-01-02", 10, 100, 10});
    const QString sale = post({"xs", "2024-01-04", 1, 50, 50});
    post({"cj", "2024-01-04", 10, 300, 30});
    post({"cj", "2024-01-10", 20, 800, 40});
    // A date includes all of its own rows, so 2024-01-04 already shows 20.53. A date before the
    // first row gives 10, the first row's average, not the latest 30.51.
    struct Case {
        const char* date;
        double at;
    } atCases[] = {{"2024-01-01", 10}, {"2024-01-04", 20.53}, {"2024-01-09", 20.53}, {"2024-01-10", 30.51}};
    for (const Case& c : atCases) EXPECT_DOUBLE_EQ(costAt("G1", "100001", c.date), c.at) << c.date;
    // Before the sale row: the rows of its date with smaller ids do not exist, so the last one before it.
    EXPECT_DOUBLE_EQ(Comm::CostPriceBefore("G1", "100001", "2024-01-04", sale), 10);
    // Ids are consecutive here: sale + 1 is the purchase of the same date, whose predecessor is
    // the sale, still at 10. With sale + 2 both rows of that date have smaller ids, so the
    // purchase's 20.53 counts.
    EXPECT_DOUBLE_EQ(Comm::CostPriceBefore("G1", "100001", "2024-01-04", QString::number(sale.toInt() + 1)),
                     10);
    EXPECT_DOUBLE_EQ(Comm::CostPriceBefore("G1", "100001", "2024-01-04", QString::number(sale.toInt() + 2)),
                     20.53);
    EXPECT_DOUBLE_EQ(Comm::CostPriceBefore("G1", "100001", "2024-01-01", "0"), 10);  // only later rows

    Comm::csCs009 = QStringLiteral("1");  // the ledger is skipped for "as of"; not for "before"
    // 8 matches no average on the card, so each result below tells whether it came from the stock
    // row or from the ledger.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_cbj = 8 WHERE g_sn = 'G1'"));
    EXPECT_DOUBLE_EQ(costAt("G1", "100001", "2024-01-04"), 8);
    // No id is below 0, so the purchase of that date is left out and the last row of an earlier
    // date decides.
    EXPECT_DOUBLE_EQ(Comm::CostPriceBefore("G1", "100001", "2024-01-10", "0"), 20.53);
    EXPECT_DOUBLE_EQ(Comm::CurrentCostPrice("G1", "100001"), 8);
}

TEST_F(StockCardTest, MonthRowsAndTotals) {
    // A warehouse without stock, which must still get a month row, filled with zeros.
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', 'B')"));
    stockRow(QStringLiteral("G1"), QStringLiteral("100001"), 10, 2.5);
    stockRow(QStringLiteral("G2"), QStringLiteral("100001"), 4, 1);
    Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
    // Returns an empty vector when the row is missing, so the comparison fails cleanly instead of
    // reading a row that is not there.
    const auto totals = [](const QString& ck) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT js_sl, js_zje, js_cgsl FROM jxc_kcjs WHERE js_rq = '2024-03' AND ck_sn = ?"),
            {ck});
        EXPECT_EQ(r.count(), 1) << ck.toStdString();
        return r.isEmpty() ? std::vector<double>{}
                           : std::vector<double>{r.num(0, "js_sl"), r.num(0, "js_zje"), r.num(0, "js_cgsl")};
    };
    // Quantity 10 + 4 = 14 and value 10 x 2.5 + 4 x 1 = 29.
    EXPECT_EQ(totals("100001"), (std::vector<double>{14, 29, 0}));
    EXPECT_EQ(totals("100002"), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(DBO::QueryValue("SELECT count(*) FROM jxc_kcsp WHERE g_sn = '00000000'"), "2");

    // An existing month is not refreshed by the ensuring, only by the update.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_sl = 20 WHERE g_sn = 'G1'"));
    Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
    EXPECT_EQ(totals("100001"), (std::vector<double>{14, 29, 0}));
    Comm::UpdateMonthStockTotals(QStringLiteral("100001"), QStringLiteral("2024-03"));
    // G1 now counts 20 x 2.5 = 50, so the totals are 24 and 54.
    EXPECT_EQ(totals("100001"), (std::vector<double>{24, 54, 0}));
    // Still 2: neither the second ensuring nor the update has added further '00000000' rows.
    EXPECT_EQ(DBO::QueryValue("SELECT count(*) FROM jxc_kcsp WHERE g_sn = '00000000'"), "2");
    Comm::UpdateMonthStockTotals(QStringLiteral("100001"), QStringLiteral("2024-04"));  // no row: nothing
    EXPECT_EQ(DBO::QueryValue("SELECT count(*) FROM jxc_kcjs WHERE js_rq = '2024-04'"), "0");
}

TEST_F(StockCardTest, StockQtyAndShortage) {
    stockRow(QStringLiteral("G1"), QStringLiteral("100001"), 5, 1);
    // kc_zsl keeps 5. StockQty reports the 3, while StockShortage measures against the 5.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_sl = 3"));  // current differs from book
    EXPECT_EQ(Comm::StockQty("100001", "G1"), "3");
    EXPECT_EQ(Comm::StockQty("100001", "G9"), "0");

    // Table and column names cannot be bound as parameters, so they are placed in the text with
    // arg(); the values are bound.
    const auto line = [](const char* table, const char* key, const char* qtyCol, const char* doc,
                         const char* g, double q) {
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 (%2, g_sn, %3) VALUES (?, ?, ?)")
                             .arg(QLatin1String(table), QLatin1String(key), QLatin1String(qtyCol)),
                         {QString::fromLatin1(doc), QString::fromLatin1(g), q});
    };
    line("jxc_lsxssp", "gl_djh", "ls_sl", "XS1", "G1", 3);
    line("jxc_lsxssp", "gl_djh", "ls_sl", "XS1", "G1", 2);
    // Lines for goods '00000000' are left out of the check; these 50 units would otherwise be
    // reported as short.
    line("jxc_lsxssp", "gl_djh", "ls_sl", "XS1", "00000000", 50);
    EXPECT_EQ(Comm::StockShortage("XS1", "100001", "XS"), "");  // 5 of 5 book stock
    // Lines of the same goods are summed: 3 + 2 + 0.5 = 5.5 exceeds 5, though no single line does.
    line("jxc_lsxssp", "gl_djh", "ls_sl", "XS1", "G1", 0.5);
    // At "1" the message asks whether to go on into negative stock; at "0" it refuses the sale.
    Comm::csKc = QStringLiteral("1");
    EXPECT_EQ(Comm::StockShortage("XS1", "100001", "XS"),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：销售将会出现负库存，是否继续？"));
    Comm::csKc = QStringLiteral("0");
    EXPECT_EQ(Comm::StockShortage("XS1", "100001", "XS"),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能销售！"));

    line("jxc_thsp", "gl_djh", "th_sl", "CT1", "00000000", 9);
    EXPECT_EQ(Comm::StockShortage("CT1", "100001", "CT"), "");  // discount lines only
    line("jxc_thsp", "gl_djh", "th_sl", "CT1", "G2", 1);        // no stock row in the warehouse
    // Both goods are short, yet the message names only G0, although G2 was entered first.
    line("jxc_thsp", "gl_djh", "th_sl", "CT1", "G0", 1);
    EXPECT_EQ(Comm::StockShortage("CT1", "100001", "CT"),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G0”：不能退货！"));
    line("jxc_dbsp", "gl_djh", "db_sl", "DB1", "G1", 6);
    EXPECT_EQ(Comm::StockShortage("DB1", "100001", "DB"),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能出库！"));
    // An unknown document kind yields no message, even though DB1 is short by one unit.
    EXPECT_EQ(Comm::StockShortage("DB1", "100001", "QQ"), "");
}

}  // namespace
