#pragma once
#include "kit/doc/FulfilmentWindow.h"

// "商品出库": goods of audited sales physically issued from a warehouse, prefix CK, header jxc_ckd,
// lines jxc_cksp pointing to sales lines. The kit's fulfilment window configured for sales, without a
// party; its tab "待出库单据查询" gives up what will never leave through an audited customer return.
class TF_Spck : public FulfilmentWindow {
    Q_OBJECT
public:
    explicit TF_Spck(QWidget* parent = nullptr);
};

TF_Spck* F_Spck();

// The goods issue's configuration.
FulfilmentSetup GoodsIssueSetup();
