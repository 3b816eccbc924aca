/*
 * Tests the lock window, which may only be left with the password of the logged-in operator. A
 * wrong password clears the field, and the usual ways of closing a dialog must have no effect.
 * SetUp stores the hashed password before logIn, and the script then works the keys in one
 * showing.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/database/DBO.h"
#include "core/state/CommPassword.h"
#include "core/state/CommState.h"
#include "kit/dialogs/Xtsd.h"
#include "platform/Modal.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"

namespace {

class XtsdTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_admin SET a_pwd = ? WHERE a_name = 'admin'"),
                         {Comm::HashPassword(QStringLiteral("s3(x)"))});
        logIn();
    }
};

TEST_F(XtsdTest, OnlyTheOperatorsPasswordUnlocks) {
    TF_Xtsd* lock = F_Xtsd();
    ui->modal(QStringLiteral("F_Xtsd"), [&](QDialog&) {
        ui->info(QStringLiteral("用户密码错误，请重新输入！"));
        // Shown by the script so that isVisible can tell later whether a close was refused.
        lock->show();
        EXPECT_EQ(lock->lAdmin->text(), QStringLiteral("admin"));
        Person(lock).fill(lock->tpwd, QStringLiteral("wrong"));
        QTest::keyClick(lock->tpwd, Qt::Key_F5);
        EXPECT_TRUE(lock->tpwd->text().isEmpty());
        // Esc, Alt+F4 and the close box leave it locked.
        QTest::keyClick(lock->tpwd, Qt::Key_Escape);
        QTest::keyClick(lock->tpwd, Qt::Key_F4, Qt::AltModifier);
        lock->close();
        EXPECT_TRUE(lock->isVisible());
        // The blanks around the password do not count: " s3(x) " unlocks just like "s3(x)".
        Person(lock).fill(lock->tpwd, QStringLiteral(" s3(x) "));
        QTest::keyClick(lock->tpwd, Qt::Key_Return);
        EXPECT_FALSE(lock->isVisible());
        return lock->result();
    });
    EXPECT_EQ(Modal::Show(*lock), QDialog::Accepted);
}

}  // namespace
