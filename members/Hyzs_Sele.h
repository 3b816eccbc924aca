#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QLabel;
class QPushButton;

// 充值赠送设置: one top-up gift rule; Comm::argMode "add" or "modi" (the rule in `editing`).
class TF_Hyzs_Sele : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hyzs_Sele(QWidget* parent = nullptr);
    void FormActivate() override;
    void comZsfsChange();
    void btnOKClick();

    qint64 editing = 0;

    NumberEdit* hs_czje = nullptr;
    NumberEdit* hs_zsje = nullptr;
    QComboBox* comZsfs = nullptr;
    NumberEdit* hs_myje = nullptr;
    QLabel* lblMyje = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
};

TF_Hyzs_Sele* F_Hyzs_Sele();
