#pragma once
#include "members/GoodsMarkDialog.h"

// "赠品设置" (adding): the gift goods added from the all-goods list.
class TF_Hyksz_ZpAdd : public GoodsMarkDialog {
public:
    explicit TF_Hyksz_ZpAdd(QWidget* parent = nullptr)
        : GoodsMarkDialog("TF_Hyksz_ZpAdd", Members::Mark::Gift, true, parent) {}
};

TF_Hyksz_ZpAdd* F_Hyksz_ZpAdd();
