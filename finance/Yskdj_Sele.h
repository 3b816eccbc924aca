#pragma once
#include "finance/Registrations.h"

// "增加应收款" / "修改应收款": the companion dialog of TF_Yskdj, kept for the run.
class TF_Yskdj_Sele : public RegistrationDialog {
    Q_OBJECT
public:
    explicit TF_Yskdj_Sele(QWidget* parent = nullptr);
};

TF_Yskdj_Sele* F_Yskdj_Sele();
