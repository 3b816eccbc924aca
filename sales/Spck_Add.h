#pragma once
#include "kit/doc/FulfilmentPicker.h"

// "增加商品(商品出库)": the outstanding lines of audited sales of the goods issue's warehouse, every
// customer's, picked into the basket and copied as issue lines; "整单出库" takes over one sale whole.
class TF_Spck_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Spck_Add(QWidget* parent = nullptr);
};

TF_Spck_Add* F_Spck_Add();

// "商品信息(商品出库)": quantity to issue and delivery date of one issue line or basket row.
class TF_Spck_Sele : public FulfilmentLineDialog {
    Q_OBJECT
public:
    explicit TF_Spck_Sele(QWidget* parent = nullptr);
};

TF_Spck_Sele* F_Spck_Sele();
