#pragma once
// The database part of the test kit.
#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "tests/support/HomeFixture.h"

// Which database the tests run on: SQLite by default; PostgreSQL when VELMORA_TEST_PG holds a
// connection string such as "host=127.0.0.1 port=5432 user=velmora password=...".
namespace TestDb {
bool onPostgres();
// Makes the database refuse every `event` ("INSERT", "DELETE", ...) on `table` with an error, as a
// failing disk or a constraint would, until DropRefusal: a write that fails half-way. With `when`
// (a condition over NEW or OLD) only the rows it holds for are refused.
void RefuseWrites(const QString& name, const QString& table, const QString& event, const QString& when = {});
void DropRefusal(const QString& name, const QString& table);
}  // namespace TestDb

// HomeFixture plus a clean program state: the clock, every shared-state group and the kept windows
// are reset before and after each test, so no test sees another's leftovers.
class StateFixture : public HomeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    static void resetState();
};

// StateFixture plus a fresh working database of the chosen kind with the full schema and default rows,
// open on the main connection. The schema is built once per test executable and copied for each test.
class DbFixture : public StateFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes an empty account-set registry database reachable by DBO::ConnectAccountRegistry (on
    // SQLite the file is simply created on connect).
    void prepareRegistry();
    // Creates a further server database for this test with the given CREATE DATABASE options (dropped
    // after the test) and returns its name.
    QString createServerDatabase(const QString& suffix, const QString& options);

    // The operator `name` (number 100001) logged in with the administrator role, as the login leaves it.
    static void logIn(const QString& name = QStringLiteral("admin")) {
        Comm::adminSn = QStringLiteral("100001");
        Comm::adminName = name;
        Comm::roleSn = Comm::kAdminRoleSn;
    }

    // Statements that arrange rows and read them back.
    static void exec(const QString& sql, const DBO::Params& params = {}) { DBO::ExecSqlText(sql, params); }
    static QString value(const QString& sql, const DBO::Params& params = {}) {
        return DBO::QueryValue(sql, params);
    }
    static QString text(const QString& sql, const DBO::Params& params = {}) { return value(sql, params); }
    static int count(const QString& sql, const DBO::Params& params = {}) {
        return DBO::QueryInt(sql, params);
    }
    static double num(const QString& sql, const DBO::Params& params = {}) {
        return DBO::QueryDouble(sql, params);
    }

private:
    QString m_serverDb;
    QStringList m_extraDbs;
};

// Skips a test that only makes sense on one kind of database.
#define SKIP_ON_POSTGRES(why) \
    if (TestDb::onPostgres()) GTEST_SKIP() << why
#define SKIP_ON_SQLITE(why) \
    if (!TestDb::onPostgres()) GTEST_SKIP() << why
