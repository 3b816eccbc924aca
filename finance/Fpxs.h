#pragma once
#include "finance/InvoiceWindow.h"

// 销售发票管理: the window of the members' invoice ledger.
class TF_Fpxs : public InvoiceWindow {
    Q_OBJECT
public:
    explicit TF_Fpxs(QWidget* parent = nullptr);
};

TF_Fpxs* F_Fpxs();
