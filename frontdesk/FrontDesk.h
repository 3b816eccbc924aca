#pragma once
// The face of the front-desk folder (the back office's counter for card members and its reports on
// the terminal's sales): the only header of this folder that other folders include. It lists the windows
// opened by name and the rows this folder adds to the main window's menu table; each window's F_X() is
// declared in the window's own header.
#include <vector>

#include "kit/MenuEntry.h"

// The windows of this folder opened by name.
#define VELMORA_FRONTDESK_WINDOWS(X) \
    X(TF_Posxs_Lsz, Built)           \
    X(TF_Posxs_Tj, Built)            \
    X(TF_Posxs_Ph, Built)            \
    X(TF_Posxs_Hy, Built)            \
    X(TF_Posxs_Sytj, Built)          \
    X(TF_Posxs_Crk, Built)           \
    X(TF_Posxs_Tc, Built)            \
    X(TF_Qtxs, Built)

namespace FrontDesk {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_FRONTDESK_WINDOWS)
}  // namespace Names
#undef VELMORA_FRONTDESK_WINDOWS

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

}  // namespace FrontDesk
