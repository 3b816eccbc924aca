#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// 批量删除商品: works on the goods list's focused or selected goods.
class TF_Spxxgl_Dele : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dele(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLabel* lCount = nullptr;
    QPlainTextEdit* mResult = nullptr;
};

TF_Spxxgl_Dele* F_Spxxgl_Dele();
