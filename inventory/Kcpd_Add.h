#pragma once
#include "kit/doc/GoodsPicker.h"

// "盘点商品添加": the goods picker configured for stock counts. The lists hold the goods with a stock row
// in the count's warehouse; a single pick takes its counted quantity in the counting dialog, several at
// once go in counted as their stock; a goods already picked or on the count is refused with one
// message per run. The basket carries the stock quantity in ts_dj, the cost in ts_dzl and the book
// quantity in ts_je.
class TF_Kcpd_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Kcpd_Add(QWidget* parent = nullptr);
};

TF_Kcpd_Add* F_Kcpd_Add();
