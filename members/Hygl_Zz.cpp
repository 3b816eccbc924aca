/*
 * Asks for the current member's password and reports a match to the caller through the shared
 * Comm::argMode.
 */
#include "members/Hygl_Zz.h"

#include <QLineEdit>

#include "core/state/CommArgs.h"
#include "core/state/CommPassword.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/Prompt.h"

TF_Hygl_Zz::TF_Hygl_Zz(QWidget* parent) : MemberDialog("TF_Hygl_Zz", QStringLiteral("输入密码"), parent) {
    FormBuilder ui(this);
    info(ui, "lblBh", QStringLiteral("会员卡号："), "hy_bh");
    info(ui, "lblName", QStringLiteral("会员姓名："), "hy_name");
    edtPwd = passwordField(ui, "edtPwd");
    ui.row(QStringLiteral("会员密码："), edtPwd);
    buttons(ui);
    ui.fixedSize();
}

void TF_Hygl_Zz::FormActivate() {
    showMember();
    edtPwd->clear();
    edtPwd->setFocus();
}

// A wrong entry is selected for retyping and the dialog stays open. argMode is written only on a
// match, and neither a wrong password nor leaving clears it here, so a caller that tests it must
// reset it first.
void TF_Hygl_Zz::btnOKClick() {
    if (!Comm::MemberPasswordMatches(hySn, edtPwd->text())) {
        Prompt::Info(QStringLiteral("密码不正确，请重新输入！"));
        edtPwd->setFocus();
        edtPwd->selectAll();
        return;
    }
    Comm::argMode = QStringLiteral("1");
    accept();
}

TF_Hygl_Zz* F_Hygl_Zz() { return Kept<TF_Hygl_Zz>::get(); }

#include "moc_Hygl_Zz.cpp"
