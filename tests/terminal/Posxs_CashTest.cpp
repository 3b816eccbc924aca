/*
 * Drives the cash-in and cash-out dialogs as a cashier would and checks the rows they leave in
 * jxc_crk. The dialog tests queue a script with ui->modal() and then show the form; the script
 * runs while Modal::Show() blocks, and the table is read afterwards. The last two tests belong
 * together: one starts this same test binary as a second process, which runs the other against the
 * same home, so that both draw entry numbers from one database.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QSet>

#include "core/money/CommShift.h"
#include "platform/AppPaths.h"
#include "platform/Modal.h"
#include "platform/Timings.h"
#include "terminal/Posxs_Ck.h"
#include "terminal/Posxs_Rk.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

class Posxs_CashTest : public TerminalFixture {
protected:
    // The cashier types the amount and ends with `key` (Enter or F5); returns the number shown.
    QString book(PosCashForm* form, const QString& amount, Qt::Key key) {
        QString shown;
        // Queued before Modal::Show() because that call blocks until the dialog closes; `shown` is
        // captured by reference and is filled in by the time Show() returns.
        ui->modal(form->objectName(), [&](QDialog& d) {
            Person p(&d);
            shown = p.shown("ldjh");
            EXPECT_EQ(p.shown("lAdmin"), "admin");
            EXPECT_EQ(p.focus()->objectName(), "tje");
            p.keys(amount);  // the amount is selected: typing replaces it
            p.press(key);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        Modal::Show(*form);
        EXPECT_TRUE(ui->finished());
        return shown;
    }
};

TEST_F(Posxs_CashTest, EnterSavesTheAmountAsEnteredUnderConsecutiveNumbers) {
    EXPECT_EQ(book(F_Posxs_Rk(), "120.5", Qt::Key_Return), "RK24032010001");
    // The day stays 20 March, so the RK numbers go on from 10001 to 10002 although the time has
    // moved. Cash-out has its own series and starts at 10001.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(11, 30, 5)));
    EXPECT_EQ(book(F_Posxs_Rk(), "0", Qt::Key_Return), "RK24032010002");
    EXPECT_EQ(book(F_Posxs_Ck(), "-20", Qt::Key_F5), "CK24032010001");
    const DBO::Rows rows = DBO::OpenSelectSql("SELECT * FROM jxc_crk ORDER BY id");
    ASSERT_EQ(rows.count(), 3);
    const char* numbers[] = {"RK24032010001", "RK24032010002", "CK24032010001"};
    const double amounts[] = {120.5, 0, -20};
    const char* flags[] = {"r", "r", "c"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.text(i, "gl_djh"), numbers[i]);
        EXPECT_DOUBLE_EQ(rows.num(i, "crk_je"), amounts[i]);
        EXPECT_EQ(rows.text(i, "crk_flag"), flags[i]);
        EXPECT_EQ(rows.text(i, "crk_note"), "");
        EXPECT_EQ(rows.text(i, "a_name"), "admin");
        EXPECT_EQ(rows.text(i, "a_name2"), "");
    }
    EXPECT_EQ(rows.text(0, "crk_rq"), "2024-03-20 10:00:00");
    EXPECT_EQ(rows.text(2, "crk_rq"), "2024-03-20 11:30:05");
}

TEST_F(Posxs_CashTest, CancelWritesNothing) {
    ui->modal("TF_Posxs_Ck", [&](QDialog& d) {
        Person p(&d);
        p.keys("50");
        p.press(Qt::Key_Escape);
        return d.result();
    });
    Modal::Show(*F_Posxs_Ck());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_crk"), 0);
}

// The other program: writes cash-in entries on the database of the home it is given.
TEST(Posxs_CashOtherProgram, WritesEntries) {
    const QString home = qEnvironmentVariable("VELMORA_CASH_HOME");
    // In an ordinary run the variable is not set and the test skips itself; the parent test sets
    // it to its own home.
    if (home.isEmpty()) GTEST_SKIP() << "run by CashNumbersStayUniqueAcrossTwoPrograms";
    AppPaths::setHome(home);
    // Two processes contend for the same database, so a writer may wait 20000 ms for the other;
    // the parent uses the same limit.
    Timings::current().lockWaitMs = 20000;
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    for (int i = 0; i < 20; ++i) {
        Comm::CashEntry e{QStringLiteral("r"),
                          Comm::NextCashEntryNo(QStringLiteral("r")),
                          QStringLiteral("2024-03-20 10:00:00"),
                          double(i),
                          QStringLiteral("另一台"),
                          QString()};
        Comm::WriteCashEntry(e);
    }
}

TEST_F(Posxs_CashTest, CashNumbersStayUniqueAcrossTwoPrograms) {
    Timings::current().lockWaitMs = 20000;
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_CASH_HOME"), home());
    other.setProcessEnvironment(env);
    // The filter picks the test by suite and name, so renaming either has to be followed here.
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Posxs_CashOtherProgram.WritesEntries")});
    ASSERT_TRUE(other.waitForStarted());
    for (int i = 0; i < 20; ++i) {
        Comm::CashEntry e{QStringLiteral("r"),
                          Comm::NextCashEntryNo(QStringLiteral("r")),
                          QStringLiteral("2024-03-20 10:00:00"),
                          double(i),
                          QStringLiteral("admin"),
                          QString()};
        Comm::WriteCashEntry(e);
    }
    ASSERT_TRUE(other.waitForFinished(120000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
    const DBO::Rows rows = DBO::OpenSelectSql("SELECT gl_djh FROM jxc_crk ORDER BY gl_djh");
    // A skipped test also exits with 0, so the exit code alone does not prove that the other
    // program wrote anything; 20 + 20 rows do.
    ASSERT_EQ(rows.count(), 40);
    // Sorted, the numbers must run from RK24032010001 to RK24032010040. One given twice or left
    // out breaks the comparison.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(rows.text(i, "gl_djh"), QStringLiteral("RK240320%1").arg(10001 + i));
}

}  // namespace
