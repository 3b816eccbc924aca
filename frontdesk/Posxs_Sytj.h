#pragma once
#include "kit/ListWindow.h"

// "收银员收银统计": the terminal's sale lines with cost and profit ("明细表"), or the amounts due and
// received per cashier with the documents of the current one ("汇总表").
class TF_Posxs_Sytj : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Sytj(QWidget* parent = nullptr);

protected:
    void activated() override;
};

TF_Posxs_Sytj* F_Posxs_Sytj();
