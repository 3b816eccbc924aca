#pragma once
#include <QPointer>

#include "platform/FormBase.h"

class DocumentWindow;

class NumberEdit;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "单据审核确认": audits the pending purchase receipt under the cursor of the receipt window's pending
// list, with the settlement mode, paid amount, bank account and note the operator confirms.
class TF_Cgjh_Check : public FormBase {
    Q_OBJECT
public:
    explicit TF_Cgjh_Check(QWidget* parent = nullptr);

    // The receipt window whose pending document is audited; its opener sets it before showing.
    void setSource(DocumentWindow* window) { m_source = window; }
    void FormActivate() override;
    void saveCheckedValueTab2();  // "审核通过(F5)"

    QLabel *gl_djh = nullptr, *sh_rq = nullptr, *u_name = nullptr, *sh_yfje = nullptr, *ghs_name = nullptr,
           *ck_name = nullptr, *a_name = nullptr, *gl_djh2 = nullptr, *gl_djh3 = nullptr;
    QLabel* LYhzh = nullptr;
    NumberEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;
    QComboBox* comYhzh = nullptr;
    QPlainTextEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    DocumentWindow* source() const;
    QString m_date;
    QPointer<DocumentWindow> m_source;
};

TF_Cgjh_Check* F_Cgjh_Check();
