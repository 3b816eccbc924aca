// The main of every test executable: a headless application with short timings, then GoogleTest.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Timings.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    // Real lengths would only make the tests slow (splash, password hashing, timers).
    Timings::current() = Timings::shortened();
    return RUN_ALL_TESTS();
}
