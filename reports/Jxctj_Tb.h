#pragma once
// "出库成本价同步": rewrites the prices of outgoing and cost-carrying ledger rows from a date on with the
// moving-average cost that stood just before each row, optionally in the source documents' lines too.
#include "platform/FormBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QProgressBar;
class QPushButton;
class TF_Jxctj;

class TF_Jxctj_Tb : public FormBase {
    Q_OBJECT
public:
    explicit TF_Jxctj_Tb(QWidget* parent = nullptr);

    QDateEdit* tdate1 = nullptr;
    QComboBox* comCk = nullptr;
    QCheckBox* chkJg = nullptr;  // "修改原始单据的价格（销售单修改成本价）"
    QProgressBar* progress = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    // The statistics window whose detail is read again after a run.
    void setDetail(TF_Jxctj* detail) { m_detail = detail; }
    void FormActivate() override;
    void btnSaveClick();
    void btnExitClick();
    // Re-prices one goods in one warehouse from the start date; the caller holds the transaction.
    void updateglist(const QString& gSn, const QString& ckSn);

protected:
    void onSaveKey() override;

private:
    TF_Jxctj* m_detail = nullptr;
    QString m_start;
};

TF_Jxctj_Tb* F_Jxctj_Tb();
