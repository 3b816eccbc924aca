// A till scanning while the back office audits a 3,000-line receipt on another computer. The back office
// is this test executable run a second time (its own process and connection, as the back office is
// another program): it scans the receipt's goods into the receipt window and saves it audited at once
// with F5. Each scan at the till meanwhile waits for the audit and goes in, or, should the audit hold
// the lock past the till's wait, the cashier is told in Chinese and nothing of the scan is stored; the
// till never ends, and the books agree afterwards.
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

#include "core/posting/BooksCheck.h"
#include "core/schema/DataModule.h"
#include "core/state/CommSettings.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/Application.h"
#include "platform/Timings.h"
#include "purchasing/Cgjh.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"
#include "tests/terminal/TerminalFixture.h"

namespace till_behind_audit_test {

constexpr int kReceiptLines = 3000;
// The till stops a few scans after it hears the audit is done, and in any case after this many.
constexpr int kScansAfterAudit = 3;
constexpr int kMaxScans = 2000;
const char* const kOfficeHome = "VELMORA_AUDIT_OFFICE_HOME";
const QString kTillBarcode = QStringLiteral("6901000000011");
const QString kBusy = QStringLiteral("其他电脑正在过账，请稍后再试");
const QString kAtOnce = QStringLiteral(
    "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！");

QString receiptBarcode(int n) { return QStringLiteral("692%1").arg(n, 10, 10, QLatin1Char('0')); }

// What both programs set at their login: receipts saved with F5 are audited at once and stock comes in
// with them.
void receiptSettings() {
    Comm::canSeeCost = true;
    Comm::csShdj = QStringLiteral("1");
    Comm::csSprk = QStringLiteral("0");
    Comm::csCgdj = QStringLiteral("0");
}

// A receipt scanned into the receipt window, one barcode after the other as a scanner sends them, and
// saved with F5; the list follows once the scans are done.
void scanAndSaveReceipt(const QStringList& barcodes, const std::function<void()>& beforeSave = {}) {
    TF_Cgjh* w = F_Cgjh();
    w->FormActivate();
    Person p(w);
    p.click(w->tSptm);
    for (const QString& code : barcodes) {
        w->tSptm->setText(code);
        w->tSptmKeyDown();
    }
    QCoreApplication::processEvents();
    if (beforeSave) beforeSave();
    UiScript ui;
    ui.ask(true, kAtOnce);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
}

// The back office's side: runs only when the till's test starts it with the shared home.
TEST(TillBehindAuditOffice, ScansAndAuditsALargeReceipt) {
    const QString home = qEnvironmentVariable(kOfficeHome);
    if (home.isEmpty()) GTEST_SKIP() << "the back office of TillBehindAuditTest runs in its own process";
    Timings::current().lockWaitMs = Timings().lockWaitMs;  // the programs' own wait
    AppPaths::setHome(home);
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    Comm::ResetState();
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("office");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    receiptSettings();
    QStringList barcodes;
    for (int n = 1; n <= kReceiptLines; ++n) barcodes << receiptBarcode(n);
    scanAndSaveReceipt(barcodes, [] {
        printf("OFFICE:auditing\n");
        fflush(stdout);
    });
    printf("OFFICE:audited %d\n",
           DBO::QueryInt(
               QStringLiteral("SELECT count(*) FROM jxc_jhd WHERE a_name = 'office' AND j_status = 1")));
    fflush(stdout);
    DBO::DisconnectDatabase();
}

class TillBehindAuditTest : public TerminalFixture {
protected:
    // A failure that escapes a handler reaches the cashier as the programs show it: through the data
    // module's handler, which the programs install at start.
    void SetUp() override {
        TerminalFixture::SetUp();
        Application::setExceptionHandler(&TF_DataModule::ApplicationEvents1Exception);
    }
    void TearDown() override {
        Application::setExceptionHandler({});
        Timings::current() = Timings::shortened();
        TerminalFixture::TearDown();
    }
    static int tillLines() {
        return count("SELECT count(*) FROM jxc_lsxssp WHERE a_name = ?", {Comm::adminName});
    }
};

TEST_F(TillBehindAuditTest, ScansWaitForALargeAuditOrAreToldInChineseAndTheBooksAgree) {
    // The goods: the till's tea and the receipt's 3,000 goods, none of them stocked yet.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_jj, g_sj, g_lsj, g_kc, g_cgpl, g_jy) "
        "VALUES ('100001', '龙井茶', 'LJC', '盒', ?, 8, 12.5, 15, 0, 0, 0)",
        {kTillBarcode});
    exec(QStringLiteral(
             "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
             "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_jj, g_sj, g_kc, g_cgpl, "
             "g_jy) SELECT CAST(200000 + n AS TEXT), '货品', 'HP', '个', '692' || "
             "substr(CAST(10000000000 + n AS TEXT), 2, 10), 10, 20, 0, 0, 0 FROM seq")
             .arg(kReceiptLines));
    ASSERT_EQ(value("SELECT g_sptm FROM jxc_goods WHERE g_sn = ?", {QString::number(200000 + kReceiptLines)}),
              receiptBarcode(kReceiptLines));
    receiptSettings();
    // The till's tea comes in on a receipt of its own first.
    scanAndSaveReceipt({kTillBarcode, kTillBarcode});

    // Both programs wait for the lock as long as the programs do, not the tests' short wait.
    Timings::current().lockWaitMs = Timings().lockWaitMs;
    DBO::DisconnectDatabase();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    TF_PosMainForm* w = till();
    Person p(w);
    p.click("tbh");

    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kOfficeHome), AppPaths::home());
    office.setProcessEnvironment(env);
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=TillBehindAuditOffice.*")});
    QByteArray said;
    while (!said.contains("OFFICE:auditing") && office.waitForReadyRead(120000)) said += office.readAll();
    ASSERT_TRUE(said.contains("OFFICE:auditing")) << said.toStdString();

    // Scan after scan: each either goes in (it waited its turn) or is refused with the one sentence.
    int stored = 0, told = 0, duringAudit = 0, after = 0;
    for (int i = 0; i < kMaxScans && after < kScansAfterAudit; ++i) {
        said += office.readAll();
        const bool audited = said.contains("OFFICE:audited");
        if (audited) ++after;
        const int before = tillLines();
        ui->info(kBusy);
        p.scan(kTillBarcode);
        if (ui->finished()) {
            ++told;
            EXPECT_EQ(tillLines(), before) << "a refused scan stored its line";
        } else {
            ui->clear();
            ++stored;
            EXPECT_EQ(tillLines(), before + 1);
        }
        if (!audited) ++duringAudit;
    }
    ASSERT_TRUE(office.state() == QProcess::NotRunning || office.waitForFinished(120000));
    said += office.readAll();
    EXPECT_EQ(office.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("OFFICE:audited 1")) << said.toStdString();
    EXPECT_GT(duringAudit, 0) << "no scan met the audit";
    printf("scans: %d stored, %d told to try again, %d while the audit ran\n", stored, told, duringAudit);

    // Nothing ended and nothing but the sentence reached the cashier.
    EXPECT_TRUE(exitRequests().empty());
    EXPECT_TRUE(w->isVisible());
    for (const QString& shown : ui->shown()) EXPECT_EQ(shown, QStringLiteral("系统提示|") + kBusy);
    EXPECT_EQ(tillLines(), stored);

    // The receipt is in whole and the books agree: stock rows against their cards and totals.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist g JOIN jxc_jhd h ON h.j_sn = g.gl_djh "
                    "WHERE h.a_name = 'office' AND g.gl_flag = 'cj'"),
              kReceiptLines);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcsp WHERE kc_sl = 1 AND g_sn <> '100001'"), kReceiptLines);
    const QList<Comm::BooksDisagreement> disagreements = Comm::BooksDisagreements();
    EXPECT_TRUE(disagreements.isEmpty()) << Comm::BooksDisagreementsText(disagreements).toStdString();
}

}  // namespace till_behind_audit_test
