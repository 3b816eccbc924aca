#pragma once
#include "kit/doc/GoodsPicker.h"

// "增加商品(库存调拨)": the goods picker configured for transfers. The lists hold the goods with a stock
// row in the transfer's source warehouse; direct adds take the default quantity at the transfer's price
// basis after the run's stock question; the basket carries the sale price in ts_dzl.
class TF_Kcdb_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget* parent = nullptr);
};

TF_Kcdb_Add* F_Kcdb_Add();
