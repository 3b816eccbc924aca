#pragma once
#include "members/GoodsMarkDialog.h"

// The special goods changed in the special list.
class TF_Hyksz_Modi : public GoodsMarkDialog {
public:
    explicit TF_Hyksz_Modi(QWidget* parent = nullptr)
        : GoodsMarkDialog("TF_Hyksz_Modi", Members::Mark::Special, false, parent) {}
};

TF_Hyksz_Modi* F_Hyksz_Modi();
