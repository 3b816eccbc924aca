#include "inventory/Inventory.h"

#include "inventory/Kcbj.h"

namespace Inventory {

std::vector<MenuEntry> MenuEntries() {
    return {MenuRow(
        "3", "btn_Menu3_Btn6", "库存报警查询", "kcgl:4", Names::TF_Kcbj,
        [] { return static_cast<QWidget*>(F_Kcbj()); }, "dialog-warning")};
}

}  // namespace Inventory
