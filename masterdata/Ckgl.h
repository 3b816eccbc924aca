#pragma once
#include "kit/ListWindow.h"

// The warehouse list "仓库管理": add, modify, delete, search and print warehouses.
class TF_Ckgl : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Ckgl(QWidget* parent = nullptr);
    // The report "仓库信息" of the rows the grid shows.
    void btnPrintClick();
};

TF_Ckgl* F_Ckgl();
