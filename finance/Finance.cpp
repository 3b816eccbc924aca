#include "finance/Finance.h"

#include "core/CommSettings.h"
#include "finance/Wxcx.h"

namespace Finance {

std::vector<MenuEntry> MenuEntries() {
    MenuEntry wxcx = MenuRow(
        "4", "btn_Menu4_BtnC", "微信支付宝查询", "tjgl:13", Names::TF_Wxcx,
        [] { return static_cast<QWidget*>(F_Wxcx()); }, "view-list-details");
    // Only while scan-code payment is switched on.
    wxcx.shown = [] { return Comm::settings.scanPayOn(); };
    return {wxcx};
}

}  // namespace Finance
