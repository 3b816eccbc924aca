#pragma once
#include "platform/FormBase.h"
#include "platform/GridRowModel.h"

class QLineEdit;
class QPushButton;

// "仓库查找": the filter of every filled field, which the warehouse list applies newest first.
class TF_Ckgl_Search : public FormBase {
    Q_OBJECT
public:
    explicit TF_Ckgl_Search(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    // Whether "查询(F5)" closed the dialog, and the filter it built.
    bool confirmed() const { return m_confirmed; }
    const GridFilter& filter() const { return m_filter; }

    QLineEdit* tname = nullptr;
    QLineEdit* tfzr = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    GridFilter m_filter;
    bool m_confirmed = false;
};

TF_Ckgl_Search* F_Ckgl_Search();
