/*
 * Builds the dialog that backs up the working database and remembers where to put the copy.
 * FormActivate() resets the widgets and then fills them from the first row of jxc_backup. On OK,
 * btnOKClick() passes the folder through the helpers of BackupParts in a fixed order: check,
 * store, copy. The explanation panel lies over the window as a child widget, so reject() has to
 * treat it as a layer of its own.
 */
#include "admin/Backup2.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "admin/BackupParts.h"
#include "core/database/DBO.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Backup2* F_Backup2() { return Kept<TF_Backup2>::get(); }

TF_Backup2::TF_Backup2(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Backup2"));
    setWindowTitle(QStringLiteral("备份当前数据库"));
    FormBuilder ui(this);
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(12);
    QWidget* folder = BackupParts::folderRow(page, tPath, btnPath);
    tPath->setObjectName(QStringLiteral("tPath"));
    btnPath->setObjectName(QStringLiteral("btnPath"));
    grid->addWidget(new QLabel(QStringLiteral("备份路径："), page), 0, 0, Qt::AlignRight);
    grid->addWidget(folder, 0, 1);
    auto* exitRow = new QHBoxLayout;
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), page);
    chkExit->setObjectName(QStringLiteral("chkExit"));
    Image1 = new QToolButton(page);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("?"));
    Image1->setToolTip(QStringLiteral("说明"));
    exitRow->addWidget(chkExit);
    exitRow->addWidget(Image1);
    exitRow->addStretch();
    grid->addLayout(exitRow, 1, 1);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    grid->addWidget(new QLabel(QStringLiteral("备份进度："), page), 2, 0, Qt::AlignRight);
    grid->addWidget(ProgressBar1, 2, 1);
    grid->setRowStretch(3, 1);
    pages->addTab(page, QStringLiteral("备份数据"));
    ui.add(pages, 1);
    RzPanel_Msg = BackupParts::explanationPanel(this);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    resize(540, 230);

    // The chooser opens at the folder now in the edit. An empty answer leaves that text as it was.
    Guarded::connect(btnPath, &QToolButton::clicked, this, [this] {
        const QString chosen = Prompt::Folder(QStringLiteral("选择备份目录"), tPath->text().trimmed());
        if (!chosen.isEmpty()) tPath->setText(QDir::toNativeSeparators(chosen));
    });
    Guarded::connect(Image1, &QToolButton::clicked, this,
                     [this] { BackupParts::showExplanation(RzPanel_Msg); });
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Calls the base class directly, so this button closes the window even while the explanation
    // is showing. A call to the virtual reject() would first hide the panel.
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

void TF_Backup2::FormActivate() {
    // These defaults stay in place when jxc_backup has no row, because the function returns right
    // after the query.
    tPath->clear();
    chkExit->setChecked(false);
    ProgressBar1->setValue(0);
    RzPanel_Msg->hide();
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT back_path, back_exit FROM jxc_backup ORDER BY id LIMIT 1"));
    if (r.isEmpty()) return;
    tPath->setText(r.text(0, QStringLiteral("back_path")));
    chkExit->setChecked(Comm::IsTrue(r.text(0, QStringLiteral("back_exit"))));
}

// Closes in two stages: with the explanation visible the first call hides it and keeps the dialog
// open, and the next call closes the dialog.
void TF_Backup2::reject() {
    if (RzPanel_Msg->isVisible()) {
        RzPanel_Msg->hide();
        return;
    }
    QDialog::reject();
}

void TF_Backup2::btnOKClick() {
    const QString folder = tPath->text().trimmed();
    // A refused folder has already been explained to the user by folderAccepted(), and neither the
    // settings nor the disk are touched.
    if (!BackupParts::folderAccepted(folder)) return;
    // Automatic backups off and every backup kept; the interval is left unset.
    BackupParts::saveSettings(folder, false, QVariant(), 0, chkExit->isChecked());
    // Comes after the settings are stored, so the chosen folder is remembered even when the copy
    // fails. The result can be dropped because the helper reports it to the user, and the dialog
    // stays open either way.
    BackupParts::backupWithProgress(folder, ProgressBar1);
}

#include "moc_Backup2.cpp"
