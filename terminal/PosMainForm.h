#pragma once
#include <QMainWindow>

#include "platform/FirstShow.h"

class QLabel;

// The point-of-sale terminal's main window. Before it shows the operator logs in (the shared login in
// the terminal's mode); the till's own windows come later.
class TF_PosMainForm : public QMainWindow, public OpensAfterLogin {
    Q_OBJECT
public:
    explicit TF_PosMainForm(QWidget* parent = nullptr);
    // The first showing: the operator's login, then who is at the till, then the window.
    void FormShow();
    void openAfterLogin() override { FormShow(); }

private:
    QLabel* m_operator = nullptr;
};

extern TF_PosMainForm* F_PosMainForm;
