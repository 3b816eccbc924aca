#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QPushButton;

// "高级查询" of the supplier tab: zone and supplier type. Both buttons only close it; the caller reads
// the boxes afterwards.
class TF_Spxstj_Ghs : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxstj_Ghs(QWidget* parent = nullptr);

    void FormActivate() override;
    // The chosen zone and type, empty for "所有地区" and "所有类型".
    QString zone() const;
    QString supplierType() const;

    QComboBox* comDq = nullptr;
    QComboBox* comLx = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
};

TF_Spxstj_Ghs* F_Spxstj_Ghs();
