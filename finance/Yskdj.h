#pragma once
#include "finance/Registrations.h"

// 应收款登记: what members owe the shop outside the documents (YS).
class TF_Yskdj : public RegistrationWindow {
    Q_OBJECT
public:
    explicit TF_Yskdj(QWidget* parent = nullptr);
};

TF_Yskdj* F_Yskdj();
