#pragma once
#include "kit/ListWindow.h"

// "供货商信息": every supplier, disabled ones included.
class TF_Ghsgl : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget* parent = nullptr);

    void toggleForbid();
    void modifyShortCode();

protected:
    void activated() override;
};

TF_Ghsgl* F_Ghsgl();
