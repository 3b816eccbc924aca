#pragma once
// The face of the master-data folder (goods, partners, staff, warehouses): the only header of this
// folder that other folders include. It declares the F_X() accessors of the windows other folders
// open and the rows this folder adds to the main window's menu table.
#include <vector>

#include "kit/MenuEntry.h"

namespace MasterData {

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace MasterData
