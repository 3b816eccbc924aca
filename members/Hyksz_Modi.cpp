/*
 * Hands callers the dialog that changes a special goods mark.
 */
#include "members/Hyksz_Modi.h"

#include "kit/Kept.h"

TF_Hyksz_Modi* F_Hyksz_Modi() { return Kept<TF_Hyksz_Modi>::get(); }
