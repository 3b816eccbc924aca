/*
 * Sets up PosCashForm for cash paid in with kind "r" and its captions; the base class does the
 * rest.
 */
#include "terminal/Posxs_Rk.h"

#include "kit/Kept.h"

TF_Posxs_Rk::TF_Posxs_Rk(QWidget* parent)
    : PosCashForm({"TF_Posxs_Rk", QStringLiteral("r"), QStringLiteral("入款"), QStringLiteral("入款单号："),
                   QStringLiteral("入款金额："), 8},
                  parent) {}

TF_Posxs_Rk* F_Posxs_Rk() { return Kept<TF_Posxs_Rk>::get(); }

#include "moc_Posxs_Rk.cpp"
