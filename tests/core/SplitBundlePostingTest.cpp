/*
 * Checks how split and bundle documents are posted: the stock they move, the ledger rows, the
 * averaged costs, the voucher for a difference in value, and the way back after a cancel or a
 * failure. Each test writes pending documents straight into the tables, audits them through
 * Comm::AuditSplit or Comm::AuditBundle, and reads the results back as joined texts. Stock a
 * document needs has to be set up before its audit. Where nothing may change, table snapshots from
 * before and after are compared.
 */
#include <QDateTime>
#include <ostream>
#include <vector>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommStockDocPost.h"
#include "tests/core/PostingFixture.h"

// Failures show the texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Warehouse codes, as in ck_sn. The columns u_sn and de_sn hold 100001 as well, so that value in
// an expected text is not always the warehouse.
const QString kMain = QStringLiteral("100001");
const QString kBranch = QStringLiteral("100002");

// One line of a document: dj is the price, sl the quantity, and document() stores dj × sl as the
// line's total. The line's warehouse may differ from the header's.
struct Component {
    const char* goods;
    const char* ck;
    double dj, sl;
};

// Splits and bundles on 5 March 2024: G1 has 10 at cost 10 in the main warehouse; G2, G3, G4 have no
// stock yet.
class SplitBundlePostingTest : public PostingFixture {
protected:
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 10));
        // Only the branch is added: every document's header names 100001, which has to be there
        // already.
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_default) VALUES ('100002', '分仓库', 0)");
        for (const char* g : {"G1", "G2", "G3", "G4"})
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc) VALUES (?, ?, 'JM', '个', "
                "0, 0)",
                {QString::fromLatin1(g), QStringLiteral("商品") + QString::fromLatin1(g)});
        // Has to follow the goods rows, since stock() updates g_kc and g_pjjj in them.
        stock("G1", kMain, 10, 10);
        // The month's rows stand before the documents, so a cancel has nothing of its own to take away.
        Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
    }
    // Stock of a goods in a warehouse at a cost, with its opening row on the card and in the total.
    static void stock(const char* goods, const QString& ck, double sl, double cost) {
        const QString g = QString::fromLatin1(goods);
        Comm::AddToStockRow(g, ck, sl, sl, 0, cost);
        // The quantity adds up but the cost is overwritten: stocking one goods twice at different
        // costs leaves the last cost, not an average.
        exec("UPDATE jxc_goods SET g_kc = g_kc + ?, g_pjjj = ? WHERE g_sn = ?", {sl, cost, g});
        // Dated before the documents of 5 March, so the opening quantity comes first on the card:
        // 10 less the 2 split gives the balance of 8 read from gl_kc.
        const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), {{"gl_flag", "qc"},
                                                                                   {"gl_djh", "QC"},
                                                                                   {"gl_kdrq", "2024-01-01"},
                                                                                   {"g_sn", g},
                                                                                   {"ck_sn", ck},
                                                                                   {"gl_dj", cost},
                                                                                   {"gl_sl", sl},
                                                                                   {"gl_je", sl * cost},
                                                                                   {"gl_zje", sl * cost}});
        Comm::RecomputeGoodsLedger(QString::number(id));
    }
    // A pending document of kind "cf" or "kb": header goods G1 in the main warehouse.
    static void document(const char* p, const QString& number, double sl, double cbj,
                         const std::vector<Component>& lines, const char* goods = "G1") {
        const QString pre = QString::fromLatin1(p);
        // Any prefix but "cf" is taken for a bundle.
        const QString header =
            pre == QLatin1String("cf") ? QStringLiteral("jxc_cfd") : QStringLiteral("jxc_kbd");
        const QString date =
            pre == QLatin1String("cf") ? QStringLiteral("cf_cfrq") : QStringLiteral("kb_kbrq");
        // Status 0 leaves the document unaudited. The header's cost comes from the test and not
        // from the stock, so a test can set it apart from the value of the lines.
        exec(
            QStringLiteral("INSERT INTO %1 (gl_djh, ck_sn, %2, g_sn, %3_cbj, %3_sl, %3_status, u_sn, a_name, "
                           "%3_note) VALUES (?, ?, '2024-03-05', ?, ?, ?, 0, '100001', 'li', '备注')")
                .arg(header, date, pre),
            {number, kMain, QString::fromLatin1(goods), cbj, sl});
        // left(6) drops the final "d": jxc_cfd gives jxc_cf, and with "sp" the line table
        // jxc_cfsp.
        for (const Component& c : lines)
            exec(QStringLiteral("INSERT INTO %1sp (gl_djh, g_sn, %2_dj, %2_sl, %2_zje, ck_sn, a_name) "
                                "VALUES (?, ?, ?, ?, ?, ?, 'li')")
                     .arg(header.left(6), pre),
                 {number, QString::fromLatin1(c.goods), c.dj, c.sl, c.dj * c.sl, QString::fromLatin1(c.ck)});
    }
    // One text a row, in the order of writing, so the tests also fix that the header's goods is
    // booked before the components. Quantity and total are negative for goods going out.
    static QStringList ledger(const QString& number) {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT g_sn, ck_sn, gl_sl, gl_dj, gl_zje, ghs_name FROM jxc_goodslist WHERE gl_djh = ? "
                "ORDER BY id"),
            {number});
        for (int i = 0; i < r.count(); ++i)
            out << QStringList{r.text(i, "g_sn"),  r.text(i, "ck_sn"),  r.text(i, "gl_sl"),
                               r.text(i, "gl_dj"), r.text(i, "gl_zje"), r.text(i, "ghs_name")}
                       .join(QLatin1Char(' '));
        return out;
    }
    // The first row's fields as text, joined by "/".
    static QString fields(const QString& sql, const DBO::Params& params = {}) {
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        QStringList out;
        // Without a row each field gives an empty text, so two columns read "/" and a missing row
        // cannot pass for "0/0".
        for (const QString& f : r.fields) out << (r.isEmpty() ? QString() : r.text(0, f));
        return out.join(QLatin1Char('/'));
    }
    static QString stockOf(const char* goods, const QString& ck) {
        return fields("SELECT kc_sl, kc_cbj FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ?",
                      {QString::fromLatin1(goods), ck});
    }
    // The goods-wide figures, kept apart from those of one warehouse in stockOf(): after a bundle
    // G4 reads 2/0 here and 2/12.5 there.
    static QString goodsOf(const char* goods) {
        return fields("SELECT g_kc, g_pjjj FROM jxc_goods WHERE g_sn = ?", {QString::fromLatin1(goods)});
    }
};

// Goods worth 2 × 10 = 20 go out and components worth 2 × 6 + 2 × 7 = 26 come in, so the voucher
// carries 6. The components go to two warehouses, which shows that each line's own warehouse
// counts.
TEST_F(SplitBundlePostingTest, ASplitMovesStockAveragesItsComponentsAndBooksTheDifference) {
    document("cf", "CF24030510001", 2, 10, {{"G2", "100001", 6, 2}, {"G3", "100002", 7, 2}});
    ASSERT_TRUE(Comm::AuditSplit(QStringLiteral("CF24030510001")));
    EXPECT_EQ(ledger("CF24030510001"),
              (QStringList{"G1 100001 -2 10 -20 被拆分出库", "G2 100001 2 6 12 拆分入库",
                           "G3 100002 2 7 14 拆分入库"}));
    // Components that had no stock row get one at their price; the goods totals follow.
    EXPECT_EQ(stockOf("G1", kMain), "8/10");
    EXPECT_EQ(stockOf("G2", kMain), "2/6");
    EXPECT_EQ(stockOf("G3", kBranch), "2/7");
    EXPECT_EQ(goodsOf("G1"), "8/10");
    EXPECT_EQ(goodsOf("G3"), "2/7");
    EXPECT_EQ(text("SELECT gl_kc FROM jxc_goodslist WHERE gl_djh = 'CF24030510001' AND g_sn = 'G1'"), "8");
    EXPECT_EQ(fields("SELECT js_sl, js_zje FROM jxc_kcjs WHERE ck_sn = '100002' AND js_rq = '2024-03'"),
              "2/14");
    // The check date is the posting day given in SetUp, the 10th, while the voucher below carries
    // the document's date, the 5th.
    EXPECT_EQ(fields("SELECT cf_status, cf_checker, cf_chkrq FROM jxc_cfd WHERE gl_djh = 'CF24030510001'"),
              "1/li/2024-03-10");
    EXPECT_EQ(fields("SELECT fy_je, fy_lx, fy_sc, fy_flag, fy_note, u_sn, fy_rq, fy_kmmc, de_sn, fy_chk "
                     "FROM jxc_yyfy WHERE gl_djh = 'CF24030510001'"),
              "6/费用/费用/1/拆分单CF24030510001成本差额/100001/2024-03-05/现金/100001/1");
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "增加已审核商品拆分单CF24030510001，共3种商品");
    // A second audit writes nothing.
    const QStringList before = tableSnapshot();
    // A repeated audit answers false and does not throw.
    EXPECT_FALSE(Comm::AuditSplit(QStringLiteral("CF24030510001")));
    EXPECT_EQ(differences(before, tableSnapshot()), "");
}

// The voucher is the value coming in less the value going out, at the document's own prices: 3 ×
// 3.333333 − 10 = −0.000001, and 1 × 4 − 5 = −1. G1's stock cost of 10 plays no part where its
// line says 5.
TEST_F(SplitBundlePostingTest, AVoucherOnlyForARealDifference) {
    struct Case {
        const char* kind;
        const char* number;
        double sl, cbj;
        std::vector<Component> lines;
        const char* voucher;  // fy_je, empty: none
    } cases[] = {
        // The components valued exactly at the split goods' cost.
        {"cf", "CF24030510001", 2, 10, {{"G2", "100001", 5, 2}, {"G3", "100001", 2.5, 4}}, ""},
        // The product's cost is its lines' total over its quantity, unrounded: nothing to book.
        {"kb", "KB24030510001", 3, 10.0 / 3, {{"G1", "100001", 5, 1}, {"G1", "100001", 5, 1}}, ""},
        // A cost rounded to six decimals leaves a remainder, however small.
        {"kb", "KB24030510002", 3, 3.333333, {{"G1", "100001", 10, 1}}, "-0.000001"},
        {"kb", "KB24030510003", 1, 4, {{"G1", "100001", 5, 1}}, "-1"},
    };
    // The cases share one database, so each audit starts from the stock the last one left: G1 goes
    // from 10 to 8, 6, 5 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        document(c.kind, QString::fromLatin1(c.number), c.sl, c.cbj, c.lines, c.kind[0] == 'c' ? "G1" : "G4");
        const QString n = QString::fromLatin1(c.number);
        ASSERT_TRUE(c.kind[0] == 'c' ? Comm::AuditSplit(n) : Comm::AuditBundle(n));
        EXPECT_EQ(text("SELECT fy_je FROM jxc_yyfy WHERE gl_djh = ?", {n}), QString::fromLatin1(c.voucher));
    }
}

// The product comes in at 2 × 12.5 = 25 and the components go out at 1.5 × 10 + 2 × 5 = 25, so no
// voucher is expected.
TEST_F(SplitBundlePostingTest, ABundleConsumesItsComponentsAndAveragesThem) {
    stock("G2", kBranch, 4, 5);
    document("kb", "KB24030510001", 2, 12.5, {{"G1", "100001", 10, 1.5}, {"G2", "100002", 5, 2}}, "G4");
    ASSERT_TRUE(Comm::AuditBundle(QStringLiteral("KB24030510001")));
    EXPECT_EQ(ledger("KB24030510001"),
              (QStringList{"G4 100001 2 12.5 25 捆绑入库", "G1 100001 -1.5 10 -15 被捆绑出库",
                           "G2 100002 -2 5 -10 被捆绑出库"}));
    EXPECT_EQ(stockOf("G4", kMain), "2/12.5");
    EXPECT_EQ(stockOf("G1", kMain), "8.5/10");
    // The product keeps its goods-wide average; the components are averaged again.
    EXPECT_EQ(goodsOf("G4"), "2/0");
    // Taking 2 of 4 pieces out at their own cost leaves the average at 5.
    EXPECT_EQ(goodsOf("G2"), "2/5");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yyfy"), 0);
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "增加已审核商品捆绑单KB24030510001，共3种商品");
}

// An average divides value by quantity, and −2 + 2 leaves nothing to divide by: G2 takes the 6 of
// its line and does not keep its earlier 5.
TEST_F(SplitBundlePostingTest, NoBookQuantityLeftPricesTheComponentAtItsLine) {
    // G2's book quantities sum to 0 once the split brings 2 against the branch's −2.
    stock("G2", kBranch, -2, 5);
    document("cf", "CF24030510001", 1, 10,
             {{"G2", "100001", 6, 2}, {"G3", "100001", 1, 1}, {"G4", "100001", 1, 1}});
    ASSERT_TRUE(Comm::AuditSplit(QStringLiteral("CF24030510001")));
    EXPECT_EQ(goodsOf("G2"), "0/6");
    // The count of the log includes the split goods.
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "增加已审核商品拆分单CF24030510001，共4种商品");
}

// The first document names goods G9 and the second warehouse 100009, neither of which exists. The
// third is complete, and its components are worth 12 against 20 going out, so it needs a voucher;
// with equal values the dropped table would not stop it.
TEST_F(SplitBundlePostingTest, MissingGoodsOrWarehouseOrAFailureMidwayLeaveEverythingAsItWas) {
    document("cf", "CF24030510001", 2, 10, {{"G2", "100001", 6, 2}, {"G9", "100001", 7, 2}});
    document("kb", "KB24030510001", 1, 6, {{"G2", "100009", 6, 1}}, "G4");
    document("cf", "CF24030510002", 2, 10, {{"G2", "100001", 6, 2}});
    const QStringList before = tableSnapshot();
    const struct {
        const char* number;
        const char* refusal;
    } refused[] = {
        {"CF24030510001", "单据CF24030510001中的商品“G9”或其仓库资料不存在，不能审核！"},
        {"KB24030510001", "单据KB24030510001中的商品“G2”或其仓库资料不存在，不能审核！"},
    };
    for (const auto& r : refused) {
        const QString n = QString::fromLatin1(r.number);
        const bool split = n.startsWith(QLatin1String("CF"));
        // The check asked on its own has to give the same text that the audit throws below.
        EXPECT_EQ(Comm::StockDocumentMissingData(n, n.left(2)), QString::fromUtf8(r.refusal));
        try {
            // The result is not looked at: returning at all, with true or false, fails the test,
            // because a Refusal has to be thrown.
            split ? Comm::AuditSplit(n) : Comm::AuditBundle(n);
            ADD_FAILURE() << r.number << " audited";
        } catch (const Comm::Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.refusal));
        }
    }
    EXPECT_EQ(differences(before, tableSnapshot()), "");
    // The voucher cannot be written: the ledger rows, stock and marks written before it go too.
    exec("DROP TABLE jxc_yyfy");
    EXPECT_THROW(Comm::AuditSplit(QStringLiteral("CF24030510002")), std::exception);
    // The test itself dropped jxc_yyfy, so that table is named as the exception to the comparison.
    EXPECT_EQ(differences(before, tableSnapshot({{"jxc_yyfy", {"*"}}})), "");
}

// The split books a voucher of 26 − 20 = 6, which its cancel has to remove too. The bundle brings
// in 2 × 13.5 = 27 for components worth 15 + 12 = 27 and books none.
TEST_F(SplitBundlePostingTest, TheKindsCancelPutsEveryTableBack) {
    // Every goods has its stock rows and keeps its cost, so the cancel's averages come back whole.
    stock("G2", kMain, 4, 6);
    stock("G3", kBranch, 4, 7);
    stock("G4", kMain, 2, 12.5);
    document("cf", "CF24030510001", 2, 10, {{"G2", "100001", 6, 2}, {"G3", "100002", 7, 2}});
    document("kb", "KB24030510001", 2, 13.5, {{"G1", "100001", 10, 1.5}, {"G2", "100001", 6, 2}}, "G4");
    Comm::argContext = Comm::kBulkCancelContext;  // no confirmation
    // An audit adds a row to the log, so the log is the exception here; both snapshots have to be
    // given the same one.
    const std::map<QString, QStringList> kept{{"jxc_log", {"*"}}};
    for (const char* n : {"CF24030510001", "KB24030510001"}) {
        SCOPED_TRACE(n);
        const QString number = QString::fromLatin1(n);
        const bool split = number.startsWith(QLatin1String("CF"));
        // Taken anew for each document, once the one before it has been cancelled, so a difference
        // belongs to this document alone.
        const QStringList before = tableSnapshot(kept);
        ASSERT_TRUE(split ? Comm::AuditSplit(number) : Comm::AuditBundle(number));
        EXPECT_TRUE((split ? Comm::CancelSplitAudit(number) : Comm::CancelBundleAudit(number)).done());
        EXPECT_EQ(differences(before, tableSnapshot(kept)), "");
    }
}

}  // namespace
