#pragma once
#include <QPointer>
#include <QString>

#include "kit/doc/LineEditor.h"

class DocumentWindow;

// "商品信息(采购退货)": one line of a purchase return, for the return goods picker's basket
// ("cgth_add" a new basket row, "cgth_modi" a basket row) or for the return window ("cgth" a working
// line, "cgth_modish" a line of the pending return under the cursor). The quantity is tested against
// the stock of the return's warehouse. argDocKind "cgth" takes warehouse and supplier from the
// window's entry tab, "cgthsh" from the pending return under the cursor.
class TF_Cgth_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget* parent = nullptr);

    // The return window it works on, and the basket row "cgth_modi" rewrites; set before showing.
    void setSource(DocumentWindow* window, qint64 basketRowId = 0);

    void FormActivate() override;
    void btnOKClick() override;

    QString seleCkSn;   // the return's warehouse
    QString seleGhsSn;  // the return's supplier

protected:
    void historyChosen(int row) override;

private:
    void write(const LineMath::Line& l, const QString& remark);

    QPointer<DocumentWindow> m_window;
    qint64 m_basketRow = 0;
    qint64 m_lineId = 0;
    QString m_mode;
    QString m_goodsSn;
};

TF_Cgth_Sele* F_Cgth_Sele();

namespace Purchasing {
// Shows the return line editor on `window` in `mode` for `goodsSn`; `docKind` "cgth" or "cgthsh";
// `basketRowId` the jxc_tempspxf row of "cgth_modi". True when "确定" wrote.
bool OpenCgthSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId);
}  // namespace Purchasing
