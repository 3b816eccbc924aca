/*
 * Holds the screen until the current operator's password is entered. The state is the single flag
 * m_unlocked: FormActivate clears it, btnOKClick sets it after a match, and done() and
 * closeEvent() refuse to let the window go while it is false. Keys are filtered as well, so that
 * Enter and F5 try the password and Esc and F4 do nothing.
 */
#include "kit/dialogs/Xtsd.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/state/CommPassword.h"
#include "core/state/CommSession.h"
#include "kit/Banner.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

TF_Xtsd* F_Xtsd() { return Kept<TF_Xtsd>::get(); }

TF_Xtsd::TF_Xtsd(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Xtsd"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    FormBuilder ui(this);
    Image1 = Banner::make(this, QStringLiteral("Image1"), QStringLiteral("系统已锁定，请输入密码解锁"));
    ui.add(Image1);
    lAdmin = ui.make<QLabel>("lAdmin");
    tpwd = ui.make<QLineEdit>("tpwd");
    tpwd->setEchoMode(QLineEdit::Password);
    KeyFilter::Install(tpwd);
    ui.row(QStringLiteral("操作员："), lAdmin);
    ui.row(QStringLiteral("密码："), tpwd);
    btnOK = ui.button("btnOK", QStringLiteral("解    锁(F5)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Xtsd::btnOKClick);
}

void TF_Xtsd::FormActivate() {
    // The form is a kept instance; without this reset it would still count as unlocked from the
    // last time.
    m_unlocked = false;
    lAdmin->setText(Comm::adminName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick() {
    if (Comm::MatchOperatorPassword(Comm::adminName, tpwd->text())) {
        // Must come before accept(), which ends in done(), and done() drops the call while the
        // flag is false.
        m_unlocked = true;
        accept();
        return;
    }
    Prompt::Info(QStringLiteral("用户密码错误，请重新输入！"));
    tpwd->clear();
    tpwd->setFocus();
}

// Esc, the close box and Alt+F4 all end here: only the right password unlocks.
void TF_Xtsd::done(int result) {
    if (m_unlocked) FormBase::done(result);
}

void TF_Xtsd::closeEvent(QCloseEvent* event) {
    if (!m_unlocked) event->ignore();
}

void TF_Xtsd::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F4:
        case Qt::Key_Escape:
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F5:
            // Uses the button's click, so the keys and the mouse share one path.
            btnOK->click();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

#include "moc_Xtsd.cpp"
