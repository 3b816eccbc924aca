#pragma once
#include "finance/InvoiceWindow.h"

// 进货发票管理: the window of the suppliers' invoice ledger.
class TF_Fpcg : public InvoiceWindow {
    Q_OBJECT
public:
    explicit TF_Fpcg(QWidget* parent = nullptr);
};

TF_Fpcg* F_Fpcg();
