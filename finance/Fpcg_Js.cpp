/*
 * Ties the shared invoice recompute to the purchase side under its own class name.
 */
#include "finance/Fpcg_Js.h"

#include "kit/Kept.h"

TF_Fpcg_Js* F_Fpcg_Js() { return Kept<TF_Fpcg_Js>::get(); }

TF_Fpcg_Js::TF_Fpcg_Js(QWidget* parent)
    : InvoiceRecompute(Invoices::Purchase(), QStringLiteral("TF_Fpcg_Js"), parent) {}

#include "moc_Fpcg_Js.cpp"
