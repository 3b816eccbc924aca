#pragma once
#include "kit/doc/DocumentWindow.h"

class QCheckBox;

// The purchase receipt window "采购进货": goods bought from a supplier into one warehouse, prefix CJ,
// header jxc_jhd, lines jxc_jhsp. The document window pattern configured for purchase receipts.
class TF_Cgjh : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget* parent = nullptr);

    void updateCheckShdjYfje() override;

    QCheckBox* chkZj = nullptr;  // "本单商品直接入库"

protected:
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString& number) override;
    DBO::FieldValues auditFields(const DBO::Rows& header) override;
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows& goods) override;
    DBO::FieldValues quantityFollowers(double quantity) override;
    void fillUnsavedVariables() override;
    void activated() override;
};

TF_Cgjh* F_Cgjh();

// The purchase document kind the window is configured with (tests read its tables).
DocumentKind PurchaseReceiptKind();
