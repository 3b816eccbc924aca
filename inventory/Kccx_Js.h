#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

// "重新计算结存数据": rebuilds the stock cards of one warehouse or all from a date, card by card.
class TF_Kccx_Js : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kccx_Js(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();

    QDateEdit* tdate1 = nullptr;
    QComboBox* comCk = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* lblProgress = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
};

TF_Kccx_Js* F_Kccx_Js();
