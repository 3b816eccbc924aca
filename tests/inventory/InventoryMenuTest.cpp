#include <gtest/gtest.h>

#include "inventory/Bsby.h"
#include "inventory/Cfkb.h"
#include "inventory/Inventory.h"
#include "inventory/Kcdb.h"
#include "inventory/Kcpd.h"
#include "tests/inventory/TransferFixture.h"
#include "tests/support/MenuRows.h"

namespace {

class InventoryMenuTest : public TransferFixture {};

// The stock panel's document rows; opened from the business analysis, the transfer and the loss and
// overflow window show their pending documents.
TEST_F(InventoryMenuTest, RowsOpenTheirWindowsWithAnyOfTheirRights) {
    ExpectMenuRows(Inventory::MenuEntries(),
                   {{"btn_Menu3_Btn1", "3", "库存调拨", "kcgl:1 kcgl:8 kcgl:12", F_Kcdb, nullptr, true},
                    {"btn_Menu3_Btn2", "3", "拆分、捆绑", "kcgl:5 kcgl:11 kcgl:15", F_Cfkb, nullptr, false,
                     "商品拆分捆绑"},
                    {"btn_Menu3_Btn3", "3", "库存报损报溢", "kcgl:3 kcgl:10 kcgl:14", F_Bsby, nullptr, true},
                    {"btn_Menu3_Btn4", "3", "库存盘点", "kcgl:2 kcgl:9 kcgl:13", F_Kcpd}});
}

}  // namespace
