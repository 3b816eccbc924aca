/*
 * Runs a two-step dialog that either opens the guide window or erases data. Both panels are built
 * at once: btnOkClick reads the first choice and may swap the panels, and btnOK2Click reads the
 * second choice and does the clearing. FormActivate has to run before use, since the constructor
 * neither hides a panel nor checks a choice. The clearing keeps a fixed order: offered backup,
 * confirmation, clearing, log line, reload of the parameters, and a new login when everything was
 * deleted.
 */
#include "admin/Sjql.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/schema/DComm.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommLoad.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Login.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"

TF_Sjql* F_Sjql() { return Kept<TF_Sjql>::get(); }

// Both outcomes are told to the user before the result goes back. btnOK2Click drops the whole
// clearing on false, so a new failure path added here must return false as well.
bool SafetyBackupBeforeClearing() {
    const DatabaseBackup::Outcome o = DatabaseBackup::BackupDatabase(AppPaths::home(), Comm::accountSetName);
    if (!o.ok) {
        Prompt::Info(QStringLiteral("备份失败：") + o.reason);
        return false;
    }
    Prompt::Info(QStringLiteral("备份成功！备份文件保存在") + o.path);
    return true;
}

namespace {

QLabel* sjqlNote(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(false);
    return l;
}

QPushButton* sjqlButton(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog, Enter presses an auto-default button. Switched off here, so that a stray Enter
    // starts neither the clearing nor the exit.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TF_Sjql::TF_Sjql(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Sjql"));
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
    auto* outer = new QVBoxLayout(this);

    RzPanel1 = new QFrame(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto* p1 = new QVBoxLayout(RzPanel1);
    auto* g1 = new QGroupBox(QStringLiteral("操作方式选择"), RzPanel1);
    auto* g1l = new QVBoxLayout(g1);
    rSele11 = new QRadioButton(QStringLiteral("我对软件很熟悉，直接进入数据清理界面，手动处理。"), g1);
    rSele11->setObjectName(QStringLiteral("rSele11"));
    rSele12 = new QRadioButton(QStringLiteral("我对软件不是特别了解，打开使用向导按步骤进行。"), g1);
    rSele12->setObjectName(QStringLiteral("rSele12"));
    g1l->addWidget(rSele11);
    g1l->addWidget(rSele12);
    p1->addWidget(g1);
    p1->addWidget(sjqlNote(QStringLiteral("说明："), RzPanel1));
    p1->addWidget(sjqlNote(
        QStringLiteral(
            "该功能用于对软件现有数据库进行清理维护。用户可以\n根据自己的实际情况，选择上面不同的操作方式。"),
        RzPanel1));
    p1->addStretch();
    auto* bar1 = new QHBoxLayout;
    bar1->addStretch();
    btnOk = sjqlButton("btnOk", QStringLiteral("确定(F5)"), RzPanel1);
    auto* exit1 = sjqlButton("btnExit", QStringLiteral("退出(Esc)"), RzPanel1);
    bar1->addWidget(btnOk);
    bar1->addWidget(exit1);
    p1->addLayout(bar1);
    outer->addWidget(RzPanel1);

    RzPanel2 = new QFrame(this);
    RzPanel2->setObjectName(QStringLiteral("RzPanel2"));
    auto* p2 = new QVBoxLayout(RzPanel2);
    // Radio buttons exclude each other only within one parent, so the separate group boxes keep
    // this choice independent of the one on the first panel.
    auto* g2 = new QGroupBox(QStringLiteral("操作方式选择"), RzPanel2);
    auto* g2l = new QVBoxLayout(g2);
    rSele21 = new QRadioButton(QStringLiteral("保留基本信息"), g2);
    rSele21->setObjectName(QStringLiteral("rSele21"));
    rSele22 = new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"), g2);
    rSele22->setObjectName(QStringLiteral("rSele22"));
    g2l->addWidget(rSele21);
    g2l->addWidget(rSele22);
    p2->addWidget(g2);
    p2->addWidget(sjqlNote(QStringLiteral("提示："), RzPanel2));
    p2->addWidget(sjqlNote(QStringLiteral("1：系统初始化将删除所有营业数据；"), RzPanel2));
    p2->addWidget(sjqlNote(QStringLiteral("2：数据删除后将不可恢复；"), RzPanel2));
    p2->addWidget(sjqlNote(
        QStringLiteral("3：保留基本信息是指保留商品信息、用户、客户、\n供货商等基本信息，并将库存清零。"),
        RzPanel2));
    p2->addStretch();
    auto* bar2 = new QHBoxLayout;
    bar2->addStretch();
    btnOK2 = sjqlButton("btnOK2", QStringLiteral("确定(F6)"), RzPanel2);
    auto* exit2 = sjqlButton("btnExit2", QStringLiteral("退出(Esc)"), RzPanel2);
    bar2->addWidget(btnOK2);
    bar2->addWidget(exit2);
    p2->addLayout(bar2);
    outer->addWidget(RzPanel2);
    resize(460, 300);

    Guarded::connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    Guarded::connect(btnOK2, &QPushButton::clicked, this, [this] { btnOK2Click(); });
    Guarded::connect(exit1, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(exit2, &QPushButton::clicked, this, [this] { reject(); });
}

// Goes back to the first panel and to the milder choice in each group, so that 删除所有数据 is never
// still checked from an earlier use.
void TF_Sjql::FormActivate() {
    RzPanel1->show();
    RzPanel2->hide();
    rSele12->setChecked(true);
    rSele21->setChecked(true);
}

// F5 arrives here on either panel. On the second one rSele11 is still checked, as that is the way
// there, so btnOkClick just repeats the panel swap and clears nothing.
void TF_Sjql::onSaveKey() { btnOkClick(); }

void TF_Sjql::keyPressEvent(QKeyEvent* event) {
    // The clearing runs only from the panel that shows its choice.
    if (event->key() == Qt::Key_F6) {
        // click() takes the same path as the mouse and does nothing on a disabled button. The key
        // is used up even when the second panel is hidden.
        if (RzPanel2->isVisible()) btnOK2->click();
        return;
    }
    FormBase::keyPressEvent(event);
}

void TF_Sjql::btnOkClick() {
    if (rSele11->isChecked()) {
        RzPanel1->hide();
        RzPanel2->show();
        return;
    }
    // Hidden before the guide opens, so that the two windows do not stand on the screen together;
    // accept() then ends this dialog.
    hide();
    Openers::Show(WindowNames::TF_Guide);
    accept();
}

void TF_Sjql::btnOK2Click() {
    // Declining the backup skips it and goes on to the next question. Accepting it and having it
    // fail returns with the window still open and nothing cleared.
    if (Prompt::Ask(QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？")) &&
        !SafetyBackupBeforeClearing())
        return;
    // This is the last way out before data is deleted; a no closes the window as cancelled.
    if (!Prompt::Ask(QStringLiteral("是否要删除所有营业数据？"))) {
        reject();
        return;
    }
    // Read once before the clearing, so that the deletion, the log line, the message and the login
    // all follow the same choice.
    const bool everything = rSele22->isChecked();
    if (everything)
        DComm::RebuildAllTables();
    else
        DComm::ClearBusinessDataAndStock();
    // The first line of a rebuilt log.
    Comm::WriteLog(QStringLiteral("软件数据清理：") +
                   (everything ? QStringLiteral("删除所有数据") : QStringLiteral("保留基本信息")));
    // The parameters held in memory date from before the clearing, so they are read again before
    // the program goes on.
    Comm::LoadSystemParameters();
    // The login that follows says why it comes.
    Prompt::Info(everything
                     ? QStringLiteral("删除完成！\r\n\r\n数据已清除，只保留admin用户且密码为空，请重新登录！")
                     : QStringLiteral("删除完成！"));
    // The dialog is ended first, so that the login does not come up over a clearing window that is
    // still open.
    accept();
    // The logged-in operator may be gone with the rebuilt operators.
    if (everything) ShowLoginAsAtStart();
}

#include "moc_Sjql.cpp"
