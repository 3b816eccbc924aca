/*
 * Recomputes what is owed to suppliers through the shared recompute dialog, set to the payables
 * side.
 */
#include "finance/Yfkgl_Js.h"

#include "kit/Kept.h"

TF_Yfkgl_Js::TF_Yfkgl_Js(QWidget* parent)
    : PartnerRecompute(PartnerSides::Payables(), QStringLiteral("TF_Yfkgl_Js"),
                       QStringLiteral("重新计算应付款"), parent) {}

TF_Yfkgl_Js* F_Yfkgl_Js() { return Kept<TF_Yfkgl_Js>::get(); }

#include "moc_Yfkgl_Js.cpp"
