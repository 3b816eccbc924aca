#pragma once
#include "platform/FormBase.h"

class DataGrid;
class GoodsClassTree;
class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class SqlRowModel;

// "库存商品期初建帐": the opening-stock workbench. On the right the chosen warehouse's stock, on the
// left the goods (all, or those of a class) with the ones stocked there in red; entries are added,
// changed, entered in bulk and deleted in bulk from here.
class TF_Qcjz : public FormBase {
    Q_OBJECT
public:
    explicit TF_Qcjz(QWidget* parent = nullptr);
    void FormActivate() override;

    // "增加到仓库(F2)": the entry dialog for the current goods of the active goods list.
    void btnAddClick();
    // "修改数量或成本价(F3)": the entry dialog for the current stock row.
    void btnModiClick();
    // "商品查询(F4)": filters the stock list by the box "商品相关信息：".
    void btnSearchClick();
    // "批量建账": every goods not stocked yet, of the current class or all.
    void btnPlClick();
    // "删除所选商品(&Y)": the bulk deletion of the selected stock rows.
    void deleteSelectedClick();

    // Reads the goods list of the active tab and the stock list again.
    void openGoods();
    void openStock();

    QString warehouseSn() const;
    QString warehouseName() const;
    // The goods list of the active tab and its grid.
    DataGrid* activeGoodsGrid() const;
    SqlRowModel* activeGoods() const;

    QComboBox* comCkxx = nullptr;
    QTabWidget* pageControl = nullptr;
    QLineEdit* tGoods = nullptr;  // "商品编号或名称："
    GoodsClassTree* tvClass = nullptr;
    DataGrid* cxGrid1 = nullptr;  // 商品信息清单
    DataGrid* cxGrid2 = nullptr;  // 商品分类表
    SqlRowModel* Q_Goods1 = nullptr;
    SqlRowModel* Q_Goods2 = nullptr;
    QGroupBox* gbStock = nullptr;  // "库存商品"
    QLineEdit* tKcsp = nullptr;    // "商品相关信息："
    DataGrid* cxGrid3 = nullptr;
    SqlRowModel* Q_Kcsp = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnPl = nullptr;
    QPushButton* btnExit = nullptr;
    QMenu* stockMenu = nullptr;
    QAction* actModi = nullptr;
    QAction* actDele = nullptr;
    QAction* actAll = nullptr;
    QAction* actClass = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void goodsSearch();
    void showStockMenu(const QPoint& at);
    bool m_loading = false;
};

TF_Qcjz* F_Qcjz();
