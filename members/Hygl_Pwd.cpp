/*
 * Sets a new password for the current member: FormActivate empties both fields, and btnOKClick
 * saves through Members::SetMemberPassword once the two entries agree.
 */
#include "members/Hygl_Pwd.h"

#include <QLineEdit>

#include "kit/Kept.h"
#include "members/MemberEdits.h"
#include "platform/FormBuilder.h"
#include "platform/Prompt.h"

TF_Hygl_Pwd::TF_Hygl_Pwd(QWidget* parent)
    : MemberDialog("TF_Hygl_Pwd", QStringLiteral("修改会员密码"), parent) {
    FormBuilder ui(this);
    cardGroup(ui, false);
    edtPwd = passwordField(ui, "edtPwd");
    ui.row(QStringLiteral("新  密  码："), edtPwd);
    edtPwd2 = passwordField(ui, "edtPwd2");
    ui.row(QStringLiteral("确认密码："), edtPwd2);
    buttons(ui);
    ui.fixedSize();
}

void TF_Hygl_Pwd::FormActivate() {
    showMember();
    edtPwd->clear();
    edtPwd2->clear();
    edtPwd->setFocus();
}

void TF_Hygl_Pwd::btnOKClick() {
    // Blanks around either entry don't count in this comparison. On a mismatch nothing is saved
    // and the dialog stays open; the success message below needs SetMemberPassword to return
    // normally.
    if (edtPwd->text().trimmed() != edtPwd2->text().trimmed()) {
        Prompt::Info(QStringLiteral("两次密码输入不一致！"));
        return;
    }
    Members::SetMemberPassword(hySn, edtPwd->text());
    Prompt::Info(QStringLiteral("密码修改成功"));
    accept();
}

TF_Hygl_Pwd* F_Hygl_Pwd() { return Kept<TF_Hygl_Pwd>::get(); }

#include "moc_Hygl_Pwd.cpp"
