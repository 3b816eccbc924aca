/*
 * Fixes the shared cash dialog to XZ for transfers between accounts.
 */
#include "finance/Xjyh_Zz.h"

#include "kit/Kept.h"

TF_Xjyh_Zz::TF_Xjyh_Zz(QWidget* parent) : CashDocDialog(QStringLiteral("XZ"), parent) {}

TF_Xjyh_Zz* F_Xjyh_Zz() { return Kept<TF_Xjyh_Zz>::get(); }

#include "moc_Xjyh_Zz.cpp"
