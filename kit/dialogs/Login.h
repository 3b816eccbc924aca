#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Velmora用品进销存管理系统 ---- 操作员登录" (after the maker's short name): the operator login of both
// programs. Comm::argMode "hb" is a change of operator (Cancel keeps the old one); Comm::argFlag "PosLogin"
// is the terminal's (no log line, settings load or upgrade). Closing it without an accepted login ends the
// program, except Cancel in a change of operator.
class TF_Login : public FormBase {
    Q_OBJECT
public:
    explicit TF_Login(QWidget* parent = nullptr);

    void FormActivate() override;
    void comAdminPropertiesChange();
    void btnOKClick();
    void btnCancelClick();
    // Whether the login was accepted (the program goes on).
    bool loginAccepted() const { return m_accepted; }

    QLabel* Image1 = nullptr;
    QComboBox* comAdmin = nullptr;
    QLineEdit* tpwd = nullptr;
    QLabel* lMsg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void done(int result) override;  // FormClose
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_accepted = false;  // the login-accepted flag
};

// The change-of-operator login, created on first use and kept for the run.
TF_Login* F_Login();

// Shows the login as at start, after the data under the program changed (a restore, a rebuild): the
// operator, rights and settings may differ, and the login brings an older database up to date.
// Abandoning it ends the program (ProgramExit::requested() then holds).
void ShowLoginAsAtStart();
