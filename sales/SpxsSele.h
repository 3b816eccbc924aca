#pragma once
#include <QString>

#include "kit/doc/LineEditor.h"

// "商品信息(商品销售)": one sales line of a goods item, for the sales goods picker's basket ("spxs_add"
// a new basket row, "spxs_modi" a basket row) or for the sales window ("spxs" a working line,
// "spxs_modish" a line of the pending sale under the cursor). argDocKind "spxs" takes warehouse, member
// and date from the window's entry tab, "spxssh" from the pending sale under the cursor. It shows the
// member's earlier sales and quotes of the goods and guards the line with the sales checks.
class TF_Spxs_Sele : public DocLineEditor {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    QString seleCkSn;            // the document's warehouse
    QString seleKhSn;            // the document's member
    NumberEdit* tcbj = nullptr;  // 成本价
    NumberEdit* tlsj = nullptr;  // 零售价, display only
    QLabel* lzhj = nullptr;      // 折后单价

protected:
    void quoteChosen(int row) override;
    void historyChosen(int row) override;

private:
    void fillFromRow(const DBO::Rows& row, const QString& prefix, const QString& remark, bool costShown);
    void showDiscountedPrice();
    // The checks of the confirm, in their order: false when one refused or was answered no.
    bool lineAccepted(const LineMath::Line& typed);
    void write(const LineMath::Line& l, double cost, const QString& remark);

    double m_stock = 0;          // the stock shown, which the quantity is checked against
    double m_purchasePrice = 0;  // the goods' preset purchase price
    QWidget* m_costRow[2] = {};
    QWidget* m_retailRow[2] = {};
    QWidget* m_discountedRow[2] = {};
};

TF_Spxs_Sele* F_Spxs_Sele();
