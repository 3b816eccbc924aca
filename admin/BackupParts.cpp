/*
 * Supplies the widgets and the checked steps from which the backup windows are put together. The
 * widget builders return children of the given parent, and the explanation panel starts hidden
 * until showExplanation() places it. The backup and restore functions run on the calling thread,
 * turn the given bar to busy for that time and report through message boxes. Both take their
 * result from a DatabaseBackup::Outcome, whose reason text ends up in the failure message.
 */
#include "admin/BackupParts.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommSession.h"
#include "platform/AppPaths.h"
#include "platform/Prompt.h"

namespace BackupParts {

// The edit and the button are handed back through the reference parameters. They belong to the row
// widget, and the caller still has to name them and connect the button.
QWidget* folderRow(QWidget* parent, QLineEdit*& edit, QToolButton*& button) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setMinimumWidth(300);
    button = new QToolButton(row);
    button->setText(QStringLiteral("..."));
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
}

// The panel is put in no layout of the parent, so it floats over the other widgets and keeps the
// position that showExplanation() gives it.
QFrame* explanationPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("RzPanel_Msg"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("说明："), panel);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* text =
        new QLabel(QStringLiteral("          自动进行备份的“时间间隔”是指软件持续运行的时间(即，每次打开\n"
                                  "到第一次关闭)。比如设置为“每隔1小时备份一次”，那么软件打开后开始\n"
                                  "计时，计够一个小时，就会自动备份一次数据。如果中间重新打开软件，\n"
                                  "将会重新从零开始计时。"),
                   panel);
    text->setObjectName(QStringLiteral("lMsg"));
    layout->addWidget(text);
    auto* close = new QPushButton(QStringLiteral("关闭(Esc)"), panel);
    close->setObjectName(QStringLiteral("btnClose"));
    // Inside a dialog a push button is auto-default, so Enter could press it. This turns that off.
    close->setAutoDefault(false);
    layout->addWidget(close, 0, Qt::AlignRight);
    QObject::connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    panel->hide();
    return panel;
}

void showExplanation(QFrame* panel) {
    const QWidget* over = panel->parentWidget();
    // The size must be settled before the position is worked out from it. In a window of 540 by
    // 230, a panel of 400 by 150 goes to x = 70, y = 40.
    panel->adjustSize();
    panel->move((over->width() - panel->width()) / 2, (over->height() - panel->height()) / 2);
    panel->show();
    // Puts the panel above its siblings, which would otherwise cover it if they were created
    // later.
    panel->raise();
}

// Expects text that is already trimmed, since a folder of blanks alone would not count as empty. A
// length of exactly 200 passes and 201 is refused.
bool folderAccepted(const QString& folder) {
    if (folder.isEmpty()) {
        Prompt::Info(QStringLiteral("备份路径必须填写！"));
        return false;
    }
    // Stored cut short, or not at all, the automatic backups would silently go elsewhere or stop.
    if (folder.size() > kMaxFolderLength) {
        Prompt::Info(QStringLiteral("备份路径太长，请重新选择！"));
        return false;
    }
    return true;
}

void saveSettings(const QString& folder, bool autoBackup, const QVariant& hours, int days, bool atExit) {
    // The delete and the insert are committed together, so the old row is not given up without its
    // replacement.
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_backup"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_backup (back_path, back_auto, back_sj, back_days, back_exit) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {folder, autoBackup ? 1 : 0, hours, days, atExit ? 1 : 0});
    t.commit();
}

bool backupWithProgress(const QString& folder, QProgressBar* bar) {
    bar->setRange(0, 0);  // busy while the copy runs
    // The copy blocks the event loop, so the busy bar has to be drawn now. User input is held back
    // so that a click cannot start a second run from inside this call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const DatabaseBackup::Outcome o = DatabaseBackup::BackupDatabase(folder, Comm::accountSetName);
    // A range of 0 to 0 is what makes the bar busy; it needs real limits again before 100 or 0 can
    // show.
    bar->setRange(0, 100);
    bar->setValue(o.ok ? 100 : 0);
    Prompt::Info(o.ok ? QStringLiteral("备份完成！") : QStringLiteral("备份失败：") + o.reason);
    return o.ok;
}

bool restoreWithProgress(const QString& file, const QString& dbFileName, const QString& stem,
                         QProgressBar* bar, QString* safetyCopy) {
    if (!Prompt::Ask(QStringLiteral("恢复数据将覆盖当前数据库中的全部数据，确定要恢复吗？"))) return false;
    // The file is checked before anything is written, so a wrong file costs neither a safety copy
    // nor the current data.
    if (!DatabaseBackup::IsBackupOfThisSystem(file)) {
        Prompt::Info(DatabaseBackup::kNotABackupText);
        return false;
    }
    bar->setRange(0, 0);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The data being replaced is kept in the program home first, so a wrong choice can be undone.
    DatabaseBackup::Outcome o = dbFileName.isEmpty()
                                    ? DatabaseBackup::BackupDatabase(AppPaths::home(), stem)
                                    : DatabaseBackup::BackupAccountSet(dbFileName, AppPaths::home(), stem);
    // A failed safety copy skips the restore. The failed outcome then runs through the same ending
    // as a failed restore, with a prefix telling which step broke.
    if (!o.ok) {
        o.reason = QStringLiteral("当前数据库无法备份，") + o.reason;
    } else {
        // Must be taken before o is overwritten by the outcome of the restore. The caller
        // therefore has the path even when the restore itself fails.
        if (safetyCopy) *safetyCopy = o.path;
        o = dbFileName.isEmpty() ? DatabaseBackup::RestoreDatabase(file)
                                 : DatabaseBackup::RestoreAccountSet(file, dbFileName);
    }
    bar->setRange(0, 100);
    bar->setValue(o.ok ? 100 : 0);
    if (!o.ok) Prompt::Info(QStringLiteral("恢复失败：") + o.reason);
    return o.ok;
}

}  // namespace BackupParts
