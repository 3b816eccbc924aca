#pragma once
#include "members/MemberDialog.h"

class NumberEdit;

// 修改会员消费金额: adds or removes accumulated consumption; level and points stay.
class TF_Hygl_Je : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Je(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    NumberEdit* edtJe = nullptr;
};

TF_Hygl_Je* F_Hygl_Je();
