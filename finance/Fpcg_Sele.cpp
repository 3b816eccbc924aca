/*
 * Ties the shared hand invoice dialog to the purchase side under its own class name.
 */
#include "finance/Fpcg_Sele.h"

#include "kit/Kept.h"

TF_Fpcg_Sele* F_Fpcg_Sele() { return Kept<TF_Fpcg_Sele>::get(); }

TF_Fpcg_Sele::TF_Fpcg_Sele(QWidget* parent)
    : InvoiceEdit(Invoices::Purchase(), QStringLiteral("TF_Fpcg_Sele"), parent) {}

#include "moc_Fpcg_Sele.cpp"
