/*
 * Runs one dialog in two directions: it writes an account set to a chosen folder or brings one
 * back from a chosen file, with m_restore picking the texts, the path chooser and the work. The
 * row member has to be filled before FormActivate, which copies it to the labels and clears the
 * previous run; btnOKClick then does the job. A failure leaves the dialog open for another try,
 * while success ends in accept().
 */
#include "admin/Ztgl_BackUp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/BackupParts.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommLog.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Ztgl_BackUp* F_Ztgl_BackUp() { return Kept<TF_Ztgl_BackUp>::get(); }
TF_Ztgl_Restore* F_Ztgl_Restore() { return Kept<TF_Ztgl_Restore>::get(); }

ZtglCopyDialog::ZtglCopyDialog(bool restore, QWidget* parent) : FormBase(parent), m_restore(restore) {
    setObjectName(restore ? QStringLiteral("F_Ztgl_Restore") : QStringLiteral("F_Ztgl_BackUp"));
    setWindowTitle(restore ? QStringLiteral("从备份文件恢复帐套数据") : QStringLiteral("帐套数据备份到文件"));
    FormBuilder ui(this);
    auto* info = new QGroupBox(QStringLiteral("帐套信息"), this);
    auto* grid = new QGridLayout(info);
    ztname = new QLabel(info);
    ztname->setObjectName(QStringLiteral("ztname"));
    ztnote = new QLabel(info);
    ztnote->setObjectName(QStringLiteral("ztnote"));
    grid->addWidget(new QLabel(QStringLiteral("帐套名称："), info), 0, 0);
    grid->addWidget(ztname, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("帐套备注："), info), 1, 0);
    grid->addWidget(ztnote, 1, 1);
    grid->setColumnStretch(1, 1);
    ui.add(info);
    QWidget* path = BackupParts::folderRow(this, tPath, btnPath);
    tPath->setObjectName(QStringLiteral("tPath"));
    // The path can't be typed, so it comes from the chooser behind btnPath.
    tPath->setReadOnly(true);
    btnPath->setObjectName(QStringLiteral("btnPath"));
    ui.row(QStringLiteral("备份位置："), path);
    ProgressBar1 = ui.make<QProgressBar>("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ui.row(restore ? QStringLiteral("恢复进度：") : QStringLiteral("备份进度："), ProgressBar1);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    resize(480, 220);
    Guarded::connect(btnPath, &QToolButton::clicked, this, [this] {
        // A cancelled chooser gives an empty string, and the path picked before stays.
        const QString chosen = m_restore ? Prompt::OpenFile(QStringLiteral("打开"), QString(), QString())
                                         : Prompt::Folder(QStringLiteral("选择备份目录"), QString());
        if (!chosen.isEmpty()) tPath->setText(m_restore ? chosen : QDir::toNativeSeparators(chosen));
    });
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

// Shows row as it stands now; a later change to row stays invisible until the next activation.
void ZtglCopyDialog::FormActivate() {
    ztname->setText(row.name);
    ztnote->setText(row.note);
    tPath->clear();
    ProgressBar1->setValue(0);
}

void ZtglCopyDialog::btnOKClick() {
    const QString path = tPath->text().trimmed();
    if (path.isEmpty()) {
        Prompt::Info(m_restore ? QStringLiteral("恢复路径必须填写！") : QStringLiteral("备份路径必须填写！"));
        return;
    }
    // Filled by restoreWithProgress; the closing message shows it so the user can find the former
    // data.
    QString safetyCopy;
    if (m_restore) {
        // The same question, check and safety copy as the working database's restore.
        if (!BackupParts::restoreWithProgress(path, row.dbName, row.name, ProgressBar1, &safetyCopy)) return;
    } else {
        // A range of 0 to 0 makes Qt show a busy bar. Events are processed once so that it is
        // painted before the backup blocks, and user input is held back so that a second click
        // can't enter btnOKClick again here.
        ProgressBar1->setRange(0, 0);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const DatabaseBackup::Outcome o = DatabaseBackup::BackupAccountSet(row.dbName, path, row.name);
        // The normal range ends the busy display, and the bar then shows 100 for success or 0 for
        // failure.
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(o.ok ? 100 : 0);
        if (!o.ok) {
            Prompt::Info(QStringLiteral("备份失败：") + o.reason);
            return;
        }
    }
    // Only a restore is logged here, with the file's name but not its folder.
    if (m_restore)
        Comm::WriteLog(QStringLiteral("恢复帐套数据：") + row.sn + QStringLiteral("，") + row.name +
                       QStringLiteral("，恢复文件：") + QFileInfo(path).fileName());
    Prompt::Info(m_restore ? QStringLiteral("恢复完成！恢复前的数据已备份为：") +
                                 QDir::toNativeSeparators(safetyCopy)
                           : QStringLiteral("备份完成！"));
    accept();
}

#include "moc_Ztgl_BackUp.cpp"
