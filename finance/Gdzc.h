#pragma once
#include "kit/ListWindow.h"

// "固定资产台帐": the movements of fixed assets in a period, increases (positive amounts) and decreases
// (negative ones), added and changed through the asset dialog.
class TF_Gdzc : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Gdzc(QWidget* parent = nullptr);

    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_PrinClick();  // also on an empty list
    // The right-click items: "资产类型：" set to that direction ("全部", "增加", "减少"), then the search.
    void showDirection(int index);

protected:
    void activated() override;

private:
    void edit(const QString& mode);
};

TF_Gdzc* F_Gdzc();
