#include "reports/Reports.h"

#include "kit/WindowNames.h"
#include "reports/Bbsj.h"
#include "reports/Djcx.h"
#include "reports/ReportDesigner.h"

namespace Reports {

std::vector<MenuEntry> MenuEntries() {
    return {
        MenuRow(
            "top", "btn_Djcx", "单据查询", "tjgl:11", Names::TF_Djcx,
            [] { return static_cast<QWidget*>(F_Djcx()); }, "edit-find"),
        MenuRow(
            "", "", "", nullptr, WindowNames::TF_Bbsj, [] { return static_cast<QWidget*>(F_Bbsj()); }, ""),
        MenuRow(
            "", "", "", nullptr, WindowNames::TF_ReportDesigner,
            [] { return static_cast<QWidget*>(F_ReportDesigner()); }, ""),
    };
}

}  // namespace Reports
