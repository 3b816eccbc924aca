#pragma once
#include "kit/ListWindow.h"

// 会员充值赠送设置: the top-up gift rules.
class TF_Hyzs : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Hyzs(QWidget* parent = nullptr);

protected:
    void activated() override;
};

TF_Hyzs* F_Hyzs();
