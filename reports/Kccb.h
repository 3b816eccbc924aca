#pragma once
// "库存成本统计": the stock quantity and cost kept for each month beside the month's net purchases and
// sales, for all warehouses or one, as a table and as a bar chart.
#include <memory>

#include "kit/ListWindow.h"

class QChart;
class QChartView;
class MonthRange;

class TF_Kccb : public ListWindow {
    Q_OBJECT
public:
    enum Page { Table = 0, Chart = 1 };
    explicit TF_Kccb(QWidget* parent = nullptr);
    ~TF_Kccb() override;

    void FormActivate() override;
    void btnSearch1Click() { searchPage(currentPage()); }
    void btnPrin1Click();
    QString statement(ReportSearch& s) const;
    MonthRange& months() const { return *m_months; }
    QChart* chart() const { return m_chart; }

protected:
    void activated() override;

private:
    void drawChart();
    std::unique_ptr<MonthRange> m_months;
    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
};

TF_Kccb* F_Kccb();
