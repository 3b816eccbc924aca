#include <gtest/gtest.h>

#include "core/CommArgs.h"
#include "inventory/Inventory.h"
#include "inventory/Kcbj.h"
#include "inventory/Kcbj_Modi.h"
#include "tests/inventory/InventoryFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The stock windows on the fixture's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
class InventoryPicturesTest : public InventoryFixture {};

TEST_F(InventoryPicturesTest, EveryWindowOpens) {
    TakePictures({
        {"TF_Kcbj", [] { return F_Kcbj(); }},
        {"TF_Kcbj_Modi",
         [] {
             Comm::argGoodsSn = QStringLiteral("A1");
             return F_Kcbj_Modi();
         }},
    });
}

}  // namespace
