#pragma once
#include <vector>

#include "kit/MenuEntry.h"
#include "platform/FormBase.h"

class QGridLayout;

// "系统维护": the maintenance hub: one button per administration window, each behind its own gate. A button
// whose window is not part of this build is left hidden.
class TF_Xtwh : public FormBase {
    Q_OBJECT
public:
    explicit TF_Xtwh(QWidget* parent = nullptr);
    void FormActivate() override;

    // The buttons in the layout's order.
    static const std::vector<MenuEntry>& Rows();
    // Runs a button's gate and opens its window.
    void clickControl(const QString& control);

private:
    QGridLayout* m_grid = nullptr;
};

TF_Xtwh* F_Xtwh();
