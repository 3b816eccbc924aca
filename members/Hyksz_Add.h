#pragma once
#include "members/GoodsMarkDialog.h"

// "特殊商品积分" (adding): the special goods added from the all-goods list.
class TF_Hyksz_Add : public GoodsMarkDialog {
public:
    explicit TF_Hyksz_Add(QWidget* parent = nullptr)
        : GoodsMarkDialog("TF_Hyksz_Add", Members::Mark::Special, true, parent) {}
};

TF_Hyksz_Add* F_Hyksz_Add();
