/*
 * Supplies the change dialog that ChangeGiftRow shows, through Kept.
 */
#include "frontdesk/Qtxs_ZpModi.h"

#include "kit/Kept.h"

TF_Qtxs_ZpModi* F_Qtxs_ZpModi() { return Kept<TF_Qtxs_ZpModi>::get(); }
