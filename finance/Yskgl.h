#pragma once
#include "finance/PartnerLedger.h"

// "应收款管理": what members owe the shop.
class TF_Yskgl : public PartnerLedger {
    Q_OBJECT
public:
    explicit TF_Yskgl(QWidget* parent = nullptr);
};

TF_Yskgl* F_Yskgl();
