/*
 * Runs the backup and restore windows on a temporary folder and checks the files, the stored
 * settings and the messages. SetUp fixes the clock and the account set name, and a backup file's
 * name is made from those two, so the tests know it in advance. Expected prompts are queued on ui
 * before the button is clicked, in the order in which they appear. Helpers replace the settings
 * row, list the folder and plant aged files.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "admin/Backup.h"
#include "admin/Backup2.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/dialogs/Login.h"
#include "platform/AppPaths.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

class BackupTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        Comm::accountSetName = Comm::kAccountSetName;
        // Gives backup names ending in 22_03_01_08_30_00 and a fixed day from which file ages are
        // counted.
        Comm::Clock::set(QDateTime(QDate(2022, 3, 1), QTime(8, 30, 0)));
    }
    QString folder() const { return m_folder.path(); }
    // Hidden files are listed too, so a leftover hidden one would show up in the comparisons.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static void storeSettings(const QString& path, int autoBackup, int hours, int days, int atExit) {
        // Emptied first, so the table holds one row however often a test stores settings.
        exec("DELETE FROM jxc_backup");
        exec(
            "INSERT INTO jxc_backup (back_path, back_auto, back_sj, back_days, back_exit) VALUES (?, ?, ?, "
            "?, ?)",
            {path, autoBackup, hours, days, atExit});
    }
    static DBO::Rows stored() { return DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_backup")); }
    static bool hasGoods(const QString& sn) {
        return DBO::RowExists(QStringLiteral("SELECT id FROM jxc_goods WHERE g_sn = ?"), {sn});
    }
    void plantOld(const QString& name) const {
        QFile f(QDir(folder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Written out before the time is set, as a later write at closing would renew the
        // modification time.
        f.flush();
        // Eight days is older than the five days that the purge test keeps.
        ASSERT_TRUE(f.setFileTime(Comm::Clock::now().addDays(-8), QFileDevice::FileModificationTime));
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(BackupTest, ActivationShowsTheStoredSettingsWithSevenForDaysOutsideTheList) {
    TF_Backup w;
    w.FormActivate();
    // With no settings row the window falls back to an empty path, 7 days and no automatic backup.
    EXPECT_EQ(w.tPath->text(), QString());
    EXPECT_EQ(w.comDays->currentText(), QStringLiteral("7"));
    EXPECT_FALSE(w.tsj->isEnabled());
    const struct {
        int days;
        const char* shown;
    } cases[] = {{0, "7"}, {3, "7"}, {10, "10"}, {15, "15"}};
    for (const auto& c : cases) {
        storeSettings(QStringLiteral("/srv/backup"), 1, 5, c.days, 1);
        w.FormActivate();
        EXPECT_EQ(w.comDays->currentText(), QString::fromLatin1(c.shown)) << c.days;
    }
    EXPECT_EQ(w.tPath->text(), QStringLiteral("/srv/backup"));
    EXPECT_TRUE(w.chkAuto->isChecked());
    EXPECT_TRUE(w.chkExit->isChecked());
    EXPECT_EQ(w.tsj->value(), 5);
    EXPECT_TRUE(w.tsj->isEnabled());
    w.chkAuto->click();
    EXPECT_FALSE(w.tsj->isEnabled());
}

TEST_F(BackupTest, BackupPageRefusesMissingOrTooLongFoldersAndSavesBeforeTheFolderTest) {
    TF_Backup w;
    w.FormActivate();
    ui->info(QStringLiteral("备份路径必须填写！"));
    w.btnOK->click();
    Person(&w).fill(w.tPath, QStringLiteral("/") + QString(200, QLatin1Char('a')));  // 201 characters
    ui->info(QStringLiteral("备份路径太长，请重新选择！"));
    w.btnOK->click();
    // Both refusals come before saving, unlike the missing folder below, whose settings are stored
    // although the backup fails.
    EXPECT_TRUE(stored().isEmpty());

    const QString gone = folder() + QStringLiteral("/gone");
    Person(&w).fill(w.tPath, gone);
    // Ticking this box enables tsj, so it comes before the hours are filled in.
    w.chkAuto->click();
    Person(&w).fill(w.tsj, QString::number(4));
    w.comDays->setCurrentText(QStringLiteral("10"));
    w.chkExit->click();
    ui->info(QStringLiteral("备份失败，文件夹不存在！"));
    w.btnOK->click();
    EXPECT_TRUE(ui->finished());
    const DBO::Rows r = stored();
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, QStringLiteral("back_path")), gone);
    EXPECT_EQ(r.integer(0, QStringLiteral("back_auto")), 1);
    EXPECT_EQ(r.integer(0, QStringLiteral("back_sj")), 4);
    EXPECT_EQ(r.integer(0, QStringLiteral("back_days")), 10);
    EXPECT_EQ(r.integer(0, QStringLiteral("back_exit")), 1);
    EXPECT_TRUE(Comm::settings.autoBackup());
    EXPECT_TRUE(Comm::settings.backupAtExit());
}

TEST_F(BackupTest, BackupPageWritesTheBackupThenPurgesOnlyOldBackups) {
    // Both files are equally old and end in .DAT, so the name alone decides that the first is
    // purged and readme.DAT stays.
    plantOld(QStringLiteral("Velmora用品进销存22_02_01_08_00_00.DAT"));
    plantOld(QStringLiteral("readme.DAT"));
    storeSettings(folder(), 0, 1, 5, 0);
    TF_Backup w;
    w.FormActivate();
    ui->info(QStringLiteral("备份完成！"));
    w.btnOK->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(files(), QStringList({QStringLiteral("Velmora用品进销存22_03_01_08_30_00.DAT"),
                                    QStringLiteral("readme.DAT")}));
    EXPECT_EQ(w.ProgressBar1->value(), 100);
}

TEST_F(BackupTest, TheGuidesBackupTurnsAutomaticBackupOffAndKeepsAll) {
    // Starts with automatic backup on and five days kept, so the zeros checked below must come
    // from this window.
    storeSettings(folder(), 1, 6, 5, 0);
    TF_Backup2 w;
    w.FormActivate();
    EXPECT_EQ(w.tPath->text(), folder());
    w.chkExit->click();
    ui->info(QStringLiteral("备份完成！"));
    w.btnOK->click();
    EXPECT_TRUE(ui->finished());
    const DBO::Rows r = stored();
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.integer(0, QStringLiteral("back_auto")), 0);
    EXPECT_EQ(r.integer(0, QStringLiteral("back_days")), 0);
    EXPECT_EQ(r.text(0, QStringLiteral("back_sj")), QString());
    EXPECT_EQ(r.integer(0, QStringLiteral("back_exit")), 1);
    EXPECT_EQ(files().size(), 1);
}

TEST_F(BackupTest, RestoreAsksRefusesForeignFilesAndOtherwiseRestoresAndLogsInAgain) {
    TF_Backup w;
    w.FormActivate();
    // The OK button serves both tabs and acts on the one shown.
    w.cxPage->setCurrentWidget(w.cxTab2);
    ui->info(QStringLiteral("恢复路径必须填写！"));
    w.btnOK->click();

    exec("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('BEFORE', 'x')");
    // The backup holds BEFORE but not AFTER, so these two goods tell which data the database has
    // at a later point.
    const DatabaseBackup::Outcome b = DatabaseBackup::BackupDatabase(folder(), Comm::accountSetName);
    ASSERT_TRUE(b.ok) << b.reason.toStdString();
    exec("DELETE FROM jxc_goods WHERE g_sn = 'BEFORE'");
    exec("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('AFTER', 'x')");

    const QString foreign = QDir(folder()).filePath(QStringLiteral("notes.DAT"));
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    Person(&w).fill(w.tPath1, foreign);
    ui->ask(false, QStringLiteral("恢复数据将覆盖当前数据库中的全部数据，确定要恢复吗？"));
    w.btnOK->click();
    // After a yes the file is examined, and a foreign one is refused with the data left in place,
    // as AFTER shows below.
    ui->ask(true, QStringLiteral("恢复数据将覆盖当前数据库中的全部数据，确定要恢复吗？"))
        .info(QStringLiteral("所选文件不是本系统的数据库备份文件！"));
    w.btnOK->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(hasGoods(QStringLiteral("AFTER")));

    Person(&w).fill(w.tPath1, b.path);
    bool loginShown = false;
    // The restore asks, reports and then opens the login, in this order.
    ui->ask(true).info().modal(QStringLiteral("F_Login"), [&](QDialog& d) {
        loginShown = true;
        auto& login = static_cast<TF_Login&>(d);
        login.btnOK->click();  // admin, empty password
        return login.result();
    });
    w.btnOK->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(loginShown);
    EXPECT_TRUE(hasGoods(QStringLiteral("BEFORE")));
    EXPECT_FALSE(hasGoods(QStringLiteral("AFTER")));
    // The entry is found in the restored data, so it has to be written after the restore, which
    // would otherwise overwrite it.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT log_note FROM jxc_log WHERE log_note LIKE '恢复%'")),
              QStringLiteral("恢复数据库，恢复文件：") + QFileInfo(b.path).fileName());
    // The data it replaced was kept in the program home first, and the message named the copy and why
    // the login follows.
    const QString copy = AppPaths::path(DatabaseBackup::FileName(Comm::accountSetName, Comm::Clock::now()));
    // The clock stands still, so FileName called by the test gives the same name the window used
    // for its copy.
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(ui->shown().contains(QStringLiteral("系统提示|恢复完成！恢复前的数据已备份为：") +
                                     QDir::toNativeSeparators(copy) +
                                     QStringLiteral("\r\n\r\n数据已恢复，请重新登录！")))
        << ui->shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(BackupTest, EscHidesTheExplanationBeforeClosing) {
    TF_Backup w;
    // isVisible is false for a panel in a hidden window, so the window has to be shown first.
    w.show();
    w.FormActivate();
    w.Image1->click();
    EXPECT_TRUE(w.RzPanel_Msg->isVisible());
    // The key goes to the path field, so this also covers Esc arriving from a child widget.
    QTest::keyClick(w.tPath, Qt::Key_Escape);
    EXPECT_FALSE(w.RzPanel_Msg->isVisible());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.tPath, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
