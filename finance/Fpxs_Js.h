#pragma once
#include "finance/InvoiceDialogs.h"

// The recompute of TF_Fpxs, kept for the run.
class TF_Fpxs_Js : public InvoiceRecompute {
    Q_OBJECT
public:
    explicit TF_Fpxs_Js(QWidget* parent = nullptr);
};

TF_Fpxs_Js* F_Fpxs_Js();
