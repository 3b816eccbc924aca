#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QLabel;
class QPushButton;

// "修改当前库存均价": the average cost of one goods set by hand, in one warehouse or in all.
class TF_Kccx_Jj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kccx_Jj(QWidget* parent = nullptr);
    // The opener's values: goods, the warehouse box's text and key ("-1" all), the current average.
    void setGoods(const QString& gSn, const QString& gName, const QString& warehouseName,
                  const QString& warehouseKey, double average);
    void FormActivate() override;
    void btnOKClick();

    QLabel* lblSn = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblCk = nullptr;
    QLabel* lblJj = nullptr;
    QLabel* lblCkSn = nullptr;  // hidden: the warehouse key
    NumberEdit* txjj = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    double m_average = 0;
};

TF_Kccx_Jj* F_Kccx_Jj();
