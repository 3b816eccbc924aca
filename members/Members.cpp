#include "members/Members.h"

#include "members/Hygl.h"
#include "members/Hyksz.h"

namespace Members {

std::vector<MenuEntry> MenuEntries() {
    const auto members = [] { return static_cast<QWidget*>(F_Hygl()); };
    const auto settings = [] { return static_cast<QWidget*>(F_Hyksz()); };
    // The daily panel's row is the one the right-hand shortcuts run.
    return {MenuRow("5", "btn_Menu5_Btn8", "会员管理", "rcgl:5", Names::TF_Hygl, members, "contact-new"),
            MenuRow("6", "btn_Menu6_Btn8", "会员管理", "qtcz:10", Names::TF_Hygl, members, "contact-new"),
            MenuRow("5", "btn_Menu5_Btn5", "会员卡设置", "rcgl:3", Names::TF_Hyksz, settings,
                    "preferences-other"),
            MenuRow("6", "btn_Menu6_Btn10", "会员卡设置", "qtcz:3", Names::TF_Hyksz, settings,
                    "preferences-other")};
}

}  // namespace Members
