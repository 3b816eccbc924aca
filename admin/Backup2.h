#pragma once
#include "platform/FormBase.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// "备份当前数据库": a plain backup of the working database with the back-up-on-exit option (from the set-up
// guide).
class TF_Backup2 : public FormBase {
    Q_OBJECT
public:
    explicit TF_Backup2(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QLineEdit* tPath = nullptr;
    QToolButton* btnPath = nullptr;
    QCheckBox* chkExit = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QToolButton* Image1 = nullptr;
    QFrame* RzPanel_Msg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

public slots:
    void reject() override;
};

TF_Backup2* F_Backup2();
