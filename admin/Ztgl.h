#pragma once
#include <QString>

#include "platform/FormBase.h"

class DataGrid;
class MemoryRowModel;
class QPushButton;
class QToolButton;
class QAction;

// One row of the account-set registry, handed to the set's dialogs.
struct ZtRow {
    int id = 0;
    QString sn, name, note, dbName;
    bool isDefault = false;
    bool forbidden = false;
};

// "帐套管理": the account sets: create, rename, mark default or forbidden, delete, back up and restore a
// set's database. The working connection stays open; the registry's is open while the window is.
class TF_Ztgl : public FormBase {
    Q_OBJECT
public:
    explicit TF_Ztgl(QWidget* parent = nullptr);

    void FormActivate() override;
    void reload();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnBackUpClick();
    void btnRestoreClick();
    // The current row; false when the list is empty.
    bool currentRow(ZtRow& row) const;

    DataGrid* cxGrid_Xtzt = nullptr;
    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Modi = nullptr;
    QToolButton* btn_Backup = nullptr;
    QAction* btnBackUp = nullptr;
    QAction* btnRestore = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Exit = nullptr;

protected:
    void done(int result) override;  // FormClose

private:
    MemoryRowModel* m_model = nullptr;
};

TF_Ztgl* F_Ztgl();
