#pragma once
#include "platform/FormBase.h"

class QFrame;
class QPushButton;
class QRadioButton;

// "软件数据清理(系统初始化)": puts the database back to a clean state: hands over to the set-up guide, or
// clears the business data (keeping the master data) or everything.
class TF_Sjql : public FormBase {
    Q_OBJECT
public:
    explicit TF_Sjql(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOkClick();
    void btnOK2Click();

    QFrame* RzPanel1 = nullptr;
    QRadioButton* rSele11 = nullptr;
    QRadioButton* rSele12 = nullptr;
    QPushButton* btnOk = nullptr;
    QFrame* RzPanel2 = nullptr;
    QRadioButton* rSele21 = nullptr;
    QRadioButton* rSele22 = nullptr;
    QPushButton* btnOK2 = nullptr;

protected:
    void onSaveKey() override;                      // F5
    void keyPressEvent(QKeyEvent* event) override;  // F6 on the second panel
};

TF_Sjql* F_Sjql();

// The safety backup offered before a clearing: into the program home, the outcome told to the user.
// False when it failed, and then nothing may be cleared.
bool SafetyBackupBeforeClearing();
