#pragma once
#include "frontdesk/GiftDialog.h"

// "赠品管理" (changing a redemption): the change of one redemption's quantity.
class TF_Qtxs_ZpModi : public GiftDialog {
public:
    explicit TF_Qtxs_ZpModi(QWidget* parent = nullptr) : GiftDialog("TF_Qtxs_ZpModi", true, parent) {}
};

TF_Qtxs_ZpModi* F_Qtxs_ZpModi();
