// The main of every test executable: a headless application with short timings, then GoogleTest.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <QThreadPool>
#include <cstdio>
#include <string>

#include "platform/Application.h"
#include "platform/Timings.h"

namespace {
// Each test starts from the short timings: a test that lengthens one (a second program's lock wait)
// must not make every later test in the executable wait that long.
class ShortTimings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Timings::current() = Timings::shortened(); }
};

// --shard=i/n (CTest passes it): run only every n-th test, starting at the i-th. Chosen through the
// filter rather than GoogleTest's sharding variables, because those would reach the second programs
// some tests start from this executable and leave them without their one test.
bool selectShard(int& argc, char** argv) {
    int shard = 0, shards = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::sscanf(argv[i], "--shard=%d/%d", &shard, &shards) != 2) continue;
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
    if (shards < 1) return true;
    if (shard < 1 || shard > shards) return false;
    ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    std::string filter;
    int index = 0;
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t, ++index) {
            if (index % shards != shard - 1) continue;
            if (!filter.empty()) filter += ':';
            filter += std::string(suite.name()) + '.' + suite.GetTestInfo(t)->name();
        }
    }
    GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    if (!selectShard(argc, argv)) {
        std::fprintf(stderr, "--shard=i/n wants 1 <= i <= n\n");
        return 2;
    }
    Application app(argc, argv);
    // Real lengths would only make the tests slow (splash, password hashing, timers).
    Timings::current() = Timings::shortened();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShortTimings);
    // A grid cell clicked again opens its editor after the double-click time, which the harness
    // waits out; the tests' clicks come from one hand, never two apart by less than this.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(100);
    // Qt hands parts of each larger paint and image conversion to the global thread pool; with the
    // suite's executables running side by side, waking those threads cost more processor time than
    // they saved (about a sixth of a window test's).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    return RUN_ALL_TESTS();
}
