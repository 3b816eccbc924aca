#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QLabel;
class NumberEdit;
class QProgressBar;
class QPushButton;

// "批量建账": the opening entry of every goods not yet in the workbench's warehouse, of the class of
// the goods in argGoodsSn or of all classes, each at its preset purchase price.
class TF_Qcjz_Pl : public FormBase {
    Q_OBJECT
public:
    explicit TF_Qcjz_Pl(QWidget* parent = nullptr);
    void FormActivate() override;
    void setWarehouse(const QString& ckSn, const QString& ckName);
    // "确定(F5)": the run, then the goods that failed, then the dialog closes.
    void btnOKClick();

    int entered = 0;  // goods entered by the last run

    QLabel* lblClass = nullptr;
    QLabel* lblCk = nullptr;
    NumberEdit* tsl = nullptr;
    QComboBox* comFw = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override { btnOKClick(); }

private:
    QString m_ckSn;
    QString m_gcSn;
};

TF_Qcjz_Pl* F_Qcjz_Pl();
