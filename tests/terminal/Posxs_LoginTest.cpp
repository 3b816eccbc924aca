/*
 * Checks the dialog in which a supervisor authorises an action at the till by password. Each
 * attempt goes through authorise(), which shows the dialog, enters the name and password and
 * reports whether it closed. A successful attempt leaves the supervisor's name and role in
 * Comm::supervisorName and Comm::supervisorRole, which the tests compare afterwards.
 */
#include <QComboBox>
#include <QLineEdit>

#include "core/state/CommPassword.h"
#include "platform/Modal.h"
#include "terminal/PosSlots.h"
#include "terminal/Posxs_Login.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

// admin (a supervisor, password "8888"), 柜长乙 (supervisor, no password), 柜长丙 (disabled
// supervisor, "5678") and 收银丁 (not a supervisor).
class Posxs_LoginTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        // Passwords are stored hashed, so the test writes the hash and later types the plain text.
        exec("UPDATE jxc_admin SET a_pwd = ? WHERE a_name = 'admin'", {Comm::HashPassword("8888")});
        exec(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_pos, a_jyt) VALUES "
            "('100002', '柜长乙', '100002', '', 1, 0), ('100003', '柜长丙', '100001', ?, 1, 1), "
            "('100004', '收银丁', '100001', '', 0, 0)",
            {Comm::HashPassword("5678")});
    }
    // Chooses the supervisor, types the password and presses Enter; true when the dialog let him pass.
    bool authorise(const QString& who, const QString& typed, const QString& refusal = {}) {
        bool passed = false;
        ui->modal("TF_Posxs_Login", [&](QDialog& d) {
            Person p(&d);
            if (!who.isEmpty()) p.choose("comAdmin", who);
            p.type("tpwd", typed);
            // Null and empty differ here: the default argument is a null string and means that no
            // message is expected.
            if (!refusal.isNull()) ui->enter(refusal);
            p.press(Qt::Key_Return);
            // A refused password leaves the dialog open, so being hidden after Enter is the sign
            // of success. In the open case the field must have been emptied, and Esc ends the
            // showing.
            passed = !d.isVisible();
            if (d.isVisible()) {
                EXPECT_TRUE(static_cast<TF_Posxs_Login&>(d).tpwd->text().isEmpty());
                p.press(Qt::Key_Escape);
            }
            return d.result();
        });
        // These are shared by the whole program. Without clearing them, a refused attempt would
        // still show the name from an earlier successful one.
        Comm::supervisorName.clear();
        Comm::supervisorRole.clear();
        Modal::Show(*F_Posxs_Login());
        EXPECT_TRUE(ui->finished());
        return passed;
    }
};

TEST_F(Posxs_LoginTest, OnlyAnEnabledSupervisorsPasswordPasses) {
    const QString wrong = QStringLiteral("用户密码不正确，请重新输入！");
    struct Case {
        const char* who;
        const char* typed;
        bool passes;
        const char* name;
        const char* role;
    };
    const Case cases[] = {
        {"admin", "1234", false, "", ""},
        {"admin", " 8888 ", true, "admin", "100001"},  // blanks around are trimmed
        {"柜长乙", "", true, "柜长乙", "100002"},      // no stored password: an empty field passes
        {"柜长乙", "x", false, "", ""},
        {"柜长丙", "5678", false, "", ""},  // disabled: refused like a wrong password
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + "/" + c.typed);
        EXPECT_EQ(
            authorise(QString::fromUtf8(c.who), QString::fromUtf8(c.typed), c.passes ? QString() : wrong),
            c.passes);
        EXPECT_EQ(Comm::supervisorName, QString::fromUtf8(c.name));
        EXPECT_EQ(Comm::supervisorRole, QString::fromUtf8(c.role));
    }
    // Only supervisors are listed, by id.
    TF_Posxs_Login* login = F_Posxs_Login();
    QStringList listed;
    for (int i = 0; i < login->comAdmin->count(); ++i) listed << login->comAdmin->itemText(i);
    EXPECT_EQ(listed, (QStringList{"admin", "柜长乙", "柜长丙"}));
}

TEST_F(Posxs_LoginTest, WithoutSupervisorsNothingPasses) {
    // Takes the supervisor mark from everyone, so the list is empty and authorise() gets no name
    // to choose. The empty password must be refused even so, although it passes for a supervisor
    // without a stored one.
    exec("UPDATE jxc_admin SET a_pos = 0");
    EXPECT_FALSE(authorise(QString(), "", QStringLiteral("用户密码不正确，请重新输入！")));
    EXPECT_EQ(F_Posxs_Login()->comAdmin->count(), 0);
    EXPECT_TRUE(Comm::supervisorName.isEmpty());
}

}  // namespace
