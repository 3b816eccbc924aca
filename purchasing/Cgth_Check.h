#pragma once
#include <QPointer>

#include "platform/FormBase.h"

class DocumentWindow;

class NumberEdit;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "单据审核确认" of the purchase return window: audits the pending return under the cursor of its
// pending list with the amount received, bank account and note the operator confirms. The amounts
// show positive though the header stores them negated. Made for one audit and freed after it.
class TF_Cgth_Check : public FormBase {
    Q_OBJECT
public:
    explicit TF_Cgth_Check(QWidget* parent = nullptr);

    void setSource(DocumentWindow* window) { m_source = window; }
    void FormActivate() override;
    void saveCheckedValueTab2();  // "审核通过(F5)"

    QLabel *gl_djh = nullptr, *sh_rq = nullptr, *u_name = nullptr, *sh_yfje = nullptr, *ghs_name = nullptr,
           *ck_name = nullptr, *a_name = nullptr;
    QLabel* LYhzh = nullptr;
    NumberEdit* tsfje = nullptr;
    QComboBox* comYhzh = nullptr;
    QPlainTextEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QString m_date;
    QPointer<DocumentWindow> m_source;
};
