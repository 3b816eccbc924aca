#pragma once
// The face of the purchasing folder: the only header of this folder that other folders include. It
// declares the F_X() accessors of the windows other folders open and the rows this folder adds to
// the main window's menu table.
#include <vector>

#include "kit/MenuEntry.h"

class TF_Cgjh;
TF_Cgjh* F_Cgjh();
class TF_Cgth;
TF_Cgth* F_Cgth();

// The windows of this folder opened by name.
#define VELMORA_PURCHASING_WINDOWS(X) X(TF_Cgjh, Built) X(TF_Cgth, Built)

namespace Purchasing {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_PURCHASING_WINDOWS)
}  // namespace Names
#undef VELMORA_PURCHASING_WINDOWS

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace Purchasing
