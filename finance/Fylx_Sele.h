#pragma once
#include "platform/FormBase.h"

class QLineEdit;
class QPushButton;

// "类型设置": adds a type of the type window's direction (argResult "add") or renames its current one
// ("modi"); vouchers already saved keep the old name.
class TF_Fylx_Sele : public FormBase {
    Q_OBJECT
public:
    explicit TF_Fylx_Sele(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit* tname = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
};

TF_Fylx_Sele* F_Fylx_Sele();
