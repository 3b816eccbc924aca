#pragma once
#include "masterdata/User_Add.h"

// "修改员工": modifies the staff member whose id is in Comm::argExtra (the list's or the picker's current
// row).
class TF_User_Modi : public UserForm {
    Q_OBJECT
public:
    explicit TF_User_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;

private:
    QString m_id;
};

TF_User_Modi* F_User_Modi();
