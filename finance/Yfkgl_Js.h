/*
 * Declares the payables recompute dialog and the function returning its kept instance.
 */
#pragma once
#include "finance/PartnerLedger.h"

// "重新计算应付款".
class TF_Yfkgl_Js : public PartnerRecompute {
    Q_OBJECT
public:
    explicit TF_Yfkgl_Js(QWidget* parent = nullptr);
};

TF_Yfkgl_Js* F_Yfkgl_Js();
