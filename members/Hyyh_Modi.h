#pragma once
#include "members/Hyyh_Add.h"

// 优惠方式设置 on the mode in `editing`; its kind stays.
class TF_Hyyh_Modi : public TF_Hyyh_Add {
    Q_OBJECT
public:
    explicit TF_Hyyh_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
};

TF_Hyyh_Modi* F_Hyyh_Modi();
