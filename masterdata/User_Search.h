#pragma once
#include "platform/FormBase.h"

class QLineEdit;
class QPushButton;

// "员工查询": hands its texts to the staff list, which shows the rows matching any of them.
class TF_User_Search : public FormBase {
    Q_OBJECT
public:
    explicit TF_User_Search(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit* tname = nullptr;
    QLineEdit* tduty = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

TF_User_Search* F_User_Search();
