#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// "库存核对": goods and warehouses whose stock quantity disagrees with the stock card's last balance,
// with the synchronisation and the recomputation that repair them.
class TF_kccx_Hd : public FormBase {
    Q_OBJECT
public:
    explicit TF_kccx_Hd(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnSearch1Click();
    void btnTbClick();
    void btnJsClick();

    QComboBox* comCk = nullptr;
    QLineEdit* tKey = nullptr;
    QPushButton* btnSearch1 = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* Q_GhsDjFk = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnTb = nullptr;
    QPushButton* btnJs = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onQueryKey() override;
};

TF_kccx_Hd* F_kccx_Hd();
