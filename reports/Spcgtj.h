#pragma once
// "商品采购统计": purchases and purchase returns of a period as lines, per goods, per class (table and
// chart) and the lowest price of each goods per supplier.
#include "kit/ListWindow.h"
#include "reports/PurchaseStats.h"

class QChart;
class QChartView;
class QRadioButton;

class TF_Spcgtj : public ListWindow {
    Q_OBJECT
public:
    enum Page { Lines = 0, Goods = 1, Classes = 2, Chart = 3, Prices = 4 };

    explicit TF_Spcgtj(QWidget* parent = nullptr);

    void FormActivate() override;

    // Set by "高级查找" for the next statistics run only.
    PurchaseFilter filter;

    void btn_Search1Click();
    // The filter dialog, made on first use and kept.
    static StatsFilterDialog* filterDialog();
    void btn_ChaKanClick();
    void setChartValue();
    QRadioButton* rZxt = nullptr;
    QRadioButton* rBzt = nullptr;
    QChart* chart() const { return m_chart; }

protected:
    void activated() override;

public:
    // The pages' statements over the filters in force.
    // Conditions 1 to 5 of tabs 1, 2 and 5: class, keyword, period, binding, the filter.
    void common(ReportSearch& s, bool kinds) const;
    QString lines(ReportSearch& s) const;
    QString goods(ReportSearch& s) const;
    QString classes(ReportSearch& s) const;
    QString prices(ReportSearch& s) const;

private:
    void applyColumnRules();

    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
};

TF_Spcgtj* F_Spcgtj();
