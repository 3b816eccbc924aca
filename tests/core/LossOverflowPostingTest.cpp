#include <gtest/gtest.h>

#include <QDateTime>

#include "core/Comm.h"
#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/posting/CommLossPost.h"
#include "tests/core/PostingFixture.h"
#include "tests/support/OtherDesk.h"

namespace {

const QString kLoss = QStringLiteral("BS24030510001");
const QString kOverflow = QStringLiteral("BY24030510001");

// Losses and overflows of 5 March 2024 audited on the 10th: G1 has 10 at cost 2.50 in the main
// warehouse (on its card and in the goods total); G2 has no stock row anywhere.
class LossOverflowPostingTest : public PostingFixture {
protected:
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 10));
        exec("INSERT INTO jxc_user (u_sn, u_name, u_kc) VALUES ('200001', '张三', 1)");
        for (const char* g : {"G1", "G2"})
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc) VALUES (?, ?, 'JM', '个', "
                "2.5, 0)",
                {QString::fromLatin1(g), QStringLiteral("商品") + QString::fromLatin1(g)});
        Comm::AddToStockRow(QStringLiteral("G1"), QStringLiteral("100001"), 10, 10, 0, 2.5);
        exec("UPDATE jxc_goods SET g_kc = 10 WHERE g_sn = 'G1'");
        const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), {{"gl_flag", "qc"},
                                                                                   {"gl_djh", "QC"},
                                                                                   {"gl_kdrq", "2024-01-01"},
                                                                                   {"g_sn", "G1"},
                                                                                   {"ck_sn", "100001"},
                                                                                   {"gl_dj", 2.5},
                                                                                   {"gl_sl", 10.0},
                                                                                   {"gl_je", 25.0},
                                                                                   {"gl_zje", 25.0}});
        Comm::RecomputeGoodsLedger(QString::number(id));
        Comm::EnsureMonthStockRows(QStringLiteral("2024-03"));
    }
    // A pending document of `number`'s kind in the main warehouse with one line.
    static void document(const QString& number, const char* goods, double sl, double dj,
                         const char* note = "") {
        const Comm::LossOverflowKind& k = Comm::LossOverflowKindOf(number);
        exec(QStringLiteral("INSERT INTO %1 (gl_djh, ck_sn, %2, %3status, %3checker, %3chkrq, u_sn, %3note, "
                            "a_name) VALUES (?, '100001', '2024-03-05', 0, '', '', '200001', '盘点', 'li')")
                 .arg(k.header, k.dateColumn, k.p),
             {number});
        exec(QStringLiteral(
                 "INSERT INTO %1 (gl_djh, g_sn, %2sl, %2dj, %2zje, %2note, a_name) VALUES (?, ?, ?, "
                 "?, ?, ?, 'wang')")
                 .arg(k.lines, k.p),
             {number, QString::fromLatin1(goods), sl, dj, sl * dj, QString::fromUtf8(note)});
    }
    // The first row's fields as the database gives them, joined by `by`.
    static QString row(const QString& sql, const DBO::Params& params = {}, const QString& by = "|") {
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        QStringList out;
        for (const QString& f : r.fields) out << (r.isEmpty() ? QString() : r.text(0, f));
        return out.join(by);
    }
    static QString figures(const char* goods) {
        const QString g = QString::fromLatin1(goods);
        return row("SELECT kc_sl, kc_zsl, kc_cbj FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = '100001'", {g},
                   "/") +
               QStringLiteral(" g_kc ") + text("SELECT g_kc FROM jxc_goods WHERE g_sn = ?", {g}) +
               QStringLiteral(" js ") +
               row("SELECT js_sl, js_zje FROM jxc_kcjs WHERE ck_sn = '100001' AND js_rq = '2024-03'", {},
                   "/");
    }
};

// A loss of 3 at 2.50, then the same overflow: the ledger row, stock, goods and month totals move by the
// signed quantity and value, the voucher books it as expense or income; the average stays.
TEST_F(LossOverflowPostingTest, AuditPostsLedgerStockTotalsAndVoucherBySign) {
    struct Case {
        QString number;
        const char* ledger;
        const char* figures;
        const char* voucher;
    };
    const Case cases[] = {
        {kLoss, "bs|-3|-7.5|-7.5|2.5|张三|wang|主仓库|商品报损|3|li|2024-03-10|行|盘点|1",
         "7/7/2.5 g_kc 7 js 7/17.5",
         "费用|-7.5|费用|1|100001|现金|1|报损单BS24030510001成本差额|200001|2024-03-05"},
        {kOverflow, "by|3|7.5|7.5|2.5|张三|wang|主仓库|商品报溢|3|li|2024-03-10|行|盘点|1",
         "10/10/2.5 g_kc 10 js 10/25",
         "收入|7.5|收入|2|100001|现金|1|报溢单BY24030510001成本差额|200001|2024-03-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        document(c.number, "G1", 3, 2.5, "行");
        ASSERT_TRUE(Comm::AuditLossOverflow(c.number));
        EXPECT_EQ(
            row("SELECT gl_flag, gl_sl, gl_zje, gl_je, gl_dj, u_name, a_name, ck_name, ghs_name, gl_sysl, "
                "gl_checker, gl_chkrq, gl_bz, gl_note, gl_dzl FROM jxc_goodslist WHERE gl_djh = ?",
                {c.number}),
            QString::fromUtf8(c.ledger));
        EXPECT_EQ(figures("G1"), QString::fromUtf8(c.figures));
        EXPECT_EQ(num("SELECT g_pjjj FROM jxc_goods WHERE g_sn = 'G1'"), 2.5);
        EXPECT_EQ(row("SELECT fy_lx, fy_je, fy_sc, fy_flag, de_sn, fy_kmmc, fy_chk, fy_note, u_sn, fy_rq "
                      "FROM jxc_yyfy "
                      "WHERE gl_djh = ?",
                      {c.number}),
                  QString::fromUtf8(c.voucher));
        const Comm::LossOverflowKind& k = Comm::LossOverflowKindOf(c.number);
        EXPECT_EQ(row(QStringLiteral("SELECT %1status, %1checker, %1chkrq FROM %2").arg(k.p, k.header)),
                  "1|li|2024-03-10");
        EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = ?",
                        {(k.isLoss() ? QStringLiteral("增加已审核商品报损单")
                                     : QStringLiteral("增加已审核商品报溢单")) +
                         c.number + QStringLiteral("，共1种商品")}),
                  1);
        // The card runs on from the opening row.
        EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE gl_djh = ?", {c.number}), k.isLoss() ? 7 : 10);
    }
}

// Lines worth nothing book no voucher; an overflow of goods the warehouse never held makes its stock
// row, costed as its new card says (the goods' preset average); a missing handler leaves the handler
// name empty.
TEST_F(LossOverflowPostingTest, ZeroValueBooksNothingAndOverflowMakesTheMissingStockRow) {
    document(kLoss, "G1", 2, 0);
    ASSERT_TRUE(Comm::AuditLossOverflow(kLoss));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yyfy"), 0);
    EXPECT_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'"), 8);

    exec("DELETE FROM jxc_user WHERE u_sn = '200001'");
    document(kOverflow, "G2", 4, 1.25);
    ASSERT_TRUE(Comm::AuditLossOverflow(kOverflow));
    EXPECT_EQ(figures("G2").section(' ', 0, 2), QStringLiteral("4/4/2.5 g_kc 4"));
    EXPECT_EQ(text("SELECT u_name FROM jxc_goodslist WHERE gl_djh = ?", {kOverflow}), "");
    EXPECT_EQ(num("SELECT fy_je FROM jxc_yyfy WHERE gl_djh = ?", {kOverflow}), 5);
}

// A second audit, one another desk finished a moment before, a header gone, a vanished warehouse or
// goods and a failure half-way all leave the database as they found it (the last two pending).
TEST_F(LossOverflowPostingTest, AuditsThatMustNotPostChangeNothing) {
    document(kLoss, "G1", 3, 2.5);
    ASSERT_TRUE(Comm::AuditLossOverflow(kLoss));
    QStringList before = tableSnapshot();
    EXPECT_FALSE(Comm::AuditLossOverflow(kLoss));
    EXPECT_FALSE(Comm::AuditLossOverflow(QStringLiteral("BS24030510009")));
    EXPECT_EQ(differences(before, tableSnapshot()), "");

    document(kOverflow, "G1", 1, 2.5);
    bool audited = true;
    ASSERT_TRUE(MeanwhileOnAnotherConnection(
        {QStringLiteral("UPDATE jxc_byd SET by_status = 1, by_checker = 'wang' WHERE gl_djh = '%1'")
             .arg(kOverflow)},
        [&] { audited = Comm::AuditLossOverflow(kOverflow); }));
    EXPECT_FALSE(audited);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {kOverflow}), 0);
    EXPECT_EQ(text("SELECT by_checker FROM jxc_byd"), "wang");

    const QString second = QStringLiteral("BS24030510002");
    document(second, "G1", 1, 2.5);
    exec("DELETE FROM jxc_goods WHERE g_sn = 'G1'");
    before = tableSnapshot();
    try {
        Comm::AuditLossOverflow(second);
        ADD_FAILURE() << "audited without its goods";
    } catch (const Comm::Refusal& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "单据" + second + "的仓库或商品信息已不存在，不能审核！");
    }
    EXPECT_EQ(differences(before, tableSnapshot()), "");

    // The voucher's table refuses the last step: nothing of the audit stays, the document is pending.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc) VALUES ('G1', '商品G1', 'JM', "
        "'个', 2.5, 7)");
    before = tableSnapshot();
    exec("ALTER TABLE jxc_yyfy RENAME TO jxc_yyfy_gone");
    EXPECT_THROW(Comm::AuditLossOverflow(second), std::exception);
    exec("ALTER TABLE jxc_yyfy_gone RENAME TO jxc_yyfy");
    EXPECT_EQ(differences(before, tableSnapshot()), "");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_bsd WHERE gl_djh = ? AND bs_status = 0", {second}), 1);
}

}  // namespace
