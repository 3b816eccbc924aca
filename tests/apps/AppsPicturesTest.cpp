#include <QWidget>

#include "startup/Loading.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/UiScript.h"
#include "tests/support/WindowPictures.h"

namespace {

// The start-up's splash; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new window of the
// start-up gets its picture by a row below; the till's windows have their own table.
class AppsPicturesTest : public KitFixture {};

TEST_F(AppsPicturesTest, EveryWindowOpens) {
    const std::vector<WindowPicture> pictures = {
        {"TF_Loading", [] { return Owned(new TF_Loading); }},
    };
    TakePictures(pictures);
    EXPECT_TRUE(ui->finished());
}

}  // namespace
