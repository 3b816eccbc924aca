/*
 * Hands callers the dialog that changes a gift goods mark.
 */
#include "members/Hyksz_ZpModi.h"

#include "kit/Kept.h"

TF_Hyksz_ZpModi* F_Hyksz_ZpModi() { return Kept<TF_Hyksz_ZpModi>::get(); }
