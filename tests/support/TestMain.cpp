// The main of every test executable: a headless application, then GoogleTest.
#include <gtest/gtest.h>

#include "core/CommRights.h"
#include "mainwin/Loading.h"
#include "platform/Application.h"
#include "tests/support/DbFixture.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    // Real lengths would only make the tests slow: password hashing and the splash.
    Comm::SetPasswordIterations(1000);
    TF_Loading::setDuration(30);
    const int rc = RUN_ALL_TESTS();
    TestDb::cleanUp();
    return rc;
}
