#pragma once
#include "kit/ListWindow.h"

// "客户信息": every customer, disabled ones included.
class TF_Khgl : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Khgl(QWidget* parent = nullptr);

    void toggleForbid();

protected:
    void activated() override;
};

TF_Khgl* F_Khgl();
