#pragma once
#include "finance/PartnerLedger.h"

// "应付款管理": what the shop owes suppliers; pays an open purchase receipt or return.
class TF_Yfkgl : public PartnerLedger {
    Q_OBJECT
public:
    explicit TF_Yfkgl(QWidget* parent = nullptr);
};

TF_Yfkgl* F_Yfkgl();
