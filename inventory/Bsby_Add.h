#pragma once
#include "kit/doc/GoodsPicker.h"

// "增加商品(商品报损)" / "增加商品(商品报溢)": the goods picker of losses and overflows. The lists hold the
// goods with a stock row in the document's warehouse; each pick is its own row (a goods picked twice
// gives two lines) with a quantity and a note; the window turns them into lines at the warehouse's cost.
class TF_Bsby_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Bsby_Add(QWidget* parent = nullptr);
};

TF_Bsby_Add* F_Bsby_Add();
