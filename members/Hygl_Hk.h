#pragma once
#include "members/MemberDialog.h"

class NumberEdit;

// 会员换卡: a new card number and password for the member, after its old password; stored value, points
// and history stay with the member number.
class TF_Hygl_Hk : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Hk(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    QLineEdit* edtNewBh = nullptr;
    QLineEdit* edtOldPwd = nullptr;
    QLineEdit* edtPwd = nullptr;
    QLineEdit* edtPwd2 = nullptr;
    // The card the member got, for the list to stand on.
    QString newCard;
};

TF_Hygl_Hk* F_Hygl_Hk();
