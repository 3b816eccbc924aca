/*
 * Gives each test its own program home, scripted UI and exit recorder.
 */
#include "tests/support/HomeFixture.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/AppPaths.h"
#include "platform/ProgramExit.h"

WithoutRootRights::WithoutRootRights() {
    if (::geteuid() == 0) m_dropped = ::seteuid(65534) == 0;
}

WithoutRootRights::~WithoutRootRights() {
    // Going on would run the remaining tests with lowered rights.
    if (m_dropped && ::seteuid(0) != 0) std::abort();
}

void HomeFixture::SetUp() {
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    AppPaths::setHome(m_home->path());
    ProgramExit::reset();
    ProgramExit::setHandler([this](int code) { m_exits.push_back(code); });
    ui = std::make_unique<UiScript>();
}

void HomeFixture::TearDown() {
    ui.reset();
    // The handler captures this fixture, so it must not outlive it.
    ProgramExit::setHandler(nullptr);
    ProgramExit::reset();
}
