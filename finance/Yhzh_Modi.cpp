/*
 * Builds the account dialog in its changing mode, without a date.
 */
#include "finance/Yhzh_Modi.h"

#include "kit/Kept.h"

TF_Yhzh_Modi::TF_Yhzh_Modi(QWidget* parent) : AccountDialog(false, parent) {}

TF_Yhzh_Modi* F_Yhzh_Modi() { return Kept<TF_Yhzh_Modi>::get(); }

#include "moc_Yhzh_Modi.cpp"
