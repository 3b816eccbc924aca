#pragma once
#include <QString>
#include <QVariant>

class QFrame;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QWidget;

// What the two backup windows share: the folder row, the explanation panel, the stored settings row
// and the checked backup.
namespace BackupParts {
// The longest folder the settings row keeps.
inline constexpr int kMaxFolderLength = 200;
// A folder edit with its chooser button ("选择备份目录"), in one row widget.
QWidget* folderRow(QWidget* parent, QLineEdit*& edit, QToolButton*& button);
// The explanation panel, hidden; its "关闭(Esc)" button hides it.
QFrame* explanationPanel(QWidget* parent);
// Shows the panel in the middle of its window.
void showExplanation(QFrame* panel);
// The refusals of a folder text: empty, or too long to store. True when it may be used.
bool folderAccepted(const QString& folder);
// Replaces the settings row of jxc_backup; `hours` null writes no interval.
void saveSettings(const QString& folder, bool autoBackup, const QVariant& hours, int days, bool atExit);
// Backs up the working database into `folder` with the bar busy meanwhile; tells the user the outcome.
bool backupWithProgress(const QString& folder, QProgressBar* bar);
// The restore of both windows: the question, the read-only check of the file, a safety copy of the data
// being replaced (into the program home, named `stem`), then the restore, with the bar busy meanwhile.
// `dbFileName` empty: the working database; else that account set's. A failure is told here; true when
// the data was restored (the caller tells the user, naming the safety copy `*safetyCopy` holds then).
bool restoreWithProgress(const QString& file, const QString& dbFileName, const QString& stem,
                         QProgressBar* bar, QString* safetyCopy = nullptr);
}  // namespace BackupParts
