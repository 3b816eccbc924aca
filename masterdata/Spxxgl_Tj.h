#pragma once
#include "masterdata/PriceRules.h"
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// 调价管理: one goods' prices, discount, out-of-use flag and special prices; each save logs its
// change sentence. Opened with argGoodsSn.
class TF_Spxxgl_Tj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Tj(QWidget* parent = nullptr);
    void FormActivate() override;

    void chkTjspClick();
    void chkTjqxClick();
    void btnSaveClick();
    void btnDxdzClick();
    // What the fields hold now.
    MasterData::PriceState entered() const;

    QLineEdit* g_sn = nullptr;
    QLineEdit* g_name = nullptr;
    NumberEdit* g_jj = nullptr;
    NumberEdit* g_sj = nullptr;
    NumberEdit* g_dzll = nullptr;
    QCheckBox* chkJy = nullptr;
    QCheckBox* chkTjsp = nullptr;
    NumberEdit* g_tj = nullptr;
    NumberEdit* g_hyj = nullptr;
    QCheckBox* chkTjqx = nullptr;
    QDateEdit* g_ks = nullptr;
    QTimeEdit* g_kstime = nullptr;
    QDateEdit* g_js = nullptr;
    QTimeEdit* g_jstime = nullptr;
    QPushButton* btnDxdz = nullptr;

private:
    void enablePeriod(bool on);
    MasterData::PriceState m_stored;
};

TF_Spxxgl_Tj* F_Spxxgl_Tj();
