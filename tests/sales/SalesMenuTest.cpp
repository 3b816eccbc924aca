#include <gtest/gtest.h>

#include "core/state/CommSettings.h"
#include "sales/Sales.h"
#include "sales/Spck.h"
#include "sales/Xsth.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/MenuRows.h"

namespace {

class SalesMenuTest : public SalesFixture {};

// The sales panel's rows of the customer return and of the goods issue, the row shown only with
// goods issues on.
TEST_F(SalesMenuTest, RowsOpenTheirWindowsWithAnyOfTheirRights) {
    ExpectMenuRows(
        Sales::MenuEntries(),
        {
            {"btn_Menu2_Btn4", "2", "销售退货", {"xsgl:2", "xsgl:8", "xsgl:12"}, [] { return F_Xsth(); }},
            {"btn_Menu2_Btn8",
             "2",
             "商品出库",
             {"xsgl:9", "xsgl:10", "xsgl:13"},
             [] { return F_Spck(); },
             &Comm::csSpck},
        });
}

}  // namespace
