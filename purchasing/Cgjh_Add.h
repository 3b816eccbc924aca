#pragma once
#include "kit/doc/GoodsPicker.h"

// "增加商品(采购进货)": the goods picker configured for purchase receipts. The lists narrow to the
// goods bought from the receipt's supplier and/or kept in its warehouse; direct adds take the
// purchase price the settings choose, tax rate 0 and no discount; the basket is edited in place.
class TF_Cgjh_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget* parent = nullptr);

    // "只显示当前供货商的商品信息", "只显示所选仓库的商品信息"
    QCheckBox* cbGhs() const;
    QCheckBox* cbCk() const;
    // Which statement produced the active list: "1" all goods, "2" with the warehouse's stock row,
    // "3" bought from the supplier.
    QString listShape;
};

TF_Cgjh_Add* F_Cgjh_Add();
