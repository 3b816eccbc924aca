#pragma once
#include "finance/InvoiceDialogs.h"

// "重新计算发票数据" (purchase invoices): the recompute of TF_Fpcg, kept for the run.
class TF_Fpcg_Js : public InvoiceRecompute {
    Q_OBJECT
public:
    explicit TF_Fpcg_Js(QWidget* parent = nullptr);
};

TF_Fpcg_Js* F_Fpcg_Js();
