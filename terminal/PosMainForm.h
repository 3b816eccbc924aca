#pragma once
#include <QMainWindow>

class QLabel;

// The point-of-sale terminal's main window. At its first showing the operator logs in (the shared
// login in the terminal's mode); the till's own windows come later.
class TF_PosMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_PosMainForm(QWidget* parent = nullptr);
    // The first showing: the operator's login, then who is at the till.
    void FormShow();

private:
    QLabel* m_operator = nullptr;
};

extern TF_PosMainForm* F_PosMainForm;
