#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QComboBox;
class QPushButton;

// "客显设置": the port chosen for the customer display, kept in jxc_poskx. The display itself follows
// the terminal settings (jxc_poscs), which the back office edits.
class TF_Posxs_Kx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Posxs_Kx(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QComboBox* comPort = nullptr;
    NumberEdit* tdj = nullptr;  // 单价
    NumberEdit* tzj = nullptr;  // 总计
    NumberEdit* tsk = nullptr;  // 收款
    NumberEdit* tzl = nullptr;  // 找零
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

TF_Posxs_Kx* F_Posxs_Kx();
