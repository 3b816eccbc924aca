/*
 * Narrows the account dialog to changing an account already listed.
 */
#pragma once
#include "finance/Yhzh_Add.h"

// "修改银行账户".
class TF_Yhzh_Modi : public AccountDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Modi(QWidget* parent = nullptr);
};

TF_Yhzh_Modi* F_Yhzh_Modi();
