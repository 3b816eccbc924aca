/*
 * Runs the shared invoice window on the sales side's invoices, kept as one instance.
 */
#include "finance/Fpxs.h"

#include "kit/Kept.h"

TF_Fpxs* F_Fpxs() { return Kept<TF_Fpxs>::get(); }

TF_Fpxs::TF_Fpxs(QWidget* parent) : InvoiceWindow(Invoices::Sales(), parent) {}

#include "moc_Fpxs.cpp"
