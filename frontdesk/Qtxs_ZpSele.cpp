/*
 * Supplies the redemption dialog that btnAddClick shows, through Kept.
 */
#include "frontdesk/Qtxs_ZpSele.h"

#include "kit/Kept.h"

TF_Qtxs_ZpSele* F_Qtxs_ZpSele() { return Kept<TF_Qtxs_ZpSele>::get(); }
