#include "masterdata/MasterData.h"

#include "kit/WindowNames.h"
#include "masterdata/Ckgl.h"
#include "masterdata/GhsZhgl.h"
#include "masterdata/Ghsgl.h"
#include "masterdata/Ghsgl_Add.h"
#include "masterdata/Ghsgl_Modi.h"
#include "masterdata/Khgl.h"
#include "masterdata/Khgl_Modi.h"
#include "masterdata/Sptj.h"
#include "masterdata/Spxxgl.h"
#include "masterdata/Spxxgl_Add.h"
#include "masterdata/Tmdy.h"
#include "masterdata/User.h"
#include "masterdata/User2.h"
#include "masterdata/Ywygl.h"

namespace MasterData {

namespace {

// Warehouses and staff; the handling-staff picker has no button: the document windows open it by name.
void staffRows(std::vector<MenuEntry>& rows) {
    rows.push_back(MenuRow(
        "6", "btn_Menu6_Btn5", "仓库设置", "qtcz:5", Names::TF_Ckgl,
        [] { return static_cast<QWidget*>(F_Ckgl()); }, "system-file-manager"));
    rows.push_back(MenuRow(
        "6", "btn_Menu6_Btn7", "员工设置", "qtcz:4", Names::TF_User,
        [] { return static_cast<QWidget*>(F_User()); }, "user-info"));
    rows.push_back(MenuRow(
        "5", "btn_Menu5_Btn3", "业务员管理", "rcgl:2", Names::TF_Ywygl,
        [] { return static_cast<QWidget*>(F_Ywygl()); }, "x-office-address-book"));
    rows.push_back(MenuRow(
        "", "", "", nullptr, WindowNames::TF_User2, [] { return static_cast<QWidget*>(F_User2()); }, ""));
    // The label window's button is on the maintenance hub, which opens it by name.
    rows.push_back(MenuRow(
        "", "", "", nullptr, Names::TF_Tmdy, [] { return static_cast<QWidget*>(F_Tmdy()); }, ""));
}

// Suppliers and their account view. The supplier editors (the purchase windows), the customer list
// (the set-up guide) and the customer editor (the sales-return picker) have no button: opened by name.
void partnerRows(std::vector<MenuEntry>& rows) {
    rows.push_back(MenuRow(
        "6", "btn_Menu6_Btn2", "供货商设置", "qtcz:2", Names::TF_Ghsgl,
        [] { return static_cast<QWidget*>(F_Ghsgl()); }, "system-users"));
    rows.push_back(MenuRow(
        "5", "btn_Menu5_Btn1", "供货商管理", "rcgl:1", Names::TF_GhsZhgl,
        [] { return static_cast<QWidget*>(F_GhsZhgl()); }, "x-office-address-book"));
    rows.push_back(MenuRow(
        "", "", "", nullptr, WindowNames::TF_Ghsgl_Add, [] { return static_cast<QWidget*>(F_Ghsgl_Add()); },
        ""));
    rows.push_back(MenuRow(
        "", "", "", nullptr, WindowNames::TF_Ghsgl_Modi, [] { return static_cast<QWidget*>(F_Ghsgl_Modi()); },
        ""));
    rows.push_back(MenuRow(
        "", "", "", nullptr, Names::TF_Khgl, [] { return static_cast<QWidget*>(F_Khgl()); }, ""));
    rows.push_back(MenuRow(
        "", "", "", nullptr, Names::TF_Khgl_Modi, [] { return static_cast<QWidget*>(F_Khgl_Modi()); }, ""));
}

}  // namespace

FormBase* GoodsAddForm() { return F_Spxxgl_Add(); }

std::vector<MenuEntry> MenuEntries() {
    MenuEntry goods;
    goods.panel = QStringLiteral("6");
    goods.control = QStringLiteral("btn_Menu6_Btn1");
    goods.functionName = QStringLiteral("商品管理");
    goods.rights = {QStringLiteral("qtcz:1")};
    goods.windowClass = Names::TF_Spxxgl;
    goods.window = [] { return static_cast<QWidget*>(F_Spxxgl()); };
    goods.icon = QStringLiteral("emblem-package");
    std::vector<MenuEntry> rows{goods};
    rows.push_back(MenuRow(
        "6", "btn_Menu6_Btn6", "价格管理", "qtcz:11", Names::TF_Sptj,
        [] { return static_cast<QWidget*>(F_Sptj()); }, "accessories-calculator"));
    staffRows(rows);
    partnerRows(rows);
    return rows;
}

}  // namespace MasterData
