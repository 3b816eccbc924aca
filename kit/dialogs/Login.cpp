/*
 * Identifies an operator by name and password and makes him the current one in Comm::session.
 * FormActivate refills the list and resets m_accepted, btnOKClick checks the password and runs the
 * start-up steps, and done() ends the program unless m_accepted was set first. A change of
 * operator and the terminal login share this path and differ only through Comm::argMode and
 * Comm::argFlag. ShowLoginAsAtStart runs the same dialog with both cleared.
 */
#include "kit/dialogs/Login.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "core/schema/DComm.h"
#include "core/schema/Para.h"
#include "core/state/CommArgs.h"
#include "core/state/CommLoad.h"
#include "core/state/CommLog.h"
#include "core/state/CommPassword.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommSession.h"
#include "kit/Banner.h"
#include "kit/Kept.h"
#include "kit/ShellEvents.h"
#include "kit/dialogs/Skin.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"

TF_Login* F_Login() { return Kept<TF_Login>::get(); }

TF_Login::TF_Login(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Login"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormBuilder ui(this);
    Image1 = Banner::make(this, QStringLiteral("Image1"));
    ui.add(Image1);
    comAdmin = ui.make<QComboBox>("comAdmin");
    comAdmin->setMinimumWidth(220);
    tpwd = ui.make<QLineEdit>("tpwd");
    tpwd->setEchoMode(QLineEdit::Password);
    KeyFilter::Install(tpwd);
    lMsg = ui.make<QLabel>("lMsg");
    lMsg->setStyleSheet(QStringLiteral("color: #c0392b;"));
    ui.row(QStringLiteral("用户名称："), comAdmin);
    ui.row(QStringLiteral("用户密码："), tpwd);
    ui.row(QString(), lMsg);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();

    Guarded::connect(comAdmin, &QComboBox::currentIndexChanged, this, &TF_Login::comAdminPropertiesChange);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Login::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &TF_Login::btnCancelClick);
}

void TF_Login::FormActivate() {
    setWindowTitle(Para::makerShortName + QStringLiteral("Velmora用品进销存管理系统 ---- 操作员登录"));
    btnOK->setEnabled(true);
    m_accepted = false;
    // A database from before the disabled flag existed lists every operator.
    std::optional<DBO::Rows> rows =
        DBO::TrySelectRows(QStringLiteral("SELECT a_sn, a_name FROM jxc_admin WHERE a_jyt = 0 ORDER BY id"));
    // Reached when the select with a_jyt failed; an empty result is still a result and does not
    // lead here.
    if (!rows) rows = DBO::OpenSelectSql(QStringLiteral("SELECT a_sn, a_name FROM jxc_admin ORDER BY id"));
    {
        // Clearing and filling move the current index, and each move would otherwise run the
        // password check on a half-built list.
        const QSignalBlocker quiet(comAdmin);
        comAdmin->clear();
        for (int i = 0; i < rows->count(); ++i)
            KeyedCombo::addKeyed(comAdmin, rows->text(i, QStringLiteral("a_name")),
                                 rows->text(i, QStringLiteral("a_sn")));
    }
    comAdmin->setCurrentIndex(comAdmin->count() > 0 ? 0 : -1);
    // Called directly because the first item added normally becomes current while signals are
    // blocked; setting index 0 again then emits nothing and the hint would stay stale.
    comAdminPropertiesChange();
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Login::comAdminPropertiesChange() {
    lMsg->clear();
    // Index -1 means an empty list, for which there is no name to check.
    if (comAdmin->currentIndex() >= 0 && Comm::OperatorPasswordEmpty(comAdmin->currentText()))
        lMsg->setText(QStringLiteral("初始密码为空"));
}

void TF_Login::btnOKClick() {
    const auto match = Comm::MatchOperatorPassword(comAdmin->currentText(), tpwd->text());
    // A disabled operator is refused like a wrong password, also when the list could not leave him out.
    if (!match || match->disabled) {
        Prompt::Info(QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    // FormActivate enables the button again. keyPressEvent looks at the same state, so Enter and
    // F5 do nothing while the steps below run.
    btnOK->setEnabled(false);
    // The steps below log, upgrade and post gifts in the new operator's name; should one fail, the
    // operator logged in before (none at start) stays, so a change of operator left with Cancel
    // leaves nobody half logged in.
    struct SessionKept {
        // A full copy taken before the first assignment; the destructor puts it back on any exit
        // that has not set done, including an exception.
        Comm::Session before = Comm::session;
        bool done = false;
        ~SessionKept() {
            if (!done) Comm::session = before;
        }
    } kept;
    Comm::localIp = Comm::LocalIpAddress();
    Comm::adminName = match->name;
    Comm::adminSn = match->sn;
    Comm::roleSn = match->roleSn;
    Comm::dbFileName = Comm::kDbFileName;
    // The terminal login skips the log line, the settings and the upgrade, but still posts the
    // scheduled gifts below.
    if (Comm::argFlag != QLatin1String("PosLogin")) {
        Comm::WriteLog(QStringLiteral("登录系统"));
        try {
            Comm::LoadSystemParameters();
        } catch (const std::exception&) {
            // The settings load again at the main window's activation; a failure here stops nothing.
        }
        // Outside the try block on purpose of the session rule: a failed upgrade leaves this
        // method and the previous session returns.
        DComm::UpgradeDatabase();
    }
    Comm::PostScheduledGifts();
    // From here on the new operator stays in the session.
    kept.done = true;
    m_accepted = true;
    F_Skin()->setAdminSkin();
    accept();
}

void TF_Login::btnCancelClick() {
    // In a change of operator Cancel counts as accepted so that done() lets the program go on; the
    // session is not touched, and loginAccepted() answers true here too.
    if (Comm::argMode == QLatin1String("hb")) m_accepted = true;
    reject();
}

// Accepting and rejecting both end here, so m_accepted has to be settled before accept() or
// reject() is called.
void TF_Login::done(int result) {
    FormBase::done(result);
    if (!m_accepted) ProgramExit::terminate(0);
}

void TF_Login::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F5:
            if (btnOK->isEnabled()) btnOK->click();
            return;
        case Qt::Key_Escape:
            // Goes through the button so that btnCancelClick can apply its rule for a change of
            // operator; a plain reject() would end the program there.
            btnCancel->click();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

void ShowLoginAsAtStart() {
    {
        // Without "hb" Cancel ends the program, and without "PosLogin" the upgrade runs. The block
        // destroys the dialog and the guard before the settings are loaded.
        Comm::ArgGuard asAtStart{{Comm::argMode, QString()}, {Comm::argFlag, QString()}};
        TF_Login login;
        Modal::Show(login);
    }
    if (ProgramExit::requested()) return;
    // Loaded again because btnOKClick swallows a failed load and upgrades the database only
    // afterwards. The signal follows last, so its receivers find the new settings.
    Comm::LoadSystemParameters();
    emit ShellEvents::instance().loginRenewed();
}

#include "moc_Login.cpp"
