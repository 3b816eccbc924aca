// The main of every test executable: a headless application with short timings, then GoogleTest.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>

#include "platform/Application.h"
#include "platform/Timings.h"

namespace {
// Each test starts from the short timings: a test that lengthens one (a second program's lock wait)
// must not make every later test in the executable wait that long.
class ShortTimings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Timings::current() = Timings::shortened(); }
};
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    // Real lengths would only make the tests slow (splash, password hashing, timers).
    Timings::current() = Timings::shortened();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShortTimings);
    // A grid cell clicked again opens its editor after the double-click time, which the harness
    // waits out; the tests' clicks come from one hand, never two apart by less than this.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(100);
    return RUN_ALL_TESTS();
}
