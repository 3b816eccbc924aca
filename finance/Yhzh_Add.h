#pragma once
#include "core/money/CashBook.h"
#include "platform/FormBase.h"

class NumberEdit;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The account dialog: "增加银行账户" adds an account with its opening row, "修改银行账户" changes the
// one the accounts window handed over (its amount field only while the account has no business).
class AccountDialog : public FormBase {
    Q_OBJECT
public:
    // The account `id` as the accounts window lists it, handed over before a change is shown.
    void setAccount(qint64 id, const Comm::CashAccount& account);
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
    qint64 m_id = 0;
    Comm::CashAccount m_account;
};

class TF_Yhzh_Add : public AccountDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Add(QWidget* parent = nullptr);
};

TF_Yhzh_Add* F_Yhzh_Add();
