/*
 * Takes registrations of money owed, collected and paid through their life: saved as pending in
 * jxc_ysyfk_dj, posted to the ledger jxc_ysyfk by an audit, removed from it by a cancel, or
 * modified and deleted while still pending. The ledger is a chain in which a row's balance builds
 * on the rows before it, so posting or removing a row in the middle changes the later balances.
 * Clock and operator are fixed, which lets the tests compare audit dates and operator names
 * literally. The last test lets a second connection write in between.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommRegisters.h"
#include "tests/support/DbFixture.h"
#include "tests/support/OtherDesk.h"

namespace {

// Registrations of member 200001 and supplier 300001 around 5 March 2024, operator li.
class CommRegistersTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Comm::ResetState();
        logIn(QStringLiteral("li"));
        // Audits are stamped with this date. Document numbers follow the registration's own date
        // instead, so the two can differ.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        exec("INSERT INTO jxc_hyxx (hy_sn, hy_name) VALUES ('200001', '张三')");
        exec("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name) VALUES ('300001', '华联')");
    }
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }
    // The note is padded with blanks on purpose: the stored rows checked below hold it trimmed.
    // The party's name matters because it appears in the log texts.
    static Comm::RegistrationInput input(const QString& party, const QString& date, double amount,
                                         double writeOff = 0) {
        Comm::RegistrationInput in;
        in.party = party;
        in.partyName = party == QLatin1String("200001") ? QStringLiteral("张三") : QStringLiteral("华联");
        in.date = date;
        in.amount = amount;
        in.writeOff = writeOff;
        in.staffSn = QStringLiteral("100001");
        in.account = QStringLiteral("现金");
        in.note = QStringLiteral("  说明  ");
        return in;
    }
    // Inserts the row with a balance of 0 and lets RecomputeLedger work out the balances from that
    // date on, so the starting chain is built by the same code that the audits rely on.
    static void ledgerRow(const QString& party, const QString& type, const QString& date, double owed) {
        exec(
            "INSERT INTO jxc_ysyfk (gl_djh, k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) "
            "VALUES ('', ?, ?, ?, 0, ?, 0, 0)",
            {party, type, date, owed});
        Comm::RecomputeLedger(party, type, date);
    }
    // The id decides between rows of one date, which makes the list follow the chain.
    static QStringList balances(const QString& party) {
        QStringList out;
        const DBO::Rows r =
            DBO::OpenSelectSql("SELECT k_ljje FROM jxc_ysyfk WHERE k_ghskh = ? ORDER BY k_rq, id", {party});
        for (int i = 0; i < r.count(); ++i) out << Comm::NumText(r.num(i, "k_ljje"));
        return out;
    }
};

TEST_F(CommRegistersTest, ARegistrationBeforeLaterRowsRechainsThemAndItsCancelRestoresThem) {
    ledgerRow("200001", "kh", "2024-03-01", 100);
    ledgerRow("200001", "kh", "2024-03-10", 50);
    // Dated between the two ledger rows, so the audit has to insert into the chain and not append
    // to it. The number carries 240304, the registration's date, although the clock stands at 5
    // March.
    const QString no = Comm::AddRegistration(Comm::ReceivableKind(), input("200001", "2024-03-04", 30));
    EXPECT_EQ(no, "YS24030410001");
    // Joining the columns checks them in one comparison. A receivable stores 应收款 in k_fkfs, not
    // the account 现金 that the input carries.
    EXPECT_EQ(text("SELECT k_ghskh || k_type || k_djlx || k_djtxt || k_fkfs || k_note || k_flag || a_name "
                   "FROM jxc_ysyfk_dj"),
              "200001khYS增加应收款应收款说明1li");
    EXPECT_EQ(balances("200001"), (QStringList{"100", "150"}));  // pending: nothing posted

    EXPECT_TRUE(Comm::AuditRegistration(no));
    // The new row builds on the 100 before it and gives 130; the later row moves from 150 to 180.
    EXPECT_EQ(balances("200001"), (QStringList{"100", "130", "180"}));
    EXPECT_EQ(text("SELECT k_check || k_checker || k_chkrq FROM jxc_ysyfk_dj"), "1li2024-03-05");
    EXPECT_FALSE(Comm::AuditRegistration(no));  // audited already: nothing more
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE gl_djh = ?", {no}), 1);

    EXPECT_TRUE(Comm::CancelRegistrationAudit(no));
    EXPECT_EQ(balances("200001"), (QStringList{"100", "150"}));
    // Joining a NULL gives NULL in standard SQL, so the result 0 also shows that checker and date
    // were set back to empty text and not to NULL.
    EXPECT_EQ(text("SELECT k_check || k_checker || k_chkrq FROM jxc_ysyfk_dj"), "0");
    EXPECT_FALSE(Comm::CancelRegistrationAudit(no));
    // One entry each for adding, auditing and cancelling. The refused second audit and second
    // cancel must not add to them.
    EXPECT_EQ(text("SELECT count(*) FROM jxc_log WHERE log_note IN ('增加应收款，客户：张三，金额：30', "
                   "'审核应收款，客户：张三，金额：30', '取消审核应收款，客户：张三，金额：30')"),
              "3");
}

TEST_F(CommRegistersTest, TwoOfOneDateChainInAuditOrderAndSuppliersMirrorTheirBalance) {
    const QString first = Comm::AddRegistration(Comm::PayableKind(), input("300001", "2024-03-05", 10));
    const QString second = Comm::AddRegistration(Comm::PayableKind(), input("300001", "2024-03-05", 25));
    EXPECT_EQ(second, "YF24030510002");
    // Audited in reverse order of their numbers. Within one date the chain follows the posting, so
    // the second registration stands first with 25 and the first one builds on it: 25 + 10 = 35.
    Comm::AuditRegistration(second);
    Comm::AuditRegistration(first);
    EXPECT_EQ(num("SELECT k_ljje FROM jxc_ysyfk WHERE gl_djh = ?", {second}), 25);
    EXPECT_EQ(num("SELECT k_ljje FROM jxc_ysyfk WHERE gl_djh = ?", {first}), 35);
    // The supplier's own record repeats the balance of the last ledger row and has to move with
    // each audit.
    EXPECT_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '300001'"), 35);
}

TEST_F(CommRegistersTest, AWriteOffTakesTheNextNumberSoACancelNeverRemovesTheOthersRow) {
    ledgerRow("200001", "kh", "2024-03-01", 105);
    // The collection of 100 and the write-off of 5 together settle the 105 owed, so the audit
    // brings the balance to 0.
    const QString sk = Comm::AddRegistration(Comm::CollectionKind(), input("200001", "2024-03-05", 100, 5));
    EXPECT_EQ(sk, "SK24030510001");
    ASSERT_TRUE(Comm::AuditRegistration(sk));
    EXPECT_EQ(Comm::LedgerBalance("200001", "kh"), "0");
    // The write-off is a ledger row with a YS number of its own and points back to the collection
    // through gl_djh2.
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_ysyfk WHERE gl_djh2 = ?", {sk}), "YS24030510001");
    EXPECT_EQ(num("SELECT gl_je FROM jxc_goodslist WHERE g_sn = '00000000'"), -5);
    // Only the money received reaches the cash book; the 5 written off is not part of it.
    EXPECT_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = ?", {sk}), 100);

    // 10001 was taken by the write-off, so this registration has to get 10002. With a shared
    // number, removing the write-off by its number would take this row along.
    const QString ys = Comm::AddRegistration(Comm::ReceivableKind(), input("200001", "2024-03-05", 7));
    EXPECT_EQ(ys, "YS24030510002");
    ASSERT_TRUE(Comm::AuditRegistration(ys));
    ASSERT_TRUE(Comm::CancelRegistrationAudit(sk));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE gl_djh = ?", {ys}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {sk}), 0);
    // Cancelling brings the 105 back, and the 7 registered in between stays: 105 + 7 = 112.
    EXPECT_EQ(Comm::LedgerBalance("200001", "kh"), "112");
    EXPECT_EQ(text("SELECT count(*) FROM jxc_log WHERE log_note = "
                   "'取消审核收款，单据号：SK24030510001，客户：张三，金额：100'"),
              "1");
}

TEST_F(CommRegistersTest, AModifyRecordsTheOperatorKeepsTheNumberAndLeavesAnAuditedOneAlone) {
    const QString no = Comm::AddRegistration(Comm::CollectionKind(), input("200001", "2024-03-05", 50));
    // Modifying and deleting take the row id, while auditing and cancelling take the document
    // number.
    const qint64 id = value("SELECT id FROM jxc_ysyfk_dj").toLongLong();
    logIn(QStringLiteral("wang"));
    Comm::RegistrationInput in = input("200001", "2024-03-09", 60, 2);
    // An account the list no longer shows (the dialog then shows none) is refused, not stored empty:
    // its audit would book the money where no list finds it.
    for (const QString& gone : {QString(), QStringLiteral("旧账户")}) {
        in.account = gone;
        EXPECT_THROW(Comm::ModifyRegistration(Comm::CollectionKind(), id, in), Comm::Refusal);
    }
    // A refused change leaves the row as it was; neither the new date nor the account may have
    // been written.
    EXPECT_EQ(text("SELECT k_rq || k_fkfs FROM jxc_ysyfk_dj"), "2024-03-05现金");
    in.account = QStringLiteral("工行帐号");
    EXPECT_TRUE(Comm::ModifyRegistration(Comm::CollectionKind(), id, in));
    // The number still carries 5 March although the date is now the 9th: a modification keeps the
    // number it was given. The operator becomes wang, who made the change.
    EXPECT_EQ(text("SELECT gl_djh || '|' || a_name || '|' || k_rq || '|' || k_fkfs || '|' || k_note "
                   "FROM jxc_ysyfk_dj"),
              no + "|wang|2024-03-09|工行帐号|说明");
    EXPECT_EQ(num("SELECT k_sfje + k_mlje FROM jxc_ysyfk_dj"), 62);
    Comm::AuditRegistration(no);
    // Once audited, the registration can be neither modified nor deleted. Both calls report this
    // by returning false, without an exception, and the amount stays 60.
    EXPECT_FALSE(Comm::ModifyRegistration(Comm::CollectionKind(), id, input("200001", "2024-03-09", 1)));
    EXPECT_FALSE(Comm::DeletePendingRegistration(id));
    EXPECT_EQ(num("SELECT k_sfje FROM jxc_ysyfk_dj"), 60);
}

TEST_F(CommRegistersTest, DeletingAPendingMoneyRegistrationGivesItsDocumentTheOpenAmountBack) {
    exec("INSERT INTO jxc_jhd (j_sn, j_hkje) VALUES ('CJ24030110001', 30), ('CJ24030110002', 100)");
    exec("INSERT INTO jxc_thd (gl_djh, th_hkje) VALUES ('CT24030110001', 50)");
    exec("INSERT INTO jxc_lsxsd (gl_djh, ls_hkje) VALUES ('XS24030110001', 80)");
    exec("INSERT INTO jxc_xsthd (gl_djh, th_hkje) VALUES ('XT24030110001', 20)");
    // Each case names the document, the amount registered, where the document keeps its figure,
    // and what must be left there after the deletion. Both kinds can point to two tables, so the
    // kind alone does not decide which one is updated. Purchases are keyed by j_sn, the other
    // three by gl_djh.
    const struct {
        const Comm::RegisterKind& kind;
        const char* document;
        double paid;
        const char* table;
        const char* column;
        const char* key;
        double left;
    } cases[] = {
        {Comm::PaymentKind(), "CJ24030110001", 40, "jxc_jhd", "j_hkje", "j_sn", 0},  // never below 0
        {Comm::PaymentKind(), "CJ24030110002", 40, "jxc_jhd", "j_hkje", "j_sn", 60},
        {Comm::PaymentKind(), "CT24030110001", 15, "jxc_thd", "th_hkje", "gl_djh", 35},
        {Comm::CollectionKind(), "XS24030110001", 30, "jxc_lsxsd", "ls_hkje", "gl_djh", 50},
        {Comm::CollectionKind(), "XT24030110001", 25, "jxc_xsthd", "th_hkje", "gl_djh", 0},
    };
    for (const auto& c : cases) {
        const QString no = Comm::AddRegistration(
            c.kind, input(c.kind.memberParty() ? "200001" : "300001", "2024-03-05", c.paid));
        // The input used here names no document, so the link is written directly into the pending
        // row before it is deleted.
        exec("UPDATE jxc_ysyfk_dj SET gl_djh2 = ? WHERE gl_djh = ?", {QString(c.document), no});
        EXPECT_TRUE(Comm::DeletePendingRegistration(
            value("SELECT id FROM jxc_ysyfk_dj WHERE gl_djh = ?", {no}).toLongLong()));
        // The figure drops by the registered amount but stops at 0: 100 - 40 = 60, while 30 - 40
        // gives 0. Table and column names cannot be bound as parameters, hence arg() for them and
        // a bound value for the key.
        EXPECT_EQ(num(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.column, c.table, c.key),
                      {QString(c.document)}),
                  c.left)
            << c.document;
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj"), 0);
}

TEST_F(CommRegistersTest, TwoDesksSavingOnOneDayGetTwoNumbersAndAuditingOneAtOncePostsOnce) {
    QString mine;
    // The other desk stores 10001 of the same day while this one is saving. The number must be
    // settled against what is really stored, or both registrations would carry the same one.
    ASSERT_TRUE(MeanwhileOnAnotherConnection(
        {"INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_ghskh, k_type, k_djlx, k_yfje, k_check) VALUES "
         "('YS24030510001', '2024-03-05', '200001', 'kh', 'YS', 5, 0)"},
        [&] { mine = Comm::AddRegistration(Comm::ReceivableKind(), input("200001", "2024-03-05", 8)); }));
    EXPECT_EQ(mine, "YS24030510002");

    // Starts as true so that the check below fails unless the audit really ran and returned false.
    bool audited = true;
    // The other desk audits the same registration and posts its ledger row first. This audit must
    // notice that, post no second row and leave wang as the checker.
    ASSERT_TRUE(MeanwhileOnAnotherConnection(
        {"UPDATE jxc_ysyfk_dj SET k_check = 1, k_checker = 'wang' WHERE gl_djh = 'YS24030510002'",
         "INSERT INTO jxc_ysyfk (gl_djh, k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) VALUES "
         "('YS24030510002', '200001', 'kh', '2024-03-05', 0, 8, 0, 8)"},
        [&] { audited = Comm::AuditRegistration(mine); }));
    EXPECT_FALSE(audited);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE gl_djh = ?", {mine}), 1);
    EXPECT_EQ(text("SELECT k_checker FROM jxc_ysyfk_dj WHERE gl_djh = ?", {mine}), "wang");
}

}  // namespace
