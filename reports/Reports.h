#pragma once
// The face of the reports folder (statistics, document queries, the template designer): the only
// header of this folder that other folders include. It declares the F_X() accessors of the windows
// other folders open and the rows this folder adds to the main window's menu table.
#include <vector>

#include "kit/MenuEntry.h"

class TF_Bbsj;
class TF_ReportDesigner;
TF_Bbsj* F_Bbsj();
TF_ReportDesigner* F_ReportDesigner();

namespace Reports {

// This folder's rows of the menu table, in menu order. The template windows have no button of
// their own: the maintenance hub and the label window open them by name (kit/WindowNames.h).
std::vector<MenuEntry> MenuEntries();

}  // namespace Reports
