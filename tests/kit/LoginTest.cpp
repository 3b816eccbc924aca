/*
 * Plays a user on the login dialog and checks who gets in, what an accepted login changes and what
 * leaving the dialog does. The show helper queues a script for the modal dialog and then opens it,
 * so the script runs inside the dialog and has to end it by logging in or leaving. Results are
 * read afterwards from the dialog, the shared Comm state, the database and the recorded exit
 * requests. Comm::argFlag and Comm::argMode are set before the dialog opens, because they select
 * the kind of login.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/database/DBO.h"
#include "core/database/DbError.h"
#include "core/state/CommPassword.h"
#include "core/state/CommState.h"
#include "kit/dialogs/Login.h"
#include "platform/Modal.h"
#include "platform/Skins.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"

namespace {

const QString kWrong = QStringLiteral("用户密码不正确，请重新输入！");

// Nobody logged in yet; besides admin (empty password) the operators zhang (a password with the
// characters the normal form keeps) and the disabled li.
class LoginTest : public DbFixture {
protected:
    // Both operators get hashed passwords and the same role. The last argument is the disabled
    // flag, so li has a valid password and can be refused for that flag alone.
    void SetUp() override {
        DbFixture::SetUp();
        addOperator("100002", "zhang", Comm::HashPassword(QStringLiteral("a-b+(c)/d")), 0);
        addOperator("100003", "li", Comm::HashPassword(QStringLiteral("pw")), 1);
    }
    static void addOperator(const char* sn, const char* name, const QString& pwd, int disabled) {
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jyt) "
                                        "VALUES (?, ?, '100001', ?, ?)"),
                         {QString::fromLatin1(sn), QString::fromLatin1(name), pwd, disabled});
    }
    static QStringList listed(TF_Login& login) {
        QStringList names;
        for (int i = 0; i < login.comAdmin->count(); ++i) names << login.comAdmin->itemText(i);
        return names;
    }
    // Shows the login as its opener does; `user` plays the user on it.
    void show(TF_Login& login, const std::function<void(TF_Login&)>& user) {
        // The script is queued before Show, which blocks until the dialog ends. Capturing by
        // reference is sound because the script has run by the time this method returns.
        ui->modal(QStringLiteral("F_Login"), [&](QDialog&) {
            user(login);
            // Read after the user's steps, so the value handed back is whatever accepting or
            // rejecting left in the dialog.
            return login.result();
        });
        Modal::Show(login);
    }
    static int logLines(const QString& sentence) {
        return DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM jxc_log WHERE log_note = ?"), {sentence})
            .toInt();
    }
    // The tests use this field as the trace of the upgrade: they blank it first, and text in it
    // afterwards shows that the upgrade ran.
    static QString versionStamp() {
        return DBO::QueryValue(QStringLiteral("SELECT cs_employdate FROM jxc_xtcs ORDER BY id LIMIT 1"));
    }
    // Return in the password field submits the form, so a wrong password brings up its message
    // within this call and the message must be queued beforehand.
    static void logIn(TF_Login& login, const QString& name, const QString& password) {
        Person(&login).choose(QStringLiteral("comAdmin"), name);
        Person(&login).fill(login.tpwd, password);
        QTest::keyClick(login.tpwd, Qt::Key_Return);
    }
};

TEST_F(LoginTest, TheListLeavesOutDisabledOperatorsAndNamesAnEmptyPassword) {
    TF_Login login;
    // The hint follows the chosen name: admin comes first and has no password, choosing zhang
    // clears the hint, and going back to admin is the last step before leaving.
    show(login, [&](TF_Login& l) {
        EXPECT_EQ(listed(l), (QStringList{"admin", "zhang"}));
        EXPECT_EQ(l.lMsg->text(), QStringLiteral("初始密码为空"));
        Person(&l).choose(QStringLiteral("comAdmin"), l.comAdmin->itemText(1));
        EXPECT_TRUE(l.lMsg->text().isEmpty());
        Person(&l).choose(QStringLiteral("comAdmin"), l.comAdmin->itemText(0));
        l.reject();
    });
}

TEST_F(LoginTest, PasswordsAreComparedInTheirNormalForm) {
    // Each row gives the name, the text typed and whether it opens the program. The refused rows
    // include a password cut short by two characters, an empty one for zhang and a needless one
    // for admin.
    const struct {
        const char* name;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"zhang", "  a-b+(c)/d  ", true},  // blanks around are dropped
        {"zhang", "a-b+(c)/d'", true},     // the reserved quote never reaches the field
        {"zhang", "a-b+(c)", false},      {"zhang", "", false}, {"admin", "", true}, {"admin", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.typed);
        // Starts each case with nobody logged in, so the name checked at the end cannot come from
        // the case before.
        Comm::session = {};
        TF_Login login;
        show(login, [&](TF_Login& l) {
            if (!c.accepted) ui->info(kWrong);
            logIn(l, QString::fromLatin1(c.name), QString::fromLatin1(c.typed));
            // After a refusal the dialog stays open with an emptied field and a usable button. The
            // script then logs in as admin, since the modal dialog has to end before the case can
            // go on.
            if (!c.accepted) {
                EXPECT_TRUE(l.tpwd->text().isEmpty());
                EXPECT_TRUE(l.btnOK->isEnabled());
                Person(&l).choose(QStringLiteral("comAdmin"), l.comAdmin->itemText(0));
                l.tpwd->clear();
                l.btnOK->click();  // admin's empty password, so the dialog closes
            }
        });
        // True for refused cases as well, because they finish as admin; it is the name on the next
        // line that tells the two outcomes apart.
        EXPECT_TRUE(login.loginAccepted());
        EXPECT_EQ(Comm::adminName, c.accepted ? QString::fromLatin1(c.name) : QStringLiteral("admin"));
        EXPECT_TRUE(exitRequests().empty());
    }
}

TEST_F(LoginTest, AnAcceptedLoginSetsTheStateLogsLoadsTheSettingsUpgradesAndAppliesTheOperatorsSkin) {
    // Blanked so that a stamp found after the login must have been written by it.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_employdate = ''"));
    TF_Login login;
    show(login, [](TF_Login& l) { logIn(l, QStringLiteral("zhang"), QStringLiteral("a-b+(c)/d")); });
    EXPECT_EQ(Comm::adminSn, QStringLiteral("100002"));
    EXPECT_EQ(Comm::roleSn, QStringLiteral("100001"));
    EXPECT_EQ(Comm::dbFileName, Comm::kDbFileName);
    EXPECT_FALSE(Comm::localIp.isEmpty());
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT a_name FROM jxc_log WHERE log_note = '登录系统'")),
              QStringLiteral("zhang"));
    EXPECT_FALSE(Comm::companyShortName.isEmpty());  // the settings were loaded
    EXPECT_FALSE(versionStamp().isEmpty());          // the upgrade ran
    // The setup stores no skin for zhang, so the default is expected both in the table and as the
    // skin in use.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT skin_name FROM jxc_skin WHERE a_name = 'zhang'")),
              Skins::kDefaultSkin);
    EXPECT_EQ(Skins::Current(), Skins::kDefaultSkin);
}

TEST_F(LoginTest, TheTerminalsLoginWritesNoLogLoadsNoSettingsAndUpgradesNothing) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_employdate = ''"));
    // The flag must stand while the dialog runs. The operator is still set with it, but the log
    // line, the settings and the upgrade are left out.
    Comm::ArgGuard flag(Comm::argFlag, QStringLiteral("PosLogin"));
    TF_Login login;
    show(login, [](TF_Login& l) { logIn(l, QStringLiteral("admin"), QString()); });
    EXPECT_EQ(Comm::adminName, QStringLiteral("admin"));
    EXPECT_EQ(logLines(QStringLiteral("登录系统")), 0);
    EXPECT_TRUE(Comm::companyShortName.isEmpty());
    EXPECT_TRUE(versionStamp().isEmpty());
}

TEST_F(LoginTest, AClearPasswordOfAnOlderDatabaseIsAcceptedOnceAndStoredAsItsHash) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_admin SET a_pwd = '12-3' WHERE a_name = 'admin'"));
    // The first round meets the clear text 12-3 and replaces it by its hash; the second logs in
    // with the same typed password against that hash. Checking the stored value in both rounds
    // also shows that the hash is not hashed again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TF_Login login;
        show(login, [](TF_Login& l) { logIn(l, QStringLiteral("admin"), QStringLiteral("12-3")); });
        EXPECT_TRUE(login.loginAccepted());
        const QString stored =
            DBO::QueryValue(QStringLiteral("SELECT a_pwd FROM jxc_admin WHERE a_name = 'admin'"));
        EXPECT_TRUE(Comm::IsPasswordHash(stored));
        EXPECT_TRUE(Comm::CheckPassword(QStringLiteral("12-3"), stored));
    }
    // The hash itself typed as a password opens nothing.
    const QString stored =
        DBO::QueryValue(QStringLiteral("SELECT a_pwd FROM jxc_admin WHERE a_name = 'admin'"));
    // Were this accepted, reading the table would be enough to log in.
    EXPECT_FALSE(Comm::MatchOperatorPassword(QStringLiteral("admin"), stored));
}

TEST_F(LoginTest, ADisabledOperatorIsRefusedEvenWhenListed) {
    TF_Login login;
    show(login, [this](TF_Login& l) {
        // The password typed is the right one, yet the answer is the same message as for a wrong
        // password.
        ui->info(kWrong);
        // As in a list that had to fall back to every name.
        l.comAdmin->addItem(QStringLiteral("li"));
        logIn(l, QStringLiteral("li"), QStringLiteral("pw"));
        EXPECT_FALSE(l.loginAccepted());
        l.reject();
    });
    EXPECT_TRUE(Comm::adminName.isEmpty());
}

TEST_F(LoginTest, LeavingTheFirstLoginEndsTheProgramLeavingAChangeOfOperatorDoesNot) {
    {
        // With no operator set and no mode given, Escape counts as leaving the first login and
        // asks for the program to end.
        TF_Login login;
        show(login, [](TF_Login& l) { QTest::keyClick(l.tpwd, Qt::Key_Escape); });
        EXPECT_EQ(exitRequests().size(), 1u);
    }
    Comm::adminName = QStringLiteral("zhang");
    Comm::ArgGuard mode(Comm::argMode, QStringLiteral("hb"));
    show(*F_Login(), [](TF_Login& l) { QTest::keyClick(l.tpwd, Qt::Key_Escape); });
    // The requests add up over the test, so a count still at 1 means that this Escape added none.
    EXPECT_EQ(exitRequests().size(), 1u);
    EXPECT_EQ(Comm::adminName, QStringLiteral("zhang"));
    // The close box ends the program in any mode.
    show(*F_Login(), [](TF_Login& l) {
        l.show();
        l.close();
    });
    EXPECT_EQ(exitRequests().size(), 2u);
}

TEST_F(LoginTest, AChangeOfOperatorWhoseStepsFailLeavesTheOperatorBefore) {
    Comm::adminName = QStringLiteral("zhang");
    Comm::adminSn = QStringLiteral("100002");
    // Differs from the role 100001 that the table holds for zhang, so the final check passes only
    // if the earlier state itself is kept, not if it is read again from the database.
    Comm::roleSn = QStringLiteral("100002");
    // The database refuses the log line of the new login.
    TestDb::RefuseWrites(QStringLiteral("refuse_log"), QStringLiteral("jxc_log"), QStringLiteral("INSERT"));
    Comm::ArgGuard mode(Comm::argMode, QStringLiteral("hb"));
    show(*F_Login(), [](TF_Login& l) {
        Person(&l).choose(QStringLiteral("comAdmin"), QStringLiteral("admin"));
        // The handler is called directly because Qt does not support exceptions passing through
        // its signal and slot delivery, as they would after a click.
        EXPECT_THROW(l.btnOKClick(), DbError);
        EXPECT_FALSE(l.btnOK->isEnabled());
        // The failed login leaves the OK button disabled, and Escape ends the dialog. In this mode
        // that must not end the program.
        QTest::keyClick(l.tpwd, Qt::Key_Escape);
    });
    EXPECT_TRUE(exitRequests().empty());
    // The three values are joined to compare them at once: zhang, then 100002 for the operator and
    // 100002 for the role. Any part taken over from admin would change the text.
    EXPECT_EQ(Comm::adminName + Comm::adminSn + Comm::roleSn, QStringLiteral("zhang100002100002"));
}

}  // namespace
