#include "sales/SalesLines.h"

#include <QComboBox>

#include "core/CommArgs.h"
#include "core/CommSettings.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "sales/ModiDateXs.h"
#include "sales/SpxsSele.h"
#include "sales/Spxs_Add.h"

namespace Sales {

bool NegativeStockAllowed() {
    return Comm::csKc != QLatin1String("0") && Comm::csKc != QLatin1String("False");
}

QString LowestDiscountText(bool restored) {
    return QStringLiteral("商品的最低折扣为：“") + Comm::csZdzk + QStringLiteral("”，\r\n\r\n") +
           QStringLiteral("打折率不能低于最低折扣！") +
           (restored ? QStringLiteral("\r\n\r\n已恢复到无折扣状态！") : QString());
}

double IssuedQuantity(double quantity) { return Comm::settings.goodsIssueOn() ? 0 : quantity; }

bool OpenSpxsSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId) {
    return F_Spxs_Sele()->showFor(window, mode, goodsSn, docKind, basketRowId);
}

void WireLineEntry(DocumentKind& k) {
    k.goodsPicker = [](DocumentWindow& w, bool pending) {
        // Goods leave a warehouse: without one there is nothing to pick from.
        if (!pending && w.comCk->count() == 0) return Prompt::Info(QStringLiteral("请添加仓库信息！"));
        Comm::ArgGuard args(Comm::argDocKind, pending ? QStringLiteral("spxssh") : QStringLiteral("spxs"));
        F_Spxs_Add()->setWindow(&w);
        Modal::Show(*F_Spxs_Add());
    };
    // "修改" on a working line (mode "spxs") or "修改商品" on a pending one ("spxs_modish").
    k.lineEditor = [](DocumentWindow& w, const QString& mode, const QString& goodsSn) {
        const bool pending = mode.endsWith(QLatin1String("_modish"));
        OpenSpxsSele(w, mode, goodsSn, pending ? QStringLiteral("spxssh") : QStringLiteral("spxs"), 0);
    };
    k.dateChange = [](DocumentWindow& w) {
        F_ModiDateXs()->setSource(&w);
        Modal::Show(*F_ModiDateXs());
    };
}

}  // namespace Sales
