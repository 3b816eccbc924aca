#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QPushButton;
class QRadioButton;

// 导出手机号: card, name and mobile number of the chosen members to a text file in the shop's
// Chinese code page.
class TF_Hygl_Mobile : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hygl_Mobile(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QRadioButton* rbAll = nullptr;
    QRadioButton* rbJf = nullptr;
    QRadioButton* rbNoJf = nullptr;
    QRadioButton* rbBirthday = nullptr;
    NumberEdit* tJf = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    void choiceChanged();
};

TF_Hygl_Mobile* F_Hygl_Mobile();
