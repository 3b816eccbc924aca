/*
 * Declares the window that queues goods for label printing. The click handlers change the stored
 * queue and then call reloadQueue, so the grid follows the table.
 */
#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QuickPicker;
class SqlRowModel;

// 条码打印: the standing label queue and the print of its labels through report/txm.fr3.
class TF_Tmdy : public FormBase {
    Q_OBJECT
public:
    explicit TF_Tmdy(QWidget* parent = nullptr);
    void FormActivate() override;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPrintClick();
    void btnSetClick();
    void reloadQueue();

    QLineEdit* tgsn = nullptr;
    QPushButton* btnGoods = nullptr;
    QSpinBox* tsl = nullptr;
    QPushButton* btnSet = nullptr;
    QuickPicker* pnlGoods = nullptr;
    DataGrid* grid = nullptr;
    SqlRowModel* Q_Tm = nullptr;

protected:
    void onSaveKey() override;
    void onQueryKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    // Leaves an open picker first and closes the window when there is none to leave.
    void reject() override;

private:
    void focusCode();
};

TF_Tmdy* F_Tmdy();
