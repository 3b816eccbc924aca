/*
 * Ties the shared document invoice dialog to the sales side under its own class name.
 */
#include "finance/Fpxs_Sele2.h"

#include "kit/Kept.h"

TF_Fpxs_Sele2* F_Fpxs_Sele2() { return Kept<TF_Fpxs_Sele2>::get(); }

TF_Fpxs_Sele2::TF_Fpxs_Sele2(QWidget* parent)
    : InvoiceRegister(Invoices::Sales(), QStringLiteral("TF_Fpxs_Sele2"), parent) {}

#include "moc_Fpxs_Sele2.cpp"
