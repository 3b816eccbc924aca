#pragma once
#include "terminal/PosCashForm.h"

// "出款": money taken out of the till, one jxc_crk row of kind "c".
class TF_Posxs_Ck : public PosCashForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Ck(QWidget* parent = nullptr);
};

TF_Posxs_Ck* F_Posxs_Ck();
