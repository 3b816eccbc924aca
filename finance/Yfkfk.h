#pragma once
#include "finance/Registrations.h"

// 付款登记: money paid to suppliers, with an optional write-off (FK).
class TF_Yfkfk : public RegistrationWindow {
    Q_OBJECT
public:
    explicit TF_Yfkfk(QWidget* parent = nullptr);
};

TF_Yfkfk* F_Yfkfk();
