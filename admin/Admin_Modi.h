#pragma once
#include "admin/Admin_Add.h"

// "修改操作员": modifies the operator whose number is in Comm::argExtra (the list's current row).
class TF_Admin_Modi : public AdminForm {
    Q_OBJECT
public:
    explicit TF_Admin_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    bool saveValue() override;

private:
    QString m_id, m_sn, m_oldName, m_oldRole;
    bool m_locked = false;  // the built-in administrator row for an operator who may not edit it
};

TF_Admin_Modi* F_Admin_Modi();
