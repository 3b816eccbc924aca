/*
 * Checks that cancelling the audit of a stock, purchase or sales document takes back what the
 * audit booked, and that a refused or failed cancel changes nothing. The fixture writes pending
 * documents straight into the tables, audits them through the posting routines or by an imitation
 * of the inventory windows, and then calls the cancel routine while a scripted user answers its
 * questions. Most tests compare text snapshots of the tables taken before and after. Later tests
 * compare stock cards and month totals kept by small steps with a full recomputation. Cancels
 * depend on shared settings such as the operator's role, the stock rule and the bulk context, so a
 * test sets these before it calls.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/money/CommPosting.h"
#include "core/money/CommReceiptPost.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommPurchasePost.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/posting/CommStocktake.h"
#include "core/schema/SchemaDefs.h"
#include "platform/AppPaths.h"
#include "tests/core/PostingFixture.h"

namespace {

// The amount zje is given and not computed from price and quantity, because a discount line on
// goods 00000000 has neither: {"00000000", 0, 0, -6} takes 6 off the document. The helpers write
// it to both amount columns, as the tax is 0.
struct Line {
    const char* goods;
    double dj, sl, zje;
};

// A movement of a stock document: goods, warehouse, signed quantity, unit value.
struct Move {
    const char* goods;
    const char* ck;
    double sl, dj;
};

// One document audited and cancelled again; without a question the usual confirmation is expected.
struct RoundTrip {
    const char* no;
    std::function<void()> audit;
    // A plain function pointer, which the cancel routines match directly; the audits need a
    // std::function because some of them are several calls in a lambda.
    Comm::CancelResult (*cancel)(const QString&);
    const char* question = nullptr;
};

// Several helpers write '100001' straight into their SQL, so this value cannot be changed here
// alone. The branch below is inserted by SetUp.
const QString kMain = QStringLiteral("100001");
const QString kBranch = QStringLiteral("100002");

// Columns a cancel leaves as the audit set them, by design: the log and the staff's usage counters,
// the audit's marks on the lines (set again by the next audit), the goods' last purchase price and
// supplier, and the points and cash back the posting noted on a sales header.
const std::map<QString, QStringList> kKeptByCancel = {
    {"jxc_log", {"*"}},
    {"jxc_user", {"u_cgpl", "u_xspl"}},
    {"jxc_jhsp", {"jh_rksl", "id2", "jh_qxsl"}},
    {"jxc_lsxssp", {"ls_cksl", "id2", "ls_qxsl"}},
    {"jxc_kcpdsp", {"id2"}},
    {"jxc_goods", {"g_scjj", "ghs_sn"}},
    {"jxc_lsxsd", {"pos_sdjf", "pos_jfye", "ls_crk"}},
    {"jxc_xsthd", {"pos_sdjf", "pos_jfye"}},
};

class CancelAuditTest : public PostingFixture {
protected:
    // Leaves this stock: main warehouse G1 20 + 2 = 22 and G2 10, branch G1 2 and G2 2. Today is
    // 10 March 2024, and the purchase of 8 March lies after most documents under test, which are
    // dated the 5th or 6th. Many expected figures are derived from these numbers, so a change here
    // shifts them.
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 10));
        Comm::csKp = QStringLiteral("1");
        Comm::csSprk = QStringLiteral("0");
        // With "0" a cancel that would take stock below zero is refused; with "1" the same
        // shortage becomes a question. Tests that need the question change it themselves.
        Comm::csKc = QStringLiteral("0");
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_default) VALUES (?, '分仓库', 0)"),
            {kBranch});
        // Quantities, averages, counters and last prices start at zero, so what they hold later
        // comes from the documents that are posted.
        for (const char* g : {"G1", "G2"})
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_cgpl, "
                               "g_xspl, g_scjj, ghs_sn) VALUES (?, ?, 'JM', '个', 0, 0, 0, 0, 0, '')"),
                {QString::fromLatin1(g), QStringLiteral("商品") + QString::fromLatin1(g)});
        // Stock bought before the documents under test, and a later purchase whose card rows every
        // back-dated cancel has to put right again.
        receipt("CJ24030110001", "2024-03-01", kMain, 250, 250, 1, {{"G1", 10, 20, 200}, {"G2", 5, 10, 50}});
        auditReceipt("CJ24030110001");
        receipt("CJ24030110002", "2024-03-01", kBranch, 30, 30, 1, {{"G1", 9, 2, 18}, {"G2", 6, 2, 12}});
        auditReceipt("CJ24030110002");
        receipt("CJ24030810001", "2024-03-08", kMain, 22, 0, 1, {{"G1", 11, 2, 22}});
        // Audited last and dated last: a document posted or cancelled with an earlier date has to
        // recompute this row of the G1 card as well.
        auditReceipt("CJ24030810001");
    }
    // The hook is shared state outside the database and would otherwise still answer in the next
    // test.
    void TearDown() override {
        Comm::SetCancelAuditCheck({});
        PostingFixture::TearDown();
    }

    // A pending receipt as the purchase window saves it.
    static void receipt(const QString& no, const QString& date, const QString& ck, double yfje, double sfje,
                        int jsfs, const std::vector<Line>& lines) {
        // The paid amount fills two columns, j_sfje and j_fpje, which is why it is bound twice.
        // The header gets status 0, meaning not yet audited, and the auditor and audit date stay
        // empty until auditReceipt fills them.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, "
                           "a_name, j_sn2, j_fpno, j_fpje, j_status, j_jsfs, j_kmmc, j_chkrq, j_checker, "
                           "j_hkje) VALUES (?, '100001', ?, ?, ?, ?, '100001', '', 'li', '', '', ?, 0, ?, "
                           "'现金', '', '', 0)"),
            {no, ck, date, yfje, sfje, sfje, jsfs});
        for (const Line& l : lines)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, "
                               "jh_taxdj, jh_taxje, jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 1, '', 'li')"),
                {no, QString::fromLatin1(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj});
    }
    static void purchaseReturn(const QString& no, const QString& date, double yfje, double sfje,
                               const std::vector<Line>& lines) {
        // Header amounts are passed negative while the lines keep positive quantities and amounts:
        // lines of 30 and 5 go with a header of -35. The warehouse is the main one, and the
        // settlement account is a bank account instead of cash.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, "
                           "th_note, a_name, th_fpno, th_fpje, th_status, th_jsfs, th_kmmc, th_chkrq, "
                           "th_checker, th_hkje) VALUES (?, '100001', '100001', ?, ?, ?, '100001', '', "
                           "'li', '', 0, 0, 1, '建行帐号', '', '', 0)"),
            {no, date, yfje, sfje});
        for (const Line& l : lines)
            DBO::ExecSqlText(
                QStringLiteral(
                    "INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, th_tax, "
                    "th_taxdj, th_taxje, th_dzl, th_bz, a_name) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, "
                    "1, '', 'li')"),
                {no, QString::fromLatin1(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj});
    }
    // What the windows do at audit: mark the header and post, as one transaction.
    static void auditReceipt(const QString& no) {
        // If the posting throws, the transaction goes out of scope uncommitted and the audit mark
        // disappears with it, so no header is left audited without its ledger rows. The audit date
        // is the clock's today and not the document's own date.
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_jhd SET j_status = 1, j_checker = ?, j_chkrq = ? WHERE j_sn = ?"),
            {Comm::adminName, Comm::Clock::todayText(), no});
        Comm::PostPurchase(no);
        tx.commit();
    }
    static void auditReturn(const QString& no) {
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_thd SET th_status = 1, th_checker = ?, th_chkrq = ? WHERE gl_djh = ?"),
            {Comm::adminName, Comm::Clock::todayText(), no});
        Comm::PostPurchaseReturn(no);
        tx.commit();
    }
    // A supplier payment made for one document, with a write-off, audited at once.
    static void payFor(const QString& payNo, const QString& docNo, const QString& date, double paid,
                       double writeOff) {
        // The payment is tied to its document twice, by number in gl_djh2 and by the text of the
        // note. The amount paid and the write-off are separate columns. Cancelling the purchase
        // has to undo this payment too, or the round trip would show its rows as a difference.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, "
                           "k_ljje, k_mlje, k_flag, k_type, k_djlx, k_djtxt, gl_djh2, k_note, k_check, "
                           "u_sn, a_name, k_ghskh) VALUES (?, ?, '工行帐号', 0, ?, 0, 0, 0, ?, 1, 'ghs', "
                           "'FK', '单据付款', ?, ?, 0, '100001', 'li', '100001')"),
            {payNo, date, paid, writeOff, docNo,
             QStringLiteral("单据【") + docNo + QStringLiteral("】付款")});
        Comm::PostPayment(payNo);
    }

    // A pending sale or customer return as the sales windows save it; `gift` marks a gift line.
    static void sale(const QString& no, const QString& date, const QString& member, double yfje, double sfje,
                     int jsfs, double czk, const std::vector<Line>& lines, int giftLine = -1) {
        // The paid amount and the part taken from stored value are separate arguments, sfje and
        // czk. The supposed cost is a flat 10 per piece whatever the goods, so a line of 20 pieces
        // carries a total cost of 200.
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, "
                "ls_note, a_name, gl_djh2, ls_fpno, ls_fpje, ls_status, ls_jsfs, ls_kmmc, "
                "pos_czk, ls_chkrq, ls_checker, ls_hkje, ls_dhbz) VALUES (?, ?, '100001', ?, ?, ?, "
                "'100001', '', 'li', '', '', 0, 0, ?, '现金', ?, '', '', 0, 0)"),
            {no, member, date, yfje, sfje, jsfs, czk});
        // Counts by index because giftLine is a position in the list; its default of -1 matches no
        // line.
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const Line& l = lines[i];
            DBO::ExecSqlText(
                QStringLiteral(
                    "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, "
                    "ls_taxdj, ls_taxje, ls_cksl, ls_qxsl, ls_dzl, ls_bz, a_name, ls_lsj, ls_cbj, "
                    "ls_zcb, t_zp) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 1, '', 'li', 0, 10, ?, "
                    "?)"),
                {no, QString::fromLatin1(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj, 10 * l.sl,
                 i == giftLine ? QStringLiteral("赠品") : QString()});
        }
    }
    static void saleReturn(const QString& no, const QString& date, const QString& member, double yfje,
                           double czk, const std::vector<Line>& lines) {
        // The amount is bound twice, as due and as paid, so a return made here is settled in full.
        // It is passed negative, as is the part refunded to stored value, while the lines stay
        // positive.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, "
                           "th_note, a_name, th_fpno, th_fpje, th_status, th_jsfs, th_kmmc, pos_czk, "
                           "th_chkrq, th_checker, th_hkje) VALUES (?, ?, '100001', ?, ?, ?, '100001', '', "
                           "'li', '', 0, 0, 1, '现金', ?, '', '', 0)"),
            {no, member, date, yfje, yfje, czk});
        for (const Line& l : lines)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, th_tax, "
                               "th_taxdj, th_taxje, th_dzl, th_bz, a_name, th_cbj, th_zcb) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 1, '', 'li', 10, ?)"),
                {no, QString::fromLatin1(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj, 10 * l.sl});
    }
    static void auditSale(const QString& no) {
        // Mark and posting share one transaction, so a refused posting leaves the sale pending and
        // it can be audited again.
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral(
                "UPDATE jxc_lsxsd SET ls_status = 1, ls_checker = ?, ls_chkrq = ? WHERE gl_djh = ?"),
            {Comm::adminName, Comm::Clock::todayText(), no});
        Comm::PostSale(no);
        tx.commit();
    }
    static void auditSaleReturn(const QString& no) {
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral(
                "UPDATE jxc_xsthd SET th_status = 1, th_checker = ?, th_chkrq = ? WHERE gl_djh = ?"),
            {Comm::adminName, Comm::Clock::todayText(), no});
        Comm::PostSaleReturn(no);
        tx.commit();
    }
    // What the receipt dialog of one sale does: a receipt with a write-off, audited at once, and the
    // amount collected noted on the sale.
    static void collectFor(const QString& receiptNo, const QString& saleNo, const QString& member,
                           const QString& date, double paid, double writeOff) {
        // The member goes into k_ghskh, the column that holds the supplier in payFor; k_type 'kh'
        // and k_djlx 'SK' set the two kinds of row apart. The row is inserted with k_check 0 and
        // audited by PostReceipt. The sale is then credited with the amount paid, without the
        // write-off: 30 and 0.5 add 30 to ls_hkje.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, "
                           "k_ljje, k_mlje, k_flag, k_type, k_djlx, k_djtxt, gl_djh2, k_note, k_check, "
                           "u_sn, a_name, k_ghskh) VALUES (?, ?, '工行帐号', 0, ?, 0, 0, 0, ?, 1, 'kh', "
                           "'SK', '单据收款', ?, ?, 0, '100001', 'li', ?)"),
            {receiptNo, date, paid, writeOff, saleNo,
             QStringLiteral("单据【") + saleNo + QStringLiteral("】收款 "), member});
        Comm::PostReceipt(receiptNo);
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxsd SET ls_hkje = ls_hkje + ? WHERE gl_djh = ?"),
                         {paid, saleNo});
    }

    // Every table as text; `keep` leaves out what a cancel keeps by design.
    static QStringList snapshot(bool keep = true) {
        // Passing false compares the excepted columns and the log as well. That form is for
        // refusals and failures, where not even a log line may be left behind.
        return tableSnapshot(keep ? kKeptByCancel : std::map<QString, QStringList>{});
    }
    // Audit then cancel leaves every table as before the audit (but what kKeptByCancel names).
    void roundTrips(const std::vector<RoundTrip>& cases) {
        // The cases run one after another on the same database, so each starts from what the
        // previous cancel left. A new case that is added must not rely on an earlier document
        // still being audited.
        for (const RoundTrip& c : cases) {
            SCOPED_TRACE(c.no);
            const QString no = QString::fromLatin1(c.no);
            const QStringList before = snapshot();
            c.audit();
            // Guards against an empty proof: if the audit had changed nothing, a cancel that does
            // nothing would pass the comparison below.
            ASSERT_NE(differences(before, snapshot()), QString());
            // The exact question is scripted, so a cancel that asks something else, or does not
            // ask, fails here or at the finished() check. The count passes its own text because
            // its question does not name the document.
            ui->ask(true, c.question ? QString::fromUtf8(c.question)
                                     : QStringLiteral("您的操作将取消当前选中的已审核单据：") + no +
                                           QStringLiteral("，确认吗？"));
            // Cleared first, so the "ok" read below can only come from this cancel.
            Comm::cancelAuditResult.clear();
            EXPECT_TRUE(c.cancel(no).done());
            EXPECT_EQ(Comm::cancelAuditResult, QStringLiteral("ok"));
            EXPECT_EQ(differences(before, snapshot()), QString());
            EXPECT_TRUE(ui->finished());
        }
    }

    // What an inventory window's audit leaves for a stock document: the header marked, one ledger row
    // per movement, stock, goods total (a transfer moves none), month total, the recomputed card, the
    // goods averages the kind moves, and the cost-difference voucher.
    static void auditStockFixture(const QString& header, const QString& prefix, const QString& flag,
                                  const QString& no, const QString& date, const std::vector<Move>& moves) {
        // The prefix is used for three column names: "cf_" gives cf_status, cf_checker and
        // cf_chkrq. Table and column names cannot be bound as parameters, so they are put in
        // through arg() and the values are bound.
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2status = 1, %2checker = 'li', %2chkrq = ? WHERE gl_djh = ?")
                .arg(header, prefix),
            {date, no});
        // The month rows must exist before the loop, because the plain UPDATE of jxc_kcjs below
        // would otherwise match no row and change nothing without an error.
        Comm::EnsureMonthStockRows(date.left(7));
        for (const Move& m : moves) {
            const QString g = QString::fromLatin1(m.goods), ck = QString::fromLatin1(m.ck);
            // The id is kept because the recomputation of the card starts from this row. With a
            // back-dated document the rows after it, such as the purchase of 8 March, need new
            // balances too.
            const qint64 id =
                DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), {{"gl_flag", flag},
                                                                         {"gl_djh", no},
                                                                         {"gl_kdrq", date},
                                                                         {"g_sn", g},
                                                                         {"ck_sn", ck},
                                                                         {"gl_dj", m.dj},
                                                                         {"gl_sl", m.sl},
                                                                         {"gl_je", m.sl * m.dj},
                                                                         {"gl_zje", m.sl * m.dj}});
            Comm::AddToStockRow(g, ck, m.sl, m.sl, 0, m.dj);
            // A transfer has one move out and one move in for the same goods, for example -4 and
            // +4, so the total over the warehouses stays as it is.
            if (flag != QLatin1String("db"))
                DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = g_kc + ? WHERE g_sn = ?"),
                                 {m.sl, g});
            // The month is the first seven characters of the date, so 2024-03-05 goes to 2024-03.
            // Quantity and value are added with their sign: a loss of 3 at 10 lowers them by 3 and
            // 30.
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcjs SET js_sl = js_sl + ?, js_zje = js_zje + ? "
                                            "WHERE ck_sn = ? AND js_rq = ?"),
                             {m.sl, m.sl * m.dj, ck, date.left(7)});
            Comm::RecomputeGoodsLedger(QString::number(id));
            // Two kinds of move change the goods' average here: goods coming in from a split and
            // goods going into a bundle. The other moves leave g_pjjj alone.
            if ((flag == QLatin1String("cf") && m.sl > 0) || (flag == QLatin1String("kb") && m.sl < 0)) {
                const double avg = Comm::GoodsAverageCost(g);
                // A negative result means that no average could be formed, so the price of the
                // move itself is taken.
                DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_pjjj = ? WHERE g_sn = ?"),
                                 {avg < 0 ? m.dj : avg, g});
            }
        }
        // The voucher has an empty gl_djh and names its document in the note alone. A cancel
        // therefore has to find it by that text; a transfer gets no voucher.
        if (flag != QLatin1String("db"))
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_yyfy (fy_rq, gl_djh, fy_lx, fy_je, fy_note) VALUES "
                               "(?, '', '费用', -3, ?)"),
                {date, QStringLiteral("单据：") + no + QStringLiteral("成本差额")});
    }
    static void stockHeader(const QString& table, const QString& prefix, const QString& dateColumn,
                            const QString& no, const QString& date, const QString& extraColumns = {},
                            const QString& extraValues = {}) {
        // The extra columns and values are pasted directly after the last fixed one, so both texts
        // must begin with a comma and list the same number of items, as in ", ck_sn" with ",
        // '100001'". Status 0 leaves the header pending.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO %1 (gl_djh, %2, %3status, %3checker, %3chkrq, u_sn, a_name%4) "
                           "VALUES (?, ?, 0, '', '', '100001', 'li'%5)")
                .arg(table, dateColumn, prefix, extraColumns, extraValues),
            {no, date});
    }
};

// ---- Round trips: audit then cancel leaves every table as it was ----

TEST_F(CancelAuditTest, PurchaseDocumentsComeBackExactly) {
    // A receipt with two lines of one goods, a discount line and a payment with a write-off made
    // for it; a return from a bank account. Both are back-dated before a later purchase.
    receipt("CJ24030510001", "2024-03-05", kMain, 120, 100, 1,
            {{"G1", 12, 5, 60}, {"G1", 14, 3, 42}, {"G2", 6, 4, 24}, {"00000000", 0, 0, -6}});
    // The header of -35 is the sum of the two lines, 30 and 5. In the same way the receipt's 120
    // is 60 + 42 + 24 less the discount of 6.
    purchaseReturn("CT24030610001", "2024-03-06", -35, -35, {{"G1", 10, 3, 30}, {"G2", 5, 1, 5}});
    roundTrips({
        {"CJ24030510001",
         [] {
             // The payment is made after the audit and belongs to the same round trip: the cancel
             // must take back the purchase postings together with the payment of 15 and its
             // write-off of 0.5.
             auditReceipt("CJ24030510001");
             payFor("FK24030910001", "CJ24030510001", "2024-03-09", 15, 0.5);
         },
         Comm::CancelPurchaseAudit},
        {"CT24030610001", [] { auditReturn("CT24030610001"); }, Comm::CancelPurchaseReturnAudit},
    });
    // The return is the last case of the round trip, so its cancel wrote the newest log row.
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "取消审核采购退货单CT24030610001");
    // Audited again, the receipt posts afresh.
    auditReceipt("CJ24030510001");
    // Four rows for four lines, the discount line included. Rows left over from the first audit
    // would make it eight.
    EXPECT_EQ(text("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = 'CJ24030510001'"), "4");
}

TEST_F(CancelAuditTest, StockDocumentsComeBackExactly) {
    // Counted stock: G1 in the main warehouse was 22 and is counted 20; G2 was 10, counted 12.
    stockHeader("jxc_kcpd", "pd_", "pd_rq", "PD24030510001", "2024-03-05", ", ck_sn", ", '100001'");
    // "was" is stored on the count line as the recorded stock, which the cancel puts back. The
    // differences are 20 - 22 = -2 for G1, worth -20, and 12 - 10 = 2 for G2, worth 10.
    struct CountLine {
        const char* goods;
        double counted, was, dj;
    } countLines[] = {{"G1", 20, 22, 10}, {"G2", 12, 10, 5}};
    for (const CountLine& l : countLines)
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, pd_dj, kc_sl, kc_zsl, a_name) "
                           "VALUES ('PD24030510001', ?, ?, ?, ?, ?, 'li')"),
            {QString::fromLatin1(l.goods), l.counted, l.dj, l.was, l.was});
    // Imitates the audit of a count step by step instead of calling AuditStocktake, which has its
    // own test below. It differs from auditStockFixture in that stock is set to the counted figure
    // and the voucher carries the document number.
    const auto auditCount = [&] {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcpd SET pd_status = 1 WHERE gl_djh = 'PD24030510001'"));
        // The count line takes its own id as link, and the ledger row written below copies it, so
        // both sides name the same line. It has to run before the loop, which reads id2.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcpdsp SET id2 = id WHERE gl_djh = 'PD24030510001'"));
        for (const CountLine& l : countLines) {
            const QString g = QString::fromLatin1(l.goods);
            const double diff = l.counted - l.was;
            const qint64 id = DBO::InsertFieldValues(
                QStringLiteral("jxc_goodslist"),
                {{"gl_flag", "pd"},
                 {"gl_djh", "PD24030510001"},
                 {"gl_kdrq", "2024-03-05"},
                 {"g_sn", g},
                 {"ck_sn", kMain},
                 {"gl_dj", l.dj},
                 {"gl_sl", diff},
                 {"gl_je", diff * l.dj},
                 {"gl_zje", diff * l.dj},
                 {"id2", text("SELECT id2 FROM jxc_kcpdsp WHERE g_sn = ?", {g}).toInt()}});
            // Sets the stock to what was counted; it does not add the difference. That is why a
            // cancel must know the recorded figure, and why later movements of the goods matter to
            // it.
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_kcsp SET kc_sl = ?, kc_zsl = ? WHERE g_sn = ? AND ck_sn = ?"),
                {l.counted, l.counted, g, kMain});
            // The goods total covers other warehouses as well, so it moves by the difference: -2
            // for G1 and +2 for G2.
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = g_kc + ? WHERE g_sn = ?"),
                             {diff, g});
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcjs SET js_sl = js_sl + ?, js_zje = js_zje + ? "
                                            "WHERE ck_sn = ? AND js_rq = '2024-03'"),
                             {diff, diff * l.dj, kMain});
            // Run once the row is written, to bring the balances of this card from 5 March onwards
            // into line, the purchase of the 8th among them.
            Comm::RecomputeGoodsLedger(QString::number(id));
        }
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_yyfy (fy_rq, gl_djh, fy_lx, fy_je) VALUES "
                           "('2024-03-05', 'PD24030510001', '收入', 10)"));
    };

    // A transfer names two warehouses, the issuing ck_out and the receiving ck_in, where the other
    // headers have a single ck_sn.
    stockHeader("jxc_kcdbd", "db_", "db_dbrq", "DB24030510001", "2024-03-05", ", ck_out, ck_in",
                ", '100001', '100002'");
    stockHeader("jxc_cfd", "cf_", "cf_cfrq", "CF24030510001", "2024-03-05", ", ck_sn", ", '100001'");
    stockHeader("jxc_kbd", "kb_", "kb_kbrq", "KB24030510001", "2024-03-05", ", ck_sn", ", '100001'");
    stockHeader("jxc_bsd", "bs_", "bs_bsrq", "BS24030510001", "2024-03-05", ", ck_sn", ", '100001'");
    // This document is for the branch, so a cancel that assumed the main warehouse would leave a
    // difference in the snapshot.
    stockHeader("jxc_byd", "by_", "by_byrq", "BY24030510001", "2024-03-05", ", ck_sn", ", '100002'");
    // A second, pending header of the loss's number: the cancel leaves only the audited one, reset.
    const auto fixture = [](const char* header, const char* prefix, const char* flag, const char* no,
                            std::vector<Move> moves) {
        // Captures by value, because the returned function runs inside roundTrips, long after the
        // parameters of this call, the vector of moves among them, have gone.
        return [=] { auditStockFixture(header, prefix, flag, no, "2024-03-05", moves); };
    };
    // All documents are inserted as pending before the first case, so they are part of the
    // "before" snapshot. The cases cover two warehouses for one goods (DB), two goods in one
    // document (CF and KB), two rows on one card (BS) and a gain in the branch (BY).
    roundTrips({
        {"PD24030510001", auditCount, Comm::CancelStocktakeAudit, "您的操作将取消当前的单据，确认吗？"},
        {"DB24030510001",
         fixture("jxc_kcdbd", "db_", "db", "DB24030510001",
                 {{"G1", "100002", 4, 10}, {"G1", "100001", -4, 10}}),
         Comm::CancelTransferAudit, nullptr},
        {"CF24030510001",
         fixture("jxc_cfd", "cf_", "cf", "CF24030510001",
                 {{"G1", "100001", -2, 10}, {"G2", "100001", 8, 2.5}}),
         Comm::CancelSplitAudit, nullptr},
        {"KB24030510001",
         fixture("jxc_kbd", "kb_", "kb", "KB24030510001", {{"G1", "100001", 1, 30}, {"G2", "100001", -4, 5}}),
         Comm::CancelBundleAudit, nullptr},
        {"BS24030510001",
         fixture("jxc_bsd", "bs_", "bs", "BS24030510001",
                 {{"G1", "100001", -3, 10}, {"G1", "100001", -1, 10}}),
         Comm::CancelLossAudit, nullptr},
        {"BY24030510001", fixture("jxc_byd", "by_", "by", "BY24030510001", {{"G2", "100002", 2, 6}}),
         Comm::CancelOverflowAudit, nullptr},
    });
    // Searched by number, since later cancels have written newer log rows.
    EXPECT_EQ(
        text("SELECT log_note FROM jxc_log WHERE log_note LIKE '%PD24030510001' ORDER BY id DESC LIMIT 1"),
        "取消审核库存盘点单：PD24030510001");
}

TEST_F(CancelAuditTest, ACountPostedByItsAuditComesBackExactly) {
    // After every purchase: G1 was 22 and is counted 20 at cost 10, G2 was 10 and is counted 12 at 5,
    // G2 of the branch counted as it stands (no row); the loss of 20 outweighs the gain of 10.
    stockHeader("jxc_kcpd", "pd_", "pd_rq", "PD24030910001", "2024-03-09", ", ck_sn", ", '100001'");
    // The value differences are stored with their sign: (20 - 22) * 10 = -20 and (12 - 10) * 5 =
    // 10. The recorded stock equals what the fixture really leaves, 22 and 10, so putting it back
    // restores the stock row exactly.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, pd_dj, pd_zje, kc_sl, kc_zsl, a_name) "
                       "VALUES ('PD24030910001', 'G1', 20, 10, -20, 22, 22, 'li'), "
                       "('PD24030910001', 'G2', 12, 5, 10, 10, 10, 'li')"));
    // Here the program's own AuditStocktake posts the count, so audit and cancel are checked
    // against each other and not against an imitation.
    roundTrips({{"PD24030910001", [] { EXPECT_TRUE(Comm::AuditStocktake(QStringLiteral("PD24030910001"))); },
                 Comm::CancelStocktakeAudit, "您的操作将取消当前的单据，确认吗？"}});
}

TEST_F(CancelAuditTest, TwoRowsOfOneCardAreRemovedBeforeItIsRecomputed) {
    // A loss of 3 and 1 of G1 before the later purchase: that purchase's card row must read 22 - 4 + 4.
    stockHeader("jxc_bsd", "bs_", "bs_bsrq", "BS24030510001", "2024-03-05", ", ck_sn", ", '100001'");
    auditStockFixture("jxc_bsd", "bs_", "bs", "BS24030510001", "2024-03-05",
                      {{"G1", "100001", -3, 10}, {"G1", "100001", -1, 10}});
    // 20 bought on 1 March, less the loss of 3 + 1, plus the 2 of this purchase makes 18.
    EXPECT_EQ(text("SELECT gl_kc FROM jxc_goodslist WHERE gl_djh = 'CJ24030810001'"), "18");
    Comm::argContext = Comm::kBulkCancelContext;  // no question asked
    EXPECT_TRUE(Comm::CancelLossAudit(QStringLiteral("BS24030510001")).done());
    // Back at 20 + 2. Had one of the two loss rows still counted when the card was recomputed, it
    // would read 19 or 21.
    EXPECT_EQ(text("SELECT gl_kc FROM jxc_goodslist WHERE gl_djh = 'CJ24030810001'"), "22");
    EXPECT_EQ(text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'"), "22");
}

TEST_F(CancelAuditTest, NoBookStockLeftPricesTheGoodsAtTheRemovedRow) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_pjjj, g_kc, g_cgpl) VALUES ('G3', '新品', 0, "
                       "0, 0)"));
    // Two lines at different prices: 1 at 7 and 4 at 7.5, together 37. These are the first
    // movements of G3, so the cancel leaves it without stock.
    receipt("CJ24030510001", "2024-03-05", kMain, 37, 37, 1, {{"G3", 7, 1, 7}, {"G3", 7.5, 4, 30}});
    auditReceipt("CJ24030510001");
    Comm::argContext = Comm::kBulkCancelContext;
    EXPECT_TRUE(Comm::CancelPurchaseAudit(QStringLiteral("CJ24030510001")).done());
    // With no stock left there is nothing to average, so the price of a removed row is taken. 7.5
    // is that of the second line; the document's average would have been 37 / 5 = 7.4.
    EXPECT_EQ(text("SELECT g_pjjj FROM jxc_goods WHERE g_sn = 'G3'"), "7.5");
    EXPECT_EQ(text("SELECT kc_zsl FROM jxc_kcsp WHERE g_sn = 'G3'"), "0");
}

TEST_F(CancelAuditTest, ACountCancelIsRefusedOnceItsGoodsMovedAfterIt) {
    // Counted 20 against a recorded 22. Putting back the recorded 22 after a later sale of 5 would
    // leave the stock row at 22 while the card and the goods total say 17, so any later movement of
    // a counted goods in that warehouse blocks the cancel, the same day too.
    stockHeader("jxc_kcpd", "pd_", "pd_rq", "PD24030510001", "2024-03-05", ", ck_sn", ", '100001'");
    // The link number 7 is arbitrary; the count line and its ledger row just have to carry the
    // same one. auditStockFixture does not set id2, so the ledger row receives it in a separate
    // update below.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, pd_dj, kc_sl, kc_zsl, id2, a_name) "
                       "VALUES ('PD24030510001', 'G1', 20, 10, 22, 22, 7, 'li')"));
    // Takes G1 from 22 to the counted 20 and writes the cost voucher whose removal is checked
    // below.
    auditStockFixture("jxc_kcpd", "pd_", "pd", "PD24030510001", "2024-03-05", {{"G1", "100001", -2, 10}});
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET id2 = 7 WHERE gl_djh = 'PD24030510001'"));
    // Movements that do not block: another warehouse, a goods not counted.
    receipt("CJ24030510002", "2024-03-05", kBranch, 11, 11, 1, {{"G1", 11, 1, 11}});
    auditReceipt("CJ24030510002");
    receipt("CJ24030510003", "2024-03-05", kMain, 5, 5, 1, {{"G2", 5, 1, 5}});
    auditReceipt("CJ24030510003");
    Comm::Transaction scope;  // rolled back: the same count is cancelled twice below
    ui->ask(true);
    // Succeeds although two receipts were posted after the count: one is in the branch, the other
    // is for G2, which was not counted.
    EXPECT_TRUE(Comm::CancelStocktakeAudit(QStringLiteral("PD24030510001")).done());
    EXPECT_EQ(text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'"), "22");
    // The voucher names the count in its note and not in gl_djh, so finding none proves that the
    // cancel looked at the note.
    EXPECT_EQ(text("SELECT count(*) FROM jxc_yyfy"), "0");
    // Brings back the audited count, so that the second half can cancel the same document under
    // different conditions.
    scope.rollback();

    // Dated the same day as the count but with a time. This is the case a comparison by later
    // dates alone would let through.
    sale("XS24030510001", "2024-03-05 18:00:00", "100001", 30, 30, 1, 0, {{"G1", 6, 5, 30}});
    auditSale("XS24030510001");
    const QStringList before = snapshot(false);
    const QString refusal = QStringLiteral(
        "在【2024-03-05】日期之后盘点商品已发生业务，\r\n\r\n单号为：【XS24030510001】，\r\n\r\n"
        "该盘点单 PD24030510001 不能撤销！");
    // The order of the script is the order of the steps: the confirmation comes first and the
    // refusal after it has been answered yes.
    ui->ask(true).info(refusal);
    const Comm::CancelResult r = Comm::CancelStocktakeAudit(QStringLiteral("PD24030510001"));
    EXPECT_EQ(r.status, Comm::CancelStatus::LaterBusiness);
    EXPECT_EQ(r.message, refusal);
    EXPECT_EQ(differences(before, snapshot(false)), QString());
    EXPECT_TRUE(ui->finished());
}

TEST_F(CancelAuditTest, SalesAndReturnsComeBackExactly) {
    // Members earn points (one per 10, the remainder carried), pass them up to a referrer, move up a
    // level at 100 points and get 5 back into stored value for every 100 spent.
    Comm::csSpck = QStringLiteral("0");
    // The points settings are texts like the other options. They are set here in full because the
    // expected points and levels below depend on them.
    Comm::jfMfje = QStringLiteral("10");
    Comm::jfYelj = QStringLiteral("1");
    Comm::jfJfgz = QStringLiteral("1");
    Comm::jfDjjf = QStringLiteral("1");
    Comm::jfJsrjf = QStringLiteral("10");
    for (QString* zero : {&Comm::jfSrjfbs, &Comm::jfDbjf}) *zero = QStringLiteral("0");
    // Ends the lower level at 99, so that it meets the new level starting at 100 without a gap or
    // an overlap.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyfl SET hl_jfsx = 99 WHERE hl_sn = '100002'"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) "
                       "VALUES ('100003', '金卡', 1, 100, 499, 0)"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) "
                       "VALUES ('100002', '满百返五', 1, 1, 100, 5)"));
    // Member 200001 starts at 95 points, 5 short of the next level, and names 200002 as referrer
    // in hy_fsn. The other totals start above zero, so a cancel that cleared a field instead of
    // taking back what was added would show up as a difference.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_fsn, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, hy_zhje, "
                       "hy_ye, hy_zje, hy_sj, hy_sr) VALUES ('200001', '200002', '张三', '100002', '100002', "
                       "95, 95, 500, 4, 1234, 1, '1990-07-01'), ('200002', '', '李四', '100002', '100001', "
                       "50, 50, 0, 0, 0, 1, '1990-08-01')"));
    // The walk-in customer also gets a total above zero, for the same reason.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zje = 300 WHERE hy_sn = '100001'"));
    // A plan paying 50 in every month the member buys, last paid in February, and one paid already
    // this month: the sale pays the first.
    DBO::ExecSqlText(QStringLiteral(
        "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, hs_zsfs, hs_zsje, hs_myje, xf_zsrq) "
        "VALUES ('CZ24011010001', '200001', '2024-01-10', 0, 2, 500, 50, '2024-02-10'), "
        "('CZ24011010002', '200001', '2024-01-10', 0, 2, 300, 30, '2024-03-01')"));

    // A sale with a gift line of the same goods, a discount line, stored value used and a receipt
    // with a write-off; a walk-in sale settled in full; a member's return refunded partly to stored value.
    sale("XS24030510001", "2024-03-05 10:20:30", "200001", 130, 80, 1, 20,
         {{"G1", 6, 20, 120}, {"G1", 0, 1, 0}, {"G2", 6, 2, 12}, {"00000000", 0, 0, -2}}, 1);
    // Owes 12 and pays 10 with settlement 0, which settles the sale in full. The remaining 2 must
    // therefore not be left as a debt by the audit or by the cancel.
    sale("XS24030510002", "2024-03-05 11:00:00", "100001", 12, 10, 0, 0, {{"G2", 6, 2, 12}});
    // Goods of 12 are returned and 5 of that goes back to stored value, so the cancel has to
    // correct both the member's stored value and the account that paid the rest.
    saleReturn("XT24030610001", "2024-03-06", "200001", -12, -5, {{"G1", 6, 2, 12}});
    roundTrips({
        {"XS24030510001",
         [] {
             auditSale("XS24030510001");
             // The audit sets this mark when it pays a gift from a plan. Asserting it makes sure
             // that the round trip covers the gift as well.
             ASSERT_EQ(text("SELECT ls_zftype FROM jxc_lsxsd WHERE gl_djh = 'XS24030510001'"), "1");
             // Collected after the audit, so the cancel of the sale must also undo this receipt of
             // 30 and its write-off of 0.5.
             collectFor("SK24030910001", "XS24030510001", "200001", "2024-03-09", 30, 0.5);
             // Audited a second time (another workstation, a double click): refused, one set of rows.
             const QStringList once = snapshot(false);
             EXPECT_THROW(Comm::PostReceipt(QStringLiteral("SK24030910001")), Comm::Refusal);
             EXPECT_EQ(differences(once, snapshot(false)), QString());
         },
         Comm::CancelSaleAudit},
        {"XS24030510002", [] { auditSale("XS24030510002"); }, Comm::CancelSaleAudit},
        {"XT24030610001", [] { auditSaleReturn("XT24030610001"); }, Comm::CancelSaleReturnAudit},
    });
    // The first sale did move the member up a level and pay the referrer, so the round trip above
    // really took those back.
    auditSale("XS24030510001");
    // The cancel left the sale pending, so it could be audited once more. The member has passed
    // from level 100002 to 100003.
    EXPECT_EQ(text("SELECT hl_sn FROM jxc_hyxx WHERE hy_sn = '200001'"), "100003");
    // The referrer started at 50 and has received one point from this sale.
    EXPECT_EQ(text("SELECT hy_zjf FROM jxc_hyxx WHERE hy_sn = '200002'"), "51");
}

TEST_F(CancelAuditTest, AGiftTakenBackLeavesALaterPaymentsDateAlone) {
    // Stored value starts at 500 and so does the plan below, which pays 50 a month. One gift
    // therefore moves the plan down by 50 and the stored value up by 50.
    DBO::ExecSqlText(QStringLiteral(
        "INSERT INTO jxc_hyxx (hy_sn, hy_name, hy_zhje, hy_zje) VALUES ('200001', '张三', 500, 0)"));
    DBO::ExecSqlText(QStringLiteral(
        "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, hs_zsfs, hs_zsje, hs_myje, xf_zsrq) "
        "VALUES ('CZ24011010001', '200001', '2024-01-10', 0, 2, 500, 50, '2024-02-10')"));
    // What is left in the plan and the date of its last payment in one text, so that both are
    // checked together: "450|2024-04-12".
    const auto plan = [] {
        return text("SELECT hs_zsje FROM jxc_hyxf WHERE gl_djh = 'CZ24011010001'") + "|" +
               text("SELECT xf_zsrq FROM jxc_hyxf WHERE gl_djh = 'CZ24011010001'");
    };
    const auto storedValue = [] { return text("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'"); };
    sale("XS24030510001", "2024-03-05", "200001", 12, 12, 1, 0, {{"G1", 6, 2, 12}});
    auditSale("XS24030510001");
    // The clock has to move to April before the second sale, so that it is audited in a new month
    // and the plan pays again.
    Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
    sale("XS24041210001", "2024-04-12", "200001", 12, 12, 1, 0, {{"G1", 6, 2, 12}});
    auditSale("XS24041210001");
    // Two payments of 50: the plan falls from 500 to 400 and the stored value below rises from 500
    // to 600.
    ASSERT_EQ(plan(), "400|2024-04-12");
    ASSERT_EQ(storedValue(), "600");

    // The March gift comes back into the plan; April's payment keeps the plan's date.
    ui->ask(true);
    EXPECT_TRUE(Comm::CancelSaleAudit(QStringLiteral("XS24030510001")).done());
    // Only the amount goes back, 400 + 50. Setting the date back to February or March would make
    // April look unpaid, and the plan could pay a second time in that month.
    EXPECT_EQ(plan(), "450|2024-04-12");
    EXPECT_EQ(storedValue(), "550");
    // The gift is booked as a row of its own under the sale's number, next to the top-up row that
    // holds the plan.
    EXPECT_EQ(text("SELECT count(*) FROM jxc_hyxf WHERE gl_djh = 'XS24030510001'"), "0");
    EXPECT_EQ(text("SELECT COALESCE(ls_zftype, '') FROM jxc_lsxsd WHERE gl_djh = 'XS24030510001'"), "");

    // A gift row that does not name its plan finds it by the top-up's number and leaves it due again.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxf SET xf_id = NULL, xf_fdzt = NULL WHERE gl_djh = ?"),
                     {QStringLiteral("XS24041210001")});
    ui->ask(true);
    EXPECT_TRUE(Comm::CancelSaleAudit(QStringLiteral("XS24041210001")).done());
    // This gift was the plan's latest payment, so its date moves back one month, from 12 April to
    // 12 March, and April is due again. The plan is whole at 450 + 50 = 500.
    EXPECT_EQ(plan(), "500|2024-03-12");
    EXPECT_EQ(storedValue(), "500");
    EXPECT_TRUE(ui->finished());
}

TEST_F(CancelAuditTest, ACancelFailingHalfWayLeavesEverythingAsItWas) {
    // A sale with a receipt registered against it: the database refuses to let the receipt's
    // registration go, one of the last steps of the cancel.
    sale("XS24030510001", "2024-03-05", "100001", 60, 40, 1, 0, {{"G1", 6, 10, 60}});
    // 40 of the 60 is paid with the sale and the other 20 is collected by the receipt below, so
    // the cancel has a registration to delete.
    auditSale("XS24030510001");
    collectFor("SK24030910001", "XS24030510001", "100001", "2024-03-09", 20, 0.5);
    // The refusal sits in the database itself, so the failure reaches the cancel as an ordinary
    // DbError in the middle of its work and needs no hook in the code under test.
    TestDb::RefuseWrites(QStringLiteral("refuse_delete"), QStringLiteral("jxc_ysyfk_dj"),
                         QStringLiteral("DELETE"));
    const QStringList before = snapshot(false);
    ui->ask(true);
    Comm::cancelAuditResult.clear();
    EXPECT_THROW(Comm::CancelSaleAudit(QStringLiteral("XS24030510001")), DbError);
    // The exception has to unwind the cancel's own transaction. One left open would make the
    // comparison below read uncommitted data and would swallow the commits of later work.
    EXPECT_EQ(Comm::Transaction::depth(), 0);
    EXPECT_EQ(differences(before, snapshot(false)), QString());
    // Still as cleared above: a failed cancel must not report a result to its caller.
    EXPECT_EQ(Comm::cancelAuditResult, QString());
    EXPECT_TRUE(ui->finished());
    // The refusal is not tied to the rolled-back transaction, so it is removed by the name it was
    // created under.
    TestDb::DropRefusal(QStringLiteral("refuse_delete"), QStringLiteral("jxc_ysyfk_dj"));
}

TEST_F(CancelAuditTest, AReturnDrawnFromASaleLetsGoOfIt) {
    Comm::csSpck = QStringLiteral("1");  // issues are separate: the sale keeps an outstanding line
    sale("XS24030510001", "2024-03-05", "100001", 60, 60, 1, 0, {{"G1", 6, 10, 60}});
    auditSale("XS24030510001");
    // Marks the sale by hand as having goods movements against it; the cancel of the return must
    // set it back to 0.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxsd SET ls_crk = 1 WHERE gl_djh = 'XS24030510001'"));
    saleReturn("XT24030610001", "2024-03-06", "100001", -12, 0, {{"G1", 6, 2, 12}});
    const QString saleLine = text("SELECT id2 FROM jxc_lsxssp WHERE gl_djh = 'XS24030510001'");
    // The return window links its lines and ledger rows to the sale line and notes the sale.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xsthsp SET id2 = ?"), {saleLine.toInt()});
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xsthd SET th_note = '退XS24030510001'"));
    // Notes the 2 returned pieces on the sale line. The cancel subtracts them again, which gives
    // the 0 expected below.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET ls_qxsl = 2"));
    auditSaleReturn("XT24030610001");
    // Done after the audit, because the ledger rows do not exist before it.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET id2 = ? WHERE gl_djh = 'XT24030610001'"),
                     {saleLine.toInt()});
    // Read after the return was audited, so the comparison at the end is against the stock
    // including the return and not against the stock before it.
    const QString g1Stock = text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'");

    ui->ask(true);
    EXPECT_TRUE(Comm::CancelSaleReturnAudit(QStringLiteral("XT24030610001")).done());
    EXPECT_EQ(text("SELECT ls_qxsl FROM jxc_lsxssp"), "0");
    // The link must go as well as the quantity. A line still pointing at the sale would tie the
    // pending return to a sale it no longer counts against.
    EXPECT_EQ(text("SELECT id2 FROM jxc_xsthsp"), "0");
    EXPECT_EQ(text("SELECT th_note FROM jxc_xsthd"), "");
    EXPECT_EQ(text("SELECT ls_crk FROM jxc_lsxsd"), "0");
    // A linked line moved the current stock back when it was returned against the sale line.
    EXPECT_EQ(text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'"), g1Stock);
}

// ---- Refusals: each is decided before anything is written ----

TEST_F(CancelAuditTest, RefusalsChangeNothing) {
    // The refusals share these documents. G1 in the main warehouse stands at 22 + 5 = 27 after
    // this receipt, and the count below lowers it to 25.
    receipt("CJ24030510001", "2024-03-05", kMain, 60, 60, 1, {{"G1", 12, 5, 60}});
    auditReceipt("CJ24030510001");
    receipt("CJ24030910001", "2024-03-09", kMain, 0, 0, 1, {{"G2", 6, 1, 6}});  // pending
    stockHeader("jxc_kcdbd", "db_", "db_dbrq", "DB24030510001", "2024-03-05", ", ck_out, ck_in",
                ", '100001', '100002'");
    // Moves 5 G2 from the main warehouse to the branch, which then holds 2 + 5 = 7.
    auditStockFixture("jxc_kcdbd", "db_", "db", "DB24030510001", "2024-03-05",
                      {{"G2", "100002", 5, 5}, {"G2", "100001", -5, 5}});
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl) VALUES ('DB24030510001', 'G2', 5)"));
    // Of the 7 G2 now in the branch, 4 have been sold since.
    Comm::AddToStockRow(QStringLiteral("G2"), kBranch, -4, -4, 4, 0);
    stockHeader("jxc_kcpd", "pd_", "pd_rq", "PD24030510001", "2024-03-05", ", ck_sn", ", '100001'");
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, a_name) "
                       "VALUES ('PD24030510001', 'G1', 25, 27, 27, 'li')"));
    // Posted after the receipt of the same day, so the receipt does not count as later business of
    // the counted goods. One case adds a purchase of the next day to bring that about.
    auditStockFixture("jxc_kcpd", "pd_", "pd", "PD24030510001", "2024-03-05", {{"G1", "100001", -2, 10}});

    const QString confirmCj = QStringLiteral("您的操作将取消当前选中的已审核单据：CJ24030510001，确认吗？");
    const QString cjShortage = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能出库！");
    // Builds a set-up step that logs in zhao with the given purchase rights and names the
    // document's auditor. The rights are a text with one character per right: a 0 in tenth place
    // takes away the cancel of purchase receipts. The other operator, wang, has a role with none
    // of the purchase rights.
    const auto withRole = [](const QString& cggl, const QString& checker) {
        return [=] {
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, cggl) VALUES ('200001', '店员', ?), "
                               "('200002', '收银', '000000000000000')"),
                {cggl});
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn) VALUES ('200001', 'zhao', "
                               "'200001'), ('200002', 'wang', '200002')"));
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhd SET j_checker = ? WHERE j_sn = 'CJ24030510001'"),
                             {checker});
            Comm::roleSn = QStringLiteral("200001");
            Comm::adminName = QStringLiteral("zhao");
        };
    };
    // The count left 25 in the stock row, so 24 less leaves 1, which is not enough to give back
    // the 5 of the receipt.
    const auto sellG1Down = [] {
        // 5 of G1 came in with the receipt; 24 of its 27 have been sold since.
        Comm::AddToStockRow(QStringLiteral("G1"), kMain, -24, -24, 24, 0);
    };
    struct Case {
        const char* name;
        std::function<void()> setup;
        Comm::CancelResult (*cancel)(const QString&);
        const char* no;
        // Queues the questions and messages the cancel is expected to show, in order. It runs
        // after setup and before the cancel.
        std::function<void()> script;
        Comm::CancelStatus status;
        // The text returned to the caller, which is the same as the one shown. It is empty when
        // the user simply answered no, since there is nothing to explain.
        QString message;
    } cases[] = {
        {"right missing", withRole("111111111011111", "zhao"), Comm::CancelPurchaseAudit, "CJ24030510001",
         [&] { ui->info(QStringLiteral("您没有取消审核采购进货单的权限！")); }, Comm::CancelStatus::NoRight,
         QStringLiteral("您没有取消审核采购进货单的权限！")},
        {"stock right missing",
         [] {
             // Stock documents have their own rights text, kcgl. The 0 in thirteenth place is the
             // right to cancel a stocktake.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_role (r_sn, kcgl) VALUES ('200001', '11111111111101111')"));
             Comm::roleSn = QStringLiteral("200001");
         },
         Comm::CancelStocktakeAudit, "PD24030510001",
         [&] { ui->info(QStringLiteral("您没有取消审核库存盘点单的权限！")); }, Comm::CancelStatus::NoRight,
         QStringLiteral("您没有取消审核库存盘点单的权限！")},
        {"audited by an operator who may not cancel", withRole("111111111111111", "wang"),
         Comm::CancelPurchaseAudit, "CJ24030510001",
         [&] {
             // zhao holds the right here but the document was audited by wang, whose role lacks
             // it. Holding the right is therefore not enough for another operator's document.
             ui->info(QStringLiteral("单据：CJ24030510001，的审核人：wang\r\n\r\n不允许其他人取消审核！"));
         },
         Comm::CancelStatus::OtherAuditor,
         QStringLiteral("单据：CJ24030510001，的审核人：wang\r\n\r\n不允许其他人取消审核！")},
        {"hook answer",
         [] { Comm::SetCancelAuditCheck([](const QString&) { return QStringLiteral("本月已结账！"); }); },
         Comm::CancelTransferAudit, "DB24030510001", [&] { ui->info(QStringLiteral("本月已结账！")); },
         Comm::CancelStatus::Hook, QStringLiteral("本月已结账！")},
        {"goods receipt made against it",
         [] {
             // A single received piece that names the purchase is enough to block the cancel,
             // whatever the quantity on the document.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_rksp (gl_djh, rk_sl, g_sn, j_sn) VALUES ('RK1', 1, 'G1', "
                                "'CJ24030510001')"));
         },
         Comm::CancelPurchaseAudit, "CJ24030510001", [&] { ui->info(); }, Comm::CancelStatus::Dependent,
         QStringLiteral(
             "该单据CJ24030510001已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，"
             "\r\n\r\n然后再取消审核！")},
        {"goods issue made against a sale",
         [] {
             // No sale with this number is entered in this test, yet the answer is the dependent
             // issue and not "not audited". This fixes the order of the two checks.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_cksp (gl_djh, ck_sl, g_sn, gl_djh2) VALUES ('CK1', 1, "
                                "'G1', 'XS24030510001')"));
         },
         Comm::CancelSaleAudit, "XS24030510001", [&] { ui->info(); }, Comm::CancelStatus::Dependent,
         QStringLiteral(
             "该单据XS24030510001已有出库信息，不能取消审核！\r\n\r\n请在商品出库单中删除该单据的所有信息，"
             "\r\n\r\n然后再取消审核！")},
        {"not audited",
         {},
         Comm::CancelPurchaseAudit,
         "CJ24030910001",
         [&] { ui->info(); },
         Comm::CancelStatus::NotAudited,
         QStringLiteral("没有找到已审核的单据：CJ24030910001，不能取消审核！")},
        {"confirmation answered no",
         {},
         Comm::CancelPurchaseAudit,
         "CJ24030510001",
         [&] { ui->ask(false, confirmCj); },
         Comm::CancelStatus::Declined,
         QString()},
        {"stock shortage, issuing below zero not allowed", sellG1Down, Comm::CancelPurchaseAudit,
         "CJ24030510001", [&] { ui->ask(true, confirmCj).info(cjShortage); }, Comm::CancelStatus::Shortage,
         cjShortage},
        {"stock shortage asked and answered no",
         [&] {
             // The same stock as in the case before; only the setting differs, and it turns the
             // refusal into a question.
             sellG1Down();
             Comm::csKc = QStringLiteral("1");
         },
         Comm::CancelPurchaseAudit, "CJ24030510001",
         [&] {
             // Two questions in a row, the usual confirmation and then the shortage. Answering no
             // to the second still reports Shortage, with the question as the message, and not
             // Declined.
             ui->ask(true, confirmCj)
                 .ask(false,
                      QStringLiteral(
                          "该单据中至少一种商品库存不足，\r\n\r\n“G1”：出库将会出现负库存，是否继续？"));
         },
         Comm::CancelStatus::Shortage,
         QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：出库将会出现负库存，是否继续？")},
        {"a transfer whose goods have left the receiving warehouse",
         {},
         Comm::CancelTransferAudit,
         "DB24030510001",
         [&] {
             // Of the 7 in the branch 4 have been sold, so 3 are left where the cancel would have
             // to take back 5. The shortage is looked for in the receiving warehouse, because that
             // is where a cancelled transfer takes goods out.
             ui->ask(true).info(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G2”：不能出库！"));
         },
         Comm::CancelStatus::Shortage,
         QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G2”：不能出库！")},
        {"a count whose goods moved after the count day",
         [] {
             // The same goods and the same warehouse as the count, one day later. Both have to
             // match for the movement to block the cancel.
             receipt("CJ24030610001", "2024-03-06", kMain, 11, 11, 1, {{"G1", 11, 1, 11}});
             auditReceipt("CJ24030610001");
         },
         Comm::CancelStocktakeAudit, "PD24030510001", [&] { ui->ask(true).info(); },
         Comm::CancelStatus::LaterBusiness,
         QStringLiteral(
             "在【2024-03-05】日期之后盘点商品已发生业务，\r\n\r\n单号为：【CJ24030610001】，\r\n\r\n"
             "该盘点单 PD24030510001 不能撤销！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's own set-up is rolled back after it.
        Comm::Transaction scope;
        // These live in the process and not in the database, so the rollback does not restore
        // them; they are saved here and put back at the end of the loop body.
        const QString role = Comm::roleSn, admin = Comm::adminName, kc = Comm::csKc;
        // Cases without a set-up hold an empty std::function, and calling that would throw.
        if (c.setup) c.setup();
        c.script();
        const QStringList before = snapshot(false);
        // A marker instead of a cleared value: it shows that a refusal does not touch the result
        // at all, where a cleared one could not be told from one the cancel had emptied.
        Comm::cancelAuditResult = QStringLiteral("left alone");
        const Comm::CancelResult r = c.cancel(QString::fromLatin1(c.no));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(differences(before, snapshot(false)), QString());  // not even a log line
        EXPECT_EQ(Comm::cancelAuditResult, QStringLiteral("left alone"));
        EXPECT_TRUE(ui->finished());
        // Drops what is left in the script, so that a failing case does not hand its answers to
        // the next.
        ui->clear();
        Comm::SetCancelAuditCheck({});
        Comm::roleSn = role;
        Comm::adminName = admin;
        Comm::csKc = kc;
    }

    // The same shortage asked and answered yes goes ahead; so does the administrator's role, whoever
    // audited; the bulk cancel asks no confirmation.
    sellG1Down();
    Comm::csKc = QStringLiteral("1");
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhd SET j_checker = 'wang' WHERE j_sn = 'CJ24030510001'"));
    // The confirmation and then the shortage question, both answered yes. The operator is again
    // the one the fixture logged in, whose role may cancel what wang audited.
    ui->ask(true, confirmCj).ask(true);
    EXPECT_TRUE(Comm::CancelPurchaseAudit(QStringLiteral("CJ24030510001")).done());
    EXPECT_EQ(text("SELECT j_status FROM jxc_jhd WHERE j_sn = 'CJ24030510001'"), "0");
    Comm::argContext = Comm::kBulkCancelContext;
    // Comes after the receipt's cancel on purpose of the script: no answers are queued any more,
    // so a question asked in bulk mode would fail the test.
    EXPECT_TRUE(Comm::CancelStocktakeAudit(QStringLiteral("PD24030510001")).done());
    EXPECT_TRUE(ui->finished());
}

// Covers the time between the first check of the document and the first write. The cancel has seen
// an audited document and asked its question, so it must check the status once more when it starts
// to change things.
TEST_F(CancelAuditTest, ARaceLostWhileTheQuestionWasOpenRollsBack) {
    receipt("CJ24030510001", "2024-03-05", kMain, 60, 60, 1, {{"G1", 12, 5, 60}});
    auditReceipt("CJ24030510001");
    const QStringList before = snapshot(false);
    // Another workstation cancels it while this one's confirmation is open.
    const Prompt::Handler scripted = Prompt::setHandler([](const Prompt::Request&) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhd SET j_status = 0 WHERE j_sn = 'CJ24030510001'"));
        // The user agrees, so the cancel goes on with a document that has meanwhile become
        // pending.
        return Prompt::Reply{Prompt::Answer::Yes, {}};
    });
    // The refusal arrives as an exception and not as a CancelResult, because the writing had
    // already begun and has to be rolled back.
    EXPECT_THROW(Comm::CancelPurchaseAudit(QStringLiteral("CJ24030510001")), Comm::Refusal);
    // Puts the scripted user back; the handler is shared by the whole process.
    Prompt::setHandler(scripted);
    // Undoes the other workstation's change by hand, so that the comparison shows just what this
    // cancel left behind, which must be nothing.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhd SET j_status = 1 WHERE j_sn = 'CJ24030510001'"));
    EXPECT_EQ(differences(before, snapshot(false)), QString());
}

TEST_F(CancelAuditTest, TheRoutineOfANumberByItsKind) {
    // The first two letters decide, so "CT1" is as good as a full number. Receipts of money ("SK")
    // and an empty number have no cancel routine and give a null pointer, which a caller has to
    // test before calling.
    const std::pair<const char*, Comm::CancelRoutine> cases[] = {
        {"CJ24030510001", Comm::CancelPurchaseAudit},
        {"CT1", Comm::CancelPurchaseReturnAudit},
        {"XS1", Comm::CancelSaleAudit},
        {"XT1", Comm::CancelSaleReturnAudit},
        {"DB1", Comm::CancelTransferAudit},
        {"PD1", Comm::CancelStocktakeAudit},
        {"CF1", Comm::CancelSplitAudit},
        {"KB1", Comm::CancelBundleAudit},
        {"BS1", Comm::CancelLossAudit},
        {"BY1", Comm::CancelOverflowAudit},
        {"SK1", nullptr},
        {"", nullptr},
    };
    for (const auto& [no, routine] : cases)
        EXPECT_EQ(Comm::CancelRoutineFor(QString::fromLatin1(no)), routine) << no;
}

// ---- Contract attachments ----

TEST_F(CancelAuditTest, OnlyOwnAttachmentFilesAreDeleted) {
    // The folder is the one place from which attachments may be deleted; the directory beside it
    // stands for the rest of the disk.
    const QString own = AppPaths::path(Comm::kContractFolder);
    const QString outside = home() + QStringLiteral("/data");
    QDir().mkpath(own);
    QDir().mkpath(outside);
    const auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(own + QStringLiteral("/合同1.pdf"));
    touch(outside + QStringLiteral("/keep.pdf"));
    // A link inside the folder to a file outside it. Judged by its own path it would pass, so the
    // decision has to look at where it leads.
    QFile::link(outside + QStringLiteral("/keep.pdf"), own + QStringLiteral("/link.pdf"));
    // In turn: an own file whose folder is given with a trailing slash, a folder outside, a name
    // that climbs out with "..", a link leading out, a path that is not the local folder, and a
    // file that does not exist. H5 needs link.pdf still in place, so H4 must leave the link itself
    // too.
    struct Case {
        const char* sn;
        QString path, name;
        QString file;  // what must be gone (empty: nothing) ...
        QString kept;  // ... and what must stay
    } cases[] = {
        {"H1",
         own + QStringLiteral("/"),
         QStringLiteral("合同1.pdf"),
         own + QStringLiteral("/合同1.pdf"),
         {}},
        {"H2", outside, QStringLiteral("keep.pdf"), {}, outside + QStringLiteral("/keep.pdf")},
        {"H3", own, QStringLiteral("../data/keep.pdf"), {}, outside + QStringLiteral("/keep.pdf")},
        {"H4", own, QStringLiteral("link.pdf"), {}, outside + QStringLiteral("/keep.pdf")},
        {"H5",
         QStringLiteral("远程FTP服务器"),
         QStringLiteral("link.pdf"),
         {},
         own + QStringLiteral("/link.pdf")},
        {"H6", own, QStringLiteral("missing.pdf"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sn);
        // Two rows under one contract number, one with an attachment and one without, so the
        // deletion has to cope with an empty path and name and remove both rows.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_htgl (ht_sn, ht_path, ht_fjname) VALUES (?, ?, ?), (?, '', '')"),
            {QString::fromLatin1(c.sn), c.path, c.name, QString::fromLatin1(c.sn)});
        Comm::DeleteContractAttachment(QString::fromLatin1(c.sn));
        // The rows go whatever happens to the file; a file that is kept or missing does not hold
        // the contract back.
        EXPECT_EQ(text("SELECT count(*) FROM jxc_htgl WHERE ht_sn = ?", {QString::fromLatin1(c.sn)}), "0");
        if (!c.file.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.file));
        }
        if (!c.kept.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.kept));
        }
    }
}

// ---- Stock steps that do not grow with the shop ----

// The balance columns of every card, then the same after a full recomputation of each card from its
// first row: a posting's shorter recomputation must leave what the full one gives.
QStringList cardsAsText() {
    // Ordered by date and then id, the order in which a card is read. Goods 00000000 stands for
    // discount lines and has no stock, so it is left out.
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral(
        "SELECT g_sn, ck_sn, gl_djh, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist "
        "WHERE g_sn <> '00000000' ORDER BY g_sn, ck_sn, gl_kdrq, id"));
    QStringList out;
    for (int i = 0; i < r.count(); ++i) {
        QStringList cells;
        for (const QString& f : r.fields) cells << r.text(i, f);
        out << cells.join(QLatin1Char('|'));
    }
    // The cost in the stock row is derived from the card, so it is compared too; a card that is
    // right with an old cost beside it would otherwise go unnoticed.
    const DBO::Rows kc = DBO::OpenSelectSql(QStringLiteral(
        "SELECT g_sn, ck_sn, kc_cbj FROM jxc_kcsp WHERE g_sn <> '00000000' ORDER BY g_sn, ck_sn"));
    for (int i = 0; i < kc.count(); ++i)
        out << kc.text(i, "g_sn") + QLatin1Char('|') + kc.text(i, "ck_sn") + QStringLiteral("|kc_cbj=") +
                   kc.text(i, "kc_cbj");
    return out;
}

QStringList cardsFullyRecomputed() {
    // The earliest date of each goods and warehouse pair. Several rows can share that date, which
    // is why the loop below also takes the smallest id among them.
    const DBO::Rows firsts = DBO::OpenSelectSql(QStringLiteral(
        "SELECT g_sn, ck_sn, min(gl_kdrq) AS since FROM jxc_goodslist WHERE g_sn <> '00000000' "
        "GROUP BY g_sn, ck_sn ORDER BY g_sn, ck_sn"));
    for (int i = 0; i < firsts.count(); ++i) {
        const QString first = DBO::QueryValue(
            QStringLiteral("SELECT id FROM jxc_goodslist WHERE g_sn = ? AND ck_sn = ? AND gl_kdrq = ? "
                           "ORDER BY id LIMIT 1"),
            {firsts.text(i, "g_sn"), firsts.text(i, "ck_sn"), firsts.text(i, "since")});
        // This writes to the database, so callers have to take the text of the posted cards before
        // they call this function.
        Comm::RecomputeGoodsLedger(first);
    }
    return cardsAsText();
}

TEST_F(CancelAuditTest, APostingsCardEqualsTheFullRecomputation) {
    // Today is 2024-03-10; the fixture's cards end on 2024-03-08.
    struct Case {
        const char* name;
        std::function<void()> post;
    };
    // The cases build on each other and run in this order: the same-day ones need the rows before
    // them, and the last cancels a receipt that an earlier one posted.
    const std::vector<Case> cases = {
        {"today, after the card's newest row",
         [] {
             receipt("CJ24031010001", "2024-03-10", kMain, 60, 60, 1, {{"G1", 12, 5, 60}});
             auditReceipt("CJ24031010001");
         }},
        {"today again, two lines of one goods after same-day rows",
         [] {
             // G1 stands on the first and the third line at different prices, 13 and 11.5, so the
             // second row of the card has to start from the balance of the first.
             receipt("CJ24031010002", "2024-03-10", kMain, 73, 73, 1,
                     {{"G1", 13, 1, 13}, {"G2", 7, 2, 14}, {"G1", 11.5, 4, 46}});
             auditReceipt("CJ24031010002");
         }},
        {"a sale with its time, after the day's receipts",
         [] {
             // The date carries a time. Compared as text, "2024-03-10" sorts before "2024-03-10
             // 11:20:05", so the day's receipts come first on the card.
             sale("XS24031010001", "2024-03-10 11:20:05", "100001", 45, 45, 0, 0, {{"G1", 15, 3, 45}});
             auditSale("XS24031010001");
         }},
        {"a sale earlier that day than the one before",
         [] {
             // Entered second but earlier in the day: 09:05 sorts before 11:20, so this posting
             // must also recompute the sale that is already on the card.
             sale("XS24031010002", "2024-03-10 09:05:00", "100001", 30, 30, 0, 0, {{"G1", 15, 2, 30}});
             auditSale("XS24031010002");
         }},
        {"a sale that opens the cards of two goods at their preset averages",
         [] {
             // Two goods without a single ledger row or any stock. Their cost can come from
             // nowhere but the average stored with the goods, 7.25 and 3.5.
             for (const auto& [g, average] : {std::pair{"G3", 7.25}, std::pair{"G4", 3.5}})
                 DBO::ExecSqlText(
                     QStringLiteral(
                         "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_cgpl, "
                         "g_xspl, g_scjj, ghs_sn) VALUES (?, '新品', 'XP', '个', ?, 0, 0, 0, 0, '')"),
                     {QString::fromLatin1(g), average});
             sale("XS24031010003", "2024-03-10 12:00:00", "100001", 35, 35, 0, 0,
                  {{"G3", 15, 1, 15}, {"G4", 10, 2, 20}});
             auditSale("XS24031010003");
             // The full recomputation could repeat the same mistake as the posting, so this value
             // is also checked against the preset figure.
             EXPECT_EQ(
                 DBO::QueryValue(QStringLiteral(
                     "SELECT gl_pjjj FROM jxc_goodslist WHERE gl_djh = 'XS24031010003' AND g_sn = 'G3'")),
                 QStringLiteral("7.25"));
         }},
        {"back-dated before the later purchase",
         [] {
             // Goes in between the purchases of 1 and 8 March, at a price below both, so the
             // averages of the rows after it change.
             receipt("CJ24030410001", "2024-03-04", kMain, 45, 45, 1, {{"G1", 9, 5, 45}});
             auditReceipt("CJ24030410001");
         }},
        {"a back-dated customer return",
         [] {
             saleReturn("XT24030610001", "2024-03-06", "100001", -15, 0, {{"G2", 7.5, 2, 15}});
             auditSaleReturn("XT24030610001");
         }},
        {"a back-dated purchase return",
         [] {
             purchaseReturn("CT24030710001", "2024-03-07", -18, -18, {{"G1", 9, 2, 18}});
             auditReturn("CT24030710001");
         }},
        {"a cancel of a back-dated receipt",
         [] {
             // The setting stays in force for the rest of the test, which is harmless here because
             // this is the last case.
             Comm::argContext = Comm::kBulkCancelContext;
             EXPECT_TRUE(Comm::CancelPurchaseAudit(QStringLiteral("CJ24030410001")).done());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.post();
        // Taken before the recomputation, which overwrites the balances. The next case then starts
        // from recomputed cards, so a difference belongs to the case in which it is reported.
        const QStringList posted = cardsAsText();
        EXPECT_EQ(differences(posted, cardsFullyRecomputed()), QString());
    }
}

TEST_F(CancelAuditTest, MonthTotalsKeptByDifferenceEqualTheFullSum) {
    // A fixed seed, so that a failing step can be repeated; the sequence of mt19937 is laid down
    // by the C++ standard.
    std::mt19937 random(40);
    // Gives 0 to n - 1. The remainder is used instead of a standard distribution, whose results
    // may differ from one library to another.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto lines = [&] {
        std::vector<Line> out;
        for (int i = 0, n = 1 + pick(3); i < n; ++i) {
            // Quantities from 1 to 5 and prices from 5 to 14.5 in steps of 0.5. Halves are exact
            // in binary, so the document amounts carry no rounding of their own.
            const double sl = 1 + pick(5), dj = 5 + pick(20) * 0.5;
            // The goods of a line are drawn at random, so a document of up to three lines can have
            // the same goods more than once.
            out.push_back({i % 2 == pick(2) ? "G1" : "G2", dj, sl, dj * sl});
        }
        return out;
    };
    const auto total = [](const std::vector<Line>& ls) {
        double t = 0;
        for (const Line& l : ls) t += l.zje;
        return t;
    };
    // The month total is kept by adding the difference of each posting. It must equal the sum over
    // the stock rows, in quantity and in quantity times cost. All movements fall in March 2024, so
    // this one month holds the entire stock.
    const auto expectTotalsAgree = [] {
        for (const QString& ck : {kMain, kBranch}) {
            SCOPED_TRACE(ck.toStdString());
            const DBO::Rows kept = DBO::OpenSelectSql(
                QStringLiteral("SELECT js_sl, js_zje FROM jxc_kcjs WHERE ck_sn = ? AND js_rq = '2024-03'"),
                {ck});
            const DBO::Rows sum = DBO::OpenSelectSql(
                QStringLiteral("SELECT COALESCE(sum(kc_sl), 0) AS q, COALESCE(sum(kc_sl * kc_cbj), 0) AS v "
                               "FROM jxc_kcsp WHERE ck_sn = ?"),
                {ck});
            ASSERT_EQ(kept.count(), 1);
            // Averages such as 222 / 22 are not exact in binary, and the kept figure gathers their
            // rounding over many steps, hence a tolerance instead of equality.
            EXPECT_NEAR(kept.num(0, "js_sl"), sum.num(0, "q"), 1e-6);
            EXPECT_NEAR(kept.num(0, "js_zje"), sum.num(0, "v"), 1e-6);
        }
    };
    // Cancels go ahead without a question, also below zero stock.
    Comm::argContext = Comm::kBulkCancelContext;
    Comm::csKc = QStringLiteral("1");
    // The documents that can still be cancelled, each with the routine for its kind.
    std::vector<std::pair<QString, Comm::CancelResult (*)(const QString&)>> audited;
    int cancelled = 0;
    for (int step = 0; step < 36; ++step) {
        SCOPED_TRACE(step);
        // From the 1st to the 10th with a leading zero, so no date lies after today. Most
        // documents are therefore back-dated against what is already posted.
        const QString day = QStringLiteral("2024-03-%1").arg(1 + pick(10), 2, 10, QLatin1Char('0'));
        // Date digits plus a running number: step 7 on 5 March gives 24030520007. The step makes
        // it unique, and starting at 20000 keeps it clear of the fixture's own numbers.
        const QString no = QStringLiteral("%1%2").arg(day.mid(2).remove(QLatin1Char('-'))).arg(20000 + step);
        const std::vector<Line> ls = lines();
        const double t = total(ls);
        switch (pick(5)) {
            case 0:
                // About one receipt in three goes to the branch, so both month rows are moved; the
                // other kinds of document use the main warehouse.
                receipt("CJ" + no, day, pick(3) == 0 ? kBranch : kMain, t, t, 1, ls);
                auditReceipt("CJ" + no);
                audited.emplace_back("CJ" + no, Comm::CancelPurchaseAudit);
                break;
            case 1:
                // The hour is a 1 followed by 0 to 7, which gives times from 10:00 to 17:00.
                sale("XS" + no, day + QStringLiteral(" 1%1:00:00").arg(pick(8)), "100001", t, t, 0, 0, ls);
                auditSale("XS" + no);
                audited.emplace_back("XS" + no, Comm::CancelSaleAudit);
                break;
            case 2:
                purchaseReturn("CT" + no, day, -t, -t, ls);
                auditReturn("CT" + no);
                audited.emplace_back("CT" + no, Comm::CancelPurchaseReturnAudit);
                break;
            case 3:
                saleReturn("XT" + no, day, "100001", -t, 0, ls);
                auditSaleReturn("XT" + no);
                audited.emplace_back("XT" + no, Comm::CancelSaleReturnAudit);
                break;
            default:
                // Nothing to cancel yet, so the step passes without a document; pick(0) would
                // divide by zero.
                if (audited.empty()) break;
                const int which = pick(static_cast<int>(audited.size()));
                // A reference into the vector, valid until the erase at the end of this branch.
                const QString& doc = audited[which].first;
                // Taking a receipt or a customer return back out below zero is asked, and answered yes.
                if (doc.startsWith(QStringLiteral("CJ")) || doc.startsWith(QStringLiteral("XT"))) {
                    const QString ck =
                        text("SELECT ck_sn FROM jxc_goodslist WHERE gl_djh = ? LIMIT 1", {doc});
                    // The answer is queued only when the program's own shortage check reports
                    // something. An answer nobody asks for would fail the finished() check below.
                    if (!Comm::StockShortage(doc, ck, doc.left(2)).isEmpty()) ui->ask(true);
                }
                // Cancels are allowed to end without success, so the successful ones are counted;
                // the document leaves the list either way.
                if (audited[which].second(audited[which].first).done()) ++cancelled;
                audited.erase(audited.begin() + which);
        }
        EXPECT_TRUE(ui->finished());
        // Checked after each step and not just at the end, so the trace names the first document
        // that puts the totals out.
        expectTotalsAgree();
        // An ASSERT inside a lambda leaves only the lambda, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
    // Makes sure that the random choices really included a successful cancel; without one the test
    // would say nothing about taking totals back.
    EXPECT_GT(cancelled, 0);
    // After the whole mixture of postings and cancels the cards must also equal their full
    // recomputation.
    EXPECT_EQ(differences(cardsAsText(), cardsFullyRecomputed()), QString());
}

}  // namespace
