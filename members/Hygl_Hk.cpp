/*
 * Collects a new card number and passwords for one member and passes them to Members::ChangeCard.
 * FormActivate shows the member and empties the entries; btnOKClick checks what it can by itself
 * before making the change. Only a completed change fills newCard and closes the dialog.
 */
#include "members/Hygl_Hk.h"

#include <QLineEdit>

#include "core/database/CommErrors.h"
#include "core/database/CommSanitize.h"
#include "kit/Kept.h"
#include "members/MemberEdits.h"
#include "platform/FormBuilder.h"
#include "platform/Prompt.h"

TF_Hygl_Hk::TF_Hygl_Hk(QWidget* parent) : MemberDialog("TF_Hygl_Hk", QStringLiteral("会员换卡"), parent) {
    FormBuilder ui(this);
    FormBuilder card = cardGroup(ui, true);
    info(card, "lblJf", QStringLiteral("会员积分："), "hy_jf");
    edtNewBh = ui.make<QLineEdit>("edtNewBh");
    // The member import cuts hy_bh at the same 32 characters.
    edtNewBh->setMaxLength(32);
    ui.row(QStringLiteral("新的卡号："), edtNewBh);
    edtOldPwd = passwordField(ui, "edtOldPwd");
    ui.row(QStringLiteral("旧卡密码："), edtOldPwd);
    edtPwd = passwordField(ui, "edtPwd");
    ui.row(QStringLiteral("新卡密码："), edtPwd);
    edtPwd2 = passwordField(ui, "edtPwd2");
    ui.row(QStringLiteral("确认密码："), edtPwd2);
    buttons(ui);
    ui.fixedSize();
}

void TF_Hygl_Hk::FormActivate() {
    showMember();
    // Emptied here so that a cancelled or refused change does not report an earlier card.
    newCard.clear();
    for (QLineEdit* e : {edtNewBh, edtOldPwd, edtPwd, edtPwd2}) e->clear();
    edtNewBh->setFocus();
}

void TF_Hygl_Hk::btnOKClick() {
    if (edtNewBh->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("会员编号必须填写！"));
        return;
    }
    if (edtPwd->text().trimmed() != edtPwd2->text().trimmed()) {
        Prompt::Info(QStringLiteral("两次密码输入不一致！"));
        return;
    }
    try {
        Members::ChangeCard(hySn, edtNewBh->text(), edtOldPwd->text(), edtPwd->text());
    } catch (const Comm::Refusal& r) {
        // The dialog stays open with its entries, so the user can correct them and press OK again.
        Prompt::Info(r.message());
        return;
    }
    // Reached only when ChangeCard has not thrown; the list gets the trimmed and sanitized number
    // rather than the raw entry.
    newCard = Comm::SanitizeInputKeepMath(edtNewBh->text().trimmed());
    Prompt::Info(QStringLiteral("换卡成功！"));
    accept();
}

TF_Hygl_Hk* F_Hygl_Hk() { return Kept<TF_Hygl_Hk>::get(); }

#include "moc_Hygl_Hk.cpp"
