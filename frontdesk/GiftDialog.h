#pragma once
#include <memory>

#include "platform/FormBase.h"

class GoodsInfoBox;

class NumberEdit;
class QPushButton;

// "赠品管理": one gift with a whole quantity, redeemed (TF_Qtxs_ZpSele) or changed (TF_Qtxs_ZpModi).
// Arguments: argMode the member, argGoodsSn the gift; a change also argResult its old quantity and
// argSource its redemption row.
class GiftDialog : public FormBase {
    Q_OBJECT
public:
    GiftDialog(const char* name, bool changing, QWidget* parent = nullptr);
    ~GiftDialog() override;
    void FormActivate() override;
    void btnOKClick();

    NumberEdit* tsl = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    bool m_changing;
    double m_points = 0;  // per unit, read on activation
    std::unique_ptr<GoodsInfoBox> m_info;
};
