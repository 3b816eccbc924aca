#pragma once
// "盘点商品设置": one goods of a stock count with its stock quantity in the count's warehouse and the
// counted quantity typed in, for a new or an existing basket row of the picker ("kcpd_add",
// "kcpd_modi"), a line of the new count ("kcpd") or of a pending count ("kcpd_modi2").
#include <QString>

#include "platform/FormBase.h"

class DocumentWindow;
class GoodsPanel;
class NumberEdit;
class QPushButton;

// The gain (+) or loss (−) of a counted quantity at a unit cost: rounded half away from zero to the
// totals' decimals when they are kept apart (csZjews), else kept as it is.
double CountAmount(double cost, double counted, double stock);

class TF_Kcpd_Sele : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kcpd_Sele(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    // Set by the opener before each showing: the count window and, for a basket row, its id.
    DocumentWindow* window = nullptr;
    qint64 basketRowId = 0;
    bool wrote = false;

    GoodsPanel* goods = nullptr;
    NumberEdit* tsl = nullptr;  // 盘点数量
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;

private:
    QString m_mode, m_goodsSn, m_ckSn;
    qint64 m_lineId = 0;
    double m_stock = 0, m_bookStock = 0;
};

TF_Kcpd_Sele* F_Kcpd_Sele();

namespace Inventory {
// Shows the dialog on the count window in `mode` for `goodsSn` (a basket row for "kcpd_modi"); true
// when it wrote.
bool OpenKcpdSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, qint64 basketRowId);
}  // namespace Inventory
