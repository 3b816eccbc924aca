#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// 批量定义批发价: works on the goods list's focused or selected goods.
class TF_Spxxgl_Pfj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pfj(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QComboBox* comFw = nullptr;
    QLabel* lbName = nullptr;
    QDoubleSpinBox* tjgbl = nullptr;
    QString classSn;
};

TF_Spxxgl_Pfj* F_Spxxgl_Pfj();
