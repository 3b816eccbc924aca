#pragma once
// What the purchase and return line editors share: the window and basket row they write to, the
// warehouse and supplier of the document the line belongs to, the goods' purchase history and the
// supplier's quotes, and the writes to the picker's basket and to a pending document's line.
#include <QString>
#include <vector>

#include "kit/doc/LineEditor.h"

class PurchaseLineEditor : public DocLineEditor {
public:
    QString seleCkSn;   // the document's warehouse
    QString seleGhsSn;  // the document's supplier

    // The history columns both kinds list, and the quote columns with the preset sale price shown by
    // `salePrice`.
    static std::vector<DocColumn> purchaseHistoryColumns();
    static std::vector<DocColumn> supplierQuoteColumns(ShownWhen salePrice);

protected:
    using DocLineEditor::DocLineEditor;

    // Takes mode and goods from the arguments; warehouse and supplier from the pending document under
    // the cursor when argDocKind is `pendingKind`, else from the window's entry tab.
    void takeArguments(const QString& pendingKind);
    // Shows the goods with its stock in the document's warehouse; the figures as they stand, priced at
    // the purchase price the settings choose (0 for unknown goods).
    LineMath::Line showGoodsAtPurchasePrice();
    // The last ten audited purchases of the goods (from this supplier unless the setting says all) and
    // the supplier's quotes.
    void openHistoryAndQuotes(bool quotesToFront);
    // Adds (`add`) or rewrites the basket row: price, quantity, total, amount, tax rate, tax-inclusive
    // price, tax amount, discount, remark.
    void writeBasket(bool add, const DBO::Params& values);
};
