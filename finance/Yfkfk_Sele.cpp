/*
 * Sets the shared registration dialog to the payment kind, the same one its window uses.
 */
#include "finance/Yfkfk_Sele.h"

#include "core/money/CommRegisters.h"
#include "kit/Kept.h"

TF_Yfkfk_Sele* F_Yfkfk_Sele() { return Kept<TF_Yfkfk_Sele>::get(); }

TF_Yfkfk_Sele::TF_Yfkfk_Sele(QWidget* parent) : RegistrationDialog(Comm::PaymentKind(), parent) {}

#include "moc_Yfkfk_Sele.cpp"
