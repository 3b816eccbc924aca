#pragma once
#include "kit/doc/AuditDialog.h"

// "单据审核确认": audits the pending sale under the cursor of the sales window's pending list with the
// received amount, settlement, account and note the operator confirms at the last moment. The stock
// and prepayment questions come before the audit's transaction; it sends no text message.
class TF_Spxs_Check : public DocAuditDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Check(QWidget* parent = nullptr);

protected:
    void showKindFields(const std::function<QString(const char*)>& text) override;
    void audit(const QString& number, const QString& note, double paid, const QString& account) override;
};

TF_Spxs_Check* F_Spxs_Check();
