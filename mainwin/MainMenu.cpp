/*
 * Puts together the menu table from which the main window builds its buttons, and registers
 * windows so that they can be opened by name. Table joins the rows of the business modules with
 * this unit's own shortcuts and windows; RegisterOpeners then takes such a table and registers its
 * windows, plus a few that have no button. Panels gives the panels' numbers, captions and order.
 * Rows hold functions that fetch a window, so building the table creates none of the windows added
 * here.
 */
#include "mainwin/MainMenu.h"

#include "admin/Administration.h"
#include "finance/Finance.h"
#include "frontdesk/FrontDesk.h"
#include "inventory/Inventory.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Bqjl.h"
#include "kit/dialogs/Mryt.h"
#include "kit/dialogs/PwdModi.h"
#include "kit/dialogs/Skin.h"
#include "mainwin/Guide.h"
#include "mainwin/Rjbz.h"
#include "mainwin/Xtwh.h"
#include "masterdata/MasterData.h"
#include "members/Members.h"
#include "purchasing/Purchasing.h"
#include "reports/Reports.h"
#include "sales/Sales.h"

namespace MainMenu {

namespace {

// Leaves window and windowClass empty: sameAs alone marks the row as a shortcut, and the main
// window runs the target's row in its place. RegisterOpeners passes such rows over.
MenuEntry shortcut(const char* panel, const char* control, const char* target, const char* caption,
                   const char* icon) {
    MenuEntry e;
    e.panel = QString::fromLatin1(panel);
    e.control = QString::fromLatin1(control);
    e.sameAs = QString::fromLatin1(target);
    e.caption = QString::fromUtf8(caption);
    e.icon = QString::fromLatin1(icon);
    return e;
}

// The right-hand columns and the top bar: shortcuts to rows of the basic-data and daily panels.
// Each shows only when the row it runs is in the table.
std::vector<MenuEntry> ownRows() {
    std::vector<MenuEntry> rows;
    // Each target must be the control name of a real row, not of another shortcut, or the main
    // window gives it no button. Several shortcuts may share a target, as the four to
    // btn_Menu6_Btn1 do.
    const struct {
        const char* panel;
        const char* control;
        const char* target;
        const char* caption;
        const char* icon;
    } shortcuts[] = {
        {"1", "btn_Menu1_Right1", "btn_Menu6_Btn1", "商品资料", "emblem-package"},
        {"1", "btn_Menu1_Right2", "btn_Menu6_Btn2", "供货商", "system-users"},
        {"1", "btn_Menu1_Right3", "btn_Menu6_Btn5", "仓库设置", "system-file-manager"},
        {"1", "btn_Menu1_Right4", "btn_Menu6_Btn7", "员工设置", "user-info"},
        {"2", "btn_Menu2_Right1", "btn_Menu6_Btn1", "商品资料", "emblem-package"},
        {"2", "btn_Menu2_Right2", "btn_Menu5_Btn8", "会员管理", "contact-new"},
        {"2", "btn_Menu2_Right3", "btn_Menu6_Btn5", "仓库设置", "system-file-manager"},
        {"2", "btn_Menu2_Right4", "btn_Menu6_Btn7", "员工设置", "user-info"},
        {"3", "btn_Menu3_Right1", "btn_Menu6_Btn1", "商品资料", "emblem-package"},
        {"3", "btn_Menu3_Right2", "btn_Menu6_Btn5", "仓库设置", "system-file-manager"},
        {"4", "btn_Menu4_Right1", "btn_Menu6_Btn1", "商品资料", "emblem-package"},
        {"4", "btn_Menu4_Right2", "btn_Menu6_Btn2", "供货商", "system-users"},
        {"4", "btn_Menu4_Right3", "btn_Menu5_Btn8", "会员管理", "contact-new"},
        {"top", "btn_Xsfx", "btn_Menu4_BtnA", "营业分析", "applications-office"},
    };
    for (const auto& s : shortcuts) rows.push_back(shortcut(s.panel, s.control, s.target, s.caption, s.icon));

    // The skin window on every panel's right-hand column.
    for (const char* control : {"btn_Menu1_Right5", "btn_Menu2_Right5", "btn_Menu3_Right4",
                                "btn_Menu4_Right4", "btn_Menu5_Right5", "btn_Menu6_Right5"}) {
        MenuEntry e;
        // The panel key is read from the control name: in "btn_Menu1_Right5" the character at
        // index 8 is "1". This holds only for one-digit panel numbers and the exact prefix
        // "btn_Menu". The list covers panels 1 to 6; panel 8 has no entry.
        e.panel = QString::fromLatin1(control).mid(8, 1);
        e.control = QString::fromLatin1(control);
        e.caption = QStringLiteral("更换皮肤");
        e.icon = QStringLiteral("preferences-desktop-theme");
        e.windowClass = WindowNames::TF_Skin;
        // F_Skin() is called when the row is opened, not while the table is built. The cast gives
        // the lambda the QWidget pointer type that the rows of different windows share.
        e.window = [] { return static_cast<QWidget*>(F_Skin()); };
        rows.push_back(e);
    }

    MenuEntry hub;
    hub.panel = QStringLiteral("6");
    // Without "_Right" in its name, this control goes into the panel's button grid instead of the
    // right-hand column.
    hub.control = QStringLiteral("btn_Menu6_Btn9");
    hub.caption = QStringLiteral("系统维护");
    hub.icon = QStringLiteral("preferences-system");
    hub.windowClass = Names::TF_Xtwh;
    hub.window = [] { return static_cast<QWidget*>(F_Xtwh()); };
    rows.push_back(hub);

    MenuEntry help;
    help.panel = QStringLiteral("top");
    help.control = QStringLiteral("btn_Rjbz");
    help.caption = QStringLiteral("软件帮助");
    help.icon = QStringLiteral("help-contents");
    help.windowClass = Names::TF_Rjbz;
    help.window = [] { return static_cast<QWidget*>(F_Rjbz()); };
    rows.push_back(help);

    MenuEntry note;
    note.panel = QStringLiteral("top");
    note.control = QStringLiteral("btn_Bqjl");
    note.caption = QStringLiteral("便签");
    note.icon = QStringLiteral("accessories-text-editor");
    note.windowClass = WindowNames::TF_Bqjl;
    note.window = [] { return static_cast<QWidget*>(F_Bqjl()); };
    rows.push_back(note);

    return rows;
}

// Windows without a button of their own: the maintenance window opens them by name.
void registerHubWindows() {
    Openers::Register(WindowNames::TF_PwdModi, [] { return static_cast<QWidget*>(F_PwdModi()); });
    Administration::RegisterOpeners();
    // The help hub opens the guide by name.
    Openers::Register(WindowNames::TF_Guide, [] { return static_cast<QWidget*>(F_Guide()); });
    // The start timer opens the tip of the day.
    Openers::Register(WindowNames::TF_Mryt, [] { return static_cast<QWidget*>(F_Mryt()); });
}

}  // namespace

std::vector<MenuEntry> Table() {
    std::vector<MenuEntry> table;
    // The order of the parts matters: buttons are placed in table order within their panel, and a
    // lookup by control name takes the first match. ownRows comes last, so its rows follow those
    // of the modules.
    for (auto&& part : {Purchasing::MenuEntries(), Sales::MenuEntries(), MasterData::MenuEntries(),
                        Members::MenuEntries(), Inventory::MenuEntries(), Administration::MenuEntries(),
                        FrontDesk::MenuEntries(), Finance::MenuEntries(), Reports::MenuEntries(), ownRows()})
        table.insert(table.end(), part.begin(), part.end());
    return table;
}

void RegisterOpeners(const std::vector<MenuEntry>& table) {
    // Rows lacking a class name or a window function are skipped, as there is no name to register
    // or nothing to open.
    for (const MenuEntry& e : table)
        if (!e.windowClass.isEmpty() && e.window) Openers::Register(e.windowClass, e.window);
    registerHubWindows();
}

const std::vector<Panel>& Panels() {
    // The order here is the order of the selector buttons, while the number is the panel's
    // identity in control names and panel keys; that is why 8 can stand between 3 and 4. The
    // vector is static, so the returned reference stays valid after the call.
    static const std::vector<Panel> panels = {
        {1, "menu1_btn", "采购管理", "emblem-downloads"},
        {2, "menu2_btn", "销售管理", "mail-send"},
        {3, "menu3_btn", "库存管理", "emblem-package"},
        {8, "menu8_btn", "往来账务", "accessories-calculator"},
        {4, "menu4_btn", "统计报表", "applications-office"},
        {5, "menu5_btn", "日常管理", "appointment-new"},
        {6, "menu6_btn", "基础资料", "preferences-system"},
    };
    return panels;
}

}  // namespace MainMenu
