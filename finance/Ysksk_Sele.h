#pragma once
#include "finance/Registrations.h"

// "增加收款" / "修改收款": the companion dialog of TF_Ysksk, kept for the run.
class TF_Ysksk_Sele : public RegistrationDialog {
    Q_OBJECT
public:
    explicit TF_Ysksk_Sele(QWidget* parent = nullptr);
};

TF_Ysksk_Sele* F_Ysksk_Sele();
