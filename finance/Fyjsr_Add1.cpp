/*
 * Fixes the shared voucher dialog to the income side by passing true.
 */
#include "finance/Fyjsr_Add1.h"

#include "kit/Kept.h"

TF_Fyjsr_Add1::TF_Fyjsr_Add1(QWidget* parent) : ExpenseDialog(true, parent) {}

TF_Fyjsr_Add1* F_Fyjsr_Add1() { return Kept<TF_Fyjsr_Add1>::get(); }

#include "moc_Fyjsr_Add1.cpp"
