/*
 * Sets the shared registration dialog to the payable kind, the same one its window uses.
 */
#include "finance/Yfkdj_Sele.h"

#include "core/money/CommRegisters.h"
#include "kit/Kept.h"

TF_Yfkdj_Sele* F_Yfkdj_Sele() { return Kept<TF_Yfkdj_Sele>::get(); }

TF_Yfkdj_Sele::TF_Yfkdj_Sele(QWidget* parent) : RegistrationDialog(Comm::PayableKind(), parent) {}

#include "moc_Yfkdj_Sele.cpp"
