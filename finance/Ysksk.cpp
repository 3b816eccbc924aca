/*
 * Sets up the shared registration window for collections, with a lambda that fetches its dialog
 * only when called.
 */
#include "finance/Ysksk.h"

#include "core/money/CommRegisters.h"
#include "finance/Ysksk_Sele.h"
#include "kit/Kept.h"

TF_Ysksk* F_Ysksk() { return Kept<TF_Ysksk>::get(); }

TF_Ysksk::TF_Ysksk(QWidget* parent)
    : RegistrationWindow(
          Comm::CollectionKind(), [] { return static_cast<RegisterDialog*>(F_Ysksk_Sele()); }, parent) {}

#include "moc_Ysksk.cpp"
