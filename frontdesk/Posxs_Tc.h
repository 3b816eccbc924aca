#pragma once
#include "kit/ListWindow.h"

// "POS销售提成": the commission of every staff member over every sales channel for a period, one row
// per staff member and kind, computed into the operator's own scratch rows at every search.
class TF_Posxs_Tc : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tc(QWidget* parent = nullptr);

protected:
    void activated() override;
};

TF_Posxs_Tc* F_Posxs_Tc();
