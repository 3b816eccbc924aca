#pragma once
#include "members/Hyfl_Add.h"

// 修改会员等级: the level form on the level in `editing`.
class TF_Hyfl_Modi : public TF_Hyfl_Add {
    Q_OBJECT
public:
    explicit TF_Hyfl_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
};

TF_Hyfl_Modi* F_Hyfl_Modi();
