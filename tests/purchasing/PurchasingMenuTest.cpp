#include <gtest/gtest.h>

#include "core/state/CommSettings.h"
#include "purchasing/Cgrk.h"
#include "purchasing/Cgth.h"
#include "purchasing/Purchasing.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/MenuRows.h"

namespace {

class PurchasingMenuTest : public PurchaseFixture {};

// The purchase panel's rows of the return and of the goods receipt, the receipt's row shown only with
// goods receipts on.
TEST_F(PurchasingMenuTest, RowsOpenTheirWindowsWithAnyOfTheirRights) {
    ExpectMenuRows(
        Purchasing::MenuEntries(),
        {
            {"btn_Menu1_Btn2", "1", "采购退货", {"cggl:2", "cggl:7", "cggl:11"}, [] { return F_Cgth(); }},
            {"btn_Menu1_Btn6",
             "1",
             "商品入库",
             {"cggl:8", "cggl:9", "cggl:12"},
             [] { return F_Cgrk(); },
             &Comm::csSprk},
        });
}

}  // namespace
