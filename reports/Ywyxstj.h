#pragma once
// "业务员销售统计": what each salesman sold (documents, goods, ledger lines) and his performance and
// commission over a period, with the business per customer or a chart.
#include "kit/ListWindow.h"

class QChart;
class StatsFilterDialog;
class QChartView;
class QLineEdit;
class QRadioButton;

// The statements of the window, free so the benchmark reads the same rows.
namespace YwyxstjSql {
// One row per named staff member (or the one chosen): sales, returns, collected, outstanding and
// commission over the period; `search` holds the period and the staff key.
QString Performance(ReportSearch& search);
// The members' business with one salesman over the period, every member a row.
QString Customers(ReportSearch& search, const QString& staffSn);
}  // namespace YwyxstjSql

class TF_Ywyxstj : public ListWindow {
    Q_OBJECT
public:
    enum Page { Documents = 0, Goods = 1, Lines = 2, Performance = 3 };

    explicit TF_Ywyxstj(QWidget* parent = nullptr);

    void FormActivate() override;

    // The filter dialog's choices, kept across openings until it is confirmed again.
    QString filterWarehouse, filterKind;

    void btn_Search1Click();
    // The filter dialog, made on first use and kept.
    static StatsFilterDialog* filterDialog();
    void btn_ChaKanClick();
    // The number "查看单据" takes from the visible page; empty without a row.
    QString shownNumber() const;
    void rBgClick();
    void rTbClick();
    void setChartValue();

    QLineEdit* tGoods = nullptr;  // "商品相关信息："
    QRadioButton* rBg = nullptr;
    QRadioButton* rTb = nullptr;
    QChart* chart() const { return m_chart; }
    QChartView* chartView() const { return m_chartView; }

protected:
    void activated() override;

public:
    // The pages' statements over the filters in force.
    QString documents(ReportSearch& s) const;
    QString goods(ReportSearch& s) const;
    QString ledgerLines(ReportSearch& s) const;
    // The salesman box's text, empty for "所有员工".
    QString salesman() const;

private:
    void applyColumnRules();
    void exportMenu(DataGrid* grid, const QPoint& at);

    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
};

TF_Ywyxstj* F_Ywyxstj();
