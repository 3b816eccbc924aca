#pragma once
#include "finance/InvoiceDialogs.h"

// The invoice of a purchase document row of TF_Fpcg, kept for the run.
class TF_Fpcg_Sele2 : public InvoiceRegister {
    Q_OBJECT
public:
    explicit TF_Fpcg_Sele2(QWidget* parent = nullptr);
};

TF_Fpcg_Sele2* F_Fpcg_Sele2();
