#pragma once
#include "kit/doc/DocumentWindow.h"

// The purchase return window "采购退货": goods sent back to a supplier out of one warehouse, prefix CT,
// header jxc_thd (money stored negated), lines jxc_thsp. The document window pattern configured for
// returns, with the stock questions a return asks and the tie to a receipt returned whole.
class TF_Cgth : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget* parent = nullptr);

    void updateCheckShdjYfje() override;

protected:
    QString wholeReturnRefusal() override;
    bool saveQuestions() override;
    bool auditQuestions(const QString& number) override;
    void linesChanged() override;
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString& number) override;
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows&) override { return {}; }  // returns take no scans
    void fillUnsavedVariables() override;
    void activated() override;
};

TF_Cgth* F_Cgth();

// The return document kind the window is configured with (tests read its tables).
DocumentKind PurchaseReturnKind();
