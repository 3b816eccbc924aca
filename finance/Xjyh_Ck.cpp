/*
 * Fixes the shared cash dialog to XC, the number prefix of payments.
 */
#include "finance/Xjyh_Ck.h"

#include "kit/Kept.h"

TF_Xjyh_Ck::TF_Xjyh_Ck(QWidget* parent) : CashDocDialog(QStringLiteral("XC"), parent) {}

TF_Xjyh_Ck* F_Xjyh_Ck() { return Kept<TF_Xjyh_Ck>::get(); }

#include "moc_Xjyh_Ck.cpp"
