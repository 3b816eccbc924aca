#pragma once
// "进销存统计": what came into and went out of stock per goods and warehouse over a period, as every
// ledger row ("明细表") or one row per goods ("汇总表"), with the opening entries, the preview and the
// cancel of a row's document and the outgoing cost re-pricing.
#include "kit/ListWindow.h"
#include "reports/StockMovement.h"

class QCheckBox;
class TF_Jxctj_Tb;

class TF_Jxctj : public ListWindow {
    Q_OBJECT
public:
    enum Page { DetailPage = 0, SummaryPage = 1 };
    explicit TF_Jxctj(QWidget* parent = nullptr);

    QCheckBox* chkCbj = nullptr;   // "按成本价统计"
    QCheckBox* chkBq = nullptr;    // "统计本期"
    QCheckBox* chkJq = nullptr;    // "精确查询"
    QCheckBox* chkQcjz = nullptr;  // "查看期初建账信息"
    QCheckBox* chkZero = nullptr;  // "数量为0不显示"

    void FormActivate() override;
    void btnSearch1Click();
    // "查看单据" (and a double click on a detail row).
    void btnChakan2Click();
    // "取消审核".
    void btn_UnChkClick();
    // "价格核对".
    void btn_JgtbClick();
    // The filters as the statements see them.
    StockMovement::Filter filter() const;
    // Reads the detail again with the statement in force.
    void reopenDetail();
    // The statements of the two views for the filters in force; their values go to s.params.
    QString detailStatement(ReportSearch& s) const;
    QString summaryStatement(ReportSearch& s) const;
    ListReport::Data printed(const DataGrid& grid, const QString& title) const;

protected:
    void activated() override;

private:
    void boxClicked();
    void viewChanged(int index);
};

TF_Jxctj* F_Jxctj();
