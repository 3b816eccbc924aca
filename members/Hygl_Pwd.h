#pragma once
#include "members/MemberDialog.h"

class NumberEdit;

// 修改会员密码: sets the member's password without asking the old one (an operator's reset); an empty
// entry leaves the card without password.
class TF_Hygl_Pwd : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Pwd(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    QLineEdit* edtPwd = nullptr;
    QLineEdit* edtPwd2 = nullptr;
};

TF_Hygl_Pwd* F_Hygl_Pwd();
