#pragma once
#include <QString>

#include "platform/FormBase.h"

class DataGrid;
class PeriodButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QuickPicker;
class SqlRowModel;

// 发送短信: one text to the picked members, each with its own values filled in, under a batch number
// like a document's; the second page lists every message logged and resends, deletes and exports them.
class TF_Sms : public FormBase {
    Q_OBJECT
public:
    explicit TF_Sms(QWidget* parent = nullptr);

    void FormActivate() override;
    // Page 1.
    void dateChanged();
    void btnAddClick();
    void takePicked(const std::vector<int>& rows);
    void btnDele1Click();
    void btnOKClick();
    // Page 2.
    void btnSearch1Click();
    void btnDele2Click();
    void btnDeleAllClick();
    void btnResendClick();
    void btnExportClick();
    void btnCsClick();

    QTabWidget* pageControl = nullptr;
    QDateEdit* dateSend = nullptr;
    QLabel* lblDjh = nullptr;
    QPushButton* btnDele1 = nullptr;
    QPushButton* btnAdd = nullptr;
    DataGrid* cxGrid1 = nullptr;
    QPlainTextEdit* memNote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    QuickPicker* pnlHy = nullptr;
    QLineEdit* edtFind = nullptr;

    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    PeriodButton* btnPeriod = nullptr;
    QLineEdit* tkey = nullptr;
    QPushButton* btnSearch1 = nullptr;
    QPushButton* btnDele2 = nullptr;
    QPushButton* btnDeleAll = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnCs = nullptr;
    QPushButton* btnResend = nullptr;
    DataGrid* cxGrid2 = nullptr;

protected:
    void onSaveKey() override;
    void onQueryKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void startBatch();
    void loadRecipients();
    // Sends the batch; false when a check refused it (nothing written).
    bool sendBatch();
    QString batchNumber() const;

    SqlRowModel* m_recipients = nullptr;
    SqlRowModel* m_log = nullptr;
    QString m_number;
};

TF_Sms* F_Sms();
