#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "柜长授权": a supervisor's password before the till books cash, takes a return or changes a price.
// On success it sets Comm::supervisorName and supervisorRole (terminal/PosSlots.h); the caller clears
// them before and after. A disabled supervisor cannot authorise, as he cannot log in.
class TF_Posxs_Login : public FormBase {
    Q_OBJECT
public:
    explicit TF_Posxs_Login(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();

    QComboBox* comAdmin = nullptr;
    QLineEdit* tpwd = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

TF_Posxs_Login* F_Posxs_Login();
