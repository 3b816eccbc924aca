/*
 * Declares the settlement window, its public widgets and the shared instance returned by F_Nzjs().
 */
#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class SqlRowModel;

// "数据结算".
class TF_Nzjs : public FormBase {
    Q_OBJECT
public:
    explicit TF_Nzjs(QWidget* parent = nullptr);

    void FormActivate() override;
    // Run by the date signal and directly by FormActivate().
    void dateCgChange();
    void btn_ExportClick();
    void btn_OKClick();

    QDateEdit* dateCg = nullptr;
    QLabel* ldate = nullptr;
    QCheckBox* chkBackup = nullptr;
    QPushButton* btn_OK = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Exit = nullptr;
    QProgressBar* progress = nullptr;
    DataGrid* cxGrid1 = nullptr;

private:
    void openHistory();
    // Created with the window as its parent, so Qt deletes it.
    SqlRowModel* Q_Nzjs = nullptr;
};

TF_Nzjs* F_Nzjs();
