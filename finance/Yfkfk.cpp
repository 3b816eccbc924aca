/*
 * Sets the shared registration window to the payment kind and hands it a function that fetches the
 * matching kept dialog.
 */
#include "finance/Yfkfk.h"

#include "core/money/CommRegisters.h"
#include "finance/Yfkfk_Sele.h"
#include "kit/Kept.h"

TF_Yfkfk* F_Yfkfk() { return Kept<TF_Yfkfk>::get(); }

TF_Yfkfk::TF_Yfkfk(QWidget* parent)
    : RegistrationWindow(
          Comm::PaymentKind(), [] { return static_cast<RegisterDialog*>(F_Yfkfk_Sele()); }, parent) {}

#include "moc_Yfkfk.cpp"
