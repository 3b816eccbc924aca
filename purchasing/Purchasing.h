#pragma once
// The face of the purchasing folder: the only header of this folder that other folders include. It
// lists the windows opened by name, the rows this folder adds to the main window's menu table and the
// calls other folders make; each window's F_X() is declared in the window's own header.
#include <vector>

#include "kit/MenuEntry.h"

class QueryFilterDialog;

// The windows of this folder opened by name.
#define VELMORA_PURCHASING_WINDOWS(X) X(TF_Cgjh, Built) X(TF_Cgth, Built) X(TF_Cgrk, Built)

namespace Purchasing {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_PURCHASING_WINDOWS)
}  // namespace Names
#undef VELMORA_PURCHASING_WINDOWS

// "整单退货" of the purchase query: loads the audited receipt into the purchase return window as a
// whole return. A return number or a receipt returned whole already is refused (shown, false). With
// argMode "cgth" the return window opened the query and shows the loaded return when it closes;
// otherwise the return window gets a fresh document, the receipt loaded into it, and is shown.
bool ReturnReceiptWhole(const QString& receiptNo);

// "高级查询" of the purchase query (TF_Cgth_Zdth_Search), kept for the run: "查询(F5)" leaves "1" in
// argContext and a chosen class in argGoodsSn; criteria() holds the rest.
QueryFilterDialog* QueryFilter();

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace Purchasing
