#pragma once
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QLabel;

// 单项打折 of one level: the discount or the single price, each following the other; answers the
// discount in argMode.
class TF_Spxxgl_Dxdz2 : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz2(QWidget* parent = nullptr);
    void FormActivate() override;
    // The opener's sale price, shown and used for the conversion.
    void setSalePrice(double price) { m_sj = price; }

    void chkDzClick();
    void tdxzkChange();
    void tsjChange();
    void btnSaveClick();

    QLabel* lSj = nullptr;
    QCheckBox* chkDz = nullptr;
    NumberEdit* tdxzk = nullptr;
    NumberEdit* tsj = nullptr;

private:
    double m_sj = 0;
};

TF_Spxxgl_Dxdz2* F_Spxxgl_Dxdz2();
