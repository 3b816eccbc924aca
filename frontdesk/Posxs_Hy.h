#pragma once
#include "kit/ListWindow.h"

// "会员消费统计": the terminal's sale documents of members with the lines of the current one under them, and
// the goods-ledger rows of those sales.
class TF_Posxs_Hy : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Hy(QWidget* parent = nullptr);

    // The line panel's height for a window height: 205 up to 650, then half of what the rest leaves.
    static int linePanelHeight(int windowHeight);

protected:
    void activated() override;
};

TF_Posxs_Hy* F_Posxs_Hy();
