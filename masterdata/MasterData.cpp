#include "masterdata/MasterData.h"

#include "masterdata/Spxxgl.h"

namespace MasterData {

std::vector<MenuEntry> MenuEntries() {
    MenuEntry goods;
    goods.panel = QStringLiteral("6");
    goods.control = QStringLiteral("btn_Menu6_Btn1");
    goods.functionName = QStringLiteral("商品管理");
    goods.rights = {QStringLiteral("qtcz:1")};
    goods.windowClass = QStringLiteral("TF_Spxxgl");
    goods.window = [] { return static_cast<QWidget*>(F_Spxxgl()); };
    goods.icon = QStringLiteral("emblem-package");
    return {goods};
}

}  // namespace MasterData
