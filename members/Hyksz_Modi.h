#pragma once
#include "members/GoodsMarkDialog.h"

// "特殊商品积分" (changing): the special goods changed in the special list.
class TF_Hyksz_Modi : public GoodsMarkDialog {
public:
    explicit TF_Hyksz_Modi(QWidget* parent = nullptr)
        : GoodsMarkDialog("TF_Hyksz_Modi", Members::Mark::Special, false, parent) {}
};

TF_Hyksz_Modi* F_Hyksz_Modi();
