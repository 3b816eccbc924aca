#pragma once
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

// "备份/恢复数据库": back up and restore the working database and keep the automatic backup settings.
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
