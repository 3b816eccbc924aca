#pragma once
#include <QMainWindow>

// The back office's main window. Its creation touches no database object: everything that reads the
// database runs when it is first shown.
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget* parent = nullptr);
};

extern TF_MainForm* F_MainForm;
