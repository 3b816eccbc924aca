/*
 * Checks that auditing a pending receipt or payment carries its money into the account ledger, the
 * cash ledger and the log, and that a written-off remainder adds a second ledger row and a
 * discount-goods row. The tests seed tables with plain SQL, call the posting or removal functions,
 * and read the results back. Balances chain by date and then id, so the dates and the order of
 * insertion decide the expected figures. The login, settings and clock are global state in Comm,
 * which is why setup and teardown both reset it.
 */
#include <QDateTime>
#include <vector>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommReceiptPost.h"
#include "tests/support/DbFixture.h"

namespace {

class ReceiptPostingTest : public DbFixture {
protected:
    // The database has to exist before the member row can be inserted, and the reset comes before
    // the login and the clock so that it cannot undo either. The pinned day, 2024-03-05, is later
    // than the documents' dates, which lets the tests tell an audit date from a document date.
    void SetUp() override {
        DbFixture::SetUp();
        Comm::ResetState();
        logIn(QStringLiteral("li"));
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_name) VALUES ('200001', '张三')"));
    }
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }

    // A pending receipt (SK) or payment (FK) as the finance windows save it.
    static void document(const QString& no, const QString& kind, const QString& party, const QString& date,
                         double paid, double owed, double writeOff) {
        // SK selects the customer side (kh); any other kind is stored as a supplier payment (ghs).
        // Mind the argument order: paid comes before owed in the signature, but owed fills k_yfje
        // and paid fills k_sfje.
        const bool receipt = kind == QLatin1String("SK");
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, "
                           "k_ljje, k_mlje, k_flag, k_type, k_djlx, k_djtxt, gl_djh2, k_note, k_check, "
                           "u_sn, a_name, k_ghskh) VALUES (?, ?, '现金', ?, ?, 0, 0, 0, ?, 1, ?, ?, ?, "
                           "'XS24030110001', '说明', 0, '100001', 'wang', ?)"),
            {no, date, owed, paid, writeOff, receipt ? "kh" : "ghs", kind,
             receipt ? QStringLiteral("收款单") : QStringLiteral("付款单"), party});
    }
    static void ledgerRow(const QString& party, const QString& type, const QString& date, double owed) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) "
                           "VALUES (?, ?, ?, 0, ?, 0, 0)"),
            {party, type, date, owed});
        // The row goes in with a balance of 0, so without this call later postings would chain
        // from a wrong figure. After it, a first row of 300 has k_ljje 300.
        Comm::RecomputeLedger(party, type, date);
    }
};

TEST_F(ReceiptPostingTest, AReceiptWithoutWriteOff) {
    ledgerRow("200001", "kh", "2024-02-01", 300);
    document("SK24030110001", "SK", "200001", "2024-03-01", 100, 40, 0);
    Comm::PostReceipt("SK24030110001");
    // A write-off row would carry the receipt's number in gl_djh2, so searching both columns would
    // find it; a count of 1 shows that a zero write-off books no row.
    EXPECT_EQ(
        text("SELECT count(*) FROM jxc_ysyfk WHERE gl_djh = 'SK24030110001' OR gl_djh2 = 'SK24030110001'"),
        "1");
    // 300 carried over, plus 40 owed, minus 100 paid.
    EXPECT_EQ(text("SELECT k_ljje FROM jxc_ysyfk WHERE gl_djh = 'SK24030110001'"), "240");
    EXPECT_EQ(
        text("SELECT k_fkfs || k_djlx || k_djtxt || k_note || gl_djh2 || a_name || u_sn || k_rq || k_type "
             "FROM jxc_ysyfk WHERE gl_djh = 'SK24030110001'"),
        "现金SK收款单说明XS24030110001wang1000012024-03-01kh");
    EXPECT_EQ(text("SELECT count(*) FROM jxc_goodslist"), "0");
    // The checker and date come from the login and the pinned clock, while the ledger rows keep
    // the document's own a_name, wang.
    EXPECT_EQ(text("SELECT k_check || k_checker || k_chkrq FROM jxc_ysyfk_dj"), "1li2024-03-05");
    EXPECT_EQ(text("SELECT xj_dlx || xj_kmmc || ghs_name || ghs_sn || u_name || a_name || xj_chk || xj_note "
                   "FROM jxc_xjyh "
                   "WHERE gl_djh = 'SK24030110001'"),
              "收款单现金张三200001默认员工wang1说明");
    // Cash takes the whole 100 received; the 40 owed touches the account ledger but not the
    // drawer.
    EXPECT_EQ(text("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = 'SK24030110001'"), "100");
    EXPECT_EQ(text("SELECT xj_ljje FROM jxc_xjyh WHERE gl_djh = 'SK24030110001'"), "100");
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "审核收款，客户：张三，金额：100");
}

TEST_F(ReceiptPostingTest, AWriteOffIsBookedAndLaterRowsReChain) {
    ledgerRow("200001", "kh", "2024-02-01", 300);
    ledgerRow("200001", "kh", "2024-03-09", 50);  // booked after the receipt's date
    // A document already holds one of the day's write-off numbers.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq) VALUES ('YS24030110004', '2024-03-01')"));
    document("SK24030110001", "SK", "200001", "2024-03-01", 100, 0, 0.5);
    Comm::PostReceipt("SK24030110001");

    // The receipt and its write-off share a date, so the id breaks the tie and the receipt must be
    // inserted first.
    const DBO::Rows r = DBO::OpenSelectSql("SELECT gl_djh, k_ljje FROM jxc_ysyfk ORDER BY k_rq, id");
    ASSERT_EQ(r.count(), 4);
    EXPECT_EQ(r.text(1, "gl_djh"), "SK24030110001");
    // Numbers are taken from the document's day, not the audit day, and skip past 10004, which
    // sits in the document table rather than the ledger.
    EXPECT_EQ(r.text(2, "gl_djh"), "YS24030110005");
    std::vector<double> balances;
    for (int i = 0; i < r.count(); ++i) balances.push_back(r.num(i, "k_ljje"));
    // 300 - 100 = 200, then - 0.5 = 199.5, then + 50 = 249.5. The last row existed before the
    // posting, so its balance changes only if later rows are recomputed.
    EXPECT_EQ(balances, (std::vector<double>{300, 200, 199.5, 249.5}));
    // The write-off is booked as a negative amount due, not as money received.
    EXPECT_EQ(text("SELECT k_yfje FROM jxc_ysyfk WHERE gl_djh = 'YS24030110005'"), "-0.5");
    EXPECT_EQ(text("SELECT k_fkfs || k_djlx || k_djtxt || k_note || gl_djh2 || k_type || k_rq || a_name FROM "
                   "jxc_ysyfk "
                   "WHERE gl_djh = 'YS24030110005'"),
              "应收款YS增加应收款(抹零)收款单抹零登记：SK24030110001SK24030110001kh2024-03-01wang");

    const DBO::Rows g = DBO::OpenSelectSql("SELECT * FROM jxc_goodslist");
    ASSERT_EQ(g.count(), 1);
    EXPECT_EQ(
        g.text(0, "gl_flag") + g.text(0, "gl_djh") + g.text(0, "g_sn") + g.text(0, "g_name") +
            g.text(0, "g_jm") + g.text(0, "ck_sn") + g.text(0, "ck_name") + g.text(0, "ghs_sn") +
            g.text(0, "ghs_name") + g.text(0, "gl_djh2") + g.text(0, "gl_chkrq") + g.text(0, "gl_kdrq") +
            g.text(0, "gl_checker"),
        "xsYS2403011000500000000优惠商品YHSP100001主仓库200001张三SK240301100012024-03-052024-03-01wang");
    // On the customer side the write-off is a loss of profit, so gl_lr falls by the same 0.5; the
    // quantity is 0 because no goods move.
    EXPECT_EQ(
        (std::vector<double>{g.num(0, "gl_zje"), g.num(0, "gl_je"), g.num(0, "gl_lr"), g.num(0, "gl_sl")}),
        (std::vector<double>{-0.5, -0.5, -0.5, 0}));
    // id2 ties the goods row to the write-off's ledger row, not to the receipt's.
    EXPECT_EQ(g.text(0, "id2"), text("SELECT id FROM jxc_ysyfk WHERE gl_djh = 'YS24030110005'"));
    EXPECT_EQ(text("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = 'SK24030110001'"), "100");
}

TEST_F(ReceiptPostingTest, APaymentWithWriteOff) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_default) VALUES ('100002', '二仓', 0)"));
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_ckxx SET ck_default = 0"));  // no default: the first warehouse
    ledgerRow("100001", "ghs", "2024-02-01", 500);
    document("FK24030110001", "FK", "100001", "2024-03-01", 200, 0, 1.2);
    Comm::PostPayment("FK24030110001");
    // 500 - 200 = 300 after the payment; the write-off of 1.2 then leaves the 298.8 that the
    // supplier record must also show.
    EXPECT_EQ(text("SELECT k_ljje FROM jxc_ysyfk WHERE gl_djh = 'FK24030110001'"), "300");
    EXPECT_EQ(text("SELECT k_yfje FROM jxc_ysyfk WHERE gl_djh = 'YF24030110001'"), "-1.2");
    EXPECT_EQ(text("SELECT k_djtxt || k_fkfs || k_type FROM jxc_ysyfk WHERE gl_djh = 'YF24030110001'"),
              "增加应付款(抹零)应付款ghs");
    EXPECT_EQ(text("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '100001'"), "298.8");
    EXPECT_EQ(text("SELECT gl_flag || ck_sn || ghs_name FROM jxc_goodslist"), "cj100001普通供货商");
    // Unlike a receipt, a payment's write-off leaves profit at 0.
    EXPECT_EQ(text("SELECT gl_lr FROM jxc_goodslist"), "0");
    // Money paid out enters the cash ledger with a minus sign.
    EXPECT_EQ(text("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = 'FK24030110001'"), "-200");
    EXPECT_EQ(text("SELECT xj_dlx FROM jxc_xjyh WHERE gl_djh = 'FK24030110001'"), "付款单");
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "审核付款，供货商：普通供货商，金额：200");
}

TEST_F(ReceiptPostingTest, RemovingAReceiptsMoneyRowsReChainsWhatFollows) {
    // What undoing the audit of a receipt asks of the ledgers: its row and write-off, the write-off's
    // discount-goods row and its cash row go; the later rows of the member and the account re-chain.
    ledgerRow("200001", "kh", "2024-02-01", 300);
    ledgerRow("200001", "kh", "2024-03-09", 50);
    document("SK24030110001", "SK", "200001", "2024-03-01", 100, 0, 0.5);
    document("SK24030210001", "SK", "200001", "2024-03-02", 10, 0, 0);
    Comm::PostReceipt("SK24030110001");
    Comm::PostReceipt("SK24030210001");
    Comm::RemoveDocumentMoneyRows("SK24030110001");
    const DBO::Rows r = DBO::OpenSelectSql("SELECT gl_djh, k_ljje FROM jxc_ysyfk ORDER BY k_rq, id");
    ASSERT_EQ(r.count(), 3);
    // Before the removal the balances run 300, 200, 199.5, 189.5, 239.5. Without the first
    // receipt's two rows they become 300, 290, 340.
    EXPECT_EQ(r.text(1, "gl_djh") + "|" + r.text(1, "k_ljje") + "|" + r.text(2, "k_ljje"),
              "SK24030210001|290|340");
    EXPECT_EQ(text("SELECT count(*) FROM jxc_goodslist"), "0");
    EXPECT_EQ(text("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = 'SK24030110001'"), "0");
    // The cash balance was 110 after both receipts and falls to 10 once the 100 is gone.
    EXPECT_EQ(text("SELECT xj_ljje FROM jxc_xjyh WHERE gl_djh = 'SK24030210001'"), "10");
}

TEST_F(ReceiptPostingTest, AMissingOrAuditedDocumentIsRefusedAndWritesNothing) {
    EXPECT_THROW(Comm::PostReceipt("SK24030199999"), Comm::Refusal);
    EXPECT_EQ(text("SELECT count(*) FROM jxc_ysyfk"), "0");

    document("SK24030110001", "SK", "200001", "2024-03-01", 100, 0, 0.5);
    document("FK24030110001", "FK", "100001", "2024-03-01", 60, 0, 0);
    Comm::PostReceipt("SK24030110001");
    Comm::PostPayment("FK24030110001");
    // Condenses the row counts and two balances into one string, so that an extra row or a shifted
    // balance shows up as a difference.
    const auto footprint = [] {
        return text("SELECT count(*) FROM jxc_ysyfk") + "|" +
               text("SELECT count(*) FROM jxc_xjyh WHERE gl_djh IN ('SK24030110001', 'FK24030110001')") +
               "|" + text("SELECT count(*) FROM jxc_goodslist") + "|" + text("SELECT count(*) FROM jxc_log") +
               "|" + text("SELECT min(k_ljje) FROM jxc_ysyfk") + "|" +
               text("SELECT xj_ljje FROM jxc_xjyh ORDER BY id DESC LIMIT 1");
    };
    const QString once = footprint();
    // Three ledger rows (receipt, its write-off, payment), two cash rows, one goods row and two
    // log rows. The member's balance ends at -100 - 0.5, and cash at 100 - 60 = 40.
    EXPECT_EQ(once, "3|2|1|2|-100.5|40");
    // The braced list compiles only while both functions have the same signature, since one
    // pointer type is deduced for both.
    for (const auto& post : {&Comm::PostReceipt, &Comm::PostPayment}) {
        const QString no = post == &Comm::PostReceipt ? "SK24030110001" : "FK24030110001";
        try {
            post(no);
            ADD_FAILURE() << "posted twice: " << no.toStdString();
        } catch (const Comm::Refusal& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "单据" + no + "已经审核，不能重复审核！");
        }
    }
    EXPECT_EQ(footprint(), once);
}

}  // namespace
