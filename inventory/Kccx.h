#pragma once
#include "platform/FormBase.h"

class ClassPanel;
class DataGrid;
class FormBuilder;
class GoodsClassTree;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class Report;
class SqlRowModel;

// "当前库存查询": stock per goods in one warehouse or summed over the operator's warehouses, each goods'
// stock-card balance at a past date, and a plain goods browser; the stock check, the average cost and
// the goods' movement statistics open from it. Every showing starts afresh on the first tab; the
// caption is whatever the opener set.
class TF_Kccx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Kccx(QWidget* parent = nullptr);
    void FormActivate() override;

    void btnCx1Click();      // the stock query
    void btnAllClick();      // "全部"
    void btn_CzClick();      // "查找"
    void btnSearch1Click();  // the history query
    void btn_CkmxClick();    // "查看明细"
    void btn_KchdClick();    // "库存核对"
    void btn_XgjjClick();    // "修改均价"
    void btnPrintClick();
    // "kccx.fr3" with the warehouse and the listed rows, as "打印" previews it; false when the template
    // is missing.
    bool fillReport(Report& report) const;
    void setGoodsValue();  // the goods tab's list
    void filterGoods();    // the goods tab's class
    void goodsFilter();    // the goods tab's search text

    QTabWidget* pageControl = nullptr;
    // 库存变动情况
    QComboBox* comCk = nullptr;
    QLineEdit* tsplb = nullptr;
    QLineEdit* tkey = nullptr;
    QPushButton* btnCx1 = nullptr;
    QCheckBox* cbZero = nullptr;
    QCheckBox* cbJy = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* Q_Kccx1 = nullptr;
    QPushButton* btnAll = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btn_Cz = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btn_Ckmx = nullptr;
    QPushButton* btn_Kchd = nullptr;
    QPushButton* btn_Xgjj = nullptr;
    QPushButton* btnExit = nullptr;
    QMenu* popMenu = nullptr;
    QAction* itemDetail = nullptr;
    QAction* itemAverage = nullptr;
    QAction* itemLayout = nullptr;
    ClassPanel* classPanel = nullptr;
    // 历史库存查询
    QDateEdit* tdate1 = nullptr;
    QLineEdit* tName = nullptr;
    QComboBox* comCk2 = nullptr;
    QLineEdit* tsplb2 = nullptr;
    QPushButton* btnSearch1 = nullptr;
    QPushButton* btnExport2 = nullptr;
    QPushButton* btnExit2 = nullptr;
    DataGrid* cxGrid2 = nullptr;
    SqlRowModel* Q_Lskc = nullptr;
    ClassPanel* classPanel2 = nullptr;
    // 商品信息查询
    QLineEdit* tlb = nullptr;
    GoodsClassTree* tvClass = nullptr;
    QLineEdit* tbm = nullptr;
    QCheckBox* cbJy3 = nullptr;
    DataGrid* cxGrid3 = nullptr;
    SqlRowModel* Q_Goods = nullptr;

protected:
    void onQueryKey() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildStockTab(FormBuilder& ui);
    void buildHistoryTab(FormBuilder& ui);
    void buildGoodsTab(FormBuilder& ui);
    void applyRights();
    void showMenu();
    void pageChanged(int index);
    QString currentGoods(const char* field) const;
    QString warehouseKey() const;

    bool m_settingFilters = false;  // no live re-query while the window sets its own filters
    bool m_find = false;            // the find dialog's conditions apply to the next query
    QString m_classCode, m_classCode2;
};

TF_Kccx* F_Kccx();
