#pragma once
#include "members/MemberDialog.h"

class NumberEdit;

// 输入密码: the giving member's password before a transfer; a right one answers "1" in argMode.
class TF_Hygl_Zz : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Zz(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    QLineEdit* edtPwd = nullptr;
};

TF_Hygl_Zz* F_Hygl_Zz();
