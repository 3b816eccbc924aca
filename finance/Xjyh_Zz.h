#pragma once
#include "finance/CashDocDialog.h"

// "转账": a transfer between two accounts.
class TF_Xjyh_Zz : public CashDocDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Zz(QWidget* parent = nullptr);
};

TF_Xjyh_Zz* F_Xjyh_Zz();
