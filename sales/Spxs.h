#pragma once
#include "kit/doc/DocumentWindow.h"

class QCheckBox;
class QPushButton;

// The wholesale sales window "商品销售": goods sold to a member customer out of one warehouse, prefix XS,
// header jxc_lsxsd, lines jxc_lsxssp. The document window pattern configured for sales, with the stock
// and prepayment questions a sale asks, barcode entry at sale prices, the settlement of a received
// amount that differs from the receivable one and the member's text message after each audit.
class TF_Spxs : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Spxs(QWidget* parent = nullptr);

    void updateCheckShdjYfje() override;

    // "微信收款(F6)": the received amount through the scan-code payment, taken only when paid.
    void btnWxskClick();

    QCheckBox* chkZj = nullptr;  // "本单商品直接出库"
    QPushButton* btnWxsk = nullptr;

protected:
    bool saveQuestions() override;
    bool auditQuestions(const QString& number) override;
    void audited(const QString& number) override;
    void linesChanged() override;
    DBO::Rows lookupBarcode(const QString& code) override;
    bool scanQuestions(const DBO::Rows& goods) override;
    QString lineEdited(const DBO::Rows& line, DBO::FieldValues& values) override;
    DBO::FieldValues quantityFollowers(double quantity) override;
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString& number) override;
    DBO::FieldValues auditFields(const DBO::Rows& header) override;
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows& goods) override;
    void fillUnsavedVariables() override;
    void activated() override;
    void keyPressEvent(QKeyEvent* event) override;
};

TF_Spxs* F_Spxs();

// The sales document kind the window is configured with (tests read its tables and texts).
DocumentKind SalesKind();

namespace Sales {
// For a sale that leaves the balance on account while the prepayment warning is on: whether the
// customer's prepayment (a negative receivable balance) covers what stays owed, asked when it does
// not. True when the sale may go on.
bool PrepaymentAllows(const QString& memberSn, double owed);
}  // namespace Sales
