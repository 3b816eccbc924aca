/*
 * Declares the receivables form of the partner recomputation and its accessor.
 */
#pragma once
#include "finance/PartnerLedger.h"

// "重新计算应收款".
class TF_Yskgl_Js : public PartnerRecompute {
    Q_OBJECT
public:
    explicit TF_Yskgl_Js(QWidget* parent = nullptr);
};

TF_Yskgl_Js* F_Yskgl_Js();
