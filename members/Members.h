#pragma once
// The face of the members folder (member cards, levels, discounts, points and stored value): the only
// header of this folder that other folders include. It lists the windows opened by name and the rows
// this folder adds to the main window's menu table.
#include <vector>

#include "kit/MenuEntry.h"

// The windows of this folder opened by name (the registry's own are in kit/WindowNames.h).
#define VELMORA_MEMBERS_WINDOWS(X) \
    X(TF_Hygl, Built)              \
    X(TF_Hyksz, Built)             \
    X(TF_Pfzw, Built)

namespace Members {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_MEMBERS_WINDOWS)
}  // namespace Names
#undef VELMORA_MEMBERS_WINDOWS

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace Members
