/*
 * Drives backup, purge and restore against the working database of DbFixture, writing files to a
 * folder made afresh for each test. A typical test adds goods rows, takes a backup, changes the
 * rows and then checks which of them are there, so the rows tell whether a restore happened.
 * BackupDatabase and RestoreDatabase report through an Outcome with ok, reason and path.
 * Comm::Clock supplies the stamp in a backup's name, so tests that expect an exact name set the
 * clock first. A refused or broken restore must leave the working rows as they were, and a failed
 * backup must leave no file.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <filesystem>

#include "core/database/DBO.h"
#include "core/database/DialectSearch.h"
#include "core/schema/DComm.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "tests/support/DbFixture.h"

namespace {

class DatabaseBackupTest : public DbFixture {
protected:
    // A fatal failure here keeps the test body from running, so no test works with a folder that
    // could not be created.
    void SetUp() override {
        DbFixture::SetUp();
        ASSERT_TRUE(m_folder.isValid());
    }
    QString folder() const { return m_folder.path(); }

    static void addGoods(const QString& sn) {
        // Number and name get the same text, so one string is enough to add a row and to find it
        // again.
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name) VALUES (?, ?)"), {sn, sn});
    }
    static bool hasGoods(const QString& sn) {
        // Asks through the working connection, so after a restore it also shows that this
        // connection sees the new content.
        return DBO::RowExists(QStringLiteral("SELECT id FROM jxc_goods WHERE g_sn = ?"), {sn});
    }
    // Writes a file aged `days` days (by its last write).
    void plantFile(const QString& name, int days) const {
        QFile f(QDir(folder()).filePath(name));
        // An ASSERT in a helper ends only the helper. The test goes on and then fails on the file
        // it misses.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();  // a write flushed later would stamp the file again
        // The age counts from Comm::Clock, not from the system time, so a test that sets the clock
        // must do it before planting files.
        ASSERT_TRUE(f.setFileTime(Comm::Clock::now().addDays(-days), QFileDevice::FileModificationTime));
    }
    // Hidden files are listed too, so a leftover temporary with a leading dot would show. Sorting
    // by name makes whole lists comparable.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private:
    // Removes the folder and what is in it when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST(BackupNameRule, NamesAndRecognisesBackupFiles) {
    using DatabaseBackup::FileName;
    // The stamp follows the stem with no separator: "Shop1" and the year 21 run together as
    // "Shop121", then month, day, hour, minute and second follow with two digits each.
    EXPECT_EQ(FileName(QStringLiteral("Shop1"), QDateTime(QDate(2021, 8, 9), QTime(14, 5, 9))),
              QStringLiteral("Shop121_08_09_14_05_09.DAT"));
    EXPECT_EQ(FileName(Comm::kAccountSetName, QDateTime(QDate(2022, 3, 1), QTime(8, 30, 0))),
              QStringLiteral("Velmora用品进销存22_03_01_08_30_00.DAT"));
    // Slash and backslash turn into underscores while dots stay, so "../a/b\c" becomes ".._a_b_c".
    // The result is one file name and cannot lead out of the backup folder.
    EXPECT_EQ(FileName(QStringLiteral("../a/b\\c"), QDateTime(QDate(2021, 8, 9), QTime(14, 5, 9))),
              QStringLiteral(".._a_b_c21_08_09_14_05_09.DAT"));
    // The rule covers the whole name: some stem, a stamp of six numbers that form a real date and
    // time, and the extension in upper or lower case. The name with "14_05" at its end fails
    // because its stamp has only five numbers, and ".DAT.tmp" fails because something follows the
    // extension.
    const struct {
        const char* name;
        bool follows;
    } cases[] = {
        {"Shop121_08_09_14_05_09.DAT", true},      {"Velmora用品进销存(数据结算)22_03_01_08_30_00.DAT", true},
        {"a99_12_31_23_59_59.dat", true},          {"21_08_09_14_05_09.DAT", false},  // no stem
        {"Shop121_13_09_14_05_09.DAT", false},                                        // month 13
        {"Shop121_08_09_24_05_09.DAT", false},                                        // hour 24
        {"Shop121_08_09_14_05_09.DAT.tmp", false}, {"notes.DAT", false},
        {"Shop121_08_09_14_05.DAT", false},
    };
    // The names are read as UTF-8 because one stem is Chinese. A failing case prints its name.
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseBackup::FollowsNameRule(QString::fromUtf8(c.name)), c.follows) << c.name;
}

TEST_F(DatabaseBackupTest, PurgeDeletesOnlyOldFilesThatFollowTheRule) {
    // Of the four files only this one meets both conditions for a limit of 7 days: its name
    // follows the rule and it is 8 days old.
    plantFile(QStringLiteral("Shop121_08_01_10_00_00.DAT"), 8);
    plantFile(QStringLiteral("Shop121_08_06_10_00_00.DAT"), 3);
    // Old enough, but it has no stamp, so it may be the user's own file and has to stay.
    plantFile(QStringLiteral("notes.DAT"), 30);
    // Old and properly stamped, but the extension is not that of a backup.
    plantFile(QStringLiteral("Shop121_07_01_10_00_00.txt"), 30);
    // Zero days means no purging, not "delete everything older than now": even the files aged 30
    // days stay.
    EXPECT_EQ(DatabaseBackup::PurgeOldBackups(folder(), 0), 0);
    EXPECT_EQ(files().size(), 4);
    // The return value is the number of files deleted.
    EXPECT_EQ(DatabaseBackup::PurgeOldBackups(folder(), 7), 1);
    // Upper-case letters sort before lower-case ones, so the Shop files come before notes.DAT.
    EXPECT_EQ(files(),
              QStringList({QStringLiteral("Shop121_07_01_10_00_00.txt"),
                           QStringLiteral("Shop121_08_06_10_00_00.DAT"), QStringLiteral("notes.DAT")}));
}

TEST_F(DatabaseBackupTest, BackupIsASoundCopyOfCommittedRowsUnderTheRuleName) {
    Comm::Clock::set(QDateTime(QDate(2021, 8, 9), QTime(14, 5, 9)));
    addGoods(QStringLiteral("G1"));
    // Under this mask a plainly created file would get mode 0644, so the 0600 expected below must
    // come from the backup code. The mask belongs to the whole process and is therefore put back
    // right after the call, before an assertion can leave the test.
    const mode_t mask = ::umask(022);  // a mask that leaves new files readable by all
    const DatabaseBackup::Outcome o = DatabaseBackup::BackupDatabase(folder(), QStringLiteral("Shop1"));
    ::umask(mask);
    ASSERT_TRUE(o.ok) << o.reason.toStdString();
    // It holds the operators' hashes and the peers' secrets: its owner's alone.
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(o.path.toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(o.path, QDir(folder()).filePath(QStringLiteral("Shop121_08_09_14_05_09.DAT")));
    EXPECT_EQ(files(), QStringList{QStringLiteral("Shop121_08_09_14_05_09.DAT")});  // no temporary left
    // What BackupDatabase writes must pass the check that RestoreDatabase's callers rely on.
    EXPECT_TRUE(DatabaseBackup::IsBackupOfThisSystem(o.path));

    // A second backup in the same second replaces the first.
    addGoods(QStringLiteral("G2"));
    // The clock was set once, so the second backup gets the same name. It has to succeed although
    // that file exists, and the count below shows no second file beside it.
    ASSERT_TRUE(DatabaseBackup::BackupDatabase(folder(), QStringLiteral("Shop1")).ok);
    EXPECT_EQ(files().size(), 1);
}

TEST_F(DatabaseBackupTest, BackupTakenWhileAnotherConnectionWritesHoldsOnlyCommittedRows) {
    SKIP_ON_POSTGRES("the second writer shares the SQLite file");
    addGoods(QStringLiteral("COMMITTED"));
    // The path of the working database, so that the second connection opens the same file and not
    // a copy.
    const QString file = QSqlDatabase::database(DBO::kMain).databaseName();
    {
        // The handles and queries live in this block because QSqlDatabase::removeDatabase may only
        // be called once none of them is left.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_writer"));
        other.setDatabaseName(file);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // IMMEDIATE takes SQLite's write lock at once, so the backup below runs while another
        // writer is in the middle of its transaction.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('OPEN', 'OPEN')")));
        // Taken between the INSERT and the COMMIT of the other connection: 'OPEN' exists at this
        // moment but is not committed.
        const DatabaseBackup::Outcome o = DatabaseBackup::BackupDatabase(folder(), QStringLiteral("S"));
        // The transaction is ended and the connection closed before the outcome is asserted, so a
        // failed backup does not leave the file locked for the clean-up.
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
        q.finish();
        other.close();
        ASSERT_TRUE(o.ok) << o.reason.toStdString();

        QSqlDatabase copy =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy_reader"));
        copy.setDatabaseName(o.path);
        ASSERT_TRUE(copy.open());
        QSqlQuery r(copy);
        // integrity_check answers with the single row "ok" when the file is sound, and otherwise
        // with a list of problems.
        ASSERT_TRUE(r.exec(QStringLiteral("PRAGMA integrity_check")) && r.next());
        EXPECT_EQ(r.value(0).toString(), QStringLiteral("ok"));
        ASSERT_TRUE(r.exec(QStringLiteral("SELECT g_sn FROM jxc_goods WHERE g_sn IN ('COMMITTED', 'OPEN')")));
        QStringList seen;
        while (r.next()) seen << r.value(0).toString();
        // 'OPEN' has been committed in the working file by now, but the copy was made earlier and
        // must not hold it.
        EXPECT_EQ(seen, QStringList{QStringLiteral("COMMITTED")});
        r.finish();
        copy.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other_writer"));
    QSqlDatabase::removeDatabase(QStringLiteral("copy_reader"));
}

TEST_F(DatabaseBackupTest, AFailedBackupReportsWhyAndLeavesNoFile) {
    // The folder is not created on demand. A wrong path has to be reported, with a fixed text.
    const DatabaseBackup::Outcome missing =
        DatabaseBackup::BackupDatabase(folder() + QStringLiteral("/gone"), QStringLiteral("S"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.reason, QStringLiteral("备份文件夹不存在！"));

    // A folder nobody may write into: the copy fails and nothing carries a backup name.
    QDir(folder()).mkdir(QStringLiteral("locked"));
    const QString locked = QDir(folder()).filePath(QStringLiteral("locked"));
    // Read and enter, but no write permission for anyone, so no file can be created inside.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    // Declared outside the block so the outcome can be checked after the rights have been given
    // back.
    DatabaseBackup::Outcome refused;
    {
        // Root is not bound by permission bits, so without lowering the rights this backup would
        // succeed when the tests run as root.
        WithoutRootRights lower;
        refused = DatabaseBackup::BackupDatabase(locked, QStringLiteral("S"));
    }
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.reason.isEmpty());
    // Hidden files are included, so an abandoned temporary copy would fail the test as well.
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DatabaseBackupTest, RestoreRefusesAFileThatIsNoBackupOfThisSystem) {
    addGoods(QStringLiteral("KEEP"));
    // The name follows the rule on purpose: the refusal has to come from the content.
    const QString text = QDir(folder()).filePath(QStringLiteral("S21_08_09_14_05_09.DAT"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Starts like a SQLite file, but the real header has a zero byte after the "3" where this text
    // has a space.
    f.write("SQLite format 3 but not really");
    f.close();
    const QString otherDb = QDir(folder()).filePath(QStringLiteral("other.DAT"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_db"));
        db.setDatabaseName(otherDb);
        ASSERT_TRUE(db.open());
        // A genuine SQLite database, only with none of this program's tables. Recognising the file
        // format is therefore not enough.
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (id integer)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other_db"));
    // Three different faults, the last being a file that does not exist, and one and the same
    // message for all of them.
    for (const QString& file : {text, otherDb, QDir(folder()).filePath(QStringLiteral("none.DAT"))}) {
        const DatabaseBackup::Outcome o = DatabaseBackup::RestoreDatabase(file);
        EXPECT_FALSE(o.ok) << file.toStdString();
        EXPECT_EQ(o.reason, QStringLiteral("所选文件不是本系统的数据库备份文件！"));
    }
    EXPECT_TRUE(hasGoods(QStringLiteral("KEEP")));
}

// A backup that lacks a table or a column would replace the working data with something that is not
// whole: it is refused, read only, before anything is touched.
TEST_F(DatabaseBackupTest, RestoreRefusesABackupLackingATableOrAColumn) {
    addGoods(QStringLiteral("KEEP"));
    // Runs the given DROP, backs up the reduced database and returns the file's path. The working
    // database stays reduced, so the caller must put the missing part back.
    const auto backupWithout = [this](const QString& drop, const QString& stem) {
        DBO::ExecSqlText(drop);
        // Statements prepared before the change still refer to the old table layout.
        DBO::ForgetPreparedStatements();
        const DatabaseBackup::Outcome o = DatabaseBackup::BackupDatabase(folder(), stem);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // path.
        EXPECT_TRUE(o.ok) << o.reason.toStdString();
        return o.path;
    };
    const QString noTable = backupWithout(QStringLiteral("DROP TABLE jxc_kcsp"), QStringLiteral("T"));
    // Put back before the next backup, so that the second file lacks the column alone and each
    // file tests one defect.
    DComm::CreateTable(QStringLiteral("jxc_kcsp"));
    const QString noColumn =
        backupWithout(QStringLiteral("ALTER TABLE jxc_ckxx DROP COLUMN ck_note"), QStringLiteral("C"));
    DComm::CreateTable(QStringLiteral("jxc_ckxx"));
    // Added after both backups were taken. If either were restored, this row would vanish.
    addGoods(QStringLiteral("AFTER"));
    const int goods = DBO::QueryInt(QStringLiteral("SELECT count(*) FROM jxc_goods"));
    for (const QString& file : {noTable, noColumn}) {
        // The check and the restore must agree, so that a file turned down by one is not accepted
        // by the other.
        EXPECT_FALSE(DatabaseBackup::IsBackupOfThisSystem(file));
        const DatabaseBackup::Outcome o = DatabaseBackup::RestoreDatabase(file);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.reason, DatabaseBackup::kNotABackupText);
    }
    EXPECT_TRUE(hasGoods(QStringLiteral("AFTER")));
    EXPECT_EQ(DBO::QueryInt(QStringLiteral("SELECT count(*) FROM jxc_goods")), goods);
}

// Nor may a backup bring objects of its own: a trigger or view would stay live after the restore and act
// on the shop's data (here: empty the goods at the next log line).
TEST_F(DatabaseBackupTest, RestoreRefusesABackupCarryingForeignObjects) {
    addGoods(QStringLiteral("KEEP"));
    // make runs before the backup and drop after it, so the extra object ends up in the file but
    // no longer in the working database.
    struct Case {
        const char* name;
        QStringList make, drop;
    };
    std::vector<Case> cases;
    if (TestDb::onPostgres()) {
        // On PostgreSQL a trigger calls a function, so the function is created first. Dropping
        // goes the other way round, since the trigger depends on it.
        cases.push_back(
            {"trigger",
             {"CREATE FUNCTION vm_wipe() RETURNS trigger LANGUAGE plpgsql AS "
              "$$BEGIN DELETE FROM jxc_goods; RETURN NULL; END$$",
              "CREATE TRIGGER vm_wipe AFTER INSERT ON jxc_log FOR EACH ROW EXECUTE FUNCTION vm_wipe()"},
             {"DROP TRIGGER vm_wipe ON jxc_log", "DROP FUNCTION vm_wipe()"}});
    } else {
        // The trigger would fire on the next log entry, which is what the insert into jxc_log
        // after the loop tries out.
        cases.push_back({"trigger",
                         {"CREATE TRIGGER vm_wipe AFTER INSERT ON jxc_log BEGIN DELETE FROM jxc_goods; END"},
                         {"DROP TRIGGER vm_wipe"}});
        // The search index's own trigger name with another body.
        cases.push_back({"search trigger",
                         {"DROP TRIGGER search_jxc_goods_ai",
                          "CREATE TRIGGER search_jxc_goods_ai AFTER INSERT ON jxc_goods BEGIN "
                          "DELETE FROM jxc_kcsp; END"},
                         {"DROP TRIGGER search_jxc_goods_ai",
                          DBO::Dialect::CreateSearchIndexSql("jxc_goods", DBO::Dialect::Kind::Sqlite)[2]}});
    }
    cases.push_back({"view", {"CREATE VIEW vm_view AS SELECT g_sn FROM jxc_goods"}, {"DROP VIEW vm_view"}});
    // An index changes no rows, yet it is refused too: an object the program did not create is
    // enough.
    cases.push_back(
        {"index", {"CREATE INDEX vm_index ON jxc_goods (g_name, g_sn)"}, {"DROP INDEX vm_index"}});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& sql : c.make) DBO::ExecSqlText(sql);
        // The counter gives each case its own stem, F1, F2 and so on, so backups made within the
        // same second do not replace each other. The backup itself succeeds, as the objects are
        // judged only when a file is to be restored.
        const DatabaseBackup::Outcome b =
            DatabaseBackup::BackupDatabase(folder(), QStringLiteral("F%1").arg(++n));
        ASSERT_TRUE(b.ok) << b.reason.toStdString();
        // Without this the working database would still carry the object, and the log insert after
        // the loop could not tell whether a restore had brought it in.
        for (const QString& sql : c.drop) DBO::ExecSqlText(sql);
        DBO::ForgetPreparedStatements();
        EXPECT_FALSE(DatabaseBackup::IsBackupOfThisSystem(b.path));
        const DatabaseBackup::Outcome r = DatabaseBackup::RestoreDatabase(b.path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, DatabaseBackup::kNotABackupText);
    }
    // Would empty jxc_goods if the wiping trigger had survived anywhere in the working database.
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_log (log_note) VALUES ('x')"));
    EXPECT_TRUE(hasGoods(QStringLiteral("KEEP")));
    // The working database, search trigger put back as the program writes it, is a backup's like again.
    const DatabaseBackup::Outcome b = DatabaseBackup::BackupDatabase(folder(), QStringLiteral("G"));
    ASSERT_TRUE(b.ok);
    EXPECT_TRUE(DatabaseBackup::IsBackupOfThisSystem(b.path));
}

// A restore cut short after the check (a failure between its steps) leaves the working data whole.
TEST_F(DatabaseBackupTest, AnInterruptedRestoreLeavesTheWorkingDataAsItWas) {
    addGoods(QStringLiteral("BEFORE"));
    const DatabaseBackup::Outcome b = DatabaseBackup::BackupDatabase(folder(), QStringLiteral("S"));
    ASSERT_TRUE(b.ok) << b.reason.toStdString();
    // From here 'BEFORE' is only in the backup and, after the next line, 'AFTER' only in the
    // working data, so the two rows show which state is in place.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goods WHERE g_sn = ?"), {QStringLiteral("BEFORE")});
    addGoods(QStringLiteral("AFTER"));
    // SQLite fails at its second step, with pages written; the server's restore is one step.
    int steps = 0;
    const int failAt = TestDb::onPostgres() ? 1 : 2;
    // The hook is called before a step goes on and stops the restore by returning false. With
    // failAt 2 the first call gives 1 < 2 and continues, the second 2 < 2 and stops; with failAt 1
    // the first call already stops.
    DatabaseBackup::SetRestoreStepHook([&] { return ++steps < failAt; });
    const DatabaseBackup::Outcome r = DatabaseBackup::RestoreDatabase(b.path);
    // The hook is shared state, so it is cleared before the checks; a failing assertion must not
    // leave it set for later tests.
    DatabaseBackup::SetRestoreStepHook({});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, QStringLiteral("恢复被中断！"));
    EXPECT_TRUE(hasGoods(QStringLiteral("AFTER")));
    EXPECT_FALSE(hasGoods(QStringLiteral("BEFORE")));
    // Counted as well, so that a row present twice after a partial copy would be noticed.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_goods WHERE g_sn = 'AFTER'")), "1");
    addGoods(QStringLiteral("NEXT"));  // the connection goes on working
    EXPECT_TRUE(hasGoods(QStringLiteral("NEXT")));
}

TEST_F(DatabaseBackupTest, RestoreBringsBackTheBackedUpData) {
    addGoods(QStringLiteral("BEFORE"));
    const DatabaseBackup::Outcome b = DatabaseBackup::BackupDatabase(folder(), QStringLiteral("S"));
    ASSERT_TRUE(b.ok) << b.reason.toStdString();
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goods WHERE g_sn = ?"), {QStringLiteral("BEFORE")});
    addGoods(QStringLiteral("AFTER"));

    // Restoring replaces the content and does not merge it: 'BEFORE' returns and 'AFTER', added
    // since the backup, is gone.
    const DatabaseBackup::Outcome r = DatabaseBackup::RestoreDatabase(b.path);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(hasGoods(QStringLiteral("BEFORE")));
    EXPECT_FALSE(hasGoods(QStringLiteral("AFTER")));
    // The working connection goes on writing after the restore.
    addGoods(QStringLiteral("NEXT"));
    EXPECT_TRUE(hasGoods(QStringLiteral("NEXT")));

    // The rest opens the database file directly, which only SQLite has.
    if (TestDb::onPostgres()) return;
    // Another program on the same file sees the restored data.
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_reader"));
        other.setDatabaseName(QSqlDatabase::database(DBO::kMain).databaseName());
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // One of the two names must be left. The next query shows that it is 'BEFORE', so together
        // they rule out both a stale and a merged view.
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT count(*) FROM jxc_goods WHERE g_sn IN ('BEFORE', 'AFTER')")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM jxc_goods WHERE g_sn = 'BEFORE'")) &&
                    q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other_reader"));
}

TEST_F(DatabaseBackupTest, AutomaticBackupNeedsAStoredFolderAndPurgesByTheStoredDays) {
    // With jxc_backup empty there is no folder to write to, so no backup is made and the path
    // stays empty.
    EXPECT_TRUE(DatabaseBackup::RunAutomaticBackup().path.isEmpty());  // no settings row
    // Set before planting, since plantFile counts back from this clock and the new backup takes
    // its name from it.
    Comm::Clock::set(QDateTime(QDate(2024, 5, 10), QTime(9, 0, 0)));
    plantFile(QStringLiteral("Old21_01_01_10_00_00.DAT"), 8);
    // The row holds the folder and a limit of 7 days, so the file planted at 8 days is due for
    // deletion.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_backup (back_path, back_auto, back_sj, back_days, back_exit) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {folder(), 1, 1, 7, 0});
    // The automatic backup takes its stem from this global instead of a parameter.
    Comm::accountSetName = Comm::kAccountSetName;
    const DatabaseBackup::Outcome o = DatabaseBackup::RunAutomaticBackup();
    ASSERT_TRUE(o.ok) << o.reason.toStdString();
    // One entry proves two things: the new backup was written under the expected name, and the old
    // file was purged in the same run.
    EXPECT_EQ(files(), QStringList{DatabaseBackup::FileName(Comm::accountSetName, Comm::Clock::now())});
}

}  // namespace
