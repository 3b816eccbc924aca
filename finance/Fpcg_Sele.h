#pragma once
#include "finance/InvoiceDialogs.h"

// "进货发票设置": the hand purchase invoice dialog of TF_Fpcg, kept for the run.
class TF_Fpcg_Sele : public InvoiceEdit {
    Q_OBJECT
public:
    explicit TF_Fpcg_Sele(QWidget* parent = nullptr);
};

TF_Fpcg_Sele* F_Fpcg_Sele();
