/*
 * Hands callers the dialog that marks goods as gifts.
 */
#include "members/Hyksz_ZpAdd.h"

#include "kit/Kept.h"

TF_Hyksz_ZpAdd* F_Hyksz_ZpAdd() { return Kept<TF_Hyksz_ZpAdd>::get(); }
