#pragma once
#include "finance/InvoiceDialogs.h"

// "销售发票设置" (a hand invoice): the hand sales invoice dialog of TF_Fpxs, kept for the run.
class TF_Fpxs_Sele : public InvoiceEdit {
    Q_OBJECT
public:
    explicit TF_Fpxs_Sele(QWidget* parent = nullptr);
};

TF_Fpxs_Sele* F_Fpxs_Sele();
