/*
 * Checks a member's password and hands back the member's record id. Ask puts the member number
 * into Comm::argDocKind and shows the dialog; FormActivate moves the number into m_hySn and
 * empties the slot. Only a successful check in btnOKClick fills the slot again, so every other way
 * out leaves it empty for Ask to return.
 */
#include "kit/dialogs/Posxs_HyPwd.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommPassword.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

TF_Posxs_HyPwd::TF_Posxs_HyPwd(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Posxs_HyPwd"));
    setWindowTitle(QStringLiteral("输入会员密码"));
    FormBuilder ui(this);
    lHybh = ui.make<QLabel>("lHybh");
    lHybh->setMinimumWidth(180);
    ui.row(QStringLiteral("会员卡号："), lHybh);
    lHyname = ui.make<QLabel>("lHyname");
    ui.row(QStringLiteral("会员姓名："), lHyname);
    tpwd = ui.make<QLineEdit>("tpwd");
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd->setMaxLength(16);
    KeyFilter::Install(tpwd);
    ui.row(QStringLiteral("会员密码："), tpwd);
    FormBar bar = ui.bar();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = bar.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_HyPwd::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Posxs_HyPwd::setShownMember(const QString& card, const QString& name) {
    lHybh->setText(card);
    lHyname->setText(name);
}

void TF_Posxs_HyPwd::FormActivate() {
    m_hySn = Comm::argDocKind;
    Comm::argDocKind.clear();
    // The dialog is kept between uses, so the previous member's typed password must be removed
    // here.
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Posxs_HyPwd::btnOKClick() {
    const QString typed = tpwd->text().trimmed();
    // A blank or all-space entry counts as cancelling and never reaches the database.
    if (typed.isEmpty()) {
        reject();
        return;
    }
    // The stored password is read only to verify it here; it never reaches a list or a field.
    const DBO::Rows member = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT id, hy_mm FROM jxc_hyxx WHERE hy_sn = ? AND hy_status <> 0 ORDER BY id LIMIT 1"),
        {m_hySn});
    // An unknown number, a member with hy_status 0 and a wrong password get the same answer. The
    // dialog stays open for another try, with the text selected so that typing replaces it.
    if (member.isEmpty() || !Comm::CheckMemberPassword(typed, member.text(0, QStringLiteral("hy_mm")))) {
        Prompt::Info(QStringLiteral("会员不存在，请重新输入！"));
        tpwd->setFocus();
        tpwd->selectAll();
        return;
    }
    Comm::argDocKind = member.text(0, QStringLiteral("id"));
    accept();
}

void TF_Posxs_HyPwd::onSaveKey() { btnOK->click(); }

TF_Posxs_HyPwd* F_Posxs_HyPwd() { return Kept<TF_Posxs_HyPwd>::get(); }

namespace MemberPassword {

QString Ask(const QString& hySn, const QString& card, const QString& name) {
    // The number must be in the slot before the dialog shows, because FormActivate reads it there.
    // The returned text is copied from the slot before `args` is destroyed.
    Comm::ArgGuard args(Comm::argDocKind, hySn);
    TF_Posxs_HyPwd* dialog = F_Posxs_HyPwd();
    dialog->setShownMember(card, name);
    Modal::Show(*dialog);
    return Comm::argDocKind;
}

}  // namespace MemberPassword
