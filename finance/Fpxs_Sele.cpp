/*
 * Ties the shared hand invoice dialog to the sales side under its class name.
 */
#include "finance/Fpxs_Sele.h"

#include "kit/Kept.h"

TF_Fpxs_Sele* F_Fpxs_Sele() { return Kept<TF_Fpxs_Sele>::get(); }

TF_Fpxs_Sele::TF_Fpxs_Sele(QWidget* parent)
    : InvoiceEdit(Invoices::Sales(), QStringLiteral("TF_Fpxs_Sele"), parent) {}

#include "moc_Fpxs_Sele.cpp"
