/*
 * Configures the picker and the line dialog that take outstanding purchase lines into a goods
 * receipt. Both classes only pass a filled setup to their kit base, and the picker reaches the
 * dialog through the editLine callback.
 */
#include "purchasing/Cgrk_Add.h"

#include "kit/Kept.h"
#include "kit/doc/FulfilmentWindow.h"

// Both accessors hand out a kept instance, so callers share one picker and one dialog.
TF_Cgrk_Add* F_Cgrk_Add() { return Kept<TF_Cgrk_Add>::get(); }
TF_Cgrk_Sele* F_Cgrk_Sele() { return Kept<TF_Cgrk_Sele>::get(); }

namespace {

FulfilmentPickerSetup receiptPicker() {
    FulfilmentPickerSetup s;
    s.className = QStringLiteral("TF_Cgrk_Add");
    s.caption = QStringLiteral("增加商品(商品入库)");
    s.unit = QStringLiteral("cgjh");
    s.soldCaption = QStringLiteral("进货数量");
    s.doneCaption = QStringLiteral("入库数量");
    s.wholeCaption = QStringLiteral("整单入库");
    s.addHint = QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8");
    s.byParty = true;
    s.partyColumn = QStringLiteral("ghs_sn");
    // The dialog is fetched when a line is edited, not while the setup is built, so constructing
    // the picker does not ask for it.
    s.editLine = [](FulfilmentWindow& w, const QString& mode, const QString& id2, qint64 basketRow) {
        return F_Cgrk_Sele()->showFor(w, mode, id2, basketRow);
    };
    return s;
}

FulfilmentLineSetup receiptLine() {
    FulfilmentLineSetup s;
    s.objectName = QStringLiteral("TF_Cgrk_Sele");
    s.caption = QStringLiteral("商品信息(商品入库)");
    s.unit = QStringLiteral("cgjh");
    s.quantityCaption = QStringLiteral("入库数量：");
    s.soldCaption = QStringLiteral("进货数量：");
    s.doneCaption = QStringLiteral("已入库数：");
    s.numberCaption = QStringLiteral("进货单号：");
    s.tooMuch = QStringLiteral("入库数量不能大于进货数量！");
    return s;
}

}  // namespace

TF_Cgrk_Add::TF_Cgrk_Add(QWidget* parent) : GoodsPicker(FulfilmentPickerConfig(receiptPicker()), parent) {}

TF_Cgrk_Sele::TF_Cgrk_Sele(QWidget* parent) : FulfilmentLineDialog(receiptLine(), parent) {}

#include "moc_Cgrk_Add.cpp"
