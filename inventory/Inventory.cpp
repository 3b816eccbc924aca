#include "inventory/Inventory.h"

#include "inventory/Bsby.h"
#include "inventory/Cfkb.h"
#include "inventory/Kcbj.h"
#include "inventory/Kccx.h"
#include "inventory/Kcdb.h"
#include "inventory/Kcpd.h"
#include "inventory/Qcjz.h"
#include "kit/WindowNames.h"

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
    // Entering, auditing or taking back an audit of losses and overflows each opens the window.
    MenuEntry bsby = MenuRow(
        "3", "btn_Menu3_Btn3", "库存报损报溢", "kcgl:3", Names::TF_Bsby,
        [] { return static_cast<QWidget*>(F_Bsby()); }, "edit-delete");
    bsby.rights = {QStringLiteral("kcgl:3"), QStringLiteral("kcgl:10"), QStringLiteral("kcgl:14")};
    // Entering, auditing or taking back counts each opens the window.
    MenuEntry count = MenuRow(
        "3", "btn_Menu3_Btn4", "库存盘点", "kcgl:2", Names::TF_Kcpd,
        [] { return static_cast<QWidget*>(F_Kcpd()); }, "edit-find");
    count.rights = {QStringLiteral("kcgl:2"), QStringLiteral("kcgl:9"), QStringLiteral("kcgl:13")};
    std::vector<MenuEntry> rows{transfer, cfkb, bsby, count,
                                MenuRow(
                                    "3", "btn_Menu3_Btn6", "库存报警查询", "kcgl:4", Names::TF_Kcbj,
                                    [] { return static_cast<QWidget*>(F_Kcbj()); }, "dialog-warning")};
    // The stock query from five places, each with its own right and name in the refusal; the sales and
    // daily panels show it as their warehouse picture.
    const struct {
        const char* panel;
        const char* control;
        const char* function;
        const char* right;
        const char* caption;
    } stockQueries[] = {
        {"1", "btn_Menu1_Btn5", "当前库存查询", "cggl:5", "当前库存查询"},
        {"3", "btn_Menu3_Btn5", "库存变动情况", "kcgl:6", "库存变动情况"},
        {"4", "btn_Menu4_Btn5", "库存变动查询", "tjgl:7", "库存变动查询"},
        {"2", "img_Menu2_Cangku", "当前库存查询", "xsgl:5", "仓库"},
        {"5", "img_Menu5_Cangku", "当前库存查询", "rcgl:10", "仓库"},
    };
    for (const auto& q : stockQueries) {
        MenuEntry e = MenuRow(
            q.panel, q.control, q.function, q.right, Names::TF_Kccx,
            [] { return static_cast<QWidget*>(F_Kccx()); }, "system-search");
        e.caption = QString::fromUtf8(q.caption);
        rows.push_back(e);
    }
    // The opening-stock workbench has no button: the maintenance hub and the guide open it by name.
    rows.push_back(MenuRow(
        "", "", "", nullptr, WindowNames::TF_Qcjz, [] { return static_cast<QWidget*>(F_Qcjz()); }, ""));
    return rows;
}

}  // namespace Inventory
