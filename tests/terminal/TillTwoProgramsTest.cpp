// Two tills and the back office on one database at once. Each till is this test executable run again
// (its own process and connection, as a real till is another program) and checks out sale after sale
// for one card member, paying from the card what the balance it showed covers; the back office posts
// cash sales for the same member meanwhile. The card runs dry towards the end, so a till's shown
// balance is sometimes already spent by the other: that save is refused and the cashier pays again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <memory>

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/CommShift.h"
#include "core/posting/CommSales.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "kit/report/Report.h"
#include "platform/AppPaths.h"
#include "platform/Timings.h"
#include "terminal/PosCheckout.h"
#include "terminal/PosHandOver.h"
#include "terminal/PosTender.h"
#include "terminal/Posxs_Hb.h"
#include "tests/terminal/CheckoutFixture.h"

namespace {

// Enough sales that the two tills and the back office interleave many times over; a debug build takes
// seconds on SQLite and under half a minute on PostgreSQL.
constexpr int kSalesPerTill = 200;
// The back office stops here in any case, should a till hang.
constexpr int kMaxOfficeSales = 3000;
// The tills' sales come to about 32,000 (a cup at 50 and one to three teas at 15 each), the card
// covers about three quarters of it.
constexpr double kStartBalance = 24000;
constexpr double kStartPoints = 10;
constexpr double kStartStock = 10000;
const char* const kHome = "VELMORA_CHECKOUT_HOME";
const char* const kTillName = "VELMORA_CHECKOUT_TILL";
const QString kMember = QStringLiteral("200001");
const QString kStoredRefusal = QStringLiteral("储值卡金额不能大于账户余额，不能保存！");

void pointsAndDiscounts() {
    Comm::jfMfje = "10";   // a point per 10 spent
    Comm::csXsjgts = "0";  // no discount lines
}

QString memberBalance() {
    return DBO::QueryValue(QStringLiteral("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?"), {kMember});
}

// The number new lines go under, inside the caller's write transaction: `shown` unless a saved sale
// or another operator's open lines hold it (on PostgreSQL only a transaction takes the write lock, so
// lines written outside one could slip under a number another program is posting).
QString numberForLines(const QString& shown) {
    const QString today = Comm::Clock::todayText();
    const QString lines = QStringLiteral("jxc_lsxssp"), field = QStringLiteral("gl_djh"),
                  kind = QStringLiteral("XS");
    const QString free =
        Comm::NumberForNewLines(lines, field, kind, shown, today, {QStringLiteral("jxc_lsxsd"), true});
    return Comm::NumberForNewLines(lines, field, kind, free, today);
}

// One sale at the till: the member's balance shown when the card is read, the lines scanned under the
// number the till shows, then 付款 with what the tender model offers for the shown balance. A refusal
// is shown to the cashier, who opens the payment again on the balance as read then. Returns the
// refusals.
int checkOut(int i) {
    const QString shown = memberBalance();
    const int teas = 1 + i % 3;
    QString number;
    {
        Comm::Transaction tx;
        number = numberForLines(
            Comm::NextDocNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS")));
        InsertWorkingLine(QStringLiteral("G1"), 1, 50, number, Comm::adminName);
        InsertWorkingLine(QStringLiteral("G2"), teas, 15, number, Comm::adminName);
        tx.commit();
    }
    const QString total = QString::number(50 + 15 * teas, 'f', 2);
    int refusals = 0;
    for (QString balance = shown;; balance = memberBalance()) {
        PosTender::Model tenders;
        tenders.start(total, 2, balance, 0);
        tenders.setJeChg();
        if (!tenders.refusal().isEmpty()) throw Comm::Refusal(tenders.refusal());
        PosCheckout::Sale sale;
        sale.saleNo = number;
        sale.memberSn = kMember;
        sale.ckSn = sale.uSn = QStringLiteral("100001");
        sale.dueText = tenders.dueText;
        sale.tender = tenders.tender;
        sale.changeText = tenders.changeText;
        try {
            if (PosCheckout::Save(sale).saleNo != number) {
                printf("TILL:moved %s\n", qPrintable(number));
                fflush(stdout);
            }
            return refusals;
        } catch (const Comm::Refusal& r) {
            if (r.message() != kStoredRefusal || ++refusals > 10) throw;
        }
    }
}

// The end of a till's shift: cash in and out of its own, then the hand-over of what it took, stored
// and its slip printed; tells the row and the cashier on the slip.
void handOver(int tillNo) {
    for (const auto& [flag, amount] : {std::pair{"r", 100.0 + tillNo}, std::pair{"c", 30.0 + tillNo}}) {
        Comm::CashEntry e;
        e.flag = QString::fromLatin1(flag);
        e.when = Comm::Clock::nowText();
        e.amount = amount;
        e.cashier = Comm::adminName;
        Comm::WriteCashEntry(e);
    }
    PosHandOver::Row row;
    row.begin = QStringLiteral("2024-03-20 08:00:00");
    row.end = Comm::Clock::nowText();
    row.cashier = Comm::adminName;
    row.figures = PosHandOver::Recount(Comm::adminName, QStringLiteral("2024-03-20"), row.end);
    row.handedOver = row.figures.value(QStringLiteral("yjje")).toDouble();
    const qint64 id = PosHandOver::Store(row);
    Report slip;
    PosHandOver::PrintSlip(slip, id);
    printf("TILL:handover %lld slip %s\n", static_cast<long long>(id),
           qPrintable(slip.variables().value(QStringLiteral("aname"))));
    fflush(stdout);
}

// A till's side: runs only when the back office's test starts it with the shared home.
TEST(TillTwoProgramsTill, ChecksOutSalesForTheCardMember) {
    const QString home = qEnvironmentVariable(kHome);
    if (home.isEmpty()) GTEST_SKIP() << "the tills of TillTwoProgramsTest run in their own processes";
    Timings::current().lockWaitMs = Timings().lockWaitMs;  // the programs' own wait
    AppPaths::setHome(home);
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    Comm::ResetState();
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = qEnvironmentVariable(kTillName);
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    pointsAndDiscounts();
    printf("TILL:ready\n");
    fflush(stdout);
    int saved = 0, refused = 0, failed = 0;
    for (int i = 0; i < kSalesPerTill; ++i) {
        try {
            refused += checkOut(i);
            ++saved;
        } catch (const std::exception& e) {
            ++failed;
            printf("TILL:error %s\n", e.what());
        }
    }
    printf("TILL:saved %d refused %d failed %d\n", saved, refused, failed);
    fflush(stdout);
    Report::capturePrintsInto(home + QStringLiteral("/slips-") + Comm::adminName);
    try {
        handOver(Comm::adminName.right(1).toInt());
    } catch (const std::exception& e) {
        ++failed;
        printf("TILL:error %s\n", e.what());
    }
    DBO::DisconnectDatabase();
    EXPECT_EQ(failed, 0);
}

class TillTwoProgramsTest : public CheckoutFixture {
protected:
    void TearDown() override {
        Timings::current() = Timings::shortened();
        CheckoutFixture::TearDown();
    }

    // A cash sale of one tea for the member, saved and audited by the back office in one transaction
    // under a number neither a saved sale nor a till's open lines hold.
    static void postOfficeSale() {
        Comm::Transaction tx;
        const QString today = Comm::Clock::todayText();
        const QString number = numberForLines(
            Comm::NextDocNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS")));
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, "
            "a_name, ls_fpno, ls_fpje, ls_status, ls_jsfs, ls_kmmc, pos_czk) VALUES (?, ?, ?, '100001', ?, "
            "15, 15, '100001', '', ?, '', 0, 1, 0, '现金', 0)",
            {number, kMember, kMember, today, Comm::adminName});
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, ls_taxje, "
            "ls_cksl, ls_qxsl, ls_dzl, ls_bz, a_name, ls_lsj, ls_cbj, ls_zcb, t_zp) VALUES (?, 'G2', 15, 1, "
            "15, 15, 0, 15, 0, 0, 0, 1, '', ?, 20, 5, 5, '')",
            {number, Comm::adminName});
        Comm::PostSale(number);
        tx.commit();
    }

    static std::unique_ptr<QProcess> startTill(const QString& name) {
        auto till = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kHome), AppPaths::home());
        env.insert(QLatin1String(kTillName), name);
        till->setProcessEnvironment(env);
        till->setProcessChannelMode(QProcess::MergedChannels);
        till->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=TillTwoProgramsTill.*")});
        return till;
    }
};

TEST_F(TillTwoProgramsTest, TwoTillsAndTheBackOfficeSellToOneCardMemberAndEverythingAddsUp) {
    pointsAndDiscounts();
    exec("UPDATE jxc_hyxx SET hy_zhje = ?, hy_jf = ? WHERE hy_sn = ?",
         {kStartBalance, kStartPoints, kMember});
    exec("UPDATE jxc_kcsp SET kc_sl = ?, kc_zsl = ?", {kStartStock, kStartStock});
    exec("UPDATE jxc_posprint SET pp_bzxx = 0");
    Report::installShippedTemplates();
    // All programs wait for the lock as long as the programs do, not the tests' short wait.
    Timings::current().lockWaitMs = Timings().lockWaitMs;
    DBO::DisconnectDatabase();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));

    const QStringList names{QStringLiteral("till1"), QStringLiteral("till2")};
    std::vector<std::unique_ptr<QProcess>> tills;
    std::vector<QByteArray> said(names.size());
    for (const QString& name : names) tills.push_back(startTill(name));
    for (size_t t = 0; t < tills.size(); ++t) {
        while (!said[t].contains("TILL:ready") && tills[t]->waitForReadyRead(60000))
            said[t] += tills[t]->readAll();
        ASSERT_TRUE(said[t].contains("TILL:ready")) << said[t].toStdString();
    }

    // The back office sells while either till is still checking out.
    int officeSales = 0, officeLockErrors = 0;
    const auto running = [&] {
        bool any = false;
        for (size_t t = 0; t < tills.size(); ++t) {
            said[t] += tills[t]->readAll();
            tills[t]->waitForFinished(0);  // lets the process's state follow
            if (tills[t]->state() != QProcess::NotRunning) any = true;
        }
        return any;
    };
    while (running() && officeSales < kMaxOfficeSales) {
        // Two tills writing back to back must leave the back office its turns at the write lock: a
        // refusal here is counted and fails the test below.
        try {
            postOfficeSale();
            ++officeSales;
        } catch (const std::exception& e) {
            ++officeLockErrors;
            printf("back office: %s\n", e.what());
        }
        QThread::msleep(2);
    }
    int refusals = 0;
    for (size_t t = 0; t < tills.size(); ++t) {
        ASSERT_TRUE(tills[t]->state() == QProcess::NotRunning || tills[t]->waitForFinished(300000));
        said[t] += tills[t]->readAll();
        const std::string out = said[t].toStdString();
        EXPECT_EQ(tills[t]->exitCode(), 0) << out;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("TILL:saved (\\d+) refused (\\d+) failed (\\d+)"))
                .match(QString::fromUtf8(said[t]));
        ASSERT_TRUE(m.hasMatch()) << out;
        EXPECT_EQ(m.captured(1).toInt(), kSalesPerTill) << out;
        EXPECT_EQ(m.captured(3).toInt(), 0) << out;  // no lock error or any other shown
        EXPECT_FALSE(said[t].contains("TILL:error")) << out;
        refusals += m.captured(2).toInt();
        EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE a_name = ? AND ls_zt = 'pos'", {names[t]}),
                  kSalesPerTill);

        // Its hand-over counts exactly its own sales, tenders and cash movements; its slip is its row.
        const QRegularExpressionMatch h =
            QRegularExpression(QStringLiteral("TILL:handover (\\d+) slip (\\S+)"))
                .match(QString::fromUtf8(said[t]));
        ASSERT_TRUE(h.hasMatch()) << out;
        EXPECT_EQ(h.captured(2), names[t]);
        const DBO::Rows row =
            DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_poshb WHERE a_name = ?"), {names[t]});
        ASSERT_EQ(row.count(), 1);
        EXPECT_EQ(row.text(0, QStringLiteral("id")), h.captured(1));
        const std::pair<const char*, const char*> sums[] = {{"jb_xsje", "ls_yfje"},  {"jb_xjje", "pos_xj"},
                                                            {"jb_czkje", "pos_czk"}, {"jb_yhkje", "pos_yhk"},
                                                            {"jb_zlje", "pos_zlje"}, {"jb_mlje", "ls_yhje"}};
        for (const auto& [column, field] : sums)
            EXPECT_NEAR(row.num(0, QString::fromLatin1(column)),
                        num(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM jxc_lsxsd WHERE a_name = ? AND "
                                           "ls_zt = 'pos'")
                                .arg(QString::fromLatin1(field)),
                            {names[t]}),
                        0.005)
                << column;
        EXPECT_GT(row.num(0, QStringLiteral("jb_xsje")), 0);
        EXPECT_DOUBLE_EQ(row.num(0, QStringLiteral("jb_rkje")), 101 + double(t));
        EXPECT_DOUBLE_EQ(row.num(0, QStringLiteral("jb_ckje")), 31 + double(t));
        EXPECT_NEAR(row.num(0, QStringLiteral("jb_yjje")),
                    row.num(0, QStringLiteral("jb_rkje")) + row.num(0, QStringLiteral("jb_xsje")) -
                        row.num(0, QStringLiteral("jb_ckje")),
                    0.005);
    }
    EXPECT_GT(officeSales, 0);
    EXPECT_EQ(officeLockErrors, 0);
    printf(
        "back office sales %d (lock errors %d), stored-value refusals %d, sales moved to a fresh number "
        "%lld\n",
        officeSales, officeLockErrors, refusals,
        static_cast<long long>(said[0].count("TILL:moved") + said[1].count("TILL:moved")));
    RecordProperty("officeSales", officeSales);
    RecordProperty("refusals", refusals);
    RecordProperty("officeLockErrors", officeLockErrors);
    const int heads = 2 * kSalesPerTill + officeSales;

    // Distinct numbers, each head with its own lines and no line without a head.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd"), heads);
    EXPECT_EQ(count("SELECT count(DISTINCT gl_djh) FROM jxc_lsxsd"), heads);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp l JOIN jxc_lsxsd h ON h.gl_djh = l.gl_djh "
                    "WHERE l.a_name <> h.a_name"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp l WHERE NOT EXISTS (SELECT 1 FROM jxc_lsxsd h "
                    "WHERE h.gl_djh = l.gl_djh)"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd h WHERE h.ls_yfje <> (SELECT COALESCE(sum(l.ls_zje), 0) "
                    "FROM jxc_lsxssp l WHERE l.gl_djh = h.gl_djh)"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd h WHERE (SELECT count(*) FROM jxc_goodslist g WHERE "
                    "g.gl_djh = h.gl_djh AND g.gl_flag = 'xs') <> (SELECT count(*) FROM jxc_lsxssp l "
                    "WHERE l.gl_djh = h.gl_djh)"),
              0);

    // The card: start less the stored value the heads took, never below nothing, drawn down to less
    // than the smallest till sale; the points: start plus what the heads earned.
    const double balance = num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {kMember});
    EXPECT_NEAR(balance, kStartBalance - num("SELECT sum(pos_czk) FROM jxc_lsxsd WHERE kh_sn = ?", {kMember}),
                0.005);
    EXPECT_GE(balance, 0);
    EXPECT_LT(balance, 65);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxsd WHERE pos_czk > 0 AND pos_czk + pos_xj <> ls_yfje"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = ?", {kMember}),
                     kStartPoints + num("SELECT sum(pos_sdjf) FROM jxc_lsxsd WHERE kh_sn = ?", {kMember}));
    EXPECT_GT(num("SELECT sum(pos_sdjf) FROM jxc_lsxsd"), 0);

    // Stock: each goods' card is the start less what its ledger rows and the lines took.
    for (const char* goods : {"G1", "G2"}) {
        SCOPED_TRACE(goods);
        const double stock = num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = '100001'", {goods});
        EXPECT_DOUBLE_EQ(stock, kStartStock - num("SELECT sum(gl_sl) FROM jxc_goodslist WHERE g_sn = ? AND "
                                                  "gl_flag = 'xs'",
                                                  {goods}));
        EXPECT_DOUBLE_EQ(stock,
                         kStartStock - num("SELECT sum(ls_sl) FROM jxc_lsxssp WHERE g_sn = ?", {goods}));
        // The ledger's running stock opened at nothing here: it moved by exactly the sales.
        EXPECT_DOUBLE_EQ(num("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = ? ORDER BY gl_kdrq DESC, id DESC "
                             "LIMIT 1",
                             {goods}),
                         stock - kStartStock);
    }

    // The cash ledger: a row per head with what it received beyond the card, its running balance the
    // sum of them.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh x JOIN jxc_lsxsd h ON h.gl_djh = x.gl_djh"), heads);
    EXPECT_NEAR(num("SELECT sum(x.xj_je) FROM jxc_xjyh x JOIN jxc_lsxsd h ON h.gl_djh = x.gl_djh"),
                num("SELECT sum(ls_sfje - COALESCE(pos_czk, 0)) FROM jxc_lsxsd"), 0.005);
    EXPECT_NEAR(
        num("SELECT xj_ljje FROM jxc_xjyh WHERE xj_kmmc = '现金' ORDER BY xj_rq DESC, id DESC LIMIT 1"),
        num("SELECT sum(xj_je) FROM jxc_xjyh WHERE xj_kmmc = '现金' AND xj_chk = '1'"), 0.005);
}

}  // namespace
