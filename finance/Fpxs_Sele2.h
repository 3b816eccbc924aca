#pragma once
#include "finance/InvoiceDialogs.h"

// "销售发票设置" (a document's invoice): the invoice of a sales document row of TF_Fpxs, kept for the run.
class TF_Fpxs_Sele2 : public InvoiceRegister {
    Q_OBJECT
public:
    explicit TF_Fpxs_Sele2(QWidget* parent = nullptr);
};

TF_Fpxs_Sele2* F_Fpxs_Sele2();
