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

    struct Run {
        int done = 0;     // goods and warehouses re-priced
        int total = 0;    // of those found
        QString failure;  // the error that stopped the run; empty when it ran through
    };
    // Re-prices every goods and warehouse with outgoing rows from `start` ("yyyy-MM-dd") on, of one
    // warehouse or of all ("-1"), one transaction each; stops at the first that fails.
    Run reprice(const QString& start, const QString& warehouseKey);

protected:
    void onSaveKey() override;

private:
    TF_Jxctj* m_detail = nullptr;
    QString m_start;
};

TF_Jxctj_Tb* F_Jxctj_Tb();
