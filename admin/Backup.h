#pragma once
#include <QString>
#include <QVariant>

#include "platform/FormBase.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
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
}  // namespace BackupParts

// Back up and restore the working database and keep the automatic backup settings.
class TF_Backup : public FormBase {
    Q_OBJECT
public:
    explicit TF_Backup(QWidget* parent = nullptr);

    void FormActivate() override;
    void chkAutoClick();
    void cxPageChange(int index);
    void btnOKClick();
    // The two pages' work.
    void backupPage();
    void restorePage();

    QTabWidget* cxPage = nullptr;
    QWidget* cxTab1 = nullptr;
    QWidget* cxTab2 = nullptr;
    QLineEdit* tPath = nullptr;
    QToolButton* btnPath = nullptr;
    QCheckBox* chkAuto = nullptr;
    QSpinBox* tsj = nullptr;
    QComboBox* comDays = nullptr;
    QCheckBox* chkExit = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QToolButton* Image1 = nullptr;
    QFrame* RzPanel_Msg = nullptr;
    QLineEdit* tPath1 = nullptr;
    QToolButton* btnPath1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

public slots:
    // Esc: hides the explanation panel when it shows, otherwise closes.
    void reject() override;
};

TF_Backup* F_Backup();
