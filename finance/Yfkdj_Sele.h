#pragma once
#include "finance/Registrations.h"

// "增加应付款" / "修改应付款": the companion dialog of TF_Yfkdj, kept for the run.
class TF_Yfkdj_Sele : public RegistrationDialog {
    Q_OBJECT
public:
    explicit TF_Yfkdj_Sele(QWidget* parent = nullptr);
};

TF_Yfkdj_Sele* F_Yfkdj_Sele();
