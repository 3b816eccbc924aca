#pragma once
#include "kit/doc/LineEditor.h"

class NumberEdit;

// "商品信息(库存调拨)": one goods item with its stock in the transfer's source warehouse, its quantity
// and price (the sale price only shown). It edits the entry tab's line ("kcdb"), a new or an existing
// basket row of the picker ("kcdb_add", "kcdb_modi") or a pending transfer's line ("modish").
class TF_Kcdb_Sele : public DocLineEditor {
    Q_OBJECT
public:
    explicit TF_Kcdb_Sele(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    NumberEdit* tgpjjj = nullptr;  // 单价
    NumberEdit* tgsj = nullptr;    // 售价, shown only

private:
    double m_stock = 0;  // kc_sl of the source warehouse at the opening
};

TF_Kcdb_Sele* F_Kcdb_Sele();

namespace Inventory {
// Shows the editor on the transfer window in `mode` for `goodsSn` (argDocKind `docKind`, a basket row
// for the picker's modes); true when it wrote.
bool OpenKcdbSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId);
}  // namespace Inventory
