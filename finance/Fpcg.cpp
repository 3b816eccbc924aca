/*
 * Runs the shared invoice window on the purchase side's invoices, kept as one instance.
 */
#include "finance/Fpcg.h"

#include "kit/Kept.h"

TF_Fpcg* F_Fpcg() { return Kept<TF_Fpcg>::get(); }

TF_Fpcg::TF_Fpcg(QWidget* parent) : InvoiceWindow(Invoices::Purchase(), parent) {}

#include "moc_Fpcg.cpp"
