#pragma once
#include "finance/CashDocDialog.h"

// "进款": a receipt into an account.
class TF_Xjyh_Jk : public CashDocDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Jk(QWidget* parent = nullptr);
};

TF_Xjyh_Jk* F_Xjyh_Jk();
