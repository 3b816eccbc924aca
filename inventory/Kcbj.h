#pragma once
#include "platform/FormBase.h"

class DataGrid;
class PeriodButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class SqlRowModel;

// "库存报警查询": goods below their minimum stock, over all warehouses or in one, with the purchase
// and sales movements of the chosen goods, and the change of a goods' minimum.
class TF_Kcbj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kcbj(QWidget* parent = nullptr);
    void FormActivate() override;

    // "查询(F2)": the alarm list, then the movements of its first goods.
    void btnQueryClick();
    // "查询", a row chosen, a date preset: the movements of the chosen goods.
    void btnQuery2Click();
    // "修改数量": only in the all-warehouses view and with rows.
    void btnModiClick();
    void btnPrintClick();
    void btnExportClick();

    QLineEdit* tkey = nullptr;
    QComboBox* comCk = nullptr;
    QPushButton* btnQuery = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* Q_Goods5 = nullptr;
    QLabel* lblGoods = nullptr;
    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    PeriodButton* btnPeriod = nullptr;
    QPushButton* btnQuery2 = nullptr;
    DataGrid* cxGrid2 = nullptr;
    SqlRowModel* Q_Jhxsmx = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool allWarehouses() const;
    QString warehouseKey() const;
    QString currentGoods() const;
    QWidget* m_lower = nullptr;
    bool m_loading = false;
};

TF_Kcbj* F_Kcbj();
