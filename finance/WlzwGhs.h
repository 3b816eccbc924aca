#pragma once
// "往来账务(供货商)": the dealings with suppliers on three pages: every audited purchase receipt and
// return with what is still owed, the goods lines of the current one, its payment and the statement;
// the goods suppliers delivered; the sales of goods whose default supplier matches a text.
#include "kit/ListWindow.h"

class QRadioButton;
class Report;

class TF_WlzwGhs : public ListWindow {
    Q_OBJECT
public:
    // The document filters of "数据过滤" and the right-click "单据过滤(&Z)".
    enum class DocFilter { All, Receipts, Returns, Owing, Discounted };

    explicit TF_WlzwGhs(QWidget* parent = nullptr);

    void FormActivate() override;
    void btn_ChaKanClick();
    void btn_FukuanClick();
    // The statement "供货商对账单" of the rows the document grid shows, with the closing balance.
    void printStatement();
    // The statement's report as it would preview: false (after the message) without its template.
    bool prepareStatement(Report& report) const;
    // The closing balance of the statement: the picked supplier's, or every supplier's summed.
    QString statementBalance() const;
    void btnSearchGoodsClick();
    void setDocFilter(DocFilter filter);
    DocFilter docFilter() const { return m_filter; }
    const QString& goodsKeyword() const { return m_goods; }
    // Whether the supply (page 1) or sales (page 2) page shows its summary.
    bool summaryShown(int page) const;
    void showSummary(int page, bool summary);
    // The panel height of the document lines for the window's height.
    static int LinesHeight(int windowHeight);

    QRadioButton *rFlow2 = nullptr, *rSum2 = nullptr, *rFlow3 = nullptr, *rSum3 = nullptr;

    // The pages' statements (the list frame calls them at each search).
    QString documentsStatementFor(ReportSearch& s) const;
    QString supplyStatementFor(ReportSearch& s) const;
    QString salesStatementFor(ReportSearch& s) const;
    QString linesStatementFor(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) const;

protected:
    void activated() override;

private:
    void pageTurned(int index);
    void showGrid(int page);
    void applyColumnRights(int page);
    void popDocumentMenu(const QPoint& at);
    void popExportMenu(const QPoint& at);
    DocFilter m_filter = DocFilter::All;
    QString m_goods;  // the advanced query's goods text
};

TF_WlzwGhs* F_WlzwGhs();
