/*
 * Checks the running balances of the supplier, cash and invoice ledgers. Rows are inserted with a
 * balance that is plainly stale, a Recompute function chains them by date and then id, and the
 * tests read the stored balances back or ask the balance functions for them. A recomputation can
 * start in the middle, in which case the balance stored just before that point is its opening. For
 * suppliers the last balance is also copied to ghs_lwje in jxc_ghsxx, which the tests watch
 * alongside the rows.
 */
#include <vector>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/money/CommLedgers.h"
#include "tests/support/DbFixture.h"

namespace {

class MoneyLedgersTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Comm's settings are static and outlive the fixture, and one test here changes
        // Comm::csJews. They are reset before and after each test so that the rounding of one
        // cannot reach another.
        Comm::ResetState();
    }
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }

    // A supplier ledger row with a stale balance of -1.
    static qint64 partyRow(const char* date, double qc, double yf, double sf,
                           const QString& party = "100001") {
        // The -1 makes a row that was never recomputed easy to tell from one with a real balance.
        // A row changes the balance by k_qcje + k_yfje - k_sfje, so (0, 100, 30) adds 70.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) "
                           "VALUES (?, 'ghs', ?, ?, ?, ?, -1)"),
            {party, QString::fromLatin1(date), qc, yf, sf});
        // The row just inserted has the highest id, and the tests pass that id on as a starting
        // point or limit.
        return DBO::QueryValue(QStringLiteral("SELECT max(id) FROM jxc_ysyfk")).toLongLong();
    }
    static std::vector<double> partyBalances() {
        std::vector<double> out;
        // Ordered by id, that is by order of entry, not by ledger order. Expected lists must be
        // read that way: the balance of a row booked late for an early date stands last.
        const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk ORDER BY id"));
        for (int i = 0; i < r.count(); ++i) out.push_back(r.num(i, "k_ljje"));
        return out;
    }
    static double supplierMirror() {
        return DBO::QueryValue(QStringLiteral("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '100001'"))
            .toDouble();
    }
};

TEST_F(MoneyLedgersTest, APartyWithoutRowsHasZeroEverywhere) {
    // The leftover 55 shows that a recomputation which finds no rows still writes the supplier's
    // balance, as 0, and does not simply return early.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ghsxx SET ghs_lwje = 55"));
    EXPECT_EQ(Comm::LedgerBalance("100001", "ghs"), "0");
    EXPECT_EQ(Comm::LedgerBalanceBefore("100001", "ghs", "", "2024-01-01"), "0");
    EXPECT_EQ(Comm::InvoiceBalanceBefore("100001", "ghs", "0", "2024-01-01"), "0");
    EXPECT_EQ(Comm::CashBalance("无此帐户"), "0");
    Comm::RecomputeLedger("100001", "ghs", "2024-01-01");
    EXPECT_DOUBLE_EQ(supplierMirror(), 0);
}

TEST_F(MoneyLedgersTest, RecomputationChainsRowsByDateThenId) {
    // Entered out of date order; two rows share a date; one carries a time of day.
    partyRow("2024-01-05", 0, 100, 30);          // 70 + 50 = 120 after the row of the 3rd
    partyRow("2024-01-03", 50, 0, 0);            // 50
    partyRow("2024-01-05", 0, 10, 0);            // same date, larger id: 130
    partyRow("2024-01-05 08:00:00", 0, 0, 5.5);  // after every row of the 5th: 124.5
    partyRow("2024-01-09", 0, 0, 24.5);          // 100
    Comm::RecomputeLedger("100001", "ghs", "2024-01-01");
    EXPECT_EQ(partyBalances(), (std::vector<double>{120, 50, 130, 124.5, 100}));
    EXPECT_DOUBLE_EQ(supplierMirror(), 100);

    // A row booked in the past re-chains every later row from its own position.
    const qint64 past = partyRow("2024-01-04", 0, 1000, 0);
    // The new row has the largest id but an early date. It opens with the 50 of the 3rd and
    // becomes 1050; the later dates follow although their ids are smaller, 1050 + 70 = 1120 and so
    // on to 1100. Selecting rows by id alone would miss them.
    Comm::RecomputeLedger("100001", "ghs", "2024-01-04", past);
    EXPECT_EQ(partyBalances(), (std::vector<double>{1120, 50, 1130, 1124.5, 1100, 1050}));
    EXPECT_DOUBLE_EQ(supplierMirror(), 1100);
    EXPECT_EQ(Comm::LedgerBalance("100001", "ghs"), "1100");
}

TEST_F(MoneyLedgersTest, RunningBalancesCarryNoResidueOfBinaryFractions) {
    partyRow("2024-01-03", 0.1, 0, 0);
    partyRow("2024-01-04", 0, 0.2, 0);  // 0.1 + 0.2 is 0.30000000000000004 in doubles
    partyRow("2024-01-05", 0, 14.4, 0.3);
    Comm::RecomputeLedger("100001", "ghs", "2024-01-01");
    // The vectors are compared with ==, because EXPECT_DOUBLE_EQ accepts a few units in the last
    // place and would let 0.30000000000000004 pass as 0.3. Such residue would otherwise be carried
    // from row to row.
    EXPECT_EQ(partyBalances(), (std::vector<double>{0.1, 0.3, 14.4}));  // exact, not within a tolerance
    EXPECT_EQ(supplierMirror(), 14.4);
}

TEST_F(MoneyLedgersTest, StartingAtARowLeavesTheEarlierRowsOfItsDate) {
    partyRow("2024-01-02", 0, 10, 0);
    const qint64 b = partyRow("2024-01-03", 0, 10, 0);
    const qint64 c = partyRow("2024-01-03", 0, 10, 0);
    partyRow("2024-01-04", 0, 10, 0);
    Comm::RecomputeLedger("100001", "ghs", "2024-01-01");
    // The planted 500 shows where the next run takes its opening from: starting at c it gives 500
    // + 10 = 510 and then 520. Without a row id the run starts from the 10 of the 2nd and
    // overwrites the 500 with 20.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ysyfk SET k_ljje = 500 WHERE id = ?"), {b});
    Comm::RecomputeLedger("100001", "ghs", "2024-01-03", c);  // b is the opening, untouched
    EXPECT_EQ(partyBalances(), (std::vector<double>{10, 500, 510, 520}));
    Comm::RecomputeLedger("100001", "ghs", "2024-01-03");  // from the start of the date: repaired
    EXPECT_EQ(partyBalances(), (std::vector<double>{10, 20, 30, 40}));
}

TEST_F(MoneyLedgersTest, BalanceBeforeARow) {
    partyRow("2024-01-02", 0, 10, 0);
    const qint64 second = partyRow("2024-01-05", 0, 20, 0);
    partyRow("2024-01-01", 0, 40, 0);  // entered later with an earlier date
    partyRow("2024-01-05 09:00", 0, 80, 0);
    // In ledger order the balances become 40 on the 1st, 50 on the 2nd, 70 on the 5th and 150 at
    // 09:00 that day. The functions below return these stored values and do not add the rows up
    // again, so this call has to come first.
    Comm::RecomputeLedger("100001", "ghs", "2024-01-01");
    struct Case {
        QString beforeId, date, expected;
    } cases[] = {
        {"0", "2024-01-05", "70"},                      // every row on or before the date, whatever its id
        {"", "2024-01-04", "50"},                       // empty id counts as "0"
        {QString::number(second), "2024-01-09", "50"},  // only rows with a smaller id, whatever their date
        {"0", "2024-01-05 23:59", "150"},               // a time of that day is on or after the date
        {"0", "2023-12-31", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Comm::LedgerBalanceBefore("100001", "ghs", c.beforeId, c.date), c.expected)
            << c.date.toStdString();
}

TEST_F(MoneyLedgersTest, RoundingOfTheLatestBalance) {
    partyRow("2024-01-02", 0, 12.345, 0);
    // Rounding applies to the answer of LedgerBalance and not to the stored balance, so later rows
    // keep chaining on exact values. CashBalance does not follow this setting and returns 12.345.
    Comm::csJews = QStringLiteral("2");
    Comm::RecomputeLedger("100001", "ghs", "2024-01-01");
    EXPECT_DOUBLE_EQ(partyBalances().at(0), 12.345);  // stored unrounded
    EXPECT_EQ(Comm::LedgerBalance("100001", "ghs"), "12.35");
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_chk, xj_ljje) VALUES "
                       "('零钱', '2024-01-02', 12.345, '1', 0)"));
    Comm::RecomputeCashLedger("零钱", "2024-01-01");
    EXPECT_EQ(Comm::CashBalance("零钱"), "12.345");
}

// A skipped row neither adds its amount nor gets a balance: its -1 stays, and the next row
// continues from the one before it. For cash that is 100, then 100 - 20 = 80, with the 30 left
// out.
TEST_F(MoneyLedgersTest, UnauditedCashAndInvoiceRowsAreSkipped) {
    const auto cash = [](const char* date, double je, const char* chk) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_chk, xj_ljje) VALUES "
                           "('零钱', ?, ?, ?, -1)"),
            {QString::fromLatin1(date), je, QString::fromLatin1(chk)});
    };
    cash("2024-01-01", 100, "1");
    cash("2024-01-02", 30, "0");
    cash("2024-01-03", -20, "1");
    Comm::RecomputeCashLedger("零钱", "2024-01-01");
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT xj_ljje FROM jxc_xjyh WHERE xj_kmmc = '零钱' ORDER BY id"));
    EXPECT_EQ((std::vector<double>{r.num(0, "xj_ljje"), r.num(1, "xj_ljje"), r.num(2, "xj_ljje")}),
              (std::vector<double>{100, -1, 80}));
    EXPECT_EQ(Comm::CashBalance("零钱"), "80");

    const auto invoice = [](const char* date, double yf, double kp, int check) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_fpdjb (fp_ghskh, fp_type, fp_rq, fp_qcje, fp_yfje, fp_kpje, "
                           "fp_check, fp_ljje) VALUES ('100001', 'ghs', ?, 0, ?, ?, ?, -1)"),
            {QString::fromLatin1(date), yf, kp, check});
    };
    // An invoice row adds fp_yfje - fp_kpje, so the first gives 100 - 40 = 60 and the third 60 +
    // 10 = 70.
    invoice("2024-01-01", 100, 40, 1);
    invoice("2024-01-02", 500, 0, 0);
    invoice("2024-01-03", 10, 0, 1);
    Comm::RecomputeInvoiceLedger("100001", "ghs", "2024-01-01");
    const DBO::Rows f = DBO::OpenSelectSql(QStringLiteral("SELECT fp_ljje FROM jxc_fpdjb ORDER BY id"));
    EXPECT_EQ((std::vector<double>{f.num(0, "fp_ljje"), f.num(1, "fp_ljje"), f.num(2, "fp_ljje")}),
              (std::vector<double>{60, -1, 70}));
    // The unaudited row of the 2nd lies within the date limit and holds -1, so the lookup must
    // skip it as well and fall back to the 60 of the 1st.
    EXPECT_EQ(Comm::InvoiceBalanceBefore("100001", "ghs", "0", "2024-01-02"), "60");
}

}  // namespace
