#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// 批量设置库存下限: works on the goods list's focused or selected goods.
class TF_Spxxgl_Zdkc : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Zdkc(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLabel* lCount = nullptr;
    QDoubleSpinBox* tsl = nullptr;
};

TF_Spxxgl_Zdkc* F_Spxxgl_Zdkc();
