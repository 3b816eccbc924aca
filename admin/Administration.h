#pragma once
// The face of the administration folder (operators, roles, settings, backup and account sets,
// cleanup, settlement, log, mail, reminders): the only header of this folder that other folders
// include. It gives the shell the rows of the menu table, the hub's windows and the few calls the
// shell makes into administration.
#include <vector>

#include "kit/MenuEntry.h"

// The windows of this folder opened by name: menu rows, the maintenance hub's and the guide's.
#define VELMORA_ADMIN_WINDOWS(X) \
    X(TF_Admin, Built)           \
    X(TF_Xtcs, Built)            \
    X(TF_Sjtx, Built)            \
    X(TF_Backup, Built)          \
    X(TF_Sjql, Built)            \
    X(TF_ViewLog, Built)         \
    X(TF_Ztgl, Built)            \
    X(TF_Fdsz, Built)            \
    X(TF_FdExport, Built)        \
    X(TF_Nzjs, Built)            \
    X(TF_Role, Built)

namespace Administration {

namespace Names {
VELMORA_WINDOW_NAMES(VELMORA_ADMIN_WINDOWS)
}  // namespace Names
#undef VELMORA_ADMIN_WINDOWS

// This folder's rows of the menu table, in menu order.
std::vector<MenuEntry> MenuEntries();

// Registers the windows that have no button of their own: the maintenance hub opens them by name.
void RegisterOpeners();

// The daily report mail, when it is due (the main window's timer).
void SendDailyMail();

// The backup settings dialog of the set-up guide's link.
void ShowBackupSettings();

// The reminder list of the help hub.
void ShowReminders();

}  // namespace Administration
