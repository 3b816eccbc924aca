#pragma once
#include "finance/Registrations.h"

// The companion dialog of TF_Ysksk, kept for the run.
class TF_Ysksk_Sele : public RegistrationDialog {
    Q_OBJECT
public:
    explicit TF_Ysksk_Sele(QWidget* parent = nullptr);
};

TF_Ysksk_Sele* F_Ysksk_Sele();
