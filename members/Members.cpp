/*
 * Supplies the menu rows that lead to three member windows, each reachable from two menus.
 */
#include "members/Members.h"

#include "members/Hygl.h"
#include "members/Hyksz.h"
#include "members/Pfzw.h"

namespace Members {

std::vector<MenuEntry> MenuEntries() {
    // The rows receive functions, not windows, so the F_ function runs only when its lambda is
    // called. The casts give the three openers the same return type, QWidget*.
    const auto members = [] { return static_cast<QWidget*>(F_Hygl()); };
    const auto settings = [] { return static_cast<QWidget*>(F_Hyksz()); };
    const auto accounts = [] { return static_cast<QWidget*>(F_Pfzw()); };
    // The daily panel's row is the one the right-hand shortcuts run.
    return {MenuRow("5", "btn_Menu5_Btn8", "会员管理", "rcgl:5", Names::TF_Hygl, members, "contact-new"),
            MenuRow("6", "btn_Menu6_Btn8", "会员管理", "qtcz:10", Names::TF_Hygl, members, "contact-new"),
            MenuRow("5", "btn_Menu5_Btn5", "会员卡设置", "rcgl:3", Names::TF_Hyksz, settings,
                    "preferences-other"),
            MenuRow("6", "btn_Menu6_Btn10", "会员卡设置", "qtcz:3", Names::TF_Hyksz, settings,
                    "preferences-other"),
            MenuRow("2", "btn_Menu2_Btn5", "会员账务", "xsgl:3", Names::TF_Pfzw, accounts,
                    "x-office-spreadsheet"),
            MenuRow("4", "btn_Menu4_Btn6", "批发会员账务", "tjgl:4", Names::TF_Pfzw, accounts,
                    "x-office-spreadsheet")};
}

}  // namespace Members
