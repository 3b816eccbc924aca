/*
 * Connects the administration windows to the rest of the program. MenuEntries describes the
 * windows that have a menu button, RegisterOpeners files others under their names, and the
 * remaining functions are direct calls for mail, backup settings and reminders. Menu rows and
 * openers hold functions and not windows, so the F_ functions run only when a window is asked for.
 */
#include "admin/Administration.h"

#include "admin/Admin.h"
#include "admin/Backup.h"
#include "admin/Backup2.h"
#include "admin/Fdsz.h"
#include "admin/Nzjs.h"
#include "admin/Role.h"
#include "admin/SendMail.h"
#include "admin/Sjql.h"
#include "admin/Sjtx.h"
#include "admin/ViewLog.h"
#include "admin/Xtcs.h"
#include "admin/Ztgl.h"
#include "kit/Openers.h"
#include "platform/Modal.h"

namespace Administration {

// The order of the push_back calls is the order of the rows. Each row starts from a fresh
// MenuEntry, so no field carries over from the row before.
std::vector<MenuEntry> MenuEntries() {
    std::vector<MenuEntry> rows;
    MenuEntry admin;
    admin.panel = QStringLiteral("6");
    admin.control = QStringLiteral("btn_Menu6_Btn3");
    admin.functionName = QStringLiteral("操作员设置");
    admin.rights = {QStringLiteral("qtcz:6")};
    admin.icon = QStringLiteral("system-users");
    admin.windowClass = Names::TF_Admin;
    // The cast makes the lambda return the general QWidget pointer, as the other rows do.
    admin.window = [] { return static_cast<QWidget*>(F_Admin()); };
    rows.push_back(admin);

    MenuEntry settings;
    settings.panel = QStringLiteral("6");
    settings.control = QStringLiteral("btn_Menu6_Btn4");
    settings.functionName = QStringLiteral("系统设置");
    settings.rights = {QStringLiteral("qtcz:12")};
    settings.icon = QStringLiteral("document-properties");
    settings.windowClass = Names::TF_Xtcs;
    settings.window = [] { return static_cast<QWidget*>(F_Xtcs()); };
    rows.push_back(settings);

    MenuEntry reminders;
    reminders.panel = QStringLiteral("5");
    reminders.control = QStringLiteral("btn_Menu5_Btn6");
    reminders.functionName = QStringLiteral("事件提醒");
    reminders.rights = {QStringLiteral("rcgl:4")};
    reminders.icon = QStringLiteral("appointment-new");
    reminders.windowClass = Names::TF_Sjtx;
    reminders.window = [] { return static_cast<QWidget*>(F_Sjtx()); };
    rows.push_back(reminders);
    return rows;
}

// The names come from the window table in the header; a window registered here needs its entry
// there.
void RegisterOpeners() {
    Openers::Register(Names::TF_Role, [] { return static_cast<QWidget*>(F_Role()); });
    Openers::Register(Names::TF_ViewLog, [] { return static_cast<QWidget*>(F_ViewLog()); });
    Openers::Register(Names::TF_Backup, [] { return static_cast<QWidget*>(F_Backup()); });
    Openers::Register(Names::TF_Nzjs, [] { return static_cast<QWidget*>(F_Nzjs()); });
    Openers::Register(Names::TF_Fdsz, [] { return static_cast<QWidget*>(F_Fdsz()); });
    Openers::Register(Names::TF_FdExport, [] { return static_cast<QWidget*>(F_FdExport()); });
    Openers::Register(Names::TF_Sjql, [] { return static_cast<QWidget*>(F_Sjql()); });
    // Behind a button the layout hides.
    Openers::Register(Names::TF_Ztgl, [] { return static_cast<QWidget*>(F_Ztgl()); });
}

void SendDailyMail() { F_SendMail()->sendmail(); }

void ShowBackupSettings() { Modal::Show(*F_Backup2()); }

// The same F_Sjtx() as behind the menu row, here shown as a modal dialog.
void ShowReminders() { Modal::Show(*F_Sjtx()); }

}  // namespace Administration
