/*
 * Sets up the shared registration window for receivables, with a lambda that fetches its dialog
 * only when called.
 */
#include "finance/Yskdj.h"

#include "core/money/CommRegisters.h"
#include "finance/Yskdj_Sele.h"
#include "kit/Kept.h"

TF_Yskdj* F_Yskdj() { return Kept<TF_Yskdj>::get(); }

TF_Yskdj::TF_Yskdj(QWidget* parent)
    : RegistrationWindow(
          Comm::ReceivableKind(), [] { return static_cast<RegisterDialog*>(F_Yskdj_Sele()); }, parent) {}

#include "moc_Yskdj.cpp"
