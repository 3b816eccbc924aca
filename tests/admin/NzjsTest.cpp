/*
 * Checks the settlement, which counts and deletes business documents up to a chosen day and
 * carries each ledger's closing balance into one opening row. The first tests call Settlement::Run
 * directly and look at totals, carried rows, later postings, document numbers and rollback. The
 * later ones drive the window, where confirmation and a database backup come before the run. All
 * start from the same shop data, whose rows lie on both sides of 2024-03-31, with the clock at
 * 2024-05-06 so that file names and document numbers are predictable.
 */
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "admin/BackupParts.h"
#include "admin/Nzjs.h"
#include "admin/Settlement.h"
#include "core/money/CashBook.h"
#include "core/money/CommPosting.h"
#include "core/money/CommRegisters.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

// A small shop settled up to 2024-03-31: documents before and after the day, a goods card with
// several rows on its last day, parties and accounts at zero and not.
class NzjsTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::accountSetName = Comm::kAccountSetName;
        Comm::Clock::set(QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)));
        // JH1 is the purchase that gets counted. JH2 is pending and falls at 18:00 on the last
        // day, so it also shows that the day is taken to its end. JH3 lies after the day and must
        // survive with its goods line.
        exec(
            "INSERT INTO jxc_jhd (j_sn, j_jhrq, j_yfje, j_status) VALUES ('JH1', '2024-03-10 09:00:00', 100, "
            "1), "
            "('JH2', '2024-03-31 18:00:00', 40, 0), ('JH3', '2024-04-02', 70, 1)");
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl) VALUES ('JH1', 'G1', 5), ('JH1', 'G2', 3), "
            "('JH2', 'G1', 9), ('JH3', 'G1', 4)");
        exec("INSERT INTO jxc_thd (gl_djh, th_thrq, th_yfje, th_status) VALUES ('TH1', '2024-03-12', 30, 1)");
        exec("INSERT INTO jxc_thsp (gl_djh, g_sn, th_sl) VALUES ('TH1', 'G1', 2)");
        // Months are stored without a day, so the settlement date has to be compared as 2024-03:
        // that month goes and 2024-04 stays.
        exec("INSERT INTO jxc_kcjs (js_rq, js_sl) VALUES ('2024-03', 5), ('2024-04', 6)");
        exec(
            "INSERT INTO jxc_log (log_time, a_name, log_note) VALUES ('2024-03-02 08:00:00', 'admin', "
            "'old'), "
            "('2024-04-02 08:00:00', 'admin', 'new')");
        // Goods card G1 in warehouse 001: the latest day wins over the higher id; on that day the
        // higher id wins.
        ledger("G1", "001", "2024-03-25", 4, 40);
        ledger("G1", "001", "2024-03-20", 7, 70);
        ledger("G1", "001", "2024-03-25", 6, 66);
        ledger("G1", "001", "2024-04-03", 9, 99);
        ledger("G1", "002", "2024-01-05", 2, 20);
        // Invoices: S1 ends audited at 50 (an unaudited later row goes), S2 ends at 0.
        exec(
            "INSERT INTO jxc_fpdjb (fp_type, fp_ghskh, fp_rq, fp_ljje, fp_check, gl_djh, fp_sfje) VALUES "
            "('ghs', 'S1', '2024-02-01', 20, 1, 'A', 5), ('ghs', 'S1', '2024-03-01', 50, 1, 'B', 5), "
            "('ghs', 'S1', '2024-03-05', 80, 0, 'C', 5), ('ghs', 'S2', '2024-03-01', 0, 1, 'D', 5)");
        // Cash: the account at 0 keeps its row; unaudited rows go.
        exec(
            "INSERT INTO jxc_xjyh (xj_kmmc, xj_rq, xj_ljje, xj_je, xj_chk, gl_djh, ghs_name) VALUES "
            "('现金', '2024-03-01', 0, -10, '1', 'X1', '甲'), ('银行', '2024-03-01', 100, 100, '1', 'X2', "
            "'乙'), "
            "('银行', '2024-03-02', 150, 50, '1', 'X3', '乙'), ('银行', '2024-03-03', 0, 9, '0', 'X4', "
            "'乙')");
        // Receivables and payables: the supplier at 0 keeps nothing, the customer at 80 keeps one row.
        exec(
            "INSERT INTO jxc_ysyfk (k_type, k_ghskh, k_rq, k_ljje, k_yfje, k_sfje, gl_djh) VALUES "
            "('ghs', 'S1', '2024-03-01', 30, 30, 0, 'Y1'), ('ghs', 'S1', '2024-03-09', 0, 0, 30, 'Y2'), "
            "('kh', 'K1', '2024-03-03', 80, 80, 0, 'Y3'), ('kh', 'K1', '2024-04-01', 90, 10, 0, 'Y4')");
    }
    // Adds one goods card row with closing quantity kc and closing value kczje. Price 10, movement
    // 1, flag 'cj' and number 'DJ' are the same for each row. Call order matters, since the ids
    // decide between rows of one day: of the two rows of 2024-03-25 in warehouse 001, the one with
    // 6 and 66 is added later and is the one carried.
    static void ledger(const char* g, const char* ck, const char* day, double kc, double kczje) {
        exec(
            "INSERT INTO jxc_goodslist (g_sn, ck_sn, gl_kdrq, gl_kc, gl_pjjj, gl_kczje, gl_sl, gl_flag, "
            "gl_djh) "
            "VALUES (?, ?, ?, ?, 10, ?, 1, 'cj', 'DJ')",
            {QString::fromLatin1(g), QString::fromLatin1(ck), QString::fromLatin1(day), kc, kczje});
    }
    // Turns a query result into one string, cells split by '|' and rows by ';'. A column without a
    // value shows as nothing between two bars, so the number and order of selected columns must
    // match the expected text exactly.
    static std::string rows(const QString& sql) {
        const DBO::Rows r = DBO::OpenSelectSql(sql);
        QStringList out;
        for (int i = 0; i < r.count(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.fields.count(); ++c) cells << r.text(i, r.fields[c]);
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';')).toStdString();
    }
    // The whole business state the settlement touches, to compare before and after.
    static std::string snapshot() {
        std::string s;
        // The ids are part of the text, so a row deleted and written again with the same values
        // but another id still shows as a difference. The '#' closes each table, which keeps rows
        // of neighbouring tables apart.
        for (const char* t : {"jxc_jhd", "jxc_jhsp", "jxc_thd", "jxc_kcjs", "jxc_log", "jxc_goodslist",
                              "jxc_fpdjb", "jxc_xjyh", "jxc_ysyfk", "jxc_nj"})
            s += rows(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QString::fromLatin1(t))) + '#';
        return s;
    }
};

TEST_F(NzjsTest, SettlementCountsDeletesAndCarriesOneRowPerKey) {
    Settlement::Run(QDate(2024, 3, 31));
    // Pending JH2 is deleted uncounted; all-zero kinds leave no row.
    EXPECT_EQ(rows("SELECT nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je FROM jxc_nj ORDER BY id"),
              "2024-05-06|2024-03-31|采购进货单|1|8|100;2024-05-06|2024-03-31|采购退货单|1|2|-30");
    EXPECT_EQ(rows("SELECT j_sn FROM jxc_jhd ORDER BY j_sn"), "JH3");
    EXPECT_EQ(rows("SELECT j_sn, jh_sl FROM jxc_jhsp ORDER BY id"), "JH3|4");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_thsp"), 0);
    EXPECT_EQ(rows("SELECT js_rq FROM jxc_kcjs"), "2024-04");  // the settlement month goes too
    // The settled log is gone; the run leaves its own line.
    EXPECT_EQ(rows("SELECT log_note FROM jxc_log ORDER BY id"), "new;数据结算：结算日期2024-03-31");

    // Each pair of goods and warehouse gets one opening row dated on the settlement day. For 001
    // the closing 6 pieces worth 66 fill the movement, the previous-balance and the stock columns
    // alike. Warehouse 002 last moved in January and is still carried, with 2 and 20. The row of
    // 2024-04-03 stays as it was.
    EXPECT_EQ(rows("SELECT ck_sn, gl_kdrq, gl_sl, gl_dj, gl_zje, gl_je, gl_sqje, gl_sqsl, gl_djh, gl_flag, "
                   "ghs_name, "
                   "gl_note, gl_kc FROM jxc_goodslist ORDER BY ck_sn, gl_kdrq"),
              "001|2024-03-31|6|10|66|66|66|6||qc|数据结算结转|数据结算结转|6;"
              "001|2024-04-03|1||||||DJ|cj|||9;"
              "002|2024-03-31|2|10|20|20|20|2||qc|数据结算结转|数据结算结转|2");

    // The last audited running balance, 50, goes into fp_yfje, while paid and invoiced start at 0.
    // The carried row has no document number, which sets it apart from booked documents.
    EXPECT_EQ(
        rows("SELECT fp_ghskh, fp_rq, gl_djh, fp_yfje, fp_sfje, fp_kpje, fp_djtxt, fp_note FROM jxc_fpdjb"),
        "S1|2024-03-31||50|0|0|数据结算结转|数据结算结转");
    // The cash book differs from the other ledgers in keeping an account whose balance is 0. The
    // bank account carries 150, the balance of X3, since the later X4 is unaudited.
    EXPECT_EQ(rows("SELECT xj_kmmc, xj_rq, xj_je, gl_djh, xj_note, xj_dlx, ghs_name FROM jxc_xjyh "
                   "WHERE xj_rq < '2025' ORDER BY id"),  // the default accounts open on the build day
              "现金|2024-03-31|0||数据结算结转|数据结算结转|;"
              "银行|2024-03-31|150||数据结算结转|数据结算结转|");
    // The carried 80 comes before Y4 in id order as well as by date, so a ledger read by id meets
    // the opening balance first.
    EXPECT_EQ(rows("SELECT k_ghskh, k_rq, gl_djh, k_yfje, k_sfje, k_djtxt FROM jxc_ysyfk ORDER BY id"),
              "K1|2024-03-31||80|0|数据结算结转;K1|2024-04-01|Y4|10|0|");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);

    // A second run on the same date adds another set of rows.
    Settlement::Run(QDate(2024, 3, 31));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_nj"), 2);  // nothing left to count: only zero rows, removed
    // Still three rows: the two opening rows are replaced by two of the same kind, and the row of
    // 2024-04-03 is left alone.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 3);
}

TEST_F(NzjsTest, WhatIsBookedOnTheSettlementDayAfterwardsFollowsTheCarriedBalances) {
    // Settling first leaves opening rows dated 2024-03-31. The documents below carry that same
    // date, so the date alone cannot put them in order.
    Settlement::Run(QDate(2024, 3, 31));
    Comm::csKp = "1";
    Comm::DocumentMoney m;
    m.docNo = QStringLiteral("XS24033110001");
    m.date = QStringLiteral("2024-03-31");
    m.partySn = QStringLiteral("K1");
    m.partyType = QStringLiteral("kh");
    m.account = QStringLiteral("银行");
    // Postings book only on a listed account: the one the fixture's bank rows belong to.
    exec(
        "INSERT INTO jxc_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note) VALUES "
        "('100004', '银行合计', '银行', 0, '')");
    m.ledgerCode = QStringLiteral("XS");
    m.cashAmount = 5;
    m.payable = 10;
    m.paid = 5;
    Comm::AppendDocumentMoneyRows(m);
    // m is reused, so cash 5, payable 10 and paid 5 stay in force for the second document; the
    // number, the party and an invoiced amount of 4 change.
    m.docNo = QStringLiteral("CJ24033110001");
    m.partySn = QStringLiteral("S1");
    m.partyType = QStringLiteral("ghs");
    m.invoiced = 4;
    Comm::AppendDocumentMoneyRows(m);
    // Each ledger's carried balance first, the day's document after it.
    EXPECT_EQ(rows("SELECT gl_djh, k_ljje FROM jxc_ysyfk WHERE k_ghskh = 'K1' ORDER BY id"),
              "|80;Y4|95;XS24033110001|85");
    // The supplier's invoice balance grows by what is payable less what is invoiced: 50 + 10 - 4 =
    // 56.
    EXPECT_EQ(rows("SELECT gl_djh, fp_ljje FROM jxc_fpdjb WHERE fp_ghskh = 'S1' ORDER BY id"),
              "|50;CJ24033110001|56");
    // Both documents bring 5 into the bank account, so the running balance goes from 150 to 155
    // and then to 160. The date bound keeps out the account's opening row that is dated on the
    // build day.
    EXPECT_EQ(
        rows("SELECT gl_djh, xj_ljje FROM jxc_xjyh WHERE xj_kmmc = '银行' AND xj_rq < '2025' ORDER BY id"),
        "|150;XS24033110001|155;CJ24033110001|160");
}

TEST_F(NzjsTest, ASaleOrReturnAfterASettlementOnAWorkingDayGetsANumberNeverIssuedBefore) {
    // Asks for the next number of the clock's day. A number is the kind, the day as yyMMdd and a
    // running part that begins at 10001, so the first XT of 2024-05-06 is XT24050610001.
    const auto next = [](const char* table, const char* kind) {
        return Comm::NextDocNo(QString::fromLatin1(table), QStringLiteral("gl_djh"),
                               QString::fromLatin1(kind));
    };
    // Two till sales and a return of the day, numbered as the till numbers them.
    for (int i = 0; i < 2; ++i) {
        // The number is stored in both the head and the goods table before the next one is drawn,
        // so the loop uses up 10001 and 10002.
        const QString no = next("jxc_lsxsd", "XS");
        exec("INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_status, ls_zt) VALUES (?, ?, 10, 1, 'pos')",
             {no, QStringLiteral("2024-05-06")});
        exec("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, a_name) VALUES (?, 'G1', 1, 'admin')", {no});
    }
    const QString back = next("jxc_xsthd", "XT");
    exec("INSERT INTO jxc_xsthd (gl_djh, th_xsrq, th_yfje, th_status) VALUES (?, '2024-05-06', 10, 1)",
         {back});
    ASSERT_EQ(back, "XT24050610001");

    // The settlement day is the working day itself, so the documents just numbered are deleted.
    // From here on the two sales tables no longer show which numbers were given out, yet the
    // sequence must go on at 10003.
    Settlement::Run(QDate(2024, 5, 6));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd"), 0);
    EXPECT_EQ(next("jxc_lsxsd", "XS"), "XS24050610003");
    // The goods table is asked as well, because it holds the same numbers in its own rows and must
    // lead to the same answer as the head table.
    EXPECT_EQ(next("jxc_lsxssp", "XS"), "XS24050610003");
    // A number counts as taken although its rows are gone, so it cannot be given to a second
    // document.
    EXPECT_TRUE(Comm::DocNoTaken(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"),
                                 QStringLiteral("XS24050610002")));
    EXPECT_EQ(next("jxc_xsthd", "XT"), "XT24050610002");
    // Other days keep their own sequence.
    EXPECT_EQ(Comm::NextDocNoForDate(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"),
                                     QStringLiteral("XS"), QStringLiteral("2024-05-07")),
              "XS24050710001");
}

// Kinds kept only in the ledgers and registers: a cash receipt and a payable registration of the day,
// saved and audited by their routines, and one receipt left pending.
TEST_F(NzjsTest, CashAndRegisterNumbersOfTheDayAreNotIssuedAgainAfterASettlement) {
    exec("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name) VALUES ('300001', '华联')");
    // Saves a pending receipt of 20 in cash on the working day and returns its number. Each call
    // makes a new document, so the calls below also move the sequence on.
    const auto cash = [] {
        return Comm::SaveCashDocument({QStringLiteral("XJ"),
                                       QStringLiteral("2024-05-06"),
                                       QStringLiteral("现金"),
                                       {},
                                       QStringLiteral("张三"),
                                       {},
                                       20});
    };
    // Registers a payable of 30 to the supplier inserted above and returns its number.
    const auto payable = [] {
        Comm::RegistrationInput in;
        in.party = QStringLiteral("300001");
        in.partyName = QStringLiteral("华联");
        in.date = QStringLiteral("2024-05-06");
        in.amount = 30;
        in.staffSn = QStringLiteral("100001");
        return Comm::AddRegistration(Comm::PayableKind(), in);
    };
    // One receipt and one registration are audited, and a second receipt stays pending. The
    // pending one counts too: its 10002 must not come back after the settlement.
    ASSERT_TRUE(Comm::AuditCashDocument(cash()));
    ASSERT_TRUE(Comm::AuditRegistration(payable()));
    ASSERT_EQ(cash(), "XJ24050610002");

    Settlement::Run(QDate(2024, 5, 6));
    // These two checks make sure that the rows really went. Without them the numbers expected
    // below could simply come from rows still in the tables.
    ASSERT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj"), 0);
    ASSERT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh LIKE 'XJ%'"), 0);
    EXPECT_TRUE(Comm::DocNoTaken(QStringLiteral("jxc_xjyh"), QStringLiteral("gl_djh"),
                                 QStringLiteral("XJ24050610002")));
    // Two receipts were issued before the run, so the next is 10003; with one registration before
    // it, the next payable is 10002.
    EXPECT_EQ(cash(), "XJ24050610003");
    EXPECT_EQ(payable(), "YF24050610002");
    EXPECT_EQ(Comm::NextDocNoForDate(QStringLiteral("jxc_xjyh"), QStringLiteral("gl_djh"),
                                     QStringLiteral("XJ"), QStringLiteral("2024-05-07")),
              "XJ24050710001");
}

TEST_F(NzjsTest, AFailureInTheMiddleLeavesEverythingAsBefore) {
    const std::string before = snapshot();
    // The progress callback is used to break the run from within: it throws once the reported
    // value reaches 70. The exception has to come out of Run with its type kept, and the tables
    // must then equal the snapshot taken before, ids included.
    EXPECT_THROW(Settlement::Run(QDate(2024, 3, 31),
                                 [](int p) {
                                     if (p >= 70) throw std::runtime_error("disk full");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(NzjsTest, OrderTablesAreSettledWhenPresent) {
    // The order tables are created here, because a run has to work with them and without them. The
    // purchase pair is made and the sales order table is left out, so one run covers both cases.
    exec(
        "CREATE TABLE jxc_cgd (id INTEGER, gl_djh VARCHAR(32), j_jhrq VARCHAR(32), j_status INTEGER, j_yfje "
        "REAL)");
    exec("CREATE TABLE jxc_cgsp (id INTEGER, gl_djh VARCHAR(32), jh_sl REAL)");
    exec("INSERT INTO jxc_cgd VALUES (1, 'CG1', '2024-03-01', 1, 12), (2, 'CG2', '2024-04-01', 1, 13)");
    exec("INSERT INTO jxc_cgsp VALUES (1, 'CG1', 3), (2, 'CG2', 4)");
    // The schema has just changed, so statements prepared against the earlier one are dropped
    // before the run.
    DBO::ForgetPreparedStatements();
    Settlement::Run(QDate(2024, 3, 31));
    // CG1 alone lies within the day: one document, 3 pieces, 12. CG2 is dated 2024-04-01 and must
    // keep both its head and its goods row.
    EXPECT_EQ(rows("SELECT nj_ds, nj_sl, nj_je FROM jxc_nj WHERE nj_xm = '采购订单'"), "1|3|12");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_nj WHERE nj_xm = '销售订单'"), 0);  // jxc_xsd absent
    EXPECT_EQ(rows("SELECT gl_djh FROM jxc_cgsp"), "CG2");
    EXPECT_EQ(rows("SELECT gl_djh FROM jxc_cgd"), "CG2");
}

TEST_F(NzjsTest, WindowAsksBacksUpFirstAndShowsTheHistory) {
    // A stock count: its amount is the book quantity, shown as a quantity.
    exec(
        "INSERT INTO jxc_kcpd (gl_djh, pd_rq, pd_sl, kc_sl, pd_status) VALUES ('PD1', '2024-03-20', 25, "
        "27.5, 1)");
    // The currency sign is set before the window is built, as the grid shows it in front of money
    // amounts further down.
    Comm::csHbfh = QStringLiteral("￥");
    TF_Nzjs w;
    w.FormActivate();
    // The proposed date is the last day of the year before the clock's: 2024-05-06 gives
    // 2023-12-31.
    EXPECT_EQ(w.dateCg->date(), QDate(2023, 12, 31));
    EXPECT_EQ(w.ldate->text(), QStringLiteral("将删除： 2023-12-31 及该日期之前的全部数据！"));
    Person(&w).pickDay(w.dateCg, QDate(2024, 3, 31));
    EXPECT_EQ(w.ldate->text(), QStringLiteral("将删除： 2024-03-31 及该日期之前的全部数据！"));

    const QString ask2 = QStringLiteral(
        "数据结算前将备份数据库。\r\n\r\n结算日期【2024-03-31】及之前的所有数据将被删除。"
        "\r\n\r\n您确定要进行数据结算吗！");
    // Answering no must leave everything in place, so the three purchase documents are still there
    // after the click.
    ui->ask(false, ask2);
    w.btn_OK->click();
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 3);

    // The expected path is built by the same name routine and from the same stopped clock as the
    // window uses, so both arrive at one file name.
    const QString backup =
        AppPaths::path(DatabaseBackup::FileName(DatabaseBackup::SettlementStem(), Comm::Clock::now()));
    // The script also fixes the order: question, backup message, then the end of the settlement. A
    // run that settled before backing up would not follow it.
    ui->ask(true, ask2)
        .info(QStringLiteral("备份成功！备份文件保存在：") + backup)
        .info(QStringLiteral("结算完成！"));
    w.btn_OK->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_TRUE(w.btn_OK->isEnabled());
    // Three kinds have something to show: purchase, purchase return and stock count. The first is
    // money and gets the currency sign. The count's 27.50 is its kc_sl of 27.5, not the counted
    // 25, and stands without the sign.
    ASSERT_EQ(w.cxGrid1->rowCount(), 3);
    EXPECT_EQ(w.cxGrid1->shownText(0, QStringLiteral("nj_je")), QStringLiteral("￥100.00"));
    EXPECT_EQ(w.cxGrid1->shownText(2, QStringLiteral("nj_xm")), QStringLiteral("库存盘点单"));
    EXPECT_EQ(w.cxGrid1->shownText(2, QStringLiteral("nj_je")), QStringLiteral("27.50"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 1);

    // An earlier date than a recorded run asks again; no stops.
    Person(&w).pickDay(w.dateCg, QDate(2024, 1, 31));
    // 2024-01-31 lies before the recorded 2024-03-31, so this question comes first. A no ends the
    // click there, and the backup question is not reached.
    ui->ask(false, QStringLiteral("2024-01-31日期已经结算过了，还要重新结算吗？"));
    w.btn_OK->click();
    EXPECT_TRUE(ui->finished());
}

// The date is typed as a person types it, with or without separators, over the whole field or
// after Tab; the hint follows every typed date.
TEST_F(NzjsTest, TypedDigitsTakeInTheSettlementDate) {
    TF_Nzjs w;
    w.FormActivate();
    Person p(&w);
    // The same kind of date in several spellings: eight bare digits, dashes, slashes, dots, and
    // months and days of one digit without a leading zero.
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {
        {"20240331", QDate(2024, 3, 31)},    {"2024-03-31", QDate(2024, 3, 31)},
        {"2024-3-5", QDate(2024, 3, 5)},     {"2024/3/5", QDate(2024, 3, 5)},
        {"2022.11.30", QDate(2022, 11, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.dateCg->setDate(QDate(2023, 12, 31));  // each case typed over the same start
        p.type("dateCg", QString::fromLatin1(c.typed));
        p.tab();
        EXPECT_EQ(w.dateCg->date(), c.date);
        // The hint names the date up to which data is deleted, so it has to follow typing as well
        // as setDate.
        EXPECT_EQ(w.ldate->text(), QStringLiteral("将删除： ") + c.date.toString(Qt::ISODate) +
                                       QStringLiteral(" 及该日期之前的全部数据！"));
    }
    // Reached with Tab from the field before it, the first part takes the digits.
    Person(&w).pickDay(w.dateCg, QDate(2023, 12, 31));
    p.click("chkBackup");
    p.tab(true);
    ASSERT_EQ(p.focus(), w.dateCg);
    // 29 February exists in 2024 but not in 2023, the year the field starts from, so the result is
    // right only if the digits change the year as well as the month and day.
    p.keys("20240229");
    p.tab();
    EXPECT_EQ(w.dateCg->date(), QDate(2024, 2, 29));
}

TEST_F(NzjsTest, TheSafetyCopyGoesToTheBackupFolderTheShopChose) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder has to be saved before the window is used, since the run takes its target from
    // these settings.
    BackupParts::saveSettings(folder.path(), false, 0, 30, false);
    TF_Nzjs w;
    w.FormActivate();
    Person(&w).pickDay(w.dateCg, QDate(2024, 3, 31));
    const QString backup =
        QDir(folder.path())
            .filePath(DatabaseBackup::FileName(DatabaseBackup::SettlementStem(), Comm::Clock::now()));
    ui->ask(true)
        .info(QStringLiteral("备份成功！备份文件保存在：") + backup)
        .info(QStringLiteral("结算完成！"));
    w.btn_OK->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(QFileInfo::exists(backup));
    // The default place is checked as well, so a copy written to both folders would fail here.
    EXPECT_FALSE(QFileInfo::exists(
        AppPaths::path(DatabaseBackup::FileName(DatabaseBackup::SettlementStem(), Comm::Clock::now()))));
}

TEST_F(NzjsTest, AFailedSafetyCopyStopsTheRun) {
    TF_Nzjs w;
    w.FormActivate();
    Person(&w).pickDay(w.dateCg, QDate(2024, 3, 31));
    // The copy cannot take its name: a folder is in the way.
    const QString backup =
        AppPaths::path(DatabaseBackup::FileName(DatabaseBackup::SettlementStem(), Comm::Clock::now()));
    // A folder bearing the name of the backup file makes the copy fail. The child x keeps that
    // folder from being empty, so it cannot be removed as an empty one to make room.
    QDir().mkpath(backup + QStringLiteral("/x"));
    // Taken after the date was picked and just before the click, so any difference afterwards
    // comes from the run.
    const std::string before = snapshot();
    ui->ask(true).info();
    w.btn_OK->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(ui->lastText().startsWith(QStringLiteral("备份失败："))) << ui->lastText().toStdString();
    EXPECT_EQ(snapshot(), before);
    // After a failed copy the button works again, which lets the user clear the cause and retry in
    // the same window.
    EXPECT_TRUE(w.btn_OK->isEnabled());
}

}  // namespace
