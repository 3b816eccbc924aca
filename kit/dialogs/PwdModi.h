/*
 * Declares the password dialog and its accessor F_PwdModi; FormActivate prepares the fields for
 * each opening, and btnOKClick does the checking and storing.
 */
#pragma once
#include "platform/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "修改密码": the logged-in operator changes his own password (both programs).
class TF_PwdModi : public FormBase {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QLabel* aname = nullptr;
    QLineEdit* tOldPwd = nullptr;
    QLineEdit* tnewpwd = nullptr;
    QLineEdit* tnewpwd2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

TF_PwdModi* F_PwdModi();
