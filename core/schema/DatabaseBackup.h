#pragma once
// Backups of a database of this system and restores from them. A backup is a consistent copy of the
// database as it stands (SQLite: VACUUM INTO; PostgreSQL: pg_dump -Fc), written under a temporary
// name in the target folder and renamed to its final name only when it is complete, so no half file
// ever carries a backup name. Every routine reports success or a Chinese reason; none shows anything.
//
//     const auto r = DatabaseBackup::BackupDatabase(folder, Comm::accountSetName);
//     if (!r.ok) Prompt::Info(QStringLiteral("备份失败：") + r.reason);
#include <QDateTime>
#include <QString>
#include <functional>

namespace DatabaseBackup {

struct Outcome {
    bool ok = false;
    QString path;    // the backup written (or the file restored from)
    QString reason;  // why it failed, for the user
};

// The name rule: stem + the time as yy_MM_dd_HH_mm_ss + ".DAT".
QString FileName(const QString& stem, const QDateTime& at);
// Whether a file name follows the rule (any non-empty stem, a valid time stamp, ".DAT").
bool FollowsNameRule(const QString& fileName);

// The stem of the settlement's safety copy.
QString SettlementStem();

// Backs up the open working database into `folder` as stem + now + ".DAT".
Outcome BackupDatabase(const QString& folder, const QString& stem);
// Backs up an account set's database (`dbFileName` as the registry names it, e.g. "jxc_100002.db").
Outcome BackupAccountSet(const QString& dbFileName, const QString& folder, const QString& stem);

// Deletes the backups in `folder` whose last write lies more than `days` days before today's
// midnight; 0 (or less) keeps all. Only files that follow the name rule are touched. Returns how many
// were deleted.
int PurgeOldBackups(const QString& folder, int days);

// Whether `file` is a whole backup of a database of this system: read without changing it, it holds
// every table and column of the schema (what the upgrade ladder adds later excepted).
bool IsBackupOfThisSystem(const QString& file);
// The text of a refused file.
inline const QString kNotABackupText = QStringLiteral("所选文件不是本系统的数据库备份文件！");

// Copies a backup into the open working database: SQLite pages are written through the working
// connection (another program sharing the file sees the restored data), PostgreSQL runs pg_restore
// in one transaction. The file is checked first.
Outcome RestoreDatabase(const QString& file);
// The same into an account set's database that is not in use.
Outcome RestoreAccountSet(const QString& file, const QString& dbFileName);

// Tests: called between the steps of a restore once the file is checked; false interrupts it.
void SetRestoreStepHook(std::function<bool()> hook);

// The automatic backup of the main window: with a stored folder, backs up the working database as
// accountSetName and purges by the stored days. Nothing happens (ok, empty path) without a folder.
Outcome RunAutomaticBackup();

}  // namespace DatabaseBackup
