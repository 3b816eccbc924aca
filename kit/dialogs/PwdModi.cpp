/*
 * Replaces the logged-in operator's password after checking the current one. FormActivate empties
 * the fields for each opening, since the dialog is kept between uses. btnOKClick compares the two
 * new entries, then verifies the old password against the stored value, and only then writes. A
 * failed check shows a message and leaves the dialog open with the entries intact.
 */
#include "kit/dialogs/PwdModi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommLog.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

TF_PwdModi::TF_PwdModi(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_PwdModi"));
    setWindowTitle(QStringLiteral("修改密码"));
    FormBuilder ui(this);
    aname = ui.make<QLabel>("aname");
    tOldPwd = ui.make<QLineEdit>("tOldPwd");
    tnewpwd = ui.make<QLineEdit>("tnewpwd");
    tnewpwd2 = ui.make<QLineEdit>("tnewpwd2");
    for (QLineEdit* e : {tOldPwd, tnewpwd, tnewpwd2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(16);
        e->setMinimumWidth(180);
    }
    KeyFilter::Install(tnewpwd);
    KeyFilter::Install(tnewpwd2);
    ui.row(QStringLiteral("操  作  员："), aname);
    ui.row(QStringLiteral("当前密码："), tOldPwd);
    ui.row(QStringLiteral("新 密  码："), tnewpwd);
    ui.row(QStringLiteral("再次输入新密码："), tnewpwd2);
    btnOK = ui.button("btnOK", QStringLiteral("修改(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_PwdModi::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_PwdModi::FormActivate() {
    aname->setText(Comm::adminName);
    for (QLineEdit* e : {tOldPwd, tnewpwd, tnewpwd2}) e->clear();
    tOldPwd->setFocus();
}

void TF_PwdModi::btnOKClick() {
    // Both sides are trimmed, so "abc" and "abc " count as equal. This check needs no database and
    // therefore comes first.
    if (tnewpwd->text().trimmed() != tnewpwd2->text().trimmed()) {
        Prompt::Info(QStringLiteral("两次密码输入不一致，不能修改密码！"));
        return;
    }
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT a_pwd FROM jxc_admin WHERE a_name = ?"), {Comm::adminName});
    // The empty test must stay on the left: it stops the evaluation before row 0 of an empty
    // result is read.
    if (r.isEmpty() ||
        !Comm::CheckPassword(Comm::PasswordNormalForm(tOldPwd->text()), r.text(0, QStringLiteral("a_pwd")))) {
        Prompt::Info(QStringLiteral("当前密码错误，不能修改密码！"));
        return;
    }
    // The new password and its log entry are committed together, so neither is stored without the
    // other.
    Comm::Transaction t;
    // The new password passes through the same PasswordNormalForm as the typed current one above.
    // Changing it on one side only could make a correct password fail the next check.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_admin SET a_pwd = ? WHERE a_name = ?"),
                     {Comm::HashPassword(Comm::PasswordNormalForm(tnewpwd->text())), Comm::adminName});
    Comm::WriteLog(QStringLiteral("修改密码"));
    t.commit();
    Prompt::Info(QStringLiteral("密码修改成功！"));
    accept();
}

TF_PwdModi* F_PwdModi() { return Kept<TF_PwdModi>::get(); }

#include "moc_PwdModi.cpp"
