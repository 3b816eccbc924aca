#pragma once
#include "kit/ListWindow.h"

class CashDocDialog;
class QProgressBar;
class QRadioButton;

// "现金银行": the cash and bank ledger. The register page lists pending cash documents (add, modify,
// delete, audit one at a time); the statistics page the audited rows in detail (cancel an audit) or
// as a summary with closing balances, and recomputes running balances. Each page shows its own
// buttons.
class TF_Xjyh : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Xjyh(QWidget* parent = nullptr);

    enum Page { Register = 0, Statistics = 1 };

    void FormActivate() override;
    // The statistics page searches the view it shows.
    void searchPage(int index) override;

    void btn_QcjzClick();    // "期初建账"
    void btn_YhzzClick();    // "银行转账"
    void btn_RukuanClick();  // "进款"
    void btn_ChukClick();    // "出款"
    void btn_ModiClick();    // "修改", a double-click on a register row
    void btn_DeleClick();    // "删除"
    void btn_CheckClick();   // "审核", "审核(&Z)"
    void btn_UnChkClick();   // "取消审核", "取消审核(&Z)"
    void btn_CxjsClick();    // "重新计算"
    void btn_ChaKanClick();  // "查看单据"
    void btn_PrinClick();    // "打印" of the page and view shown
    void exportVisible();    // "导出" of the page and view shown
    // Audits the document of that number: every row counts and its accounts are recomputed.
    void checkDj(const QString& number);
    // Previews the ledger row `id` as a receipt or payment voucher.
    void setPrinPara(qint64 id);
    // Reads the register list again.
    void refreshRegister();

    // The statistics page's "明细表" / "汇总表".
    bool summaryShown() const;
    void showSummary(bool on);
    DataGrid* summaryGrid() const { return m_summaryGrid; }
    SqlRowModel* summaryModel() const { return m_summaryModel; }
    // The grid the page shows, which "导出" and "打印" act on.
    DataGrid* visibleGrid() const;

    QProgressBar* progress = nullptr;  // the recompute's accounts
    QRadioButton* rMxb = nullptr;      // "明细表"
    QRadioButton* rHzb = nullptr;      // "汇总表"

protected:
    void activated() override;

private:
    // Shows a cash document dialog to add; audits the new document at once under csShdj.
    void addDocument(QDialog* dialog);
    void modifyDocument(CashDocDialog* dialog);
    bool refused(const QString& module, int position, const QString& function) const;
    DataGrid* m_summaryGrid = nullptr;
    SqlRowModel* m_summaryModel = nullptr;
};

TF_Xjyh* F_Xjyh();
