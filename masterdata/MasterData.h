#pragma once
// The face of the master-data folder (goods, partners, staff, warehouses): the only header of this
// folder that other folders include. It lists the windows opened by name, the rows this folder adds to
// the main window's menu table and the calls other folders make; each window's F_X() is declared in
// the window's own header.
#include <vector>

#include "kit/MenuEntry.h"

class FormBase;

// The windows of this folder opened by name (the registry's own are in kit/WindowNames.h).
#define VELMORA_MASTERDATA_WINDOWS(X) \
    X(TF_Spxxgl, Built)               \
    X(TF_Sptj, Built)                 \
    X(TF_Ckgl, Built)                 \
    X(TF_User, Built)                 \
    X(TF_Ywygl, Built)                \
    X(TF_Tmdy, Built)                 \
    X(TF_Ghsgl, Built)                \
    X(TF_GhsZhgl, Built)              \
    X(TF_Khgl, Built)                 \
    X(TF_Khgl_Modi, Built)

namespace MasterData {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_MASTERDATA_WINDOWS)
}  // namespace Names
#undef VELMORA_MASTERDATA_WINDOWS

// The goods editor in its adding mode, kept for the run (F_Spxxgl_Add()), as the form a purchase
// shows for "新商品添加": Comm::argDocKind "cgjh" leaves out the opening stock, and the new goods'
// code comes back in Comm::argGoodsSn.
FormBase* GoodsAddForm();

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace MasterData
