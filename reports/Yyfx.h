#pragma once
// "营业分析": the shop's business of a period on one page (purchases, sales, transfers, losses and
// overflows, stock, payments and receipts, cost and margin) with links to the detailed windows, and the
// purchases and sales per day and per month as tables or bar charts.
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "core/database/DBO.h"
#include "kit/ListWindow.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class MonthRange;

namespace Yyfx {

// How a figure of the summary page is written.
enum class Shown {
    Whole,       // a count
    Number,      // the shortest decimal form
    Yuan,        // the amount decimals + "元"
    Fixed,       // the amount decimals, no unit
    FixedYuan,   // the amount decimals + "元"
    StockValue,  // rounded to the totals decimals, shown with the amount decimals + "元"
    Percent,     // the shortest decimal form + "%"
};

// One figure: its caption, its label (the name of the value's label and of its print variable), the SQL
// expression over the sources' columns, and how it is written. `group` is the link it stands under.
struct Figure {
    const char* caption;
    const char* label;
    const char* expression;
    Shown shown;
    int group;
};
const std::vector<Figure>& Figures();
// The links, in group order: caption and object name.
struct Link {
    const char* caption;
    const char* name;
};
const std::vector<Link>& Links();

// The one statement of every figure over the period ("yyyy-MM-dd" and "yyyy-MM-dd 23:59:59") and the
// warehouse ("-1": all), one row with a column per label.
QString SummarySql(const QString& from, const QString& end, const QString& warehouseKey, DBO::Params& params);
// The figures of that row as the page writes them, by label.
std::map<QString, QString> SummaryTexts(const DBO::Rows& rows);

}  // namespace Yyfx

class TF_Yyfx : public ListWindow {
    Q_OBJECT
public:
    enum Page { Summary = 0, Daily = 1, Monthly = 2 };
    explicit TF_Yyfx(QWidget* parent = nullptr);
    ~TF_Yyfx() override;

    void FormActivate() override;
    void searchPage(int index) override;
    void btnSearch1Click() { searchPage(Summary); }
    void btnSearch11Click();
    void btnSearch2Click() { searchPage(Daily); }
    void btnSearch3Click() { searchPage(Monthly); }
    void btn_PrinClick();
    void btn_ExportClick();

    QString dailyStatement(ReportSearch& s) const;
    QString monthlyStatement(ReportSearch& s) const;
    // The value label of a figure, or of the period and time (date1, date2, date3, week).
    QLabel* value(const QString& label) const;
    QPushButton* link(int group) const { return m_links.at(group); }
    MonthRange& months() const { return *m_months; }
    QChart* chart(int page) const { return m_charts.at(page == Daily ? 0 : 1); }
    // The window a link opens, shown modally.
    void openLink(int group);

protected:
    void activated() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSummary();
    void buildChartPanel(int page);
    void showChart(int page, bool chart);
    void drawChart(int page);
    void pageEntered(int page);
    Comm::PrintVariables summaryVariables() const;

    std::unique_ptr<MonthRange> m_months;
    std::map<QString, QLabel*> m_values;
    std::map<QString, QLabel*> m_captions;
    std::vector<QPushButton*> m_links;
    QLabel* m_date1 = nullptr;
    QLabel* m_date2 = nullptr;
    QLabel* m_date3 = nullptr;
    QLabel* m_week = nullptr;
    QRadioButton* m_table[2] = {nullptr, nullptr};
    QRadioButton* m_chartChoice[2] = {nullptr, nullptr};
    QStackedWidget* m_stack[2] = {nullptr, nullptr};
    std::vector<QChart*> m_charts;
};

TF_Yyfx* F_Yyfx();
