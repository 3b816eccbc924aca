/*
 * Ties the shared invoice recompute to the sales side under its own class name.
 */
#include "finance/Fpxs_Js.h"

#include "kit/Kept.h"

TF_Fpxs_Js* F_Fpxs_Js() { return Kept<TF_Fpxs_Js>::get(); }

TF_Fpxs_Js::TF_Fpxs_Js(QWidget* parent)
    : InvoiceRecompute(Invoices::Sales(), QStringLiteral("TF_Fpxs_Js"), parent) {}

#include "moc_Fpxs_Js.cpp"
