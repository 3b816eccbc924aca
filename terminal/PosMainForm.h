#pragma once
#include <QMainWindow>

// The point-of-sale terminal's main window.
class TF_PosMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_PosMainForm(QWidget* parent = nullptr);
};

extern TF_PosMainForm* F_PosMainForm;
