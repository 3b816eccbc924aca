/*
 * Checks how account sets are created, changed, made default and removed. The fixture opens the
 * registry beside the working database and puts goods G1 in the latter, as a marker that must stay
 * there and not turn up in a new set. The tests call the AccountSets routines, then look at the
 * registry rows through the Zt queries and at a set's own database through a separate probe
 * connection. The registry has to be connected before its tables are ensured, and the tests start
 * from a built-in set numbered 100001.
 */
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/AccountSets.h"
#include "core/schema/DComm.h"
#include "platform/AppPaths.h"
#include "tests/support/DbFixture.h"

namespace {

class AccountSetsTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        prepareRegistry();
        DBO::ConnectAccountRegistry();
        DComm::EnsureAccountRegistry();
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('G1', '毛巾')"));
    }
    void TearDown() override {
        DBO::DisconnectAccountRegistry();
        DbFixture::TearDown();
    }
    // Two queries, so that zero defaults or two of them yield a text that matches no set number
    // and fails the comparison, instead of quietly returning the first row.
    static QString defaults() {
        return DBO::OpenSelectSqlZt(
                   QStringLiteral("SELECT zt_sn FROM jxc_xtzt WHERE zt_default = 1 ORDER BY id"))
                           .data.size() == 1
                   ? DBO::QueryValueZt(QStringLiteral("SELECT zt_sn FROM jxc_xtzt WHERE zt_default = 1"))
                   : QStringLiteral("not exactly one");
    }
    // A number that is not registered gives 0, which the tests use as the sign that the row is
    // gone.
    static int idOf(const QString& sn) {
        return DBO::QueryValueZt(QStringLiteral("SELECT id FROM jxc_xtzt WHERE zt_sn = ?"), {sn}).toInt();
    }
    // Runs `count` on the set's own database; -1 when it cannot be opened.
    static int countInSet(const QString& dbName, const QString& sql) {
        const InstallSettings s = InstallSettings::load();
        // Stays -1 when the query fails or returns no row as well, so an expected count of 0 also
        // proves that the database opened and has the table.
        int n = -1;
        {
            // The handle and the query live in an inner block because Qt wants them destroyed
            // before removeDatabase is called on their connection name.
            QSqlDatabase db = QSqlDatabase::addDatabase(
                s.isPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                QStringLiteral("set_probe"));
            if (s.isPostgres()) {
                db.setHostName(s.host);
                db.setPort(s.port);
                db.setUserName(s.user);
                db.setPassword(s.password);
                db.setDatabaseName(DBO::ServerDatabaseName(dbName, s));
            } else {
                db.setDatabaseName(AppPaths::path(QStringLiteral("data/")) + dbName);
                // Without read-only mode SQLite would create a missing file on opening, and the
                // probe itself would bring back the database of a removed set.
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            }
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next()) n = q.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("set_probe"));
        return n;
    }
};

TEST_F(AccountSetsTest, ANewDefaultSetHasOnlyDefaultRowsAndLeavesTheWorkingDatabaseAlone) {
    const QString sn = AccountSets::Create(QStringLiteral("分店"), QStringLiteral("二号店"), true, false);
    EXPECT_EQ(sn, QStringLiteral("100002"));
    // The new set must have taken the flag from the old default; with both flagged, defaults()
    // would return its mismatch text.
    EXPECT_EQ(defaults(), sn);
    const DBO::Rows r = DBO::OpenSelectSqlZt(QStringLiteral("SELECT * FROM jxc_xtzt WHERE zt_sn = ?"), {sn});
    EXPECT_EQ(r.text(0, QStringLiteral("zt_dbname")), QStringLiteral("jxc_100002.db"));
    EXPECT_EQ(r.text(0, QStringLiteral("zt_dbpwd")), QString());
    const QString dbName = AccountSets::DbFileName(sn);
    EXPECT_EQ(countInSet(dbName, QStringLiteral("SELECT count(*) FROM jxc_goods WHERE g_sn = 'G1'")), 0);
    EXPECT_EQ(countInSet(dbName, QStringLiteral("SELECT count(*) FROM jxc_admin")), 1);
    EXPECT_EQ(countInSet(dbName, QStringLiteral("SELECT count(*) FROM jxc_xtcs")), 1);
    EXPECT_TRUE(DBO::RowExists(QStringLiteral("SELECT id FROM jxc_goods WHERE g_sn = 'G1'")));

    // Made non-default again, the set leaves no default: the built-in set takes it.
    AccountSets::Modify(idOf(sn), QStringLiteral("分店"), QString(), false, false);
    // Called while no row is flagged, which is the state the Modify above leaves behind.
    AccountSets::SetDefaultZT();
    EXPECT_EQ(defaults(), QStringLiteral("100001"));

    AccountSets::Remove(idOf(sn));
    EXPECT_EQ(idOf(sn), 0);
    EXPECT_EQ(countInSet(dbName, QStringLiteral("SELECT count(*) FROM jxc_admin")), -1);
    if (!TestDb::onPostgres()) {
        EXPECT_FALSE(QFileInfo::exists(AppPaths::path(QStringLiteral("data/")) + dbName));
    }
}

// The row goes first, so a set is never listed without its data; a file left behind is reported.
TEST_F(AccountSetsTest, ASetWhoseFileCannotGoIsUnlistedAndTheFileReported) {
    SKIP_ON_POSTGRES("a set's database is a file only on SQLite");
    const QString sn = AccountSets::Create(QStringLiteral("分店"), QString(), false, false);
    const QString data = AppPaths::path(QStringLiteral("data"));
    const QString file = data + QLatin1Char('/') + AccountSets::DbFileName(sn);
    QString left;
    {
        WithoutRootRights unprivileged;
        // Deleting a file needs write permission on its directory, so this makes the removal fail
        // while the file stays readable. Root ignores these bits, hence the dropped rights around
        // it.
        QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner);
        left = AccountSets::Remove(idOf(sn));
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(idOf(sn), 0);
    EXPECT_TRUE(QFileInfo::exists(file));
    // DbFileName is asked after the row is gone and must still give the name used in the message.
    EXPECT_EQ(
        left,
        QStringLiteral("帐套已删除，但其数据库“%1”未能删除，请手工删除！").arg(AccountSets::DbFileName(sn)));
}

TEST_F(AccountSetsTest, TheDatabaseInUseIsNeverRemoved) {
    // The refusal must come before the first deletion: both the goods and the registry row are
    // looked up afterwards.
    EXPECT_THROW(AccountSets::Remove(idOf(QStringLiteral("100001"))), Comm::Refusal);
    EXPECT_TRUE(DBO::RowExists(QStringLiteral("SELECT id FROM jxc_goods WHERE g_sn = 'G1'")));
    EXPECT_GT(idOf(QStringLiteral("100001")), 0);
}

}  // namespace
