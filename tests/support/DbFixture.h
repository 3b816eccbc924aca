#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "tests/support/UiScript.h"

// Which database the tests run on: SQLite by default; PostgreSQL when VELMORA_TEST_PG holds a
// connection string such as "host=127.0.0.1 port=5432 user=velmora password=...".
namespace TestDb {
bool onPostgres();
// Drops what this executable made on the server (called once after all tests).
void cleanUp();
}  // namespace TestDb

// A temporary program home, a scripted UI, a settable clock and a recorded program exit.
class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const { return m_home->path(); }
    // Exit codes the code under test asked for (ProgramExit::terminate), in order.
    const std::vector<int>& exitRequests() const { return m_exits; }

    std::unique_ptr<UiScript> ui;

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::vector<int> m_exits;
};

// HomeFixture plus a fresh working database of the chosen kind with the full schema and default rows,
// open on the main connection. The schema is built once per test executable and copied for each test.
class DbFixture : public HomeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes an empty account-set registry database reachable by DBO::ConnectAccountRegistry (on
    // SQLite the file is simply created on connect).
    void prepareRegistry();

private:
    QString m_serverDb;
};

// Skips a test that only makes sense on one kind of database.
#define SKIP_ON_POSTGRES(why) \
    if (TestDb::onPostgres()) GTEST_SKIP() << why
#define SKIP_ON_SQLITE(why) \
    if (!TestDb::onPostgres()) GTEST_SKIP() << why
