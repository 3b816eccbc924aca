#include <gtest/gtest.h>

#include "finance/Finance.h"
#include "finance/Wxcx.h"
#include "tests/finance/WxcxFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The finance windows on the fixture's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
class FinancePicturesTest : public WxcxFixture {};

TEST_F(FinancePicturesTest, EveryWindowOpens) {
    TakePictures({
        {"TF_Wxcx", [] { return F_Wxcx(); }},
    });
}

}  // namespace
