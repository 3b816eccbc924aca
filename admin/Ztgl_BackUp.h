/*
 * Declares one dialog class that works in both directions and two thin subclasses that fix the
 * direction through the constructor's flag. Fill row before FormActivate, which copies its name
 * and note into the labels.
 */
#pragma once
#include "admin/Ztgl.h"
#include "platform/FormBase.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// A set's backup to a folder, or its restore from a backup file (`restore`).
class ZtglCopyDialog : public FormBase {
    Q_OBJECT
public:
    ZtglCopyDialog(bool restore, QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    // btnOKClick takes the database and set names from here, not from the labels.
    ZtRow row;
    QLabel* ztname = nullptr;
    QLabel* ztnote = nullptr;
    QLineEdit* tPath = nullptr;
    QToolButton* btnPath = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    // Set by the constructor; btnOKClick and the path button branch on it.
    bool m_restore;
};

// "帐套数据备份到文件".
class TF_Ztgl_BackUp : public ZtglCopyDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl_BackUp(QWidget* parent = nullptr) : ZtglCopyDialog(false, parent) {}
};

// "从备份文件恢复帐套数据".
class TF_Ztgl_Restore : public ZtglCopyDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl_Restore(QWidget* parent = nullptr) : ZtglCopyDialog(true, parent) {}
};

TF_Ztgl_BackUp* F_Ztgl_BackUp();
TF_Ztgl_Restore* F_Ztgl_Restore();
