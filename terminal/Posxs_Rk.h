#pragma once
#include "terminal/PosCashForm.h"

// "入款": money put into the till, one jxc_crk row of kind "r".
class TF_Posxs_Rk : public PosCashForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Rk(QWidget* parent = nullptr);
};

TF_Posxs_Rk* F_Posxs_Rk();
