#pragma once
#include "kit/ListWindow.h"

class QChart;
class QChartView;
class QCheckBox;
class QRadioButton;
class Report;

// "商品销售统计": net sales from the goods ledger as lines, per goods, per class and as a class chart;
// sales against purchases per supplier with the lines of the supplier's goods; what members bought.
class TF_Spxstj : public ListWindow {
    Q_OBJECT
public:
    enum Tab { SalesTab = 0, SupplierTab = 1, MemberTab = 2 };
    // The pages of the first tab.
    enum SalesPage { LinesPage = 0, GoodsPage = 1, ClassPage = 2, ChartPage = 3 };

    explicit TF_Spxstj(QWidget* parent = nullptr);

    void FormActivate() override;
    // The first tab searches the page it shows; the chart page reads the classes and redraws.
    void searchPage(int index) override;

    // The filters of the first tab's statements over ledger rows `gl`; the class, over goods `g`, each
    // statement adds where it joins them.
    ReportSearch salesSearch() const;
    void setChartValue();
    // Previews a sale or customer return; any other number does nothing.
    void prinDj(const QString& number);
    // "查看单据": the number of the shown lines' current row.
    void btnViewClick();
    // "单品分析": the goods of the current row of the lines or the per-goods page.
    void btn_FxClick();
    void analyse(const QString& goodsSn, const QString& goodsName);
    // "过滤": the filter dialog, then the first tab's search with its choices.
    void btn_Search1Click();
    // "高级查询" of the supplier tab.
    void btnGjcxClick();
    // The grid "导出" and "打印" act on: the visible tab's, on the first tab its page's; none on the chart.
    DataGrid* visibleGrid() const;
    void exportVisible();
    // The report of the visible grid; false when it prints nothing (the chart, an empty grid).
    bool prepareVisibleReport(Report& report) const;
    void printVisible();

    // The first tab's choices in the filter dialog, kept until it is confirmed anew.
    QString filterWarehouse, filterKind, filterHandler;
    // The zone and supplier type of the supplier tab.
    QString zone, supplierType;

    QTabWidget* cxPage = nullptr;
    DataGrid* cxGrid2 = nullptr;
    DataGrid* cxGrid3 = nullptr;
    SqlRowModel* Q_Sptj2 = nullptr;
    SqlRowModel* Q_Sptj3 = nullptr;
    QChartView* DBChart1 = nullptr;
    QRadioButton* rZzt = nullptr;
    QRadioButton* rBzt = nullptr;
    QCheckBox* cbAll = nullptr;
    QChart* chart() const;

protected:
    void activated() override;

private:
    void buildSalesPages();
    void buildSupplierParts();
    void showTabButtons();
};

TF_Spxstj* F_Spxstj();
