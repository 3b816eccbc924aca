#pragma once
#include "kit/doc/AuditDialog.h"

// "单据审核确认" of the customer return window: audits the pending return under the cursor of its
// pending list with the amount paid out, bank account and note the operator confirms. The amounts show
// positive though the header stores them negated. Made for one audit and freed after it.
class TF_Xsth_Check : public DocAuditDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Check(QWidget* parent = nullptr);

protected:
    void audit(const QString& number, const QString& note, double paid, const QString& account) override;
};
