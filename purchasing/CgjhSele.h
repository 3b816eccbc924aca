#pragma once
#include <QString>

#include "purchasing/PurchaseLineEditor.h"

// "商品信息(采购进货)": one purchase line of a goods item, for the purchase goods picker's basket
// ("cgjh_add" a new basket row, "cgjh_modi" a basket row), or for the purchase receipt window
// ("cgjh_new" the first line of goods just created, "cgjh" a working line, "cgjh_modish" a line of
// the pending receipt under the cursor). argDocKind "cgjh" takes warehouse and supplier from the
// window's entry tab, "cgjhsh" from the pending receipt under the cursor.
class TF_Cgjh_Sele : public PurchaseLineEditor {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

private:
    void fillFromRow(const DBO::Rows& row, const QString& prefix, const QString& remark);
    void write(const LineMath::Line& l, const QString& remark);
};

TF_Cgjh_Sele* F_Cgjh_Sele();

namespace Purchasing {
// Shows the purchase line editor on `window` in `mode` for `goodsSn`; `docKind` "cgjh" or "cgjhsh";
// `basketRowId` the jxc_tempspxf row of "cgjh_modi". True when "确定" wrote.
bool OpenCgjhSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId);
}  // namespace Purchasing
