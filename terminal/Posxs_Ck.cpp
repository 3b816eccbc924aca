/*
 * Sets up the shared cash form for taking money out, supplying only its row kind, texts and
 * settings.
 */
#include "terminal/Posxs_Ck.h"

#include "kit/Kept.h"

TF_Posxs_Ck::TF_Posxs_Ck(QWidget* parent)
    : PosCashForm({"TF_Posxs_Ck", QStringLiteral("c"), QStringLiteral("出款"), QStringLiteral("出款单号："),
                   QStringLiteral("出款金额："), 9},
                  parent) {}

TF_Posxs_Ck* F_Posxs_Ck() { return Kept<TF_Posxs_Ck>::get(); }

#include "moc_Posxs_Ck.cpp"
