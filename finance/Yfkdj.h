#pragma once
#include "finance/Registrations.h"

// 应付款登记: what the shop owes suppliers outside the documents (YF).
class TF_Yfkdj : public RegistrationWindow {
    Q_OBJECT
public:
    explicit TF_Yfkdj(QWidget* parent = nullptr);
};

TF_Yfkdj* F_Yfkdj();
