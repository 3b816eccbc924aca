/*
 * Asks for a supervisor and his password and hands the result on through Comm::supervisorName and
 * Comm::supervisorRole. FormActivate fills the list from the jxc_admin rows whose a_pos is not 0;
 * btnOKClick checks the password, sets both values and accepts. A refusal keeps the dialog open
 * for another try.
 */
#include "terminal/Posxs_Login.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/state/CommPassword.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"
#include "terminal/PosComm.h"
#include "terminal/PosSlots.h"

TF_Posxs_Login::TF_Posxs_Login(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Posxs_Login"));
    setWindowTitle(QStringLiteral("退货-柜长授权"));
    FormBuilder ui(this);
    comAdmin = ui.make<QComboBox>("comAdmin");
    comAdmin->setMinimumWidth(200);
    tpwd = ui.make<QLineEdit>("tpwd");
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd->setMaxLength(16);
    KeyFilter::Install(tpwd);
    ui.row(QStringLiteral("柜长："), comAdmin);
    ui.row(QStringLiteral("密码："), tpwd);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_Login::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &TF_Posxs_Login::btnCancelClick);
}

void TF_Posxs_Login::FormActivate() {
    PosComm::FillCxComboWhere(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                              QStringLiteral("id"), QStringLiteral("a_pos <> 0"), QStringLiteral("0"),
                              QString());
    // An empty list gives index -1, which btnOKClick takes as no supervisor chosen.
    comAdmin->setCurrentIndex(comAdmin->count() > 0 ? 0 : -1);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Posxs_Login::btnOKClick() {
    // The list holds supervisors only; with none, nothing can pass.
    std::optional<Comm::OperatorMatch> match;
    // Without a selection match stays empty, and the refusal below covers that case too.
    if (comAdmin->currentIndex() >= 0)
        match = Comm::MatchOperatorPassword(comAdmin->currentText(), tpwd->text());
    // The empty match is tested first, as match->disabled may be read only when there is one. A
    // disabled supervisor gets the same message as a wrong password.
    if (!match || match->disabled) {
        Prompt::Info(QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    // Set only after the check has passed, so a refused try leaves both values as they were.
    Comm::supervisorName = match->name;
    Comm::supervisorRole = match->roleSn;
    accept();
}

void TF_Posxs_Login::btnCancelClick() { reject(); }

void TF_Posxs_Login::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Going through the button gives Enter the same guarded connection as a mouse click.
        btnOK->click();
        return;
    }
    FormBase::keyPressEvent(event);
}

TF_Posxs_Login* F_Posxs_Login() { return Kept<TF_Posxs_Login>::get(); }

#include "moc_Posxs_Login.cpp"
