/*
 * Sets the shared partner recomputation to the receivables side, under its own object name and
 * caption.
 */
#include "finance/Yskgl_Js.h"

#include "kit/Kept.h"

TF_Yskgl_Js::TF_Yskgl_Js(QWidget* parent)
    : PartnerRecompute(PartnerSides::Receivables(), QStringLiteral("TF_Yskgl_Js"),
                       QStringLiteral("重新计算应收款"), parent) {}

TF_Yskgl_Js* F_Yskgl_Js() { return Kept<TF_Yskgl_Js>::get(); }

#include "moc_Yskgl_Js.cpp"
