#pragma once
#include "kit/ListWindow.h"

// The staff list "员工信息": the people who handle documents, with their areas and commission.
class TF_User : public ListWindow {
    Q_OBJECT
public:
    explicit TF_User(QWidget* parent = nullptr);
    // The report "员工信息" of the rows the grid shows.
    void btnPrintClick();
};

TF_User* F_User();
