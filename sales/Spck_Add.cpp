#include "sales/Spck_Add.h"

#include "core/posting/CommStock.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/doc/FulfilmentWindow.h"
#include "platform/Prompt.h"

TF_Spck_Add* F_Spck_Add() { return Kept<TF_Spck_Add>::get(); }
TF_Spck_Sele* F_Spck_Sele() { return Kept<TF_Spck_Sele>::get(); }

namespace {

FulfilmentPickerSetup issuePicker() {
    FulfilmentPickerSetup s;
    s.className = QStringLiteral("TF_Spck_Add");
    s.caption = QStringLiteral("增加商品(商品出库)");
    s.unit = QStringLiteral("spck");
    s.soldCaption = QStringLiteral("销售数量");
    s.doneCaption = QStringLiteral("出库数量");
    s.wholeCaption = QStringLiteral("整单出库");
    // Worded as the goods receipt's picker words it.
    s.addHint = QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8");
    // An issue has no customer: every customer's sales of the warehouse are offered, by sale.
    s.byParty = false;
    s.editLine = [](FulfilmentWindow& w, const QString& mode, const QString& id2, qint64 basketRow) {
        return F_Spck_Sele()->showFor(w, mode, id2, basketRow);
    };
    // The whole rest leaves at once only when the warehouse holds it, negative stock allowed or not.
    s.directAddAllowed = [](GoodsPicker& p, const QString& goods, double rest) {
        if (rest <= Comm::StockQty(p.pickCkSn, goods).toDouble()) return true;
        Prompt::Info(
            QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“加入所选商品”按钮，调整出库数量！"));
        return false;
    };
    return s;
}

FulfilmentLineSetup issueLine() {
    FulfilmentLineSetup s;
    s.objectName = QStringLiteral("TF_Spck_Sele");
    s.caption = QStringLiteral("商品信息(商品出库)");
    s.unit = QStringLiteral("spck");
    s.quantityCaption = QStringLiteral("出库数量：");
    s.soldCaption = QStringLiteral("销售数量：");
    s.doneCaption = QStringLiteral("已出库数：");
    s.numberCaption = QStringLiteral("销售单号：");
    s.tooMuch = QStringLiteral("出库数量不能大于销售数量！");
    s.noQuantity = QStringLiteral("数量必须大于0！");
    // Above the stock shown: refused, or asked when issuing below zero is allowed; either way a
    // refusal closes the dialog without writing.
    s.extraCheck = [](FulfilmentLineDialog& d, double quantity) {
        if (quantity <= d.stock()) return QString();
        if (!Comm::settings.issueAtZeroStock()) {
            Prompt::Info(QStringLiteral("出库数量不能大于库存数量！"));
        } else if (Prompt::Ask(QStringLiteral("出库数量大于库存数量，出库后库存会出现负数，继续吗？"))) {
            return QString();
        }
        d.reject();
        return QStringLiteral("refused");
    };
    return s;
}

}  // namespace

TF_Spck_Add::TF_Spck_Add(QWidget* parent) : GoodsPicker(FulfilmentPickerConfig(issuePicker()), parent) {}

TF_Spck_Sele::TF_Spck_Sele(QWidget* parent) : FulfilmentLineDialog(issueLine(), parent) {}

#include "moc_Spck_Add.cpp"
