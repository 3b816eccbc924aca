/*
 * Checks how Comm's process-wide settings are filled from the database and how dialog arguments
 * are handed over. A database case writes settings rows with SQL, sets inputs such as the role
 * number or the clock, calls Comm::LoadSystemParameters() and compares the variables that call
 * fills: plain copies of columns, corrected numbers, rights, print template names and flags that
 * depend on today's date. Those variables are globals shared by the whole test program, so the
 * fixture resets them around each case and the cases without a database call ResetState()
 * themselves. The last cases cover Comm::ArgGuard, which puts argument slots back when its scope
 * ends.
 */
#include <QDateTime>
#include <stdexcept>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/schema/Para.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"
#include "core/state/CommState.h"
#include "tests/support/DbFixture.h"

namespace {

// An empty column value in the case tables below writes NULL.
QVariant nullable(const char* v) { return v ? QVariant(QString::fromUtf8(v)) : QVariant(); }

// Database cases start from what DbFixture prepares plus a reset Comm state. logIn() follows
// ResetState(), so the reset can't undo anything the login stores, and TearDown() resets again to
// keep loaded values from the next test.
class CommStateTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Comm::ResetState();
        logIn();
    }
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }

    // The column name is pasted into the SQL because a placeholder can stand for a value but not
    // for an identifier. Without a WHERE the update reaches the row whatever its key. Comm sees
    // the change at the next load.
    static void setXtcs(const QString& column, const QVariant& value) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET %1 = ?").arg(column), {value});
    }
    // A role made by the rights editor: every right ticked but the ones listed as "module:pos".
    static void addRole(const QString& sn, const QStringList& withheld) {
        // Holds one text of '1' and '0' per module in catalogue order. They are bound by index to
        // the columns cggl to qtcz, so the catalogue has to list its modules in that same order or
        // rights land in the wrong column.
        QStringList texts;
        for (const Comm::RightsModule& m : Comm::RightsCatalogue()) {
            QString t(m.rights.size(), QLatin1Char('1'));
            // Positions count from 1: "qtcz:7" matches the module whose column is qtcz and clears
            // the character at index 6. The number has to lie within that module's list of rights.
            for (const QString& w : withheld)
                if (w.section(QLatin1Char(':'), 0, 0) == m.column)
                    t[w.section(QLatin1Char(':'), 1).toInt() - 1] = '0';
            texts << t;
        }
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {sn, QStringLiteral("角色") + sn, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
             texts[6]});
    }
};

TEST(CommTruth, IsTrueAndIsOnForKind) {
    struct TrueCase {
        const char* flag;
        bool expected;
    };
    // The comparison is exact, without trimming or case folding: "", "0" and "False" are off,
    // while "false" and " 0" count as on.
    const TrueCase trueCases[] = {
        {"", false}, {"0", false},    {"False", false}, {"1", true},  {"True", true},
        {"2", true}, {"false", true}, {"FALSE", true},  {" 0", true}, {"-1", true},
    };
    for (const TrueCase& c : trueCases)
        EXPECT_EQ(Comm::IsTrue(QString::fromUtf8(c.flag)), c.expected) << c.flag;

    struct KindCase {
        const char* flag;
        const char* kind;
        bool cost;
        bool price;
        bool expected;
    };
    // The kind names the rights a flag needs besides being on: "cj" needs cost, "xs" needs price,
    // "all" needs both, and "other", "kc" and "" need neither. An empty flag passes the first test
    // but not the second, so "" with "cj" and no cost right is off.
    const KindCase kindCases[] = {
        {"", "other", false, false, true},  // an empty flag is on here, unlike IsTrue
        {"", "", false, false, true},        {"0", "other", true, true, false},
        {"False", "all", true, true, false}, {"1", "all", true, true, true},
        {"1", "all", true, false, false},    {"1", "all", false, true, false},
        {"1", "cj", true, false, true},      {"1", "cj", false, true, false},
        {"1", "xs", false, true, true},      {"1", "xs", true, false, false},
        {"True", "kc", false, false, true},  {"", "cj", false, true, false},
    };
    for (const KindCase& c : kindCases) {
        Comm::canSeeCost = c.cost;
        Comm::canSeeSalePrice = c.price;
        EXPECT_EQ(Comm::IsOnForKind(QString::fromUtf8(c.flag), QString::fromUtf8(c.kind)), c.expected)
            << c.flag << "/" << c.kind << " cost " << c.cost << " price " << c.price;
    }
    // No fixture tidies up after this test; without the reset the rights of the last case would
    // stay in force for later tests in the same run.
    Comm::ResetState();
}

TEST_F(CommStateTest, DefaultRowsLoad) {
    Comm::LoadSystemParameters();
    EXPECT_EQ(Comm::accountSetName, QStringLiteral("Velmora用品进销存"));
    EXPECT_EQ(Comm::companyName, Para::makerFullName);
    EXPECT_EQ(Comm::companyShortName, Para::makerCompanyName);
    EXPECT_EQ(Comm::companyTele, Para::makerPhone);
    EXPECT_EQ(Comm::companyAddress, QString());

    // Flags mirror as "1"/"0", numbers as digits, texts as stored.
    EXPECT_EQ(Comm::csXgdj, QStringLiteral("1"));
    EXPECT_EQ(Comm::csKc, QStringLiteral("1"));
    EXPECT_EQ(Comm::csYsdh, QStringLiteral("0"));
    EXPECT_EQ(Comm::csXsjgts, QStringLiteral("1"));
    EXPECT_EQ(Comm::csActivatets, QStringLiteral("1"));
    EXPECT_EQ(Comm::csHbfh, QStringLiteral("￥"));
    EXPECT_EQ(Comm::csPosfkws, QStringLiteral("2"));
    EXPECT_EQ(Comm::csPosblur, QStringLiteral("1"));
    EXPECT_EQ(Comm::csEmploydate, QString());
    EXPECT_EQ(Comm::csCgyh, QStringLiteral("0"));
    EXPECT_EQ(Comm::csXsws, 2);
    EXPECT_EQ(Comm::csCbjs, 2);
    EXPECT_EQ(Comm::csJews, QStringLiteral("2"));  // totals follow amounts while cs_zjews is off
    EXPECT_EQ(Comm::csZdzk, QStringLiteral("0"));
    EXPECT_EQ(Comm::csDjrq, QStringLiteral("0"));
    // Not a plain copy: as the clamp cases below show, the loader turns a stored 0 into 2400 and a
    // 1 into 9600.
    EXPECT_EQ(Comm::csCs004, QStringLiteral("2400"));
    EXPECT_EQ(Comm::AmountDecimals(), 2);
    EXPECT_EQ(Comm::QuantityDecimals(), 2);
    EXPECT_EQ(Comm::TotalDecimals(), 2);
    EXPECT_EQ(Comm::PosPayDecimals(), 2);

    EXPECT_TRUE(Comm::canSeeCost && Comm::canChangeDocDate && Comm::canSeeSalePrice && Comm::canEditSaleCost);
    EXPECT_EQ(Comm::salePrintTemplate, QStringLiteral("spxs.fr3"));
    EXPECT_EQ(Comm::saleReturnPrintTemplate, QStringLiteral("xsth.fr3"));
    EXPECT_EQ(Comm::transferPrintTemplate, QStringLiteral("kcdbd.fr3"));
    EXPECT_EQ(Comm::purchasePrintTemplate, QStringLiteral("cgjh.fr3"));
    EXPECT_EQ(Comm::purchaseReturnPrintTemplate, QStringLiteral("cgth.fr3"));

    // A new database has no backup row.
    EXPECT_EQ(Comm::backSj, 0);
    EXPECT_EQ(Comm::backAuto, QString());
    EXPECT_EQ(Comm::backExit, QString());
    EXPECT_EQ(Comm::jfJfgz, QStringLiteral("1"));
    EXPECT_EQ(Comm::jfHyr, QStringLiteral("0"));
    EXPECT_EQ(Comm::isMemberDay, QString());
    EXPECT_EQ(Comm::mailDue, QStringLiteral("0"));
}

// Decimals outside 0..6 are replaced by the default, not cut to the nearest limit: 7 becomes 2 and
// not 6.
TEST_F(CommStateTest, DecimalsAndOtherClamps) {
    struct Case {
        const char* xsws;
        const char* zjews;
        const char* jews;
        const char* cs004;
        const char* zdzk;
        const char* djrq;
        int csXsws;
        const char* csJews;
        const char* csCs004;
        const char* csZdzk;
        const char* csDjrq;
    };
    // cs_zjews decides where the decimals of totals come from. With amounts 3, flag 0 and totals 5
    // the result is 3, as the stored 5 is ignored; with 6, 1 and 4 it is 4; with 3, 1 and 9 it is
    // 2, the default and not the 3 of the amounts.
    const Case cases[] = {
        {"7", "0", "0", "0", "0", "0", 2, "2", "2400", "0", "0"},  // amounts outside 0..6
        {"-1", "0", "0", "0", "0", "0", 2, "2", "2400", "0", "0"},
        {"3", "0", "5", "1", "0.8", "1", 3, "3", "9600", "0.8", "1"},  // totals follow amounts
        {"6", "1", "4", "0", "0", "0", 6, "4", "2400", "0", "0"},      // totals keep their own
        {"0", "1", "0", "0", "0", "0", 0, "0", "2400", "0", "0"},
        {"3", "1", "9", "0", "0", "0", 3, "2", "2400", "0", "0"},  // totals outside 0..6
        {"3", "1", "-2", "0", "0", "0", 3, "2", "2400", "0", "0"},
        {"3", "1", nullptr, nullptr, nullptr, nullptr, 3, "2", "9600", "0", "0"},  // empty columns
        {"2", nullptr, "5", "0", "0", "0", 2, "2", "2400", "0", "0"},              // empty flag is off
    };
    for (const Case& c : cases) {
        // Each case writes all six columns, because they share one row and a value left by the
        // case before would take part in the result.
        setXtcs(QStringLiteral("cs_xsws"), nullable(c.xsws));
        setXtcs(QStringLiteral("cs_zjews"), nullable(c.zjews));
        setXtcs(QStringLiteral("cs_jews"), nullable(c.jews));
        setXtcs(QStringLiteral("cs_cs004"), nullable(c.cs004));
        setXtcs(QStringLiteral("cs_zdzk"), nullable(c.zdzk));
        setXtcs(QStringLiteral("cs_djrq"), nullable(c.djrq));
        Comm::LoadSystemParameters();
        const QString label =
            QStringLiteral("xsws %1 zjews %2 jews %3")
                .arg(QString::fromUtf8(c.xsws), QString::fromUtf8(c.zjews), QString::fromUtf8(c.jews));
        EXPECT_EQ(Comm::csXsws, c.csXsws) << label.toStdString();
        EXPECT_EQ(Comm::csJews, QString::fromUtf8(c.csJews)) << label.toStdString();
        EXPECT_EQ(Comm::TotalDecimals(), QString::fromUtf8(c.csJews).toInt()) << label.toStdString();
        EXPECT_EQ(Comm::csCs004, QString::fromUtf8(c.csCs004)) << label.toStdString();
        EXPECT_EQ(Comm::csZdzk, QString::fromUtf8(c.csZdzk)) << label.toStdString();
        EXPECT_EQ(Comm::csDjrq, QString::fromUtf8(c.csDjrq)) << label.toStdString();
    }
    EXPECT_DOUBLE_EQ(Comm::LowestDiscount(), 0.0);
    setXtcs(QStringLiteral("cs_zdzk"), 0.85);
    setXtcs(QStringLiteral("cs_tax"), 13);
    setXtcs(QStringLiteral("cs_cbjs"), 3);
    Comm::LoadSystemParameters();
    EXPECT_DOUBLE_EQ(Comm::LowestDiscount(), 0.85);
    EXPECT_DOUBLE_EQ(Comm::DefaultTaxRate(), 13.0);
    // cs_xsws is still 2 from the last case of the table, so the 3 comes from cs_cbjs: quantities
    // have decimals of their own.
    EXPECT_EQ(Comm::QuantityDecimals(), 3);
}

TEST_F(CommStateTest, RightsDecideTheTemplates) {
    // Losing qtcz:7 changes the purchase layouts to cgjh2 and cgth2 and leaves the sale layouts
    // alone. Losing qtcz:9 and xsgl:15 does the opposite: the sale layouts change and the purchase
    // ones stay.
    addRole(QStringLiteral("100002"), {QStringLiteral("qtcz:7")});
    addRole(QStringLiteral("100003"), {QStringLiteral("qtcz:9"), QStringLiteral("xsgl:15")});
    struct Case {
        const char* role;
        const char* lsj;
        const char* dbdj;
        const char* cgyh;
        const char* sale;
        const char* saleReturn;
        const char* transfer;
        const char* purchase;
        const char* purchaseReturn;
    };
    // cs_lsj 1 picks spxs2 and xsth2, and cs_dbdj 1 picks kcdbd2. A cs_dbdj of 2 gives the plain
    // kcdbd again, so that setting can't be read as a simple on/off flag.
    const Case cases[] = {
        {"100001", "1", "1", "0", "spxs2.fr3", "xsth2.fr3", "kcdbd2.fr3", "cgjh.fr3", "cgth.fr3"},
        {"100001", "0", "2", "0", "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"},
        {"100002", "0", "0", "0", "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh2.fr3", "cgth2.fr3"},
        // Without the sale-price right the price-free layouts win over the retail-price setting.
        {"100003", "1", "0", "0", "spxs4.fr3", "xsth4.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"},
        // Bound to no warehouse: no right at all.
        {"100003", "1", "0", "1", "spxs4.fr3", "xsth4.fr3", "kcdbd.fr3", "cgjh2.fr3", "cgth2.fr3"},
    };
    // A number that none of the roles below has, so no case runs with the administrator's number
    // as its role.
    Comm::adminSn = QStringLiteral("100009");
    for (const Case& c : cases) {
        Comm::roleSn = QString::fromUtf8(c.role);
        setXtcs(QStringLiteral("cs_lsj"), QString::fromUtf8(c.lsj).toInt());
        setXtcs(QStringLiteral("cs_dbdj"), QString::fromUtf8(c.dbdj).toInt());
        setXtcs(QStringLiteral("cs_cgyh"), QString::fromUtf8(c.cgyh).toInt());
        Comm::LoadSystemParameters();
        const std::string label = std::string(c.role) + " lsj " + c.lsj + " cgyh " + c.cgyh;
        EXPECT_EQ(Comm::salePrintTemplate, QString::fromUtf8(c.sale)) << label;
        EXPECT_EQ(Comm::saleReturnPrintTemplate, QString::fromUtf8(c.saleReturn)) << label;
        EXPECT_EQ(Comm::transferPrintTemplate, QString::fromUtf8(c.transfer)) << label;
        EXPECT_EQ(Comm::purchasePrintTemplate, QString::fromUtf8(c.purchase)) << label;
        EXPECT_EQ(Comm::purchaseReturnPrintTemplate, QString::fromUtf8(c.purchaseReturn)) << label;
    }
    // The last case: every derived right is gone.
    EXPECT_FALSE(Comm::canSeeCost || Comm::canChangeDocDate || Comm::canSeeSalePrice ||
                 Comm::canEditSaleCost);
    // The load works the rights out afresh from the role: with cs_cgyh back at 0, role 100003
    // regains cost and document date but still lacks what its withheld rights cover.
    setXtcs(QStringLiteral("cs_cgyh"), 0);
    Comm::LoadSystemParameters();
    EXPECT_TRUE(Comm::canSeeCost);
    EXPECT_TRUE(Comm::canChangeDocDate);
    EXPECT_FALSE(Comm::canSeeSalePrice);
    EXPECT_FALSE(Comm::canEditSaleCost);
}

// The flag is worked out at load time from the date in Comm::Clock. jf_hyr 1 compares the day of
// the month with jf_hyrmy1 and jf_hyrmy2, 2 compares the full date with jf_hyr1 and jf_hyr2, and 0
// switches the member day off.
TEST_F(CommStateTest, MemberDay) {
    struct Case {
        const char* hyr;
        const char* from;  // jf_hyrmy1 or jf_hyr1
        const char* to;
        QDate today;
        const char* expected;
    };
    // Both ends belong to the range: 05 to 10 holds on the 5th and the 10th but not on the 4th or
    // the 11th, whatever the month. Empty bounds give no member day.
    const Case cases[] = {
        {"1", "05", "10", QDate(2024, 3, 7), "1"},
        {"1", "05", "10", QDate(2024, 3, 11), ""},
        {"1", "05", "10", QDate(2024, 3, 5), "1"},
        {"1", "05", "10", QDate(2024, 4, 10), "1"},
        {"1", "05", "10", QDate(2024, 3, 4), ""},
        {"1", "", "", QDate(2024, 3, 7), ""},
        {"2", "2024-03-01", "2024-03-07", QDate(2024, 3, 7), "1"},
        {"2", "2024-03-01", "2024-03-07", QDate(2024, 3, 8), ""},
        {"2", "2024-03-01", "2024-03-07", QDate(2024, 2, 29), ""},
        {"0", "05", "10", QDate(2024, 3, 7), ""},
    };
    for (const Case& c : cases) {
        // jf_hyr 0 counts as monthly here, so the last case has bounds that would match the 7th
        // and shows that the 0 alone turns the day off.
        const bool monthly = QLatin1String(c.hyr) != QLatin1String("2");
        const QString from = QString::fromUtf8(c.from);
        const QString to = QString::fromUtf8(c.to);
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jfsz SET jf_hyr = ?, jf_hyrmy1 = ?, jf_hyrmy2 = ?, "
                                        "jf_hyr1 = ?, jf_hyr2 = ?"),
                         {QString::fromUtf8(c.hyr).toInt(), monthly ? from : QString(),
                          monthly ? to : QString(), monthly ? QString() : from, monthly ? QString() : to});
        Comm::Clock::set(QDateTime(c.today, QTime(10, 0)));
        Comm::LoadSystemParameters();
        EXPECT_EQ(Comm::isMemberDay, QString::fromUtf8(c.expected))
            << c.hyr << " " << c.from << ".." << c.to << " on " << c.today.toString().toStdString();
    }
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jfsz SET jf_mfje = 10, jf_hyrzk = 0.9"));
    Comm::LoadSystemParameters();
    EXPECT_EQ(Comm::jfMfje, QStringLiteral("10"));
    EXPECT_EQ(Comm::jfHyrzk, QStringLiteral("0.9"));
}

TEST_F(CommStateTest, BackupSmsAndMail) {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) "
                       "VALUES (1, 3, 7, ?, 0)"),
        {QStringLiteral("/tmp/bk")});
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_smscs (sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("小店"), QStringLiteral("u1"), QStringLiteral("p1"), QStringLiteral("充值"),
         QStringLiteral("消费")});
    Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));

    struct Case {
        int send;
        const char* date;
        const char* expected;
    };
    // Mail is due when e_send is on and e_date lies before today, 5 March. A date equal to today
    // gives "0", so it becomes due again the next day.
    const Case cases[] = {
        {1, "", "1"},  // never sent: an empty date sorts before every day
        {1, "2024-03-04", "1"},
        {1, "2024-03-05", "0"},
        {0, "2024-03-04", "0"},
    };
    for (const Case& c : cases) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_email SET e_send = ?, e_date = ?"),
                         {c.send, QString::fromUtf8(c.date)});
        Comm::LoadSystemParameters();
        EXPECT_EQ(Comm::mailDue, QString::fromUtf8(c.expected)) << c.send << " " << c.date;
    }
    EXPECT_EQ(Comm::backSj, 3);
    EXPECT_EQ(Comm::backAuto, QStringLiteral("1"));
    EXPECT_EQ(Comm::backExit, QStringLiteral("0"));
    EXPECT_EQ(Comm::smsSign, QStringLiteral("小店"));
    EXPECT_EQ(Comm::smsUser, QStringLiteral("u1"));
    EXPECT_EQ(Comm::smsPwd, QStringLiteral("p1"));
    EXPECT_EQ(Comm::smsCznote, QStringLiteral("充值"));
    EXPECT_EQ(Comm::smsXfnote, QStringLiteral("消费"));
}

TEST_F(CommStateTest, UnreadableSettingsTablesAreSkipped) {
    // These differ from the values of a new database, 2 and "1", so keeping them can be told from
    // falling back to a default.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_xsws = 4, cs_kc = 0"));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_email SET e_send = 1, e_date = ''"));
    Comm::LoadSystemParameters();
    ASSERT_EQ(Comm::csKc, QStringLiteral("0"));
    ASSERT_EQ(Comm::mailDue, QStringLiteral("1"));

    DBO::DropTableIfExists(QStringLiteral("jxc_xtcs"));
    DBO::DropTableIfExists(QStringLiteral("jxc_jfsz"));
    DBO::DropTableIfExists(QStringLiteral("jxc_email"));
    EXPECT_NO_THROW(Comm::LoadSystemParameters());
    // The mirrors keep the last values read; the clamps and the later steps still run.
    EXPECT_EQ(Comm::csKc, QStringLiteral("0"));
    EXPECT_EQ(Comm::csXsws, 4);
    EXPECT_EQ(Comm::csJews, QStringLiteral("4"));
    // csCs004 first holds the column's text and then the rate made from it. Nothing new was read,
    // so the clamp meets its own "2400" and has to leave it; taken for a non-zero setting it would
    // turn into 9600.
    EXPECT_EQ(Comm::csCs004, QStringLiteral("2400"));  // a second pass keeps the rate
    // Unlike the copied columns, mailDue doesn't survive a failed read: it was "1" after the first
    // load and falls back to "0".
    EXPECT_EQ(Comm::mailDue, QStringLiteral("0"));
    EXPECT_EQ(Comm::isMemberDay, QString());
    EXPECT_EQ(Comm::salePrintTemplate, QStringLiteral("spxs.fr3"));

    // Company and backup errors reach the caller.
    DBO::DropTableIfExists(QStringLiteral("jxc_backup"));
    EXPECT_THROW(Comm::LoadSystemParameters(), DbError);
    DBO::DropTableIfExists(QStringLiteral("jxc_company"));
    EXPECT_THROW(Comm::LoadSystemParameters(), DbError);
}

// The counterpart of the unreadable tables: a read that succeeds but finds no row clears the
// earlier values instead of keeping them.
TEST_F(CommStateTest, SettingsTablesWithoutARowGiveEmptyTextsAndTheDefaults) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_xsws = 4, cs_kc = '0', cs_key = 'merchant-key'"));
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_jfsz SET jf_mfje = 10, jf_hyr = '2', jf_hyr1 = '2024-01-01', "
                       "jf_hyr2 = '2099-01-01'"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_smscs (sms_user, sms_pwd) VALUES ('old-user', 'old-pwd')"));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_email SET e_send = 1, e_date = ''"));
    // This load fills the variables, and the asserts confirm it; otherwise the empty texts checked
    // further down would prove nothing.
    Comm::LoadSystemParameters();
    ASSERT_EQ(Comm::csKey, QStringLiteral("merchant-key"));
    ASSERT_EQ(Comm::smsUser, QStringLiteral("old-user"));
    ASSERT_EQ(Comm::isMemberDay, QStringLiteral("1"));

    // a clean-up or a restore left the tables readable but empty
    for (const char* table : {"jxc_xtcs", "jxc_jfsz", "jxc_smscs", "jxc_email"})
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    Comm::LoadSystemParameters();
    EXPECT_EQ(Comm::csKey, QString());
    EXPECT_EQ(Comm::csKc, QString());
    EXPECT_EQ(Comm::jfMfje, QString());
    EXPECT_EQ(Comm::smsUser, QString());
    EXPECT_EQ(Comm::smsPwd, QString());
    EXPECT_EQ(Comm::isMemberDay, QString());
    EXPECT_EQ(Comm::mailDue, QStringLiteral("0"));
    // the defaults of the settings that have one
    EXPECT_EQ(Comm::csXsws, 2);
    EXPECT_EQ(Comm::csJews, QStringLiteral("2"));
    EXPECT_EQ(Comm::csZdzk, QStringLiteral("0"));
    EXPECT_EQ(Comm::csDjrq, QStringLiteral("0"));
    // An empty text is treated like an empty column, hence 9600 and not the 2400 of a stored 0.
    EXPECT_EQ(Comm::csCs004, QStringLiteral("9600"));
}

TEST_F(CommStateTest, UnreadableTablesInsideATransactionLeaveItUsable) {
    DBO::DropTableIfExists(QStringLiteral("jxc_xtcs"));
    DBO::DropTableIfExists(QStringLiteral("jxc_jfsz"));
    DBO::DropTableIfExists(QStringLiteral("jxc_email"));
    {
        // The reads of the three dropped tables fail inside an open transaction, yet the log entry
        // written after them still has to be committed.
        Comm::Transaction tx;
        Comm::LoadSystemParameters();
        Comm::WriteLog(QStringLiteral("设置"));
        tx.commit();
    }
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_log")), QStringLiteral("1"));
}

// Columns are copied one after another in a fixed order. At the first missing one the copying ends
// without an error: those before it are new, and those after it keep their old values.
TEST_F(CommStateTest, OlderRowStopsAtItsFirstMissingColumn) {
    Comm::csKey = QStringLiteral("earlier");
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_cgdj = 2, cs_key = 'new'"));
    // cs_wxzf is read after cs_cgdj and before cs_key, so dropping it separates the two.
    DBO::ExecSqlText(QStringLiteral("ALTER TABLE jxc_xtcs DROP COLUMN cs_wxzf"));
    Comm::LoadSystemParameters();
    EXPECT_EQ(Comm::csCgdj, QStringLiteral("2"));
    EXPECT_EQ(Comm::csKey, QStringLiteral("earlier"));
}

TEST(CommArgs, GuardClearsItsSlots) {
    Comm::ResetState();
    Comm::argDocNo = QStringLiteral("0");
    QString seenMode;
    try {
        Comm::ArgGuard args{{Comm::argMode, QStringLiteral("add")},
                            {Comm::argExtra, QStringLiteral("100002")}};
        // Registers a slot that the dialog fills rather than the guard; without this the "ok"
        // would stay behind for the next opener.
        args.clearOnExit(Comm::argResult);
        seenMode = Comm::argMode;
        Comm::argResult = QStringLiteral("ok");  // the dialog's answer
        // The exception destroys the guard while the stack unwinds, before the handler is entered.
        throw std::runtime_error("dialog failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(seenMode, QStringLiteral("add"));
    EXPECT_EQ(Comm::argMode, QString());
    EXPECT_EQ(Comm::argExtra, QString());
    EXPECT_EQ(Comm::argResult, QString());
    EXPECT_EQ(Comm::argDocNo, QStringLiteral("0"));  // not the guard's slot

    {
        Comm::ArgGuard one(Comm::argFlag, QStringLiteral("PosLogin"));
        one.set(Comm::argCaller, QStringLiteral("cgjh"));
        EXPECT_EQ(Comm::argFlag, QStringLiteral("PosLogin"));
        EXPECT_EQ(Comm::argCaller, QStringLiteral("cgjh"));
    }
    EXPECT_EQ(Comm::argFlag, QString());
    EXPECT_EQ(Comm::argCaller, QString());

    // Changed values of several types show that ResetState() returns to the initial values and not
    // just to empty ones: csXsws goes to 2 and dbFileName to jxc.db.
    Comm::csXsws = 5;
    Comm::tmpFlag2 = true;
    Comm::cancelAuditResult = QStringLiteral("ok");
    Comm::dbFileName = QStringLiteral("jxc_3.db");
    Comm::ResetState();
    EXPECT_EQ(Comm::argDocNo, QString());
    EXPECT_EQ(Comm::cancelAuditResult, QString());
    EXPECT_EQ(Comm::csXsws, 2);
    EXPECT_FALSE(Comm::tmpFlag2);
    EXPECT_EQ(Comm::dbFileName, QStringLiteral("jxc.db"));
}

// A dialog opened from a dialog: the inner guard gives the outer dialog its arguments back, and the
// outer dialog's answer written before the inner one opened survives it.
TEST(CommArgs, NestedGuardsRestoreTheOpenersSlots) {
    Comm::ResetState();
    {
        Comm::ArgGuard outer{{Comm::argMode, QStringLiteral("edit")},
                             {Comm::argExtra, QStringLiteral("A01")}};
        outer.clearOnExit(Comm::argResult);
        Comm::argResult = QStringLiteral("1");  // the outer dialog answers its opener
        {
            // This guard finds "edit" in argMode and an empty argCaller, and those are the values
            // due back at the end of the block.
            Comm::ArgGuard inner{{Comm::argMode, QStringLiteral("add")},
                                 {Comm::argCaller, QStringLiteral("ck")}};
            // The slot already holds the outer answer "1", so leaving the block brings that back
            // and doesn't empty it, despite the method's name.
            inner.clearOnExit(Comm::argResult);
            // A second set() must not take "add" for the value to restore; the "edit" found first
            // stands.
            inner.set(Comm::argMode, QStringLiteral("pick"));  // set twice
            Comm::argResult = QStringLiteral("G7");            // the inner dialog's answer
            EXPECT_EQ(Comm::argMode, QStringLiteral("pick"));
            EXPECT_EQ(Comm::argExtra, QStringLiteral("A01"));
        }
        EXPECT_EQ(Comm::argMode, QStringLiteral("edit"));
        EXPECT_EQ(Comm::argExtra, QStringLiteral("A01"));
        EXPECT_EQ(Comm::argCaller, QString());
        EXPECT_EQ(Comm::argResult, QStringLiteral("1"));
    }
    // The outer guard started from empty slots after ResetState(), so here restoring does mean
    // emptying.
    EXPECT_EQ(Comm::argMode, QString());
    EXPECT_EQ(Comm::argExtra, QString());
    EXPECT_EQ(Comm::argResult, QString());
}

}  // namespace
