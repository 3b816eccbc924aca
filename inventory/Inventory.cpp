#include "inventory/Inventory.h"

#include "inventory/Cfkb.h"
#include "inventory/Kcbj.h"
#include "inventory/Kcdb.h"

namespace Inventory {

std::vector<MenuEntry> MenuEntries() {
    MenuEntry transfer;
    transfer.panel = QStringLiteral("3");
    transfer.control = QStringLiteral("btn_Menu3_Btn1");
    transfer.functionName = QStringLiteral("库存调拨");
    transfer.rights = {QStringLiteral("kcgl:1"), QStringLiteral("kcgl:8"), QStringLiteral("kcgl:12")};
    transfer.windowClass = Names::TF_Kcdb;
    transfer.window = [] { return static_cast<QWidget*>(F_Kcdb()); };
    transfer.icon = QStringLiteral("go-jump");
    // Entering, auditing or taking back an audit of splits and bundles each opens the window.
    MenuEntry cfkb = MenuRow(
        "3", "btn_Menu3_Btn2", "拆分、捆绑", "kcgl:5", Names::TF_Cfkb,
        [] { return static_cast<QWidget*>(F_Cfkb()); }, "edit-cut");
    cfkb.rights = {QStringLiteral("kcgl:5"), QStringLiteral("kcgl:11"), QStringLiteral("kcgl:15")};
    return {transfer, cfkb,
            MenuRow(
                "3", "btn_Menu3_Btn6", "库存报警查询", "kcgl:4", Names::TF_Kcbj,
                [] { return static_cast<QWidget*>(F_Kcbj()); }, "dialog-warning")};
}

}  // namespace Inventory
