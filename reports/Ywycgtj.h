#pragma once
// "业务员采购统计": the audited purchase receipts and returns per handler with the lines of the chosen
// one, every purchase line and the totals per goods.
#include "kit/ListWindow.h"
#include "reports/PurchaseStats.h"

class TF_Ywycgtj : public ListWindow {
    Q_OBJECT
public:
    enum Page { Documents = 0, Lines = 1, Goods = 2 };

    explicit TF_Ywycgtj(QWidget* parent = nullptr);

    // Set by "查找", kept for every later run until the next confirmed "查找".
    PurchaseFilter filter;

    void btn_Search1Click();
    // The filter dialog, made on first use and kept.
    static StatsFilterDialog* filterDialog();
    void btn_ChaKanClick();

protected:
    void activated() override;

public:
    // The pages' statements over the filters in force.
    QString handler() const;
    // The ledger's purchase rows with a number, filtered as the window stands.
    void ledger(ReportSearch& s) const;
    QString documents(ReportSearch& s) const;

private:
    void applyColumnRules();
};

TF_Ywycgtj* F_Ywycgtj();
