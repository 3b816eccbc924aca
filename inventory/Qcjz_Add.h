#pragma once
#include "platform/FormBase.h"

class QLabel;
class NumberEdit;
class QPushButton;

// "库存商品期初建帐": the entry of one goods' opening stock in the workbench's warehouse, new or
// changed.
class TF_Qcjz_Add : public FormBase {
    Q_OBJECT
public:
    explicit TF_Qcjz_Add(QWidget* parent = nullptr);
    void FormActivate() override;

    // The goods and warehouse the entry is for, as the opener shows them.
    void setGoods(const QString& gSn, const QString& name, const QString& unit, const QString& ckSn,
                  const QString& ckName);
    // "期初数量：" and "成本价：" as the dialog opens.
    void setFigures(double quantity, double cost);
    // "确定(F5)": the entry (add or change) with the typed figures; accepted when done.
    void saveValue();

    QString btnFlag;  // "1" add, "2" change
    double oldSl = 0;
    double OldCbj = 0;

    QLabel* gsn = nullptr;
    QLabel* gname = nullptr;
    QLabel* dwname = nullptr;
    QLabel* ckname = nullptr;
    NumberEdit* tsl = nullptr;
    NumberEdit* tcbj = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override { saveValue(); }

private:
    QString m_ckSn;
};

TF_Qcjz_Add* F_Qcjz_Add();
