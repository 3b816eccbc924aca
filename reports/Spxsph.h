#pragma once
#include "kit/ListWindow.h"

class GoodsClassTree;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QRadioButton;

// "商品销售排行": goods ranked by what they sold in a period: all goods, goods of a class, the customers
// of one goods, goods per customer and the slow movers by their sell-through.
class TF_Spxsph : public ListWindow {
    Q_OBJECT
public:
    enum Tab { GoodsTab = 0, ClassTab = 1, CustomerTab = 2, GoodsCustomerTab = 3, SlowTab = 4 };

    explicit TF_Spxsph(QWidget* parent = nullptr);

    void FormActivate() override;
    // The customers' tab searches only with a goods named; without one it empties the goods labels.
    void searchPage(int index) override;

    // The goods picker shared by the tabs: shown under the visible tab's goods box, filtered by `text`.
    void goodsFilter(const QString& text);
    // The picker's current goods taken by the visible tab, then its search.
    void btnOkClick();
    void btnGoodsSeleClick();
    void setTab1Chart();
    void setTab4Chart();
    QChart* chart(int tab) const;

    QuickPicker* goodsPicker = nullptr;
    GoodsClassTree* DBTreeView = nullptr;
    QTabWidget* cxPage1 = nullptr;
    QTabWidget* cxPage4 = nullptr;
    QComboBox* comNr = nullptr;
    QComboBox* comNr4 = nullptr;
    QRadioButton* rZxt = nullptr;
    QRadioButton* rBzt = nullptr;
    QLabel* lblGsn = nullptr;
    QLabel* lblGname = nullptr;
    QLabel* lblDw = nullptr;
    QLabel* lblGg = nullptr;

protected:
    void activated() override;
    void onSaveKey() override;

private:
    QTabWidget* addChartPage(int tab, QComboBox*& content, QChartView*& view);
    void buildClassTree();
    void buildGoodsInfo();
    // Turning to a tab: this month, no goods, then its search.
    void startTab(int tab);
    QChartView* m_chart1 = nullptr;
    QChartView* m_chart4 = nullptr;
};

TF_Spxsph* F_Spxsph();
