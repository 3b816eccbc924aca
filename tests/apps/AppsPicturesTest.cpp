#include <QWidget>

#include "platform/Timings.h"
#include "startup/Loading.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/UiScript.h"
#include "tests/support/WindowPictures.h"

namespace {

// The start-up's splash; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new window of the
// start-up gets its picture by a row below; the till's windows have their own table.
class AppsPicturesTest : public KitFixture {};

TEST_F(AppsPicturesTest, EveryWindowOpens) {
    // The splash closes itself when its steps are over: with the tests' short steps a loaded machine
    // could close it before its picture was taken.
    const int shortSplash = Timings::current().splashMs;
    Timings::current().splashMs = Timings().splashMs;
    const std::vector<WindowPicture> pictures = {
        {"TF_Loading", [] { return Owned(new TF_Loading); }},
    };
    TakePictures(pictures);
    Timings::current().splashMs = shortSplash;
    EXPECT_TRUE(ui->finished());
}

}  // namespace
