/*
 * Checks what auditing a sale or a customer return writes to the cash, account, invoice, goods and
 * stock tables and to the member's record, and how settling a difference or looking up a default
 * price works. Helpers save pending documents as rows; the audit helpers then mark the header and
 * post inside one transaction, and the tests read the figures back. Behaviour is steered by global
 * settings in Comm, which setup gives a baseline and single tests override before posting. Points,
 * remainder and stored value build up on one shared member, so a test that posts several documents
 * either resets the member or counts on the earlier result.
 */
#include <QDateTime>
#include <vector>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "core/money/CommPosting.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "tests/core/PostingFixture.h"

namespace {

// One line of a document. The total is given separately from price and quantity and need not be
// their product: one test passes a line of 1 at 10 with a total of 15. Leaving gift out makes an
// ordinary line.
struct SaleLine {
    const char* goods;
    double dj, sl, zje;
    const char* gift = "";  // t_zp
};

const QString kSaleMember = QStringLiteral("200001");

class SalePostingTest : public PostingFixture {
protected:
    // Baseline: no invoice ledger, no separate goods-issue step, and the rule that denies points
    // on stored value switched off. The day passed to setUpPosting is the audit date expected in
    // gl_chkrq.
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 7));
        Comm::csKp = QStringLiteral("0");
        Comm::csSpck = QStringLiteral("0");
        Comm::jfJfgz = QStringLiteral("1");
        goods("G1", 0, 0);
        goods("G2", 0, 0);
        goods("G3", 1, 2);  // special: 2 points a unit
        // Stock to sell from: an opening of 100 of G1 and G2 at cost 4.
        for (const char* g : {"G1", "G2"}) openStock(QLatin1String(g));
        // Closes the starting level at 99 points so that the new level can begin at 100. With 499
        // as the top of the new one, totals from 500 up fit neither, which the points test uses.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyfl SET hl_jfsx = 99 WHERE hl_sn = '100002'"));
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) "
                           "VALUES ('100003', '金卡', 1, 100, 499, 0)"));
        member(kSaleMember);
    }

    // The cost of 4 matches the cost that the sale and return lines carry, so profits can be
    // worked out by hand. Price 15 is the preset that the default price falls back on.
    static void goods(const char* sn, int special, double pointsPerUnit) {
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_pjjj, "
                "g_kc, g_xspl, g_sj, g_tssp, g_tsjf) VALUES (?, ?, 'JM', '个', '大', '红', 4, 0, 0, "
                "15, ?, ?)"),
            {QLatin1String(sn), QStringLiteral("商品") + QLatin1String(sn), special, pointsPerUnit});
    }
    // Starts with 500 stored value, no points and level 100002. hy_sj 0 means the level does not
    // follow the points, so a test that wants a level change has to set it to 1. The birthday, 5
    // March, feeds the birthday points rule.
    static void member(const QString& sn, const QString& referrer = {}) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_fsn, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, "
                           "hy_zhje, hy_ye, hy_zje, hy_sj, hy_sr) VALUES (?, ?, ?, '100002', '100001', 0, "
                           "0, 500, 0, 0, 0, '1990-03-05')"),
            {sn, referrer, QStringLiteral("会员") + sn});
    }
    // The assignments become part of the SQL text, and their values bind first. The member number
    // is appended last because its placeholder stands at the end of the statement.
    static void setMember(const QString& assignments, const DBO::Params& params = {}) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET %1 WHERE hy_sn = ?").arg(assignments),
                         DBO::Params(params) << kSaleMember);
    }
    // A pending sale as the sales window saves it.
    static void sale(const QString& no, const QString& date, const QString& memberSn, double yfje,
                     double sfje, int jsfs, const std::vector<SaleLine>& lines, double czk = 0) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, "
                           "ls_note, a_name, gl_djh2, ls_fpno, ls_fpje, ls_status, ls_jsfs, ls_kmmc, "
                           "pos_czk) VALUES (?, ?, '100001', ?, ?, ?, '100001', '备注', 'li', 'YD1', "
                           "'FP9', 30, 0, ?, '现金', ?)"),
            {no, memberSn, date, yfje, sfje, jsfs, czk});
        // Costs follow from 4 a unit. ls_cksl 0 and ls_qxsl 7 are deliberately not what posting
        // leaves behind, so a test can see that both were rewritten.
        for (const SaleLine& l : lines)
            DBO::ExecSqlText(
                QStringLiteral(
                    "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, "
                    "ls_taxdj, ls_taxje, ls_cksl, ls_qxsl, ls_dzl, ls_bz, a_name, ls_lsj, "
                    "ls_cbj, ls_zcb, t_zp) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 7, 1, '', 'wang', "
                    "20, 4, ?, ?)"),
                {no, QLatin1String(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj, 4 * l.sl,
                 QString::fromUtf8(l.gift)});
    }
    // A pending customer return; the window stores the header amounts negative.
    static void saleReturn(const QString& no, const QString& date, const QString& memberSn, double yfje,
                           double sfje, int jsfs, const std::vector<SaleLine>& lines, double czk = 0) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, "
                           "th_note, a_name, th_fpno, th_fpje, th_status, th_jsfs, th_kmmc, pos_czk) "
                           "VALUES (?, ?, '100001', ?, ?, ?, '100001', '退', 'li', '', 0, 0, ?, '现金', ?)"),
            {no, memberSn, date, yfje, sfje, jsfs, czk});
        // Quantities and totals on the lines stay positive although the header amounts are
        // negative; posting turns the sign in the goods ledger. The gift mark of a line is not
        // stored here.
        for (const SaleLine& l : lines)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, th_tax, "
                               "th_taxdj, th_taxje, th_dzl, th_bz, a_name, th_cbj, th_zcb) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 1, '', 'wang', 4, ?)"),
                {no, QLatin1String(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj, 4 * l.sl});
    }
    // What the windows do at audit: mark the header and post, as one transaction.
    static void auditSale(const QString& no) {
        Comm::Transaction tx;
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_lsxsd SET ls_status = 1, ls_checker = ? WHERE gl_djh = ?"),
            {Comm::adminName, no});
        Comm::PostSale(no);
        tx.commit();
    }
    // Same shape as auditSale, but no checker is stored on the return.
    static void auditReturn(const QString& no) {
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xsthd SET th_status = 1 WHERE gl_djh = ?"), {no});
        Comm::PostSaleReturn(no);
        tx.commit();
    }
    // Flattens the result row by row, with fields in select order, so one expected list can cover
    // several rows. Two rows of three columns give six numbers.
    static std::vector<double> nums(const QString& sql, const DBO::Params& params = {}) {
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        std::vector<double> out;
        for (int i = 0; i < r.count(); ++i)
            for (const QString& f : r.fields) out.push_back(r.num(i, f));
        return out;
    }
    // Tests index into this fixed order: 0 consumption, 1 and 2 the two points figures, 3 the
    // remainder carried between sales, 4 stored value. Reordering the columns would silently
    // change what they check.
    static std::vector<double> memberFigures(const QString& sn = kSaleMember) {
        return nums(
            QStringLiteral("SELECT hy_zje, hy_zjf, hy_jf, hy_ye, hy_zhje FROM jxc_hyxx WHERE hy_sn = ?"),
            {sn});
    }
};

TEST_F(SalePostingTest, ASaleWritesEveryLedger) {
    // Turned on here because the baseline leaves it off and this test expects a row in the invoice
    // ledger.
    Comm::csKp = QStringLiteral("1");
    // The lines add up to the receivable: 60 + 30 + 15 - 5 = 100. Only 80 is received, and mode 1
    // leaves the other 20 on the member's account. G1 appears twice to show how repeated goods are
    // counted.
    sale("XS24030510001", "2024-03-05 14:20:11", kSaleMember, 100, 80, 1,
         {{"G1", 10, 6, 60}, {"G2", 10, 3, 30, "(赠)"}, {"G1", 10, 1, 15}, {"00000000", 0, 0, -5}});
    auditSale("XS24030510001");

    EXPECT_EQ(text("SELECT xj_dlx || xj_kmmc || ghs_sn || ghs_name || u_name || ck_name || a_name || xj_chk "
                   "|| xj_rq "
                   "FROM jxc_xjyh WHERE gl_djh = 'XS24030510001'"),
              "商品销售现金200001会员200001默认员工主仓库li12024-03-05");
    // Cash books what was received, not the receivable.
    EXPECT_EQ(nums("SELECT xj_je, xj_ljje FROM jxc_xjyh WHERE gl_djh = 'XS24030510001'"),
              (std::vector<double>{80, 80}));
    EXPECT_EQ(nums("SELECT k_yfje, k_sfje, k_ljje FROM jxc_ysyfk WHERE gl_djh = 'XS24030510001'"),
              (std::vector<double>{100, 80, 20}));
    EXPECT_EQ(text("SELECT k_type || k_djlx || k_djtxt || k_ghskh || k_rq FROM jxc_ysyfk"),
              "khXS商品销售单2000012024-03-05");
    // The header carries an invoice of 30, so 100 - 30 = 70 is still to be invoiced.
    EXPECT_EQ(nums("SELECT fp_yfje, fp_kpje, fp_ljje FROM jxc_fpdjb WHERE fp_djlx = 'XS'"),
              (std::vector<double>{100, 30, 70}));

    // One ledger row per line; the gift mark follows the name; the discount row earns what it costs.
    EXPECT_EQ(nums("SELECT gl_sl, gl_je, gl_lr, gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist WHERE gl_djh = "
                   "'XS24030510001' ORDER BY id"),
              (std::vector<double>{6, 60, 36, 94, 4, 376, 3, 30, 18, 97, 4, 388,
                                   1, 15, 11, 93, 4, 372, 0, -5, -5, 0,  0, 0}));
    // The goods row keeps the time of the sale while the cash and account rows hold just the date.
    // wang comes from the line; li is the checker, although the header's a_name is also li.
    EXPECT_EQ(
        text("SELECT g_name || gl_kdrq || gl_flag || gl_djh2 || ghs_name || a_name || gl_checker || gl_chkrq "
             "|| gg_name || color_name FROM jxc_goodslist WHERE g_sn = 'G2' AND gl_djh = 'XS24030510001'"),
        "商品G2(赠)2024-03-05 14:20:11xsYD1会员200001wangli2024-03-07大红");
    // Sale line and ledger row must point at each other. The join also requires ls_cksl to equal
    // the sold quantity and ls_qxsl to have dropped from 7 to 0; all four lines, the discount
    // included, must meet this.
    EXPECT_EQ(
        text("SELECT count(*) FROM jxc_goodslist gl JOIN jxc_lsxssp l ON l.id = gl.id2 AND l.id2 = l.id "
             "AND l.ls_cksl = l.ls_sl AND l.ls_qxsl = 0 AND gl.gl_qxsl = 0"),
        "4");

    // G1 sells 6 + 1 = 7 and G2 sells 3, so 93 and 97 remain in both the shelf and the book
    // quantity.
    EXPECT_EQ(nums("SELECT kc_sl, kc_zsl, kc_xssl FROM jxc_kcsp WHERE g_sn IN ('G1', 'G2') ORDER BY g_sn"),
              (std::vector<double>{93, 93, 7, 97, 97, 3}));
    // The discount line gets a stock row too, but it must stay at zero.
    EXPECT_EQ(nums("SELECT kc_sl, kc_zsl, kc_xssl FROM jxc_kcsp WHERE g_sn = '00000000'"),
              (std::vector<double>{0, 0, 0}));
    // g_xspl goes up once per line, not per unit: 2 for G1, 1 for G2. The discount goods are not
    // counted.
    EXPECT_EQ(nums("SELECT g_kc, g_xspl, g_pjjj FROM jxc_goods WHERE g_sn IN ('00000000', 'G1', 'G2') ORDER "
                   "BY g_sn"),
              (std::vector<double>{0, 0, 0, 93, 2, 4, 97, 1, 4}));
    // The user's counter rises once per sale, however many lines it has.
    EXPECT_EQ(text("SELECT u_xspl FROM jxc_user WHERE u_sn = '100001'"), "1");
    // Four lines but three kinds: G1 counts once, and the discount goods count as a kind.
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "审核销售单XS24030510001，共3种商品");
    // The month's closing stock is 93 + 97 = 190 units, worth 760 at cost 4.
    EXPECT_EQ(nums("SELECT js_sl, js_zje FROM jxc_kcjs WHERE ck_sn = '100001' AND js_rq = '2024-03'"),
              (std::vector<double>{190, 760}));
    // In mode 1 consumption rises by the receivable of 100, not by the 80 received.
    EXPECT_EQ(memberFigures()[0], 100);
}

TEST_F(SalePostingTest, SettlementModeAndTheIssueStep) {
    // Paid in full: the ledger books what was received and consumption rises by it.
    sale("XS24030510001", "2024-03-05", kSaleMember, 100, 95, 0, {{"G1", 10, 10, 100}});
    auditSale("XS24030510001");
    // Mode 0 treats the 95 received as full settlement, so the 5 short of the receivable does not
    // remain as a debt.
    EXPECT_EQ(nums("SELECT k_yfje, k_sfje, k_ljje FROM jxc_ysyfk"), (std::vector<double>{95, 95, 0}));
    EXPECT_EQ(memberFigures()[0], 95);

    // With goods issues enabled the shelf quantity waits for the issue; the book quantity does not.
    Comm::csSpck = QStringLiteral("1");
    sale("XS24030510002", "2024-03-05", kSaleMember, 20, 20, 0, {{"G1", 10, 2, 20}});
    auditSale("XS24030510002");
    // After the first sale both quantities are 90. The second takes 2 from the book quantity,
    // giving 88, and raises the sold figure to 12, while the shelf stays at 90.
    EXPECT_EQ(nums("SELECT kc_sl, kc_zsl, kc_xssl FROM jxc_kcsp WHERE g_sn = 'G1'"),
              (std::vector<double>{90, 88, 12}));
    // The goods record follows the shelf quantity, so it waits for the issue as well.
    EXPECT_EQ(text("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), "90");
}

// Each case posts one sale under its own rules and checks points, remainder, stored value and
// level. The cases share one database, so whatever a case relies on has to be set again at the top
// of the loop.
TEST_F(SalePostingTest, PointsOfASale) {
    member(QStringLiteral("200002"));
    member(QStringLiteral("200003"));
    // The rows below fill this by position, so a field added or moved here shifts the meaning of
    // each row. points is what the sale must add, while storedValueAfter is the final figure,
    // counted from 500.
    struct Case {
        const char* name;
        const char* perPoint;
        std::vector<SaleLine> lines;
        double czk;         // paid from stored value
        double remainder;   // hy_ye and hy_zje before
        double zjf;         // points before
        int follows;        // hy_sj
        const char* rules;  // top-up points "t", birthday "b", period "p", referrers "r", carry-over "y"
        const char* date;
        qint64 points;
        double remainderAfter;
        double storedValueAfter;
        const char* level;
    };
    // Worked figures: stored value of 115 covers the fourth sale, leaving just G3's 3 units at 2
    // points = 6. A discount makes 60 - 5 = 55, so 5 points. The birthday rule doubles 5 to 10,
    // although the period rule, also in force that day, would give 15. Points of 95 + 10 = 105
    // enter the level that starts at 100, but 495 + 10 = 505 is past its top of 499.
    const Case cases[] = {
        {"remainder 7 and a sale of 58: basis 65, 6 points",
         "10",
         {{"G1", 19.9, 1, 19.9}, {"G2", 38.1, 1, 38.1}},
         0,
         7,
         0,
         0,
         "y",
         "2024-03-20",
         6,
         5,
         500,
         "100002"},
        {"without carry-over the remainder is ignored",
         "10",
         {{"G1", 58, 1, 58}},
         0,
         7,
         0,
         0,
         "",
         "2024-03-20",
         5,
         7,
         500,
         "100002"},
        {"points off", "0", {{"G1", 58, 1, 58}}, 0, 0, 0, 0, "y", "2024-03-20", 0, 0, 500, "100002"},
        {"stored value earns nothing under top-up rules; special goods still do",
         "10",
         {{"G1", 100, 1, 100}, {"G3", 5, 3, 15}},
         115,
         0,
         0,
         0,
         "t",
         "2024-03-20",
         6,
         0,
         385,
         "100002"},
        {"a discount line lowers the points amount",
         "10",
         {{"G1", 60, 1, 60}, {"00000000", 0, 0, -5}},
         0,
         0,
         0,
         0,
         "",
         "2024-03-20",
         5,
         0,
         500,
         "100002"},
        {"the birthday window beats the period",
         "10",
         {{"G1", 50, 1, 50}},
         0,
         0,
         0,
         0,
         "bp",
         "2024-03-07",
         10,
         0,
         500,
         "100002"},
        {"outside the birthday the period counts",
         "10",
         {{"G1", 50, 1, 50}},
         0,
         0,
         0,
         0,
         "bp",
         "2024-03-20",
         15,
         0,
         500,
         "100002"},
        {"the level follows the points into the next band",
         "10",
         {{"G1", 100, 1, 100}},
         0,
         0,
         95,
         1,
         "",
         "2024-03-20",
         10,
         0,
         500,
         "100003"},
        {"no band holds the total: the level stays",
         "10",
         {{"G1", 100, 1, 100}},
         0,
         0,
         495,
         1,
         "",
         "2024-03-20",
         10,
         0,
         500,
         "100002"},
        {"referrers get their shares",
         "1",
         {{"G1", 250, 1, 250}},
         0,
         0,
         0,
         0,
         "r",
         "2024-03-20",
         250,
         0,
         500,
         "100002"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has no WHERE, so the referrers are reset too; otherwise the sale member would also keep
        // the level raised by an earlier case. Clearing hy_fsn here means the referrer case must
        // link its members afterwards.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zje = ?, hy_zjf = ?, hy_jf = ?, hy_ye = ?, "
                                        "hy_zhje = 500, hy_sj = ?, hl_sn = '100002', hy_fsn = ''"),
                         {c.remainder, c.zjf, c.zjf, c.remainder, c.follows});
        const QString rules = QLatin1String(c.rules);
        // Clears the birthday, period and referrer settings of the previous case. It also drops
        // the baseline from SetUp, so what the case needs is assigned again below.
        Comm::ResetState();
        // auditSale stores this name as the checker, so it has to be restored after the reset.
        Comm::adminName = QStringLiteral("li");
        Comm::jfMfje = QLatin1String(c.perPoint);
        Comm::jfJfgz = rules.contains(QLatin1Char('t')) ? QStringLiteral("0") : QStringLiteral("1");
        Comm::jfYelj = rules.contains(QLatin1Char('y')) ? QStringLiteral("1") : QStringLiteral("0");
        // With these settings 7 March, two days after the birthday, earns double, while 20 March
        // falls outside the window.
        if (rules.contains(QLatin1Char('b'))) {
            Comm::jfSrjfbs = QStringLiteral("2");
            Comm::jfSrjflx = QStringLiteral("1");
            Comm::jfSrjfts = QStringLiteral("3");
        }
        if (rules.contains(QLatin1Char('p'))) {
            Comm::jfDbjf = QStringLiteral("3");
            Comm::jfDbrq1 = QStringLiteral("2024-03-01");
            Comm::jfDbrq2 = QStringLiteral("2024-03-31");
        }
        if (rules.contains(QLatin1Char('r'))) {
            Comm::jfDjjf = QStringLiteral("1");
            Comm::jfJsrjf = QStringLiteral("10");
            // Builds a chain: the buyer was referred by 200002, who was referred by 200003.
            setMember(QStringLiteral("hy_fsn = '200002'"));
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_fsn = '200003' WHERE hy_sn = '200002'"));
        }
        // The counter gives each case its own document number; the day inside the number stays the
        // same even when the sale date differs.
        const QString no = QStringLiteral("XS240320%1").arg(10001 + n++);
        double total = 0;
        // Receivable and received are both the sum of the lines, so settlement differences play no
        // part in these cases.
        for (const SaleLine& l : c.lines) total += l.zje;
        sale(no, QLatin1String(c.date), kSaleMember, total, total, 0, c.lines, c.czk);
        auditSale(no);

        const std::vector<double> m = memberFigures();
        EXPECT_EQ(m[1], c.zjf + c.points);
        EXPECT_EQ(m[2], c.zjf + c.points);
        // The points are also handed over as text in argFlag, and must equal what is stored on the
        // sale.
        EXPECT_EQ(Comm::argFlag, QString::number(c.points));
        EXPECT_EQ(text("SELECT pos_sdjf FROM jxc_lsxsd WHERE gl_djh = ?", {no}), QString::number(c.points));
        // Compared with tolerance because totals such as 19.9 + 38.1 are binary fractions and may
        // be off in the last digits.
        EXPECT_DOUBLE_EQ(m[3], c.remainderAfter);
        EXPECT_DOUBLE_EQ(m[4], c.storedValueAfter);
        EXPECT_EQ(text("SELECT hl_sn FROM jxc_hyxx WHERE hy_sn = ?", {kSaleMember}), QLatin1String(c.level));
        if (rules.contains(QLatin1Char('r'))) {
            // Each referrer gets 10 percent of the level below: 250 gives 25, and 25 gives 2.5, of
            // which 2 is credited.
            EXPECT_EQ(nums("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn IN ('200002', '200003') ORDER BY hy_sn"),
                      (std::vector<double>{25, 2}));
        }
    }
}

// Cash back must not depend on points being enabled, so the same sale is posted with 10 per point
// and then with points off.
TEST_F(SalePostingTest, CashBackWithPointsOnAndOff) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) "
                       "VALUES ('100002', '满百返五', 1, 1, 100, 5)"));
    setMember(QStringLiteral("hh_sn = '100002'"));
    for (const char* perPoint : {"10", "0"}) {
        SCOPED_TRACE(perPoint);
        Comm::jfMfje = QLatin1String(perPoint);
        // Restores the balance so that both rounds start from 500.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_zhje = 500"));
        // Appending the setting makes the two document numbers differ.
        const QString no = QStringLiteral("XS2403200100") + QLatin1String(perPoint);
        // 250 of goods, 40 of it paid from stored value: 2 steps of 100 return 10.
        sale(no, "2024-03-20", kSaleMember, 250, 250, 0, {{"G1", 250, 1, 250}}, 40);
        auditSale(no);
        // 40 leaves the card and 10 comes back, ending at 470.
        EXPECT_EQ(memberFigures()[4], 500 - 40 + 10);
        EXPECT_EQ(text("SELECT pos_jfye FROM jxc_lsxsd WHERE gl_djh = ?", {no}), "10");
    }
}

TEST_F(SalePostingTest, ConsumptionGiftOfMonthlyPlans) {
    // Stores a top-up whose gift is paid out month by month (hs_zsfs 2): left is what remains to
    // be paid and perMonth is one instalment. Using lastPaid for both dates makes it the month
    // last paid.
    const auto plan = [](const char* doc, double left, double perMonth, const char* lastPaid) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, hs_zsfs, hs_zsje, hs_myje, "
                           "xf_zsrq) VALUES (?, ?, ?, 0, 2, ?, ?, ?)"),
            {QLatin1String(doc), kSaleMember, QLatin1String(lastPaid), left, perMonth,
             QLatin1String(lastPaid)});
    };
    plan("CZ24011010001", 500, 50, "2024-02-10");
    plan("CZ24011010002", 300, 30, "2024-01-10");
    plan("CZ24011010003", 20, 20, "2024-02-10");   // one month left: pays nothing here
    plan("CZ24011010004", 300, 30, "2024-03-01");  // paid this month already
    sale("XS24030710001", "2024-03-07", kSaleMember, 10, 10, 0, {{"G1", 10, 1, 10}});
    auditSale("XS24030710001");

    const DBO::Rows g = DBO::OpenSelectSql(QStringLiteral(
        "SELECT xf_je, xf_note, xf_zt, hs_zsfs, xf_zsrq FROM jxc_hyxf WHERE gl_djh = 'XS24030710001' "
        "ORDER BY id"));
    // Just the first two plans are due; the other two show the conditions that hold a payment
    // back.
    ASSERT_EQ(g.count(), 2);
    EXPECT_EQ(g.text(0, "xf_je"), "50");
    EXPECT_EQ(g.text(0, "xf_note"), "CZ24011010001该单据充值按月消费赠送，本次消费赠送：1个月");
    EXPECT_EQ(g.text(0, "xf_zt"), "XS24030710001本月消费到账");
    // The gift row is marked 0, which keeps it from being taken for a monthly plan itself and out
    // of the hs_zsfs = 2 query below.
    EXPECT_EQ(g.text(0, "hs_zsfs"), "0");
    EXPECT_EQ(g.text(1, "xf_je"), "30");
    // Each paying plan drops by one instalment: 500 - 50 and 300 - 30. The second was last paid in
    // January, yet a single sale still pays one month, not two.
    EXPECT_EQ(nums("SELECT hs_zsje FROM jxc_hyxf WHERE hs_zsfs = 2 ORDER BY id"),
              (std::vector<double>{450, 270, 20, 300}));
    // The last-paid date moves to the day of the sale, which is what blocks a second payment in
    // the same month.
    EXPECT_EQ(text("SELECT xf_zsrq FROM jxc_hyxf WHERE gl_djh = 'CZ24011010002'"), "2024-03-07");
    // 500 + 50 + 30; the sale itself uses no stored value.
    EXPECT_EQ(memberFigures()[4], 580);
    EXPECT_EQ(text("SELECT ls_zftype FROM jxc_lsxsd WHERE gl_djh = 'XS24030710001'"), "1");
}

// A walk-in sale still moves stock and writes ledgers, but of the member figures it changes
// consumption alone.
TEST_F(SalePostingTest, WalkInCustomerPostsConsumptionOnly) {
    Comm::jfMfje = QStringLiteral("10");
    sale("XS24030510001", "2024-03-05", kSaleMember, 60, 60, 0, {{"G1", 60, 1, 60}});
    auditSale("XS24030510001");
    // Leaves 6 in argFlag on purpose; without it the check after the walk-in sale would pass even
    // if the value were never reset.
    ASSERT_EQ(Comm::argFlag, "6");

    sale("XS24030510002", "2024-03-05", Comm::kWalkInMemberSn, 80, 80, 0, {{"G1", 40, 2, 80}}, 30);
    auditSale("XS24030510002");
    EXPECT_EQ(Comm::argFlag, "0");  // never the previous member's points
    // 30 was entered as paid from stored value, yet the walk-in record's balance stays at 0
    // instead of going negative.
    EXPECT_EQ(memberFigures(Comm::kWalkInMemberSn), (std::vector<double>{80, 0, 0, 0, 0}));
    // COALESCE separates a column never written (-1) from a stored 0.
    EXPECT_EQ(text("SELECT COALESCE(pos_sdjf, -1) FROM jxc_lsxsd WHERE gl_djh = 'XS24030510002'"), "-1");
    EXPECT_EQ(text("SELECT count(*) FROM jxc_ysyfk WHERE k_ghskh = '100001'"), "1");
    // 100 - 1 - 2 = 97; the return further down brings one unit back.
    EXPECT_EQ(text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), "97");

    saleReturn("XT24030510001", "2024-03-05", Comm::kWalkInMemberSn, -40, -40, 0, {{"G1", 40, 1, 40}});
    auditReturn("XT24030510001");
    // The return lowers consumption from 80 to 40 and leaves the other figures alone.
    EXPECT_EQ(memberFigures(Comm::kWalkInMemberSn), (std::vector<double>{40, 0, 0, 0, 0}));
    EXPECT_EQ(text("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), "98");
}

TEST_F(SalePostingTest, AReturnTakesBackWhatItsSaleGave) {
    Comm::jfMfje = QStringLiteral("10");
    Comm::jfYelj = QStringLiteral("1");
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) "
                       "VALUES ('100002', '满五十返一', 1, 1, 50, 1)"));
    setMember(QStringLiteral("hh_sn = '100002'"));
    sale("XS24030510001", "2024-03-05", kSaleMember, 65, 65, 0, {{"G1", 13, 5, 65}});
    auditSale("XS24030510001");
    // 65 gives 6 points with a remainder of 5, and one full step of 50 returns 1 to the stored
    // value.
    EXPECT_EQ(memberFigures(), (std::vector<double>{65, 6, 6, 5, 501}));

    // A marker value: a return must leave argFlag untouched, unlike a sale, which overwrites it.
    Comm::argFlag = QStringLiteral("keep");
    Comm::csSpck = QStringLiteral("1");  // a return still puts its goods back on the shelf at once
    saleReturn("XT24030610001", "2024-03-06", kSaleMember, -65, -65, 0, {{"G1", 13, 5, 65}}, -20);
    // Stored value goes 501 - 1 + 20 = 520. Points are worked out afresh from the returned 65
    // rather than read from the sale, so 6 - 7 gives -1, and the remainder ends at 0.
    auditReturn("XT24030610001");
    // 6.5 points round to 7; the cash back of 1 goes; the 20 refunded to the card come back.
    EXPECT_EQ(memberFigures(), (std::vector<double>{0, -1, -1, 0, 520}));
    // The return records what it took away as positive amounts.
    EXPECT_EQ(nums("SELECT pos_sdjf, pos_jfye FROM jxc_xsthd"), (std::vector<double>{7, 1}));
    EXPECT_EQ(Comm::argFlag, "keep");

    // The cash pays back what left the drawer; the part refunded to the card never passes through it.
    EXPECT_EQ(nums("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = 'XT24030610001'"), (std::vector<double>{-45}));
    // Receivable and received fall together, so the account balance does not move, even though 20
    // of the refund went to the card.
    EXPECT_EQ(nums("SELECT k_yfje, k_sfje, k_ljje FROM jxc_ysyfk WHERE k_djlx = 'XT'"),
              (std::vector<double>{-65, -65, 0}));
    EXPECT_EQ(
        text("SELECT k_djtxt || xj_dlx FROM jxc_ysyfk, jxc_xjyh WHERE k_djlx = 'XT' AND xj_dlx = '顾客退货'"),
        "顾客退货单顾客退货");
    // Quantity, amounts and cost are negated from the positive lines. Profit is reversed as well:
    // -(65 - 20) = -45.
    EXPECT_EQ(nums("SELECT gl_sl, gl_zje, gl_je, gl_lr, gl_sysl, gl_zcb, gl_kc FROM jxc_goodslist WHERE "
                   "gl_flag = 'xt'"),
              (std::vector<double>{-5, -65, -65, -45, 5, -20, 100}));
    EXPECT_EQ(nums("SELECT kc_sl, kc_zsl, kc_xssl FROM jxc_kcsp WHERE g_sn = 'G1'"),
              (std::vector<double>{100, 100, 0}));
    // g_xspl goes up for the return as well, one for the sale and one for the return, while the
    // sold quantity in the stock row nets to 0.
    EXPECT_EQ(nums("SELECT g_kc, g_xspl FROM jxc_goods WHERE g_sn = 'G1'"), (std::vector<double>{100, 2}));
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              "审核顾客退货单XT24030610001，共1种商品");
}

TEST_F(SalePostingTest, SettlingTheDifference) {
    // A discount line of the difference, rewritten by a second settlement.
    Comm::csXsjgts = QStringLiteral("1");
    sale("XS24030510001", "2024-03-05", kSaleMember, 100, 100, 0, {{"G1", 10, 10, 100}});
    // Arguments are the amount received and then the receivable. This and the other settlements
    // here run on sales that have not been audited.
    Comm::SettleSaleDifference(QStringLiteral("XS24030510001"), 95, 100);
    Comm::SettleSaleDifference(QStringLiteral("XS24030510001"), 97, 100);
    // The second call replaces the first one's -5 with 97 - 100 = -3; a second discount line would
    // add four more numbers to the list.
    EXPECT_EQ(nums("SELECT ls_zje, ls_je, ls_sl, ls_dzl FROM jxc_lsxssp WHERE g_sn = '00000000'"),
              (std::vector<double>{-3, -3, 0, 1}));

    // Spread over the ordinary lines; the gift line keeps its price, a line with no discount factor
    // keeps its prices instead of dividing by zero.
    Comm::csXsjgts = QStringLiteral("0");
    sale("XS24030510002", "2024-03-05", kSaleMember, 100, 100, 0,
         {{"G1", 6, 10, 60}, {"G2", 4, 10, 40}, {"G3", 2, 1, 0, "(赠)"}});
    Comm::SettleSaleDifference(QStringLiteral("XS24030510002"), 90, 100);
    // The 10 is split evenly by line, not by value: 60 and 40 each lose 5, where shares by value
    // would give 54 and 36. New prices follow from the totals, 55 / 10 = 5.5 and 35 / 10 = 3.5.
    EXPECT_EQ(
        nums("SELECT ls_zje, ls_taxdj, ls_dj, ls_je, ls_taxje FROM jxc_lsxssp WHERE gl_djh = 'XS24030510002' "
             "ORDER BY id"),
        (std::vector<double>{55, 5.5, 5.5, 55, 0, 35, 3.5, 3.5, 35, 0, 0, 2, 2, 2, -2}));
    EXPECT_EQ(nums("SELECT ls_yfje, ls_sfje FROM jxc_lsxsd WHERE gl_djh = 'XS24030510002'"),
              (std::vector<double>{90, 90}));

    sale("XS24030510003", "2024-03-05", kSaleMember, 100, 100, 0, {{"G1", 6, 10, 60}, {"G2", 4, 10, 40}});
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_lsxssp SET ls_dzl = 0 WHERE gl_djh = 'XS24030510003' AND g_sn = 'G2'"));
    Comm::SettleSaleDifference(QStringLiteral("XS24030510003"), 90, 100);
    // G2 takes its share of the difference in ls_zje, 40 to 35, but with a factor of 0 its price
    // stays 4 and ls_je stays 40.
    EXPECT_EQ(nums("SELECT ls_zje, ls_dj, ls_je FROM jxc_lsxssp WHERE gl_djh = 'XS24030510003' ORDER BY id"),
              (std::vector<double>{55, 5.5, 55, 35, 4, 40}));

    // Received above the receivable: nothing to spread, both amounts become the receivable.
    sale("XS24030510004", "2024-03-05", kSaleMember, 100, 100, 0, {{"G1", 10, 10, 100}});
    Comm::SettleSaleDifference(QStringLiteral("XS24030510004"), 120, 100);
    EXPECT_EQ(nums("SELECT ls_yfje, ls_sfje FROM jxc_lsxsd WHERE gl_djh = 'XS24030510004'"),
              (std::vector<double>{100, 100}));
}

TEST_F(SalePostingTest, DefaultSalePriceBySetting) {
    // A third decimal is needed to see the rounding, so the fixture's price of 15 is replaced for
    // G1.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_sj = 15.678 WHERE g_sn = 'G1'"));
    sale("XS24030510001", "2024-03-05", kSaleMember, 10, 10, 0, {{"G2", 12.5, 1, 12.5}});
    sale("XS24030510002", "2024-03-05", Comm::kWalkInMemberSn, 10, 10, 0, {{"G2", 11, 1, 11}});
    // This is the newest G2 line, but no sale header has its number, so its price of 99 must be
    // passed over.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj) VALUES ('XS-GONE', 'G2', 99)"));
    struct Case {
        const char* setting;
        const char* goods;
        const char* expected;
    };
    const Case cases[] = {
        {"1", "G1", "15.68"},  // never sold: the preset price at price decimals
        {"1", "G2", "11"},     // the newest line of an existing sale, whoever bought it
        {"0", "G2", "15"},
        {"1", "G9", "0"},
    };
    // G2 with the setting off returns the preset 15 even though past sales exist, and goods that
    // are not on file give 0.
    for (const Case& c : cases) {
        Comm::csXsdj = QLatin1String(c.setting);
        EXPECT_EQ(Comm::DefaultSalePrice(QLatin1String(c.goods)), QLatin1String(c.expected))
            << c.setting << c.goods;
    }
}

// The plan below is due on the day of the sale, so posting is sure to reach the gift insert that
// is made to fail.
TEST_F(SalePostingTest, AFailureInTheMiddleLeavesEverythingAsBefore) {
    Comm::jfMfje = QStringLiteral("10");
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, hs_zsfs, hs_zsje, hs_myje, "
                       "xf_zsrq) VALUES ('CZ1', ?, '2024-01-10', 0, 2, 500, 50, '2024-01-10')"),
        {kSaleMember});
    sale("XS24030710001", "2024-03-07", kSaleMember, 100, 100, 0, {{"G1", 10, 10, 100}});
    // Taken after the sale is saved but before its audit, so the comparison also covers the mark
    // auditSale puts on the header.
    const QStringList before = tableSnapshot();

    // The gift row, written after cash, ledgers, stock and consumption, is refused by the database.
    TestDb::RefuseWrites(QStringLiteral("refuse_gift"), QStringLiteral("jxc_hyxf"), QStringLiteral("INSERT"));
    Comm::argFlag = QStringLiteral("before");
    EXPECT_THROW(auditSale("XS24030710001"), DbError);
    // Confirms that the exception closed the open transaction; one left open would swallow the
    // next audit.
    EXPECT_EQ(Comm::Transaction::depth(), 0);
    EXPECT_EQ(differences(before, tableSnapshot()), QString());
    // argFlag lives in memory, where no database rollback can restore it, so it may change only
    // once posting has succeeded.
    EXPECT_EQ(Comm::argFlag, "before");

    // A points setting that is not a number refuses before anything is written.
    TestDb::DropRefusal(QStringLiteral("refuse_gift"), QStringLiteral("jxc_hyxf"));
    Comm::jfMfje = QStringLiteral("十");
    EXPECT_THROW(auditSale("XS24030710001"), Comm::Refusal);
    EXPECT_EQ(differences(before, tableSnapshot()), QString());
}

}  // namespace
