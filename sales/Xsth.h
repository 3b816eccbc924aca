#pragma once
#include "kit/doc/DocumentWindow.h"

// The customer return window "顾客退货": goods a member brings back into one warehouse, prefix XT,
// header jxc_xsthd (money stored negated), lines jxc_xsthsp. The document window pattern configured
// for returns of wholesale sales: no stock question, the member's account lowered by the audit, and
// the tie to a sale returned whole.
class TF_Xsth : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget* parent = nullptr);

    void updateCheckShdjYfje() override;

protected:
    QString wholeReturnRefusal() override;
    void linesChanged() override;
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString&) override {}
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows&) override { return {}; }  // returns take no scans
    void fillUnsavedVariables() override;
    void activated() override;
    void keyPressEvent(QKeyEvent* event) override;
    void onQueryKey() override;
};

TF_Xsth* F_Xsth();

// The return document kind the window is configured with (tests read its tables).
DocumentKind SaleReturnKind();
