#pragma once
// "进货发票管理" / "销售发票管理": the invoice ledger of suppliers or of members. The register page lists
// pending rows (hand invoices, excluded documents) to add, modify, delete and audit; the statistics
// page the audited rows with each party's opening, where an invoice is registered against a document,
// a document is taken out of the ledger and the running balances are recomputed. Each page shows its
// detail or its summary.
#include "finance/Invoices.h"
#include "kit/ListWindow.h"

class QRadioButton;

class InvoiceWindow : public ListWindow {
    Q_OBJECT
public:
    enum Page { Register = 0, Statistics = 1 };

    const InvoiceSide& side() const { return m_side; }
    void FormActivate() override;
    // A page searches the view it shows.
    void searchPage(int index) override;

    bool summaryShown(int page) const;
    void showSummary(int page, bool on);
    DataGrid* summaryGrid(int page) const { return m_summaryGrid[page]; }
    SqlRowModel* summaryModel(int page) const { return m_summaryModel[page]; }
    // The grid the current page shows, which "导出" and "打印" act on.
    DataGrid* visibleGrid() const;
    // The party the page's filter keeps: the field shows text (the slot decides which party).
    bool partyFiltered(int page) const;

    void btn_AddClick();     // "增加", "增加(&X)"
    void btn_ModiClick();    // "修改", "修改(&Y)", a double click on a register row
    void btn_DeleClick();    // "删除", "删除(&Z)"
    void btn_CheckClick();   // "审核全部"
    void auditCurrent();     // "单据审核(&W)" / "审核单据(&W)"
    void btn_XgjjClick();    // "发票登记"
    void btn_UnChkClick();   // "排除单据"
    void btn_CxjsClick();    // "重新计算"
    void btn_ChaKanClick();  // "查看单据"
    void exportVisible();    // "导出"
    void printVisible();     // "打印"
    // The report "打印" would preview; false when it prints nothing (an empty grid, a missing template).
    bool prepareVisibleReport(Report& report) const;

    QRadioButton* rMxb2 = nullptr;  // the register page's "明细表" / "汇总表"
    QRadioButton* rHzb2 = nullptr;
    QRadioButton* rMxb = nullptr;  // the statistics page's
    QRadioButton* rHzb = nullptr;

protected:
    InvoiceWindow(const InvoiceSide& side, QWidget* parent);
    void activated() override;

private:
    QString statement(int page, bool summary, ReportSearch& search) const;
    bool refused(int position, const QString& function) const;
    bool handInvoice() const;
    void showPageButtons();
    const InvoiceSide& m_side;
    DataGrid* m_summaryGrid[2] = {nullptr, nullptr};
    SqlRowModel* m_summaryModel[2] = {nullptr, nullptr};
};
