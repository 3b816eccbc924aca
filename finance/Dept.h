#pragma once
#include "kit/ListWindow.h"

// "部门管理": the departments of the expense and income vouchers. "确定" hands its current department
// to the voucher dialog that opened it (the dialog selects it); "退出" hands nothing.
class TF_Dept : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Dept(QWidget* parent = nullptr);

    void btnAddClick();
    void btn_ModiClick();  // also a double-click on a row
    void btnDeleClick();
    void btnOKClick();
    // The department current when "确定" closed the window; empty after "退出".
    const QString& chosen() const { return m_chosen; }

protected:
    void activated() override;

private:
    QString m_chosen;
};

TF_Dept* F_Dept();
