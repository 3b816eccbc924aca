#pragma once
#include "finance/CashDocDialog.h"

// "出款": a payment out of an account.
class TF_Xjyh_Ck : public CashDocDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Ck(QWidget* parent = nullptr);
};

TF_Xjyh_Ck* F_Xjyh_Ck();
