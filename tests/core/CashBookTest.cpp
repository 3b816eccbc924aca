/*
 * These tests drive the cash ledger table jxc_xjyh through the Comm functions: saving, auditing,
 * cancelling and deleting documents, keeping accounts, and splitting amounts into voucher boxes. A
 * document is saved with its ledger rows pending, and an audit makes them count towards the
 * running balance xj_ljje, which is then rewritten for later rows of the same account. Rows count
 * in order of date, then id, so a back-dated document shifts the rows after it. The ledger tests
 * compare stored balances with hand-worked figures, a row-by-row model or a full recompute. They
 * share only the database prepared by the fixture, so a test that inserts raw rows recomputes
 * before it relies on their balances.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <map>
#include <vector>

#include "core/Comm.h"
#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "core/posting/CommPrint.h"
#include "tests/support/DbFixture.h"
#include "tests/support/OtherDesk.h"

namespace {

// The helpers reach the ledger by plain SQL where a test needs a state or a reading that does not
// pass through the document functions.
class CashBookTest : public DbFixture {
protected:
    void SetUp() override {
        // The base setup comes first, because the UPDATE below works on the seeded ledger rows.
        DbFixture::SetUp();
        Comm::adminName = QStringLiteral("admin");
        // The seed's opening rows are dated today; these tests date everything in 2024.
        exec("UPDATE jxc_xjyh SET xj_rq = '2024-01-01'");
    }
    // An audited row with a stale balance; the recompute sets it.
    static qint64 row(const QString& account, const QString& date, double amount,
                      const QString& check = "1") {
        // The -1 in xj_ljje marks a balance no recompute has touched; tests that go on to read
        // balances must call RecomputeCashLedger first, and the random-row test counts on pending
        // rows keeping it.
        exec(
            "INSERT INTO jxc_xjyh (gl_djh, xj_rq, xj_chk, xj_dlx, xj_je, xj_ljje, xj_kmmc, u_name, ghs_name, "
            "ghs_sn, ck_name, xj_note, a_name) VALUES ('', ?, ?, '采购进货', ?, -1, ?, '', '', '', '', '', "
            "'')",
            {date, check, amount, account});
        // The new row has the highest id, so this must run straight after the insert, with no
        // other writer in between.
        return DBO::QueryValue("SELECT max(id) FROM jxc_xjyh").toLongLong();
    }
    static double balanceOf(qint64 id) {
        return DBO::QueryDouble("SELECT xj_ljje FROM jxc_xjyh WHERE id = ?", {id});
    }
    static double balance(const QString& account) { return Comm::CashBalance(account).toDouble(); }
    // The account in the fifth argument matters only for a transfer, where it receives the money.
    // The blanks around the remark are deliberate: they show which rows store it trimmed.
    static Comm::CashDocument doc(const char* kind, double amount, const QString& account = "现金",
                                  const QString& date = "2024-03-10", const QString& in = "工行帐号") {
        return {QString::fromLatin1(kind), date, account, in, "张三", " 备注 ", amount};
    }
    // Every balance of the ledger by id, for comparing before and after.
    static std::map<qint64, double> balances() {
        std::map<qint64, double> out;
        const DBO::Rows r = DBO::OpenSelectSql("SELECT id, xj_ljje FROM jxc_xjyh");
        for (int i = 0; i < r.count(); ++i) out[r.value(i, "id").toLongLong()] = r.num(i, "xj_ljje");
        return out;
    }
    // Rewrites the ledger, so a test must copy balances() before calling this if it wants to check
    // what an audit left. The start "0000" sorts before any 2024 date as text, which makes each
    // account's chain run from its first row.
    static std::map<qint64, double> freshlyRecomputed() {
        const DBO::Rows accounts = DBO::OpenSelectSql("SELECT DISTINCT xj_kmmc FROM jxc_xjyh");
        for (int i = 0; i < accounts.count(); ++i)
            Comm::RecomputeCashLedger(accounts.text(i, "xj_kmmc"), "0000");
        return balances();
    }
};

TEST_F(CashBookTest, SetBasedRecomputeEqualsARowByRowChainOnRandomRowsSharingDates) {
    // A fixed seed gives the same rows on each run, so a failure can be repeated.
    QRandomGenerator rng(69);
    std::vector<qint64> ids;
    std::map<qint64, std::pair<QString, double>> rows;  // id -> date, amount (audited 现金 rows)
    for (int i = 0; i < 120; ++i) {
        // Only nine dates, 2024-02-01 to 2024-02-09, serve 120 rows, so many rows share a date and
        // the id has to settle their order.
        const QString date = QStringLiteral("2024-02-%1").arg(1 + rng.bounded(9), 2, 10, QLatin1Char('0'));
        // Whole cents from -1000.00 to 1000.00.
        const double amount = (int(rng.bounded(200001)) - 100000) / 100.0;
        const bool pending = rng.bounded(6) == 0;
        const QString account = rng.bounded(4) == 0 ? QStringLiteral("工行帐号") : QStringLiteral("现金");
        const qint64 id = row(account, date, amount, pending ? "0" : "1");
        // The model keeps only rows that should count; pending rows and those of the bank account
        // must not enter the chain.
        if (!pending && account == QStringLiteral("现金")) rows[id] = {date, amount};
    }
    // Reference: walk the counting rows in (date, id) order one by one from a start row.
    const auto expected = [&](const QString& from, qint64 fromId, double opening) {
        std::vector<std::pair<std::pair<QString, qint64>, double>> ordered;
        for (const auto& [id, r] : rows) ordered.push_back({{r.first, id}, r.second});
        std::sort(ordered.begin(), ordered.end());
        std::map<qint64, double> out;
        double run = opening;
        for (const auto& [key, amount] : ordered)
            if (key.first > from || (key.first == from && key.second >= fromId))
                out[key.second] = run = Comm::RoundAmount(run + amount, 6);
        return out;
    };
    Comm::RecomputeCashLedger("现金", "2000-01-01");
    // The map is ordered by id, so this is the 41st counting row entered, not the middle one by
    // date; rows with lower ids may well be dated after it.
    const qint64 middle = std::next(rows.begin(), 40)->first;
    for (const auto& [id, value] : expected("2000-01-01", 0, 0)) ASSERT_DOUBLE_EQ(balanceOf(id), value) << id;

    // From a row's position: it trusts the balance stored before it, and the earlier rows of its date
    // keep theirs.
    exec("UPDATE jxc_xjyh SET xj_ljje = -7 WHERE xj_kmmc = '现金' AND xj_chk = '1'");
    Comm::RecomputeCashLedger("现金", rows[middle].first, middle);
    const std::map<qint64, double> want = expected(rows[middle].first, middle, -7);
    for (const auto& [id, r] : rows)
        EXPECT_DOUBLE_EQ(balanceOf(id), want.count(id) ? want.at(id) : -7.0) << id;
    // Pending rows and other accounts are untouched.
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_xjyh WHERE xj_chk = '0' AND xj_ljje <> -1"), 0);
}

TEST_F(CashBookTest, AReceiptAuditedIntoCashLiftsItsDayAndEveryLaterRow) {
    row("现金", "2024-03-10", 500);
    const qint64 later = row("现金", "2024-03-20", -50);
    const qint64 bank = row("工行帐号", "2024-03-15", 70);
    Comm::RecomputeCashLedger("现金", "2024-01-01");
    Comm::RecomputeCashLedger("工行帐号", "2024-01-01");
    ASSERT_DOUBLE_EQ(balanceOf(later), 450);

    // The receipt shares 2024-03-10 with the 500 row but has a higher id, so it follows that row:
    // 500 + 100 = 600, and the later -50 row goes from 450 to 550.
    const QString number = Comm::SaveCashDocument(doc("XJ", 100));
    // The number is the kind, the date as yymmdd, and a counter that starts at 10001.
    EXPECT_EQ(number, "XJ24031010001");
    EXPECT_DOUBLE_EQ(balance("现金"), 450);  // pending: no balance moves
    ASSERT_TRUE(Comm::AuditCashDocument(number));
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT xj_ljje FROM jxc_xjyh WHERE gl_djh = ?", {number}), 600);
    EXPECT_DOUBLE_EQ(balanceOf(later), 550);
    EXPECT_DOUBLE_EQ(balanceOf(bank), 70);
    EXPECT_FALSE(Comm::AuditCashDocument("XJ24031099999"));  // a dialog left unsaved: nothing
    EXPECT_FALSE(Comm::AuditCashDocument(""));               // never the opening rows
}

TEST_F(CashBookTest, DocumentsStoreTheirSignsKindsAndRemarks) {
    // A receipt keeps the sign it is given and a payment flips it, so XC with -30 stores +30. A
    // transfer stores two rows, the paying account first with the negated amount, then the
    // receiving one. Its zero amount passes although 现金 holds nothing, and -0.0 compares equal to
    // 0.
    struct Case {
        const char* kind;
        double amount;
        std::vector<std::pair<QString, double>> rows;  // account, xj_je
        QString dlx;
    } cases[] = {
        {"XJ", -30, {{"现金", -30}}, "现金银行收款"},
        {"XC", -30, {{"现金", 30}}, "现金银行付款"},
        {"XC", 80, {{"现金", -80}}, "现金银行付款"},
        {"XZ", 0, {{"现金", -0.0}, {"工行帐号", 0}}, "现金银行转账"},
    };
    for (const Case& c : cases) {
        const QString number = Comm::SaveCashDocument(doc(c.kind, c.amount));
        const DBO::Rows r = DBO::OpenSelectSql(
            "SELECT xj_kmmc, xj_je, xj_dlx, xj_chk, xj_note, u_name, a_name FROM jxc_xjyh WHERE gl_djh = ? "
            "ORDER BY id",
            {number});
        // This has to be an ASSERT, because the loop below indexes c.rows by the same count.
        ASSERT_EQ(r.count(), int(c.rows.size())) << number.toStdString();
        for (int i = 0; i < r.count(); ++i) {
            EXPECT_EQ(r.text(i, "xj_kmmc"), c.rows[i].first);
            EXPECT_DOUBLE_EQ(r.num(i, "xj_je"), c.rows[i].second);
            EXPECT_EQ(r.text(i, "xj_dlx"), c.dlx);
            EXPECT_EQ(r.text(i, "xj_chk"), "0");
            EXPECT_EQ(r.text(i, "u_name"), "张三");
            // Trimmed everywhere but on a transfer's in-row.
            EXPECT_EQ(r.text(i, "xj_note"), i == 1 ? " 备注 " : "备注");
        }
    }
    // Two payments were saved for the same date, so the counter has moved to 10002. The text
    // maximum finds it because these numbers have equal length.
    EXPECT_EQ(DBO::QueryValue("SELECT max(gl_djh) FROM jxc_xjyh WHERE gl_djh LIKE 'XC%'"), "XC24031010002");
}

TEST_F(CashBookTest, ATransferMayTakeTheAuditedBalanceAndNotACentMore) {
    Comm::SetCashOpening(1, 100);                                   // 现金 audited at 100
    // If this pending 80 were counted, only 20 would be free and the transfer of exactly 100 below
    // would be refused.
    const QString payment = Comm::SaveCashDocument(doc("XC", 80));  // pending: not counted
    EXPECT_THROW(
        {
            try {
                Comm::SaveCashDocument(doc("XZ", 100.01));
            } catch (const Comm::Refusal& r) {
                EXPECT_EQ(r.message(), "转出的金额不能大于出款账户中的金额！");
                // Rethrown so that EXPECT_THROW still sees the refusal after its message has been
                // checked.
                throw;
            }
        },
        Comm::Refusal);
    EXPECT_FALSE(DBO::RowExists("SELECT 1 FROM jxc_xjyh WHERE gl_djh LIKE 'XZ%'"));
    // The refused attempt used up no number, so this first stored transfer gets 10001.
    const QString transfer = Comm::SaveCashDocument(doc("XZ", 100));
    EXPECT_EQ(transfer, "XZ24031010001");
    EXPECT_FALSE(payment.isEmpty());
}

TEST_F(CashBookTest, AnAuditedTransferCancelledRestoresBothAccounts) {
    Comm::SetCashOpening(1, 500);
    const QString number = Comm::SaveCashDocument(doc("XZ", 50));
    ASSERT_TRUE(Comm::AuditCashDocument(number));
    EXPECT_DOUBLE_EQ(balance("现金"), 450);
    EXPECT_DOUBLE_EQ(balance("工行帐号"), 50);
    EXPECT_FALSE(Comm::DeleteCashDocument(number));  // audited: a stale list deletes nothing
    // The smallest id is the transfer's paying row; an audited row refuses the change by returning
    // false, not by throwing.
    EXPECT_FALSE(Comm::ModifyCashDocument(
        DBO::QueryValue("SELECT min(id) FROM jxc_xjyh WHERE gl_djh = ?", {number}).toLongLong(),
        doc("XC", 1)));
    ASSERT_TRUE(Comm::CancelCashAudit(number));
    EXPECT_DOUBLE_EQ(balance("现金"), 500);
    EXPECT_DOUBLE_EQ(balance("工行帐号"), 0);
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ? AND xj_chk = '0'", {number}), 2);
    ASSERT_TRUE(Comm::DeleteCashDocument(number));  // both rows go
    EXPECT_FALSE(DBO::RowExists("SELECT 1 FROM jxc_xjyh WHERE gl_djh = ?", {number}));

    // Rows of other writers are changed only by them.
    exec("UPDATE jxc_xjyh SET gl_djh = 'CJ24031010001' WHERE xj_kmmc = '工行帐号'");
    EXPECT_THROW(Comm::CancelCashAudit("CJ24031010001"), Comm::Refusal);
    // The three audited rows are the accounts' opening rows, so the refused cancel has left its
    // row audited.
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_xjyh WHERE xj_chk = '1'"), 3);
}

TEST_F(CashBookTest, AFailureInATransfersSecondRecomputeLeavesBothPendingAndBalancesAsBefore) {
    Comm::SetCashOpening(1, 500);
    row("现金", "2024-03-20", 10);
    row("工行帐号", "2024-03-20", 10);
    freshlyRecomputed();
    const QString number = Comm::SaveCashDocument(doc("XZ", 50));
    // Taken after the save, because the map also holds the ids of the two pending transfer rows.
    const auto before = balances();
    // 工行帐号 sorts first; the refusal strikes while 现金's balances are rewritten.
    TestDb::RefuseWrites("cash_fail", "jxc_xjyh", "UPDATE",
                         "NEW.xj_kmmc = '现金' AND NEW.xj_ljje <> OLD.xj_ljje");
    // By the time 现金 is refused, 工行帐号 has already been recomputed, its later row going from 10 to
    // 60. The balances and both audit marks must therefore be undone together.
    EXPECT_ANY_THROW(Comm::AuditCashDocument(number));
    TestDb::DropRefusal("cash_fail", "jxc_xjyh");
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ? AND xj_chk = '0'", {number}), 2);
}

TEST_F(CashBookTest, ATillPostingCashDuringABackDatedAuditLandsAndBalancesStayRight) {
    Comm::SetCashOpening(1, 500);
    for (int day = 1; day <= 20; ++day)
        row("现金", QStringLiteral("2024-03-%1").arg(day, 2, 10, QLatin1Char('0')), 5);
    freshlyRecomputed();
    const QString number = Comm::SaveCashDocument(doc("XJ", 100, "现金", "2024-03-02"));
    // The till appends its sale at the end with the balance it reads (as posting does).
    ASSERT_TRUE(MeanwhileOnAnotherConnection(
        {"INSERT INTO jxc_xjyh (gl_djh, xj_rq, xj_chk, xj_dlx, xj_je, xj_ljje, xj_kmmc, u_name, ghs_name, "
         "ghs_sn, "
         "ck_name, xj_note, a_name) SELECT 'LS24032110001', '2024-03-21', '1', '商品销售', 20, xj_ljje + 20, "
         "'现金', '', '', '', '', '', 'pos' FROM jxc_xjyh WHERE xj_kmmc = '现金' AND xj_chk = '1' "
         "ORDER BY xj_rq DESC, id DESC LIMIT 1"},
        [&] { ASSERT_TRUE(Comm::AuditCashDocument(number)); }));
    // Copied first, since the recompute in the next line overwrites what the audit wrote.
    const auto landed = balances();
    EXPECT_EQ(landed, freshlyRecomputed());
    EXPECT_DOUBLE_EQ(balance("现金"), 500 + 100 + 100 + 20);
}

TEST_F(CashBookTest, BackDatedAuditsCancelsAndReAuditsLeaveTheBalancesAFreshRecomputeGives) {
    QRandomGenerator rng(70);
    Comm::SetCashOpening(1, 5000);  // the transfer stays covered whatever the rows take
    // Amounts run from -100.00 to 100.00 on eight dates, and about one row in five is pending, so
    // the documents fall among both counting and non-counting rows.
    const auto someRows = [&](int n) {
        for (int i = 0; i < n; ++i)
            row(rng.bounded(3) == 0 ? QStringLiteral("工行帐号") : QStringLiteral("现金"),
                QStringLiteral("2024-03-%1").arg(1 + rng.bounded(8), 2, 10, QLatin1Char('0')),
                (int(rng.bounded(20001)) - 10000) / 100.0, rng.bounded(5) == 0 ? "0" : "1");
    };
    someRows(40);
    freshlyRecomputed();
    // Dated among the rows, with rows of their own dates entered before and after them.
    const QString receipt = Comm::SaveCashDocument(doc("XJ", 100.1, "现金", "2024-03-03"));
    const QString payment = Comm::SaveCashDocument(doc("XC", 0.2, "工行帐号", "2024-03-05"));
    // The forty rows entered so far take at most 40 × 100 = 4000 from 现金, which leaves at least
    // 1000 of the opening 5000 to cover this transfer.
    const QString transfer = Comm::SaveCashDocument(doc("XZ", 50.07, "现金", "2024-03-04"));
    someRows(40);
    // The second batch still holds -1, and the first audit needs correct balances to start from.
    freshlyRecomputed();
    struct Step {
        const QString& number;
        bool audit;
    } steps[] = {
        {receipt, true},   {transfer, true}, {payment, true},  {receipt, true},  // a re-audit moves nothing
        {transfer, false}, {receipt, false}, {receipt, false},                   // nor a second cancel
        {transfer, true},  {receipt, true},  {payment, false},
    };
    for (const Step& s : steps) {
        // Repeating an audit or a cancel also returns true; it is not reported as a failure.
        ASSERT_TRUE(s.audit ? Comm::AuditCashDocument(s.number) : Comm::CancelCashAudit(s.number));
        const auto landed = balances();
        // The maps are compared exactly, so a partial recompute must round just as a full one
        // does. Checking after each step names the step that first goes wrong.
        ASSERT_EQ(landed, freshlyRecomputed())
            << s.number.toStdString() << (s.audit ? " audited" : " cancelled");
    }
    // One receipt row and two transfer rows end up audited.
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_xjyh WHERE gl_djh IN (?, ?) AND xj_chk = '1'",
                            {receipt, transfer}),
              3);
}

TEST_F(CashBookTest, AccountsKeepUniqueNamesAndTypesAndCarryTheirOpeningThroughTheLedger) {
    // Gives the refusal's message, or an empty string if nothing was refused, so a missing refusal
    // fails the comparison. Other exceptions pass through and fail the test.
    const auto refusal = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Comm::Refusal& r) {
            return r.message();
        }
        return QString();
    };
    // The seed's types end in a blank; the typed one is trimmed.
    EXPECT_EQ(refusal([] {
                  Comm::AddCashAccount({"新类型", "工行帐号", "", 0, "2024-03-01"});
              }),
              "账户名称或账户类型不能重复！");
    // The type is stored here without a trailing blank, so the padded one typed below matches it
    // once trimmed. The name is new this time, which leaves the type as the only clash.
    exec("UPDATE jxc_yhzh SET yh_type = '工行合计' WHERE yh_name = '工行帐号'");
    EXPECT_EQ(refusal([] {
                  Comm::AddCashAccount({" 工行合计 ", "农行帐号", "", 0, "2024-03-01"});
              }),
              "账户名称或账户类型不能重复！");
    Comm::AddCashAccount({"农行合计", " 农行帐号 ", "备注", 1000, "2024-03-01"});
    // Found under the name without blanks, so the name was trimmed when stored.
    EXPECT_EQ(Comm::CashBalance("农行帐号"), "1000");
    const qint64 farm = DBO::QueryValue("SELECT id FROM jxc_yhzh WHERE yh_name = '农行帐号'").toLongLong();
    EXPECT_EQ(DBO::QueryValue("SELECT yh_sn FROM jxc_yhzh WHERE id = ?", {farm}), "100004");

    // Without business the modify changes the amount; the rename follows the ledger.
    Comm::ModifyCashAccount(farm, {"农行合计", "农行", "", 300, ""});
    EXPECT_EQ(Comm::CashBalance("农行"), "300");
    // This row beyond the opening one is what counts as business: from here on the account's
    // amount can't be changed by a modify, nor the account deleted.
    const qint64 later = row("农行", "2024-03-05", 20);
    Comm::RecomputeCashLedger("农行", "2024-03-05");
    // The 9999 is ignored but the new name is taken, and both ledger rows, the opening and the
    // later one, move to it.
    Comm::ModifyCashAccount(farm, {"农行合计", "农行2", "", 9999, ""});  // with business: amount stays
    EXPECT_DOUBLE_EQ(DBO::QueryDouble("SELECT yh_zje FROM jxc_yhzh WHERE id = ?", {farm}), 300);
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_xjyh WHERE xj_kmmc = '农行2'"), 2);
    // Unlike a modify, this changes the opening even with business present and carries it forward:
    // 500 + 20 = 520.
    Comm::SetCashOpening(farm, 500);
    EXPECT_DOUBLE_EQ(balanceOf(later), 520);

    EXPECT_EQ(refusal([&] { Comm::DeleteCashAccount(farm); }), "该账户已发生过业务，不能删除！");
    EXPECT_EQ(refusal([] { Comm::DeleteCashAccount(1); }), "“现金”不能删除！");
    EXPECT_EQ(refusal([] { Comm::ModifyCashAccount(1, {"x", "y", "", 0, ""}); }), "“现金”不能修改！");
    Comm::DeleteCashAccount(3);  // 建行帐号: only its opening row, which goes with it
    EXPECT_FALSE(DBO::RowExists("SELECT 1 FROM jxc_xjyh WHERE xj_kmmc = '建行帐号'"));
    EXPECT_FALSE(DBO::RowExists("SELECT 1 FROM jxc_yhzh WHERE id = 3"));
}

TEST_F(CashBookTest, VoucherBoxesTakeOneCharacterEachWithTheSymbolAboveTheHighest) {
    // The text has two decimals and no leading zero, and its characters fill the boxes from the
    // right without the point. A minus sign takes a box of its own, with the symbol above it. The
    // text ".50" is expected to get no symbol, and the thirteen digits of 12345678901.00 overfill
    // the twelve boxes, leaving no room for the leading 1 or the symbol.
    struct Case {
        double amount;
        QString symbol, text;
        QStringList boxes;  // 分 ... 十亿
    } cases[] = {
        {1234.56, "￥", "1234.56", {"6", "5", "4", "3", "2", "1", "￥", "", "", "", "", ""}},
        {0.5, "￥", ".50", {"0", "5", "", "", "", "", "", "", "", "", "", ""}},
        {100, "￥", "100.00", {"0", "0", "0", "0", "1", "￥", "", "", "", "", "", ""}},
        {-80, "￥", "-80.00", {"0", "0", "0", "8", "-", "￥", "", "", "", "", "", ""}},
        {100, "", "100.00", {"0", "0", "0", "0", "1", "", "", "", "", "", "", ""}},
        {12345678901.0, "$", "12345678901.00", {"0", "0", "1", "0", "9", "8", "7", "6", "5", "4", "3", "2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Comm::VoucherDigitText(c.amount), c.text);
        const Comm::VoucherBoxes boxes = Comm::VoucherDigits(c.text, c.symbol);
        EXPECT_EQ(QStringList(boxes.begin(), boxes.end()), c.boxes) << c.text.toStdString();
    }
}

}  // namespace
