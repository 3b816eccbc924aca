/*
 * Sets the shared registration window to the payable kind and hands it a function that fetches the
 * matching kept dialog.
 */
#include "finance/Yfkdj.h"

#include "core/money/CommRegisters.h"
#include "finance/Yfkdj_Sele.h"
#include "kit/Kept.h"

TF_Yfkdj* F_Yfkdj() { return Kept<TF_Yfkdj>::get(); }

TF_Yfkdj::TF_Yfkdj(QWidget* parent)
    : RegistrationWindow(
          Comm::PayableKind(), [] { return static_cast<RegisterDialog*>(F_Yfkdj_Sele()); }, parent) {}

#include "moc_Yfkdj.cpp"
