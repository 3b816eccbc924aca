#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// 简码修改: works on the goods list's focused or selected goods.
class TF_Spxxgl_JmModi : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_JmModi(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit* tjm = nullptr;
    QLabel* lName = nullptr;
    int goodsId = 0;
};

TF_Spxxgl_JmModi* F_Spxxgl_JmModi();
