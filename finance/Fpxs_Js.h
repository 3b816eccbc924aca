#pragma once
#include "finance/InvoiceDialogs.h"

// "重新计算发票数据" (sales invoices): the recompute of TF_Fpxs, kept for the run.
class TF_Fpxs_Js : public InvoiceRecompute {
    Q_OBJECT
public:
    explicit TF_Fpxs_Js(QWidget* parent = nullptr);
};

TF_Fpxs_Js* F_Fpxs_Js();
