#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The account dialog: "增加银行账户" adds an account with its opening row, "修改银行账户" changes the
// accounts window's current one (its amount field only while the account has no business).
class AccountDialog : public FormBase {
    Q_OBJECT
public:
    void FormActivate() override;
    void btnOkClick();

    QLineEdit* ttype = nullptr;
    QLineEdit* tname = nullptr;
    NumberEdit* tzje = nullptr;
    QLabel* lblZje = nullptr;
    QLineEdit* tnote = nullptr;
    QDateEdit* dateCg = nullptr;  // adding only
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    AccountDialog(bool adding, QWidget* parent);

private:
    bool m_adding;
};

class TF_Yhzh_Add : public AccountDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Add(QWidget* parent = nullptr);
};

TF_Yhzh_Add* F_Yhzh_Add();
