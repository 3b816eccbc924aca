/*
 * Gives the shared partner ledger its receivables side, nothing more.
 */
#include "finance/Yskgl.h"

#include "kit/Kept.h"

TF_Yskgl::TF_Yskgl(QWidget* parent) : PartnerLedger(PartnerSides::Receivables(), parent) {}

TF_Yskgl* F_Yskgl() { return Kept<TF_Yskgl>::get(); }

#include "moc_Yskgl.cpp"
