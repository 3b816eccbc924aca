#pragma once
#include "kit/doc/GoodsPicker.h"

// "增加商品(销售退货)": the goods picker configured for customer returns. With the setting that keeps
// returns to what was sold, the lists hold the goods this member bought on audited sales from the
// return's warehouse; otherwise every goods in use with its total stock. Direct adds take one at the
// sale price, no tax, with the cost at the return's date; the basket is read-only.
class TF_Xsth_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget* parent = nullptr);
};

TF_Xsth_Add* F_Xsth_Add();
