// Two programs on one database: the back office audits a large receipt while a till posts one-line
// sales. The till is this test executable run a second time (its own process and connection), as a
// real till is another program. No sale may fail for the write lock: each waits its turn within the
// programs' own lock wait, and the audit holds the lock for little more than its writes.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommSales.h"
#include "platform/AppPaths.h"
#include "platform/Timings.h"
#include "tests/core/PostingFixture.h"

namespace {

// The 3,000-line audit is timed by the posting benchmark; here a receipt of 400 lines keeps a
// debug build on a busy machine well inside the lock wait, while the till still waits on its audit.
constexpr int kReceiptLines = 400;
// The till stops a few sales after it sees the receipt audited, and in any case after this many.
constexpr int kMaxTillSales = 4000;
constexpr int kSalesAfterReceipt = 3;
const QString kReceipt = QStringLiteral("CJ25010210001");
const QString kTillGoods = QStringLiteral("T1");
const char* const kTillHome = "VELMORA_TILL_HOME";

// One sale of one unit, saved and audited as the till does it, in one transaction.
void postTillSale(const QString& no) {
    Comm::Transaction tx;
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, "
            "a_name, gl_djh2, ls_fpno, ls_fpje, ls_status, ls_jsfs, ls_kmmc, pos_czk) VALUES (?, ?, "
            "'100001', '2025-01-02', 15, 15, '100001', '', 'till', '', '', 0, 1, 1, '现金', 0)"),
        {no, Comm::kWalkInMemberSn});
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, "
                       "ls_taxje, ls_cksl, ls_qxsl, ls_dzl, ls_bz, a_name, ls_lsj, ls_cbj, ls_zcb, t_zp) "
                       "VALUES (?, ?, 15, 1, 15, 15, 0, 15, 0, 0, 0, 1, '', 'till', 15, 4, 4, '')"),
        {no, kTillGoods});
    Comm::PostSale(no);
    tx.commit();
}

// The till's side: runs only when the back office's test starts it with the shared home.
TEST(TwoProgramsTill, PostsOneLineSalesUntilTheReceiptIsIn) {
    const QString home = qEnvironmentVariable(kTillHome);
    if (home.isEmpty()) GTEST_SKIP() << "the till of TwoProgramsTest runs in its own process";
    Timings::current().lockWaitMs = Timings().lockWaitMs;  // the programs' own wait
    AppPaths::setHome(home);
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    Comm::ResetState();
    Comm::adminName = QStringLiteral("till");
    Comm::Clock::set(QDateTime(QDate(2025, 1, 2), QTime(10, 0)));
    printf("TILL:ready\n");
    fflush(stdout);
    int posted = 0, failed = 0, after = 0;
    for (int i = 1; i <= kMaxTillSales && after < kSalesAfterReceipt; ++i) {
        const bool receiptIn =
            DBO::QueryInt(QStringLiteral("SELECT count(*) FROM jxc_jhd WHERE j_sn = ? AND j_status = 1"),
                          {kReceipt}) == 1;
        try {
            postTillSale(QStringLiteral("XS2501021%1").arg(i, 4, 10, QLatin1Char('0')));
            ++posted;
        } catch (const std::exception& e) {
            ++failed;
            printf("TILL:error %s\n", e.what());
        }
        if (receiptIn) ++after;
    }
    printf("TILL:posted %d failed %d after %d\n", posted, failed, after);
    fflush(stdout);
    DBO::DisconnectDatabase();
    EXPECT_EQ(failed, 0);
}

class TwoProgramsTest : public PostingFixture {
protected:
    void SetUp() override { setUpPosting(QDate(2025, 1, 2)); }
    void TearDown() override {
        Timings::current() = Timings::shortened();
        PostingFixture::TearDown();
    }
};

TEST_F(TwoProgramsTest, TillSalesKeepPostingWhileTheBackOfficeAuditsALargeReceipt) {
    // The receipt's goods and lines, the till's goods with stock on its card.
    const QString series =
        QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) ");
    exec(series.arg(kReceiptLines) +
         "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_cgpl) SELECT 'R' || CAST(n AS "
         "TEXT), 'goods', 'JM', 'pc', 0, 0, 0 FROM seq");
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_sj) VALUES ('T1', 'till goods', "
        "'JM', 'pc', 4, 0, 15)");
    openStock(kTillGoods);
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, "
        "j_fpno, j_fpje, j_status, j_jsfs, j_kmmc) VALUES (?, '100001', '100001', '2025-01-02', 30000, "
        "30000, '100001', '', 'li', '', '', 0, 0, 1, '现金')",
        {kReceipt});
    exec(series.arg(kReceiptLines) +
             "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
             "jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) SELECT ?, 'R' || CAST(n AS TEXT), 10, 1, 10, 10, 0, "
             "10, "
             "0, 0, 0, 1, '', 'li' FROM seq",
         {kReceipt});
    // Both programs wait for the lock as long as the programs do, not the tests' short wait.
    Timings::current().lockWaitMs = Timings().lockWaitMs;
    DBO::DisconnectDatabase();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));

    QProcess till;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kTillHome), AppPaths::home());
    till.setProcessEnvironment(env);
    till.setProcessChannelMode(QProcess::MergedChannels);
    till.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TwoProgramsTill.*")});
    QByteArray said;
    while (!said.contains("TILL:ready") && till.waitForReadyRead(60000)) said += till.readAll();
    ASSERT_TRUE(said.contains("TILL:ready")) << said.toStdString();

    {
        Comm::Transaction tx;
        exec("UPDATE jxc_jhd SET j_status = 1 WHERE j_sn = ?", {kReceipt});
        Comm::PostPurchase(kReceipt);
        tx.commit();
    }
    ASSERT_TRUE(till.waitForFinished(300000));
    said += till.readAll();
    EXPECT_EQ(till.exitCode(), 0) << said.toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("TILL:posted (\\d+) failed (\\d+) after (\\d+)"))
            .match(QString::fromUtf8(said));
    ASSERT_TRUE(m.hasMatch()) << said.toStdString();
    const int posted = m.captured(1).toInt();
    EXPECT_EQ(m.captured(2).toInt(), 0) << said.toStdString();
    EXPECT_EQ(m.captured(3).toInt(), kSalesAfterReceipt);  // the till was still selling after the audit

    // Everything both programs wrote is there, and the till goods' card adds up.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ? AND gl_flag = 'cj'", {kReceipt}),
              kReceiptLines);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE ls_status = 1"), posted);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE g_sn = 'T1' AND gl_flag = 'xs'"), posted);
    EXPECT_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'T1' AND ck_sn = '100001'"), 100 - posted);
    EXPECT_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = 'T1' ORDER BY gl_kdrq DESC, id DESC LIMIT 1"),
              100 - posted);
}

}  // namespace
