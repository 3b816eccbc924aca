#pragma once
#include "kit/ListWindow.h"

class ExpenseDialog;
class QRadioButton;

// "费用及收入": expense and income vouchers. The register page lists the pending ones (add, modify,
// delete, audit one and all), the statistics page the audited ones in detail (cancel an audit) or
// summed per type and department.
class TF_Fyjsr : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Fyjsr(QWidget* parent = nullptr);

    enum Page { Register = 0, Statistics = 1 };

    void btn_ZjsrClick();    // "增加收入"
    void btn_ZjfyClick();    // "增加费用"
    void btn_ModiClick();    // "修改", a double-click on a register row
    void btn_DeleClick();    // "删除"
    void btn_CheckClick();   // "审核全部"
    void btnRChkClick();     // "审核(&Z)" on a register row
    void btn_UnChkClick();   // "取消审核", "取消审核(&Z)" on a detail row
    void btn_ChaKanClick();  // "查看单据"
    void btn_PrinClick();    // "打印" of the list shown
    // Audits the voucher of that number (the database's flag decides) and reads the register again.
    void checkDj(const QString& number);
    // Previews the voucher row `id`.
    void setPrinPara(qint64 id);
    // The statistics page shows the summary.
    bool summaryShown() const;

    QRadioButton* rMxb = nullptr;  // "明细表"
    QRadioButton* rHzb = nullptr;  // "汇总表"

protected:
    void activated() override;

private:
    void addVoucher(ExpenseDialog* dialog);
    bool detailRow() const;
    bool refused(int position, const QString& function) const;
    void showView();
};

TF_Fyjsr* F_Fyjsr();
