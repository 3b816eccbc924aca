#pragma once
#include "platform/FormBase.h"

class QLineEdit;
class QPushButton;

// "仓库查找": filters the warehouse list by every filled field, newest first.
class TF_Ckgl_Search : public FormBase {
    Q_OBJECT
public:
    explicit TF_Ckgl_Search(QWidget* parent = nullptr);
    void btnOKClick();

    QLineEdit* tname = nullptr;
    QLineEdit* tfzr = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
};

TF_Ckgl_Search* F_Ckgl_Search();
