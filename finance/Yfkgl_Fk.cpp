/*
 * Settles a single supplier document through the shared dialog, set to the payment kind with its
 * own captions. On activation the base runs first, and then the supplier is passed on through
 * Comm::argGhsSn.
 */
#include "finance/Yfkgl_Fk.h"

#include "core/money/CommRegisters.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"

namespace {
// The texts are positional and must keep this order.
const DocSettleTexts kPaymentTexts{
    "TF_Yfkgl_Fk",
    "单据付款",
    "供货商信息",
    "供货商名称：",
    "应付金额：",
    "付款日期：",
    "实付金额：",
    "已付金额：",
    "付款金额：",
    "付款账户：",
    "该单据已付款，直接清除本单据的欠款(不改变该供货商的应付款)",
    "注：超出本单据应付金额部分，将计入该供货商的应付账款，\r该供货商的应付款将减少。"};
}

TF_Yfkgl_Fk::TF_Yfkgl_Fk(QWidget* parent) : DocSettleDialog(Comm::PaymentKind(), kPaymentTexts, parent) {}

void TF_Yfkgl_Fk::FormActivate() {
    DocSettleDialog::FormActivate();
    // The supplier lists that opened it follow the paid document's supplier.
    Comm::argGhsSn = party();
}

TF_Yfkgl_Fk* F_Yfkgl_Fk() { return Kept<TF_Yfkgl_Fk>::get(); }

#include "moc_Yfkgl_Fk.cpp"
