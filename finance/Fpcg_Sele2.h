#pragma once
#include "finance/InvoiceDialogs.h"

// "采购发票设置": the invoice of a purchase document row of TF_Fpcg, kept for the run.
class TF_Fpcg_Sele2 : public InvoiceRegister {
    Q_OBJECT
public:
    explicit TF_Fpcg_Sele2(QWidget* parent = nullptr);
};

TF_Fpcg_Sele2* F_Fpcg_Sele2();
