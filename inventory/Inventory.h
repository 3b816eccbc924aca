#pragma once
// The face of the inventory folder (stock documents and queries): the only header of this folder that
// other folders include. It declares the F_X() accessors of the windows other folders open and the
// rows this folder adds to the main window's menu table.
#include <vector>

#include "kit/MenuEntry.h"

class TF_Bsby;
class TF_Cfkb;
class TF_Kcbj;
class TF_Kcdb;
class TF_Kccx;
class TF_Kcpd;
TF_Bsby* F_Bsby();
TF_Cfkb* F_Cfkb();
TF_Kcbj* F_Kcbj();
TF_Kcdb* F_Kcdb();
TF_Kcpd* F_Kcpd();
// "当前库存查询", also opened by the front desk and the business analysis.
TF_Kccx* F_Kccx();

// The windows of this folder opened by name.
#define VELMORA_INVENTORY_WINDOWS(X) \
    X(TF_Bsby, Built)                \
    X(TF_Cfkb, Built) X(TF_Kcbj, Built) X(TF_Kcdb, Built) X(TF_Kccx, Built) X(TF_Kcpd, Built)

namespace Inventory {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_INVENTORY_WINDOWS)
}  // namespace Names
#undef VELMORA_INVENTORY_WINDOWS

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace Inventory
