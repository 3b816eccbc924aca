#include "members/Members.h"

#include "members/Hygl.h"
#include "members/Hyksz.h"

namespace Members {

namespace {

MenuEntry row(const char* panel, const char* control, const char* function, const char* right,
              const WindowName& windowClass, std::function<QWidget*()> window, const char* icon) {
    MenuEntry e;
    e.panel = QString::fromLatin1(panel);
    e.control = QString::fromLatin1(control);
    e.functionName = QString::fromUtf8(function);
    e.rights = {QString::fromLatin1(right)};
    e.windowClass = windowClass;
    e.window = std::move(window);
    e.icon = QString::fromLatin1(icon);
    return e;
}

}  // namespace

std::vector<MenuEntry> MenuEntries() {
    const auto members = [] { return static_cast<QWidget*>(F_Hygl()); };
    const auto settings = [] { return static_cast<QWidget*>(F_Hyksz()); };
    // The daily panel's row is the one the right-hand shortcuts run.
    return {
        row("5", "btn_Menu5_Btn8", "会员管理", "rcgl:5", Names::TF_Hygl, members, "contact-new"),
        row("6", "btn_Menu6_Btn8", "会员管理", "qtcz:10", Names::TF_Hygl, members, "contact-new"),
        row("5", "btn_Menu5_Btn5", "会员卡设置", "rcgl:3", Names::TF_Hyksz, settings, "preferences-other"),
        row("6", "btn_Menu6_Btn10", "会员卡设置", "qtcz:3", Names::TF_Hyksz, settings, "preferences-other")};
}

}  // namespace Members
