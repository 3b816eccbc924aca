/*
 * Backs up the working database to a folder or restores it from a file, with one tab for each and
 * a shared OK button. FormActivate sets defaults and lays the stored settings over them;
 * btnOKClick then runs the page of the current tab. A backup first saves the settings and passes
 * them to the running program through Comm and a ShellEvents signal, then writes the copy and
 * purges old ones. A restore ends in a new login, because operators and settings have been
 * replaced.
 */
#include "admin/Backup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/BackupParts.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/ShellEvents.h"
#include "kit/dialogs/Login.h"
#include "platform/AppPaths.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"

TF_Backup* F_Backup() { return Kept<TF_Backup>::get(); }

namespace {

// Both bars run from 0 to 100. They are put back to 0 when their page is prepared, so an earlier
// run's progress doesn't show.
QProgressBar* backupProgressBar(QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

QLabel* backupLabel(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

TF_Backup::TF_Backup(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Backup"));
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    FormBuilder ui(this);
    cxPage = ui.make<QTabWidget>("cxPage");

    cxTab1 = new QWidget(cxPage);
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    auto* page1 = new QGridLayout(cxTab1);
    page1->setVerticalSpacing(12);
    // folderRow creates the edit and the button and stores them in tPath and btnPath; both are
    // null until it has run.
    QWidget* folder = BackupParts::folderRow(cxTab1, tPath, btnPath);
    tPath->setObjectName(QStringLiteral("tPath"));
    btnPath->setObjectName(QStringLiteral("btnPath"));
    page1->addWidget(backupLabel(QStringLiteral("备份路径："), cxTab1), 0, 0, Qt::AlignRight);
    page1->addWidget(folder, 0, 1);
    auto* timing = new QHBoxLayout;
    chkAuto = new QCheckBox(QStringLiteral("自动备份"), cxTab1);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    tsj = new QSpinBox(cxTab1);
    tsj->setObjectName(QStringLiteral("tsj"));
    // The same limits as the qBound in FormActivate; change them together.
    tsj->setRange(1, 24);
    timing->addWidget(chkAuto);
    timing->addSpacing(12);
    timing->addWidget(backupLabel(QStringLiteral("每隔"), cxTab1));
    timing->addWidget(tsj);
    timing->addWidget(backupLabel(QStringLiteral("小时备份一次"), cxTab1));
    Image1 = new QToolButton(cxTab1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("?"));
    Image1->setToolTip(QStringLiteral("说明"));
    timing->addWidget(Image1);
    timing->addStretch();
    page1->addLayout(timing, 1, 1);
    auto* keep = new QHBoxLayout;
    comDays = new QComboBox(cxTab1);
    comDays->setObjectName(QStringLiteral("comDays"));
    // FormActivate falls back to "7" by its text, so that entry has to stay in the list.
    comDays->addItems({QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15")});
    keep->addWidget(backupLabel(QStringLiteral("保留最近："), cxTab1));
    keep->addWidget(comDays);
    keep->addWidget(backupLabel(QStringLiteral("天的备份"), cxTab1));
    keep->addStretch();
    page1->addLayout(keep, 2, 1);
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), cxTab1);
    chkExit->setObjectName(QStringLiteral("chkExit"));
    page1->addWidget(chkExit, 3, 1);
    ProgressBar1 = backupProgressBar(cxTab1, "ProgressBar1");
    page1->addWidget(backupLabel(QStringLiteral("备份进度："), cxTab1), 4, 0, Qt::AlignRight);
    page1->addWidget(ProgressBar1, 4, 1);
    // The empty row below takes the spare height and keeps the controls together at the top.
    page1->setRowStretch(5, 1);
    cxPage->addTab(cxTab1, QStringLiteral("备份数据"));

    cxTab2 = new QWidget(cxPage);
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    auto* page2 = new QGridLayout(cxTab2);
    page2->setVerticalSpacing(12);
    // The same edit and button pair as on the first page, but btnPath1 is connected to a file
    // dialog, not a folder dialog.
    QWidget* file = BackupParts::folderRow(cxTab2, tPath1, btnPath1);
    tPath1->setObjectName(QStringLiteral("tPath1"));
    btnPath1->setObjectName(QStringLiteral("btnPath1"));
    page2->addWidget(backupLabel(QStringLiteral("恢复文件："), cxTab2), 0, 0, Qt::AlignRight);
    page2->addWidget(file, 0, 1);
    ProgressBar2 = backupProgressBar(cxTab2, "ProgressBar2");
    page2->addWidget(backupLabel(QStringLiteral("恢复进度："), cxTab2), 1, 0, Qt::AlignRight);
    page2->addWidget(ProgressBar2, 1, 1);
    page2->setRowStretch(2, 1);
    cxPage->addTab(cxTab2, QStringLiteral("恢复数据"));
    ui.add(cxPage, 1);

    RzPanel_Msg = BackupParts::explanationPanel(this);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    resize(560, 300);

    // An empty result means nothing was chosen, and the path already entered stays.
    Guarded::connect(btnPath, &QToolButton::clicked, this, [this] {
        const QString chosen = Prompt::Folder(QStringLiteral("选择备份目录"), tPath->text().trimmed());
        if (!chosen.isEmpty()) tPath->setText(QDir::toNativeSeparators(chosen));
    });
    Guarded::connect(btnPath1, &QToolButton::clicked, this, [this] {
        const QString chosen = Prompt::OpenFile(QStringLiteral("打开"), tPath1->text().trimmed(), QString());
        if (!chosen.isEmpty()) tPath1->setText(chosen);
    });
    Guarded::connect(Image1, &QToolButton::clicked, this,
                     [this] { BackupParts::showExplanation(RzPanel_Msg); });
    Guarded::connect(chkAuto, &QCheckBox::clicked, this, [this] { chkAutoClick(); });
    // Connected after both tabs were added: QTabWidget emits currentChanged for the first tab
    // added, which would otherwise call cxPageChange during construction.
    Guarded::connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) { cxPageChange(index); });
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Calls QDialog::reject directly, so this button closes the dialog even while the explanation
    // shows; Esc goes through the override and hides the panel first.
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

// Fills in defaults first, so an empty jxc_backup leaves a usable form: no automatic backup, an
// interval of 1 hour, and copies kept for 7 days.
void TF_Backup::FormActivate() {
    cxPage->setCurrentWidget(cxTab1);
    tPath->clear();
    chkAuto->setChecked(false);
    chkExit->setChecked(false);
    tsj->setValue(1);
    tsj->setEnabled(false);
    comDays->setCurrentIndex(comDays->findText(QStringLiteral("7")));
    ProgressBar1->setValue(0);
    RzPanel_Msg->hide();
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_backup ORDER BY id LIMIT 1"));
    if (r.isEmpty()) return;
    tPath->setText(r.text(0, QStringLiteral("back_path")));
    chkAuto->setChecked(Comm::IsTrue(r.text(0, QStringLiteral("back_auto"))));
    chkExit->setChecked(Comm::IsTrue(r.text(0, QStringLiteral("back_exit"))));
    // A stored value outside the spin box's range is pulled to its nearest end: 0 becomes 1 and 30
    // becomes 24.
    tsj->setValue(qBound(1, r.integer(0, QStringLiteral("back_sj")), 24));
    // findText returns -1 for a number the list doesn't offer; a stored 8, for example, is shown
    // as 7.
    const int days = comDays->findText(QString::number(r.integer(0, QStringLiteral("back_days"))));
    comDays->setCurrentIndex(days >= 0 ? days : comDays->findText(QStringLiteral("7")));
    // setChecked doesn't emit clicked, so chkAutoClick hasn't run and the interval box has to be
    // matched to the check box here.
    tsj->setEnabled(chkAuto->isChecked());
}

void TF_Backup::chkAutoClick() { tsj->setEnabled(chkAuto->isChecked()); }

// Clears the restore page each time it is entered. FormActivate returns to the first tab, so a
// file chosen in an earlier use is gone before the page shows again.
void TF_Backup::cxPageChange(int index) {
    if (cxPage->widget(index) != cxTab2) return;
    ProgressBar2->setValue(0);
    tPath1->clear();
}

void TF_Backup::reject() {
    if (RzPanel_Msg->isVisible()) {
        RzPanel_Msg->hide();
        return;
    }
    QDialog::reject();
}

void TF_Backup::btnOKClick() {
    if (cxPage->currentWidget() == cxTab1)
        backupPage();
    else
        restorePage();
}

// Pressing OK here both stores the settings and makes a backup at once. A folder that
// folderAccepted refuses stops it before anything is saved.
void TF_Backup::backupPage() {
    const QString folder = tPath->text().trimmed();
    if (!BackupParts::folderAccepted(folder)) return;
    ProgressBar1->setValue(0);
    const int days = comDays->currentText().toInt();
    BackupParts::saveSettings(folder, chkAuto->isChecked(), tsj->value(), days, chkExit->isChecked());
    // The settings act at once in the running program.
    Comm::backAuto = chkAuto->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    Comm::backExit = chkExit->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    Comm::backSj = tsj->value();
    // Sent on every save, also with automatic backup off, so that a listener learns of the
    // switch-off too.
    emit ShellEvents::instance().backupTimerChanged(chkAuto->isChecked(), tsj->value());
    // Tested only after saving: a missing folder stops the backup, but the settings stay stored
    // and in effect.
    if (!QFileInfo(folder).isDir()) {
        Prompt::Info(QStringLiteral("备份失败，文件夹不存在！"));
        return;
    }
    // Old backups are purged only after the new one succeeded, so a failed run doesn't cost an
    // existing copy.
    if (BackupParts::backupWithProgress(folder, ProgressBar1)) DatabaseBackup::PurgeOldBackups(folder, days);
}

void TF_Backup::restorePage() {
    const QString file = tPath1->text().trimmed();
    if (file.isEmpty()) {
        Prompt::Info(QStringLiteral("恢复路径必须填写！"));
        return;
    }
    // restoreWithProgress fills in the path of the copy made of the data before the restore; the
    // closing message shows it to the user.
    QString safetyCopy;
    // On false the dialog stays open, with no log entry and no new login.
    if (!BackupParts::restoreWithProgress(file, QString(), Comm::accountSetName, ProgressBar2, &safetyCopy))
        return;
    // Written into the restored data: it tells who replaced it and from which file.
    Comm::WriteLog(QStringLiteral("恢复数据库，恢复文件：") + QFileInfo(file).fileName());
    // Operators, rights and settings now come from the restored data: the login that follows says so.
    Prompt::Info(QStringLiteral("恢复完成！恢复前的数据已备份为：") + QDir::toNativeSeparators(safetyCopy) +
                 QStringLiteral("\r\n\r\n数据已恢复，请重新登录！"));
    // Comes before accept(), so the dialog closes only once the login call has returned.
    ShowLoginAsAtStart();
    QDialog::accept();
}

#include "moc_Backup.cpp"
