#pragma once
#include "kit/doc/DocumentWindow.h"

class QPushButton;

// The customer return window "顾客退货": goods a member brings back into one warehouse, prefix XT,
// header jxc_xsthd (money stored negated), lines jxc_xsthsp. The document window pattern configured
// for returns of wholesale sales: no stock question, the member's account lowered by the audit, and
// the tie to a sale returned whole.
class TF_Xsth : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget* parent = nullptr);

    void updateCheckShdjYfje() override;

    // "整单退货(F7)": asks the sales query for a sale to return whole.
    void btnZdthClick();
    // Loads the audited sale `saleNo` as a whole return: its header fields and, in one transaction,
    // its lines in their order under the return's number; argReturnOf names it until the save marks it
    // returned. `refill` gives the window a fresh document first (the query opened on its own).
    void loadWholeReturn(const QString& saleNo, bool refill);

    QPushButton* btnZdth = nullptr;

protected:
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
