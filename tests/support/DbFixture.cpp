#include "tests/support/DbFixture.h"

#include <QDir>
#include <QFile>

#include "core/CommClock.h"
#include "core/DBO.h"
#include "core/DComm.h"
#include "platform/AppPaths.h"
#include "platform/ProgramExit.h"

namespace {

// The template database of this executable, built on first use.
QString templateDatabase() {
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty()) return path;
    AppPaths::setHome(dir.path());
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    DComm::EnsureDatabase();
    DBO::ExecSqlText(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    DBO::DisconnectDatabase();
    path = dir.path() + QStringLiteral("/data/jxc.db");
    return path;
}

}  // namespace

void HomeFixture::SetUp() {
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    AppPaths::setHome(m_home->path());
    Comm::Clock::reset();
    ProgramExit::reset();
    ProgramExit::setHandler([this](int code) { m_exits.push_back(code); });
    ui = std::make_unique<UiScript>();
}

void HomeFixture::TearDown() {
    ui.reset();
    ProgramExit::setHandler(nullptr);
    ProgramExit::reset();
    Comm::Clock::reset();
}

void DbFixture::SetUp() {
    const QString source = templateDatabase();
    HomeFixture::SetUp();
    QDir().mkpath(home() + QStringLiteral("/data"));
    ASSERT_TRUE(QFile::copy(source, home() + QStringLiteral("/data/jxc.db")));
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
}

void DbFixture::TearDown() {
    DBO::DisconnectDatabase();
    DBO::DisconnectAccountRegistry();
    HomeFixture::TearDown();
}
