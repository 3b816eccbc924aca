#pragma once
#include "kit/ListWindow.h"

class QDateEdit;
class PeriodButton;

// "查看日志": the operation log for a period and a search text; clearing it needs its own right.
class TF_ViewLog : public ListWindow {
    Q_OBJECT
public:
    explicit TF_ViewLog(QWidget* parent = nullptr);

    // The period and the search text.
    void btnSearch1Click();
    void btn_DeleClick();

    QDateEdit* tdate11 = nullptr;
    QDateEdit* tdate12 = nullptr;
    PeriodButton* period = nullptr;

protected:
    void activated() override;
};

TF_ViewLog* F_ViewLog();
