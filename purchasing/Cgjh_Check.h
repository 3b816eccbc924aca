#pragma once
#include "kit/doc/AuditDialog.h"

// "单据审核确认": audits the pending purchase receipt under the cursor of the receipt window's pending
// list, with the settlement mode, paid amount, bank account and note the operator confirms.
class TF_Cgjh_Check : public DocAuditDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Check(QWidget* parent = nullptr);

protected:
    void showKindFields(const std::function<QString(const char*)>& text) override;
    void audit(const QString& number, const QString& note, double paid, const QString& account) override;
};

TF_Cgjh_Check* F_Cgjh_Check();
