#pragma once
#include "frontdesk/GiftDialog.h"

// "赠品管理" (redeeming a gift): the redemption of one gift.
class TF_Qtxs_ZpSele : public GiftDialog {
public:
    explicit TF_Qtxs_ZpSele(QWidget* parent = nullptr) : GiftDialog("TF_Qtxs_ZpSele", false, parent) {}
};

TF_Qtxs_ZpSele* F_Qtxs_ZpSele();
