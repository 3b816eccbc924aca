/*
 * Fixes the shared registration dialog to the collection kind, the same one TF_Ysksk uses.
 */
#include "finance/Ysksk_Sele.h"

#include "core/money/CommRegisters.h"
#include "kit/Kept.h"

TF_Ysksk_Sele* F_Ysksk_Sele() { return Kept<TF_Ysksk_Sele>::get(); }

TF_Ysksk_Sele::TF_Ysksk_Sele(QWidget* parent) : RegistrationDialog(Comm::CollectionKind(), parent) {}

#include "moc_Ysksk_Sele.cpp"
