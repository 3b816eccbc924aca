#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QLabel;
class QPushButton;

// "期初金额": the opening amount of the accounts window's current account.
class TF_Yhzh_Qcjz : public FormBase {
    Q_OBJECT
public:
    explicit TF_Yhzh_Qcjz(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOkClick();

    QLabel* lblName = nullptr;
    NumberEdit* tfyje = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
};

TF_Yhzh_Qcjz* F_Yhzh_Qcjz();
