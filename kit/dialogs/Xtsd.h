#pragma once
#include "platform/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The screen lock, frameless without a caption, headed "系统已锁定，请输入密码解锁": only the logged-in
// operator's password opens it; closing it otherwise is ignored.
class TF_Xtsd : public FormBase {
    Q_OBJECT
public:
    explicit TF_Xtsd(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QLabel* Image1 = nullptr;
    QLabel* lAdmin = nullptr;
    QLineEdit* tpwd = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_unlocked = false;
};

TF_Xtsd* F_Xtsd();
