#pragma once
#include "finance/Registrations.h"

// 收款登记: money collected from members, with an optional write-off (SK).
class TF_Ysksk : public RegistrationWindow {
    Q_OBJECT
public:
    explicit TF_Ysksk(QWidget* parent = nullptr);
};

TF_Ysksk* F_Ysksk();
