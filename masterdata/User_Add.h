#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace Staff {
struct Person;
}

// The one layout of the staff add and modify dialogs.
class UserForm : public FormBase {
    Q_OBJECT
public:
    explicit UserForm(QWidget* parent = nullptr);

    virtual bool saveValue() = 0;
    void btnOKClick();

    QLineEdit* tname = nullptr;
    QLineEdit* tduty = nullptr;
    NumberEdit* ttc = nullptr;
    QComboBox* comTcfs = nullptr;  // commission on the sales amount or on the gross profit
    NumberEdit* tzdlr = nullptr;   // minimum unit profit of the profit mode
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QLineEdit* tnote = nullptr;
    QCheckBox* chkCg = nullptr;
    QCheckBox* chkXs = nullptr;
    QCheckBox* chkKc = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    Staff::Person entered() const;
};

// "增加员工".
class TF_User_Add : public UserForm {
    Q_OBJECT
public:
    explicit TF_User_Add(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;
};

TF_User_Add* F_User_Add();
