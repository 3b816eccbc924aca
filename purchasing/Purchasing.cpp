#include "purchasing/Purchasing.h"

#include "core/CommArgs.h"
#include "purchasing/Cgjh.h"
#include "purchasing/Cgth.h"

namespace Purchasing {

std::vector<MenuEntry> MenuEntries() {
    MenuEntry receipt;
    receipt.panel = QStringLiteral("1");
    receipt.control = QStringLiteral("btn_Menu1_Btn1");
    receipt.functionName = QStringLiteral("采购进货");
    receipt.rights = {QStringLiteral("cggl:1"), QStringLiteral("cggl:6"), QStringLiteral("cggl:10")};
    // Opened from the menu, a new document starts on today even when dates carry over.
    receipt.args = {{&Comm::argDocNo, QStringLiteral("0")}};
    receipt.windowClass = Names::TF_Cgjh;
    receipt.window = [] { return static_cast<QWidget*>(F_Cgjh()); };
    receipt.icon = QStringLiteral("emblem-downloads");
    MenuEntry ret;
    ret.panel = QStringLiteral("1");
    ret.control = QStringLiteral("btn_Menu1_Btn2");
    ret.functionName = QStringLiteral("采购退货");
    ret.rights = {QStringLiteral("cggl:2"), QStringLiteral("cggl:7"), QStringLiteral("cggl:11")};
    ret.windowClass = Names::TF_Cgth;
    ret.window = [] { return static_cast<QWidget*>(F_Cgth()); };
    ret.icon = QStringLiteral("edit-undo");
    return {receipt, ret};
}

}  // namespace Purchasing
