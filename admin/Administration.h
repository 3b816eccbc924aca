#pragma once
// The face of the administration folder (operators, roles, settings, backup and account sets,
// cleanup, settlement, log, mail, reminders): the only header of this folder that other folders
// include. It gives the shell the rows of the menu table, the hub's windows and the few calls the
// shell makes into administration.
#include <vector>

#include "kit/MenuEntry.h"

namespace Administration {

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
