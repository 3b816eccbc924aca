#pragma once
// The face of the reports folder (statistics, document queries, the template designer): the only
// header of this folder that other folders include. It lists the windows opened by name and the rows
// this folder adds to the main window's menu table; each window's F_X() is declared in the window's
// own header.
#include <vector>

#include "kit/MenuEntry.h"

// The windows of this folder opened by name (the template windows' and the document queries' names are
// kit's, since other folders open them).
#define VELMORA_REPORTS_WINDOWS(X) \
    X(TF_Djcx, Built)              \
    X(TF_Rkrbyb, Built)            \
    X(TF_Spxstj, Built) X(TF_Spxsph, Built) X(TF_Spcgtj, Built) X(TF_Kccb, Built) X(TF_Yyfx, Built)

namespace Reports {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_REPORTS_WINDOWS)
}  // namespace Names
#undef VELMORA_REPORTS_WINDOWS

// This folder's rows of the menu table, in menu order. The template windows have no button of
// their own: the maintenance hub and the label window open them by name (kit/WindowNames.h).
std::vector<MenuEntry> MenuEntries();

}  // namespace Reports
