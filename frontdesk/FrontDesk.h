#pragma once
// The face of the front-desk folder (the back office's counter for card members and its reports on
// the terminal's sales): the only header of this folder that other folders include. It declares the F_X()
// accessors of the windows other folders open and the rows this folder adds to the main window's menu table.
#include <vector>

#include "kit/MenuEntry.h"

class TF_Posxs_Lsz;
class TF_Posxs_Tj;
class TF_Posxs_Ph;
class TF_Posxs_Hy;
class TF_Posxs_Sytj;
class TF_Posxs_Crk;
class TF_Posxs_Tc;
class TF_Qtxs;
TF_Posxs_Lsz* F_Posxs_Lsz();
TF_Posxs_Tj* F_Posxs_Tj();
TF_Posxs_Ph* F_Posxs_Ph();
TF_Posxs_Hy* F_Posxs_Hy();
TF_Posxs_Sytj* F_Posxs_Sytj();
TF_Posxs_Crk* F_Posxs_Crk();
TF_Posxs_Tc* F_Posxs_Tc();
TF_Qtxs* F_Qtxs();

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
