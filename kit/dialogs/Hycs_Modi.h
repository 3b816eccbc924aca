#pragma once
#include "kit/dialogs/Hycs_Add.h"

// 修改计次商品: changes the amount, uses and remark of one of the operator's scratch lines; its goods
// and time stay. The opener names the line's id in `editing` before showing it.
class TF_Hycs_Modi : public CountCardLineForm {
    Q_OBJECT
public:
    explicit TF_Hycs_Modi(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnSaveClick();

    qint64 editing = 0;
};

TF_Hycs_Modi* F_Hycs_Modi();
