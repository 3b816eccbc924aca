#pragma once
#include "kit/doc/GoodsPicker.h"

// "增加商品(采购退货)": the goods picker configured for purchase returns. The lists hold what may go
// back: the supplier's goods (unless the setting lets any goods be returned), and only goods in stock
// in the return's warehouse unless stock may go below zero. Direct adds take one at the purchase price
// the settings choose, after the run's stock question; the basket is read-only.
class TF_Cgth_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget* parent = nullptr);
};

TF_Cgth_Add* F_Cgth_Add();
