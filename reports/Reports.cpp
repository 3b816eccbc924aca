#include "reports/Reports.h"

#include "kit/WindowNames.h"
#include "reports/Bbsj.h"
#include "reports/ReportDesigner.h"

namespace Reports {

std::vector<MenuEntry> MenuEntries() {
    return {
        MenuRow(
            "", "", "", nullptr, WindowNames::TF_Bbsj, [] { return static_cast<QWidget*>(F_Bbsj()); }, ""),
        MenuRow(
            "", "", "", nullptr, WindowNames::TF_ReportDesigner,
            [] { return static_cast<QWidget*>(F_ReportDesigner()); }, ""),
    };
}

}  // namespace Reports
