#pragma once
#include "platform/FormBase.h"

class GoodsClassTree;
class QLabel;

// "修改商品类别": picks the class the selected goods move to; returns its code in argGoodsSn (empty: none).
class TF_Spxxgl_Class : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Class(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    GoodsClassTree* tree = nullptr;
    QLabel* lCount = nullptr;
    QLabel* lClass = nullptr;

private:
    QString m_choice;
};

TF_Spxxgl_Class* F_Spxxgl_Class();
