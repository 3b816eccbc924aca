#pragma once
#include "kit/doc/FulfilmentPicker.h"

// "增加商品(商品入库)": the outstanding lines of audited purchase receipts of the goods receipt's
// warehouse and supplier, picked into the basket and copied as receipt lines; "整单入库" takes over one
// purchase whole.
class TF_Cgrk_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgrk_Add(QWidget* parent = nullptr);
};

TF_Cgrk_Add* F_Cgrk_Add();

// "商品信息(商品入库)": quantity to receive and delivery date of one receipt line or basket row.
class TF_Cgrk_Sele : public FulfilmentLineDialog {
    Q_OBJECT
public:
    explicit TF_Cgrk_Sele(QWidget* parent = nullptr);
};

TF_Cgrk_Sele* F_Cgrk_Sele();
