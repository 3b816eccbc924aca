#pragma once
#include "members/MemberDialog.h"

class NumberEdit;

// 修改会员积分: adds or removes points; the level follows the band of the new total.
class TF_Hygl_Jf : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Jf(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    NumberEdit* edtJf = nullptr;
};

TF_Hygl_Jf* F_Hygl_Jf();
