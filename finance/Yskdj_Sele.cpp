/*
 * Fixes the shared registration dialog to the receivable kind, the same one TF_Yskdj uses.
 */
#include "finance/Yskdj_Sele.h"

#include "core/money/CommRegisters.h"
#include "kit/Kept.h"

TF_Yskdj_Sele* F_Yskdj_Sele() { return Kept<TF_Yskdj_Sele>::get(); }

TF_Yskdj_Sele::TF_Yskdj_Sele(QWidget* parent) : RegistrationDialog(Comm::ReceivableKind(), parent) {}

#include "moc_Yskdj_Sele.cpp"
