#pragma once
#include <QPointer>
#include <QString>

#include "kit/doc/LineEditor.h"

class DocumentWindow;

// "商品信息(采购进货)": one purchase line of a goods item, for the purchase goods picker's basket
// ("cgjh_add" a new basket row, "cgjh_modi" a basket row), or for the purchase receipt window
// ("cgjh_new" the first line of goods just created, "cgjh" a working line, "cgjh_modish" a line of
// the pending receipt under the cursor). argDocKind "cgjh" takes warehouse and supplier from the
// window's entry tab, "cgjhsh" from the pending receipt under the cursor.
class TF_Cgjh_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget* parent = nullptr);

    // The receipt window it works on, and the basket row "cgjh_modi" rewrites; set before showing.
    void setSource(DocumentWindow* window, qint64 basketRowId = 0);

    void FormActivate() override;
    void btnOKClick() override;

    QString seleCkSn;   // the receipt's warehouse
    QString seleGhsSn;  // the receipt's supplier

private:
    void fillFromRow(const DBO::Rows& row, const QString& prefix, const QString& remark);
    void write(const LineMath::Line& l, const QString& remark);

    QPointer<DocumentWindow> m_window;
    qint64 m_basketRow = 0;
    qint64 m_lineId = 0;  // the working or pending line the modes "cgjh" and "cgjh_modish" rewrite
    QString m_mode;
    QString m_goodsSn;
};

TF_Cgjh_Sele* F_Cgjh_Sele();

namespace Purchasing {
// Shows the purchase line editor on `window` in `mode` for `goodsSn`; `docKind` "cgjh" or "cgjhsh";
// `basketRowId` the jxc_tempspxf row of "cgjh_modi". True when "确定" wrote.
bool OpenCgjhSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId);
}  // namespace Purchasing
