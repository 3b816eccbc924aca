#pragma once
#include "platform/FormBase.h"
#include "platform/GridRowModel.h"

class QLineEdit;
class QPushButton;

// "员工查询": the filter the staff list applies: rows matching any of the filled texts.
class TF_User_Search : public FormBase {
    Q_OBJECT
public:
    explicit TF_User_Search(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    // Whether "确定(F5)" closed the dialog, and the filter it built (empty: every text empty).
    bool confirmed() const { return m_confirmed; }
    const GridFilter& filter() const { return m_filter; }

    QLineEdit* tname = nullptr;
    QLineEdit* tduty = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    GridFilter m_filter;
    bool m_confirmed = false;
};

TF_User_Search* F_User_Search();
