/*
 * Supplies the wording and the collection kind for settling the debt of one sales document, and
 * leaves the input, checks and posting to the shared DocSettleDialog.
 */
#include "sales/Yskgl_Sk.h"

#include "core/money/CommRegisters.h"
#include "kit/Kept.h"

namespace {
const DocSettleTexts kCollectionTexts{
    "TF_Yskgl_Sk",
    "单据收款",
    "客户信息",
    "客户名称：",
    "应收金额：",
    "收款日期：",
    "实收金额：",
    "回款金额：",
    "收款金额：",
    "收款账户：",
    "该单据已收款，直接清除本单据的欠款(不改变该客户的应收款)",
    "注：超出本单据应收金额部分，将计入该客户的应收账款，\r该客户的应收款将减少。"};
}

TF_Yskgl_Sk::TF_Yskgl_Sk(QWidget* parent)
    : DocSettleDialog(Comm::CollectionKind(), kCollectionTexts, parent) {}

TF_Yskgl_Sk* F_Yskgl_Sk() { return Kept<TF_Yskgl_Sk>::get(); }

#include "moc_Yskgl_Sk.cpp"
