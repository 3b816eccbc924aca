#pragma once
// "财务报表管理": the receivables and payables of every party with their ledger rows, the income
// statement of a period beside the accumulated figures, the balance summary at a day, and the income and
// expense pies with the monthly profit and expense charts. Each view is one read-only statement.
#include <QString>
#include <memory>

#include "core/database/DBO.h"
#include "kit/ListWindow.h"

class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class MonthRange;

namespace Cwbb {

// Members with a card in use and suppliers not disabled whose balance is not 0 (dwsn, dwname, jm, ysje,
// yfje, dwlx; a member's balance is that of its newest ledger row, its type "客户"), the number, name or
// short code beginning with the keyword (empty: all), by type then number.
QString PartiesSql(const QString& keyword, DBO::Params& params);
// The ledger rows of one party ("客户" or "供货商") in the period; `filter` is "所有单据", "仅欠款单据" or
// "不欠款的单据". Newest first.
QString LedgerSql(const QString& partySn, const QString& partyType, const QString& from, const QString& end,
                  const QString& filter, DBO::Params& params);
// The income statement (g_sn, ts_note, ts_dj of the period, ts_zje accumulated), ordered by g_sn as text.
QString StatementSql(const QString& from, const QString& end, DBO::Params& params);
// The rows behind a statement row (rq, sm, je, djh, u_name, bz); empty for a category row, which leaves
// the detail as it was.
QString DetailSql(const QString& code, const QString& caption, const QString& from, const QString& end,
                  DBO::Params& params);
// The balance summary at the end of `day` ("yyyy-MM-dd"): g_sn, ts_note, ts_zje ordered by g_sn.
QString BalanceSql(const QString& day, DBO::Params& params);
// The pies' slices (g_sn, ts_note, ts_zje): income of all time, and expenses with the sales cost.
QString IncomePieSql();
QString ExpensePieSql();
// Per month (js_rq) between two months: the sales profit, or the expenses (xslr).
QString MonthlyProfitSql(const QString& fromMonth, const QString& toMonth, DBO::Params& params);
QString MonthlyExpenseSql(const QString& fromMonth, const QString& toMonth, DBO::Params& params);

}  // namespace Cwbb

class TF_Cwbb : public ListWindow {
    Q_OBJECT
public:
    enum Page { Parties = 0, Statement = 1, Balance = 2, Charts = 3 };
    explicit TF_Cwbb(QWidget* parent = nullptr);
    ~TF_Cwbb() override;

    void FormActivate() override;
    void btnSearch1Click() { searchPage(Parties); }
    void btnCxClick() { showPageLines(Parties); }
    void btnSearch2Click() { searchPage(Statement); }
    void btnSearch3Click() { searchPage(Balance); }
    void btnSearch4Click();
    void btnDyClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void xmTreeViewClick();
    void setSrlBt();
    void setZclBt();

    QComboBox* comGl = nullptr;
    QDateEdit* tdate31 = nullptr;
    QLabel* zcfzr = nullptr;
    QTreeWidget* xmTreeView = nullptr;
    QRadioButton* rZxt = nullptr;
    QRadioButton* rQxt = nullptr;
    MonthRange& months() const { return *m_months; }
    QChart* pieChart() const { return m_pie; }
    QChart* monthChart() const { return m_monthly; }
    QWidget* monthPanel() const { return m_monthPanel; }
    // The statement's detail of the current row: a category row keeps the detail shown.
    QString detailLinesSql(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption);
    // The lower panels' height for the window's height.
    static int LinesHeight(int windowHeight);

protected:
    void onQueryKey() override;
    void activated() override;

private:
    void buildPartyLines();
    void buildBalanceDay();
    void buildCharts();
    void pageEntered(int page);
    void setBtChartValue(const QString& sql, const QString& title);
    void setTjtChart();

    std::unique_ptr<MonthRange> m_months;
    QChart* m_pie = nullptr;
    QChartView* m_pieView = nullptr;
    QChart* m_monthly = nullptr;
    QWidget* m_monthPanel = nullptr;
    // The detail shown last: a category row keeps it.
    QString m_detailSql;
    DBO::Params m_detailParams;
};

TF_Cwbb* F_Cwbb();
