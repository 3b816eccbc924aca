#pragma once
#include "kit/doc/GoodsPicker.h"

// "添加商品(商品销售)": the counter's goods picker. It lists the goods the sale's warehouse keeps (only
// those in stock unless issuing below zero is allowed), optionally only what this member bought there,
// adds one goods through the counter's line dialog or, on a double click where the settings say so, at
// once at its preset price. Its confirm keeps the picks as the sale's basket by stamping the member on
// them; the sale's earlier basket rows are never touched.
class TF_Qtxs_Add2 : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Qtxs_Add2(QWidget* parent = nullptr);

    // "只显示当前客户的商品信息", kept from one opening to the next.
    QCheckBox* chkKh() const;
    bool memberGoodsOnly = false;
};

TF_Qtxs_Add2* F_Qtxs_Add2();

// The counter's picker as the sale uses it, or as the return uses it (`returning`): goods the member
// bought at the counter with a stock row in the return's warehouse, no stock filter or question.
GoodsPickerConfig CounterPickerConfig(bool returning);
