#pragma once
#include "kit/doc/FulfilmentWindow.h"

// "商品入库": goods of audited purchase receipts physically received into a warehouse, prefix RK, header
// jxc_rkd, lines jxc_rksp pointing to purchase lines. The kit's fulfilment window configured for
// purchases; its tab "待入库单据查询" gives up what will never arrive through an audited return.
class TF_Cgrk : public FulfilmentWindow {
    Q_OBJECT
public:
    explicit TF_Cgrk(QWidget* parent = nullptr);
};

TF_Cgrk* F_Cgrk();

// The goods receipt's configuration (kit tests build the window from it, and from the goods issue's).
FulfilmentSetup GoodsReceiptSetup();
