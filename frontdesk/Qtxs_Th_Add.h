#pragma once
#include "kit/doc/GoodsPicker.h"

// "前台销售退货(增加商品)": the return's goods picker. It lists the goods the member bought at the
// counter (any status, any warehouse) that have a stock row in the return's warehouse, whatever their
// stock, and adds one goods through the counter's line dialog without a stock test. Its confirm keeps
// the picks as the return's basket by stamping the member on them; rows kept for a member stay.
class TF_Qtxs_Th_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Qtxs_Th_Add(QWidget* parent = nullptr);
};

TF_Qtxs_Th_Add* F_Qtxs_Th_Add();
