/*
 * Shows the shared partner ledger from the payables side.
 */
#include "finance/Yfkgl.h"

#include "kit/Kept.h"

TF_Yfkgl::TF_Yfkgl(QWidget* parent) : PartnerLedger(PartnerSides::Payables(), parent) {}

TF_Yfkgl* F_Yfkgl() { return Kept<TF_Yfkgl>::get(); }

#include "moc_Yfkgl.cpp"
