/*
 * Declares the dialog that changes one goods' minimum stock; button and save key share btnOKClick.
 */
#pragma once
#include "platform/FormBase.h"

class QLabel;
class NumberEdit;
class QPushButton;

// "修改商品库存下限": the minimum stock of the goods in argGoodsSn.
class TF_Kcbj_Modi : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kcbj_Modi(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLabel* lblSn = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblGg = nullptr;
    QLabel* lblDw = nullptr;
    QLabel* lblColor = nullptr;
    QLabel* lblSccs = nullptr;
    QLabel* lblBz = nullptr;
    QLabel* lblKc = nullptr;
    QLabel* lblZdkc = nullptr;
    NumberEdit* tzdkc = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    // Goes through the same rights check and transaction as the button.
    void onSaveKey() override { btnOKClick(); }

private:
    // Goods number taken over in FormActivate; it selects the row btnOKClick updates.
    QString m_goods;
};

TF_Kcbj_Modi* F_Kcbj_Modi();
