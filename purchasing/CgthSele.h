#pragma once
#include <QString>

#include "purchasing/PurchaseLineEditor.h"

// "商品信息(采购退货)": one line of a purchase return, for the return goods picker's basket
// ("cgth_add" a new basket row, "cgth_modi" a basket row) or for the return window ("cgth" a working
// line, "cgth_modish" a line of the pending return under the cursor). The quantity is tested against
// the stock of the return's warehouse. argDocKind "cgth" takes warehouse and supplier from the
// window's entry tab, "cgthsh" from the pending return under the cursor.
class TF_Cgth_Sele : public PurchaseLineEditor {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

protected:
    void historyChosen(int row) override;

private:
    void write(const LineMath::Line& l, const QString& remark);
};

TF_Cgth_Sele* F_Cgth_Sele();

namespace Purchasing {
// Shows the return line editor on `window` in `mode` for `goodsSn`; `docKind` "cgth" or "cgthsh";
// `basketRowId` the jxc_tempspxf row of "cgth_modi". True when "确定" wrote.
bool OpenCgthSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId);
}  // namespace Purchasing
