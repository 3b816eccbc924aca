/*
 * Ties the shared document invoice dialog to the purchase side under its own class name.
 */
#include "finance/Fpcg_Sele2.h"

#include "kit/Kept.h"

TF_Fpcg_Sele2* F_Fpcg_Sele2() { return Kept<TF_Fpcg_Sele2>::get(); }

TF_Fpcg_Sele2::TF_Fpcg_Sele2(QWidget* parent)
    : InvoiceRegister(Invoices::Purchase(), QStringLiteral("TF_Fpcg_Sele2"), parent) {}

#include "moc_Fpcg_Sele2.cpp"
