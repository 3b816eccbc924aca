#pragma once
#include "finance/Registrations.h"

// "增加付款" / "修改付款": the companion dialog of TF_Yfkfk, kept for the run.
class TF_Yfkfk_Sele : public RegistrationDialog {
    Q_OBJECT
public:
    explicit TF_Yfkfk_Sele(QWidget* parent = nullptr);
};

TF_Yfkfk_Sele* F_Yfkfk_Sele();
