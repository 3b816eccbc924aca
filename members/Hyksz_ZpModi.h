#pragma once
#include "members/GoodsMarkDialog.h"

// "赠品设置" (changing): the gift goods changed in the gift list.
class TF_Hyksz_ZpModi : public GoodsMarkDialog {
public:
    explicit TF_Hyksz_ZpModi(QWidget* parent = nullptr)
        : GoodsMarkDialog("TF_Hyksz_ZpModi", Members::Mark::Gift, false, parent) {}
};

TF_Hyksz_ZpModi* F_Hyksz_ZpModi();
