#pragma once
// The face of the inventory folder (stock documents and queries): the only header of this folder that
// other folders include. It lists the windows opened by name and the rows this folder adds to the main
// window's menu table; each window's F_X() is declared in the window's own header.
#include <vector>

#include "kit/MenuEntry.h"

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
