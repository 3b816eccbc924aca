/*
 * Fixes the shared cash dialog to XJ, the number prefix of receipts.
 */
#include "finance/Xjyh_Jk.h"

#include "kit/Kept.h"

TF_Xjyh_Jk::TF_Xjyh_Jk(QWidget* parent) : CashDocDialog(QStringLiteral("XJ"), parent) {}

TF_Xjyh_Jk* F_Xjyh_Jk() { return Kept<TF_Xjyh_Jk>::get(); }

#include "moc_Xjyh_Jk.cpp"
