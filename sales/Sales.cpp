#include "sales/Sales.h"

#include "core/CommArgs.h"
#include "sales/Spxs.h"

namespace Sales {

std::vector<MenuEntry> MenuEntries() {
    MenuEntry sale;
    sale.panel = QStringLiteral("2");
    sale.control = QStringLiteral("btn_Menu2_Btn3");
    sale.functionName = QStringLiteral("批发销售");
    sale.rights = {QStringLiteral("xsgl:1"), QStringLiteral("xsgl:7"), QStringLiteral("xsgl:11")};
    // Opened from the menu, a new document starts on today even when dates carry over.
    sale.args = {{&Comm::argDocNo, QStringLiteral("0")}};
    sale.windowClass = Names::TF_Spxs;
    sale.window = [] { return static_cast<QWidget*>(F_Spxs()); };
    sale.icon = QStringLiteral("mail-send");
    return {sale};
}

}  // namespace Sales
