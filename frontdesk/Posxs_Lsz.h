#pragma once
#include "kit/ListWindow.h"

// "POS销售流水账": the sale documents of every channel with their tenders, and their goods lines.
class TF_Posxs_Lsz : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Lsz(QWidget* parent = nullptr);

protected:
    void activated() override;
};

TF_Posxs_Lsz* F_Posxs_Lsz();
