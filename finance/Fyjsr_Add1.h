#pragma once
#include "finance/Fyjsr_Add.h"

// "收入信息": the income voucher's dialog.
class TF_Fyjsr_Add1 : public ExpenseDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add1(QWidget* parent = nullptr);
};

TF_Fyjsr_Add1* F_Fyjsr_Add1();
