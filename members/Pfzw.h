#pragma once
#include "kit/ListWindow.h"
#include "members/MemberList.h"

class DataGrid;
class QPushButton;
class Report;

// "会员账务": the members' balances and points with the debt filter and each member's purchases, the
// journal of member sales and returns, the stored-value top-ups and the monthly ranking. Read only;
// "会员付款" starts a top-up for the member.
class TF_Pfzw : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Pfzw(QWidget* parent = nullptr);

    // "高级查询": the advanced filter's conditions on top of the page's own, for that one search.
    void btnGjcxClick();
    // "会员付款": a stored-value top-up of the current member (never the walk-in member).
    void btn_FuKuanClick();
    void btnPrintClick();
    // The ranking's print: its template with the period and the company, the rows by month and card.
    bool prepareRankingReport(Report& report);
    void btnExportClick();
    // The goods-ledger rows of the current member, newest first.
    void setHyDetial();

    // The extra conditions of the search in progress.
    const Members::ExtraConditions& extra() const { return m_extra; }

    QPushButton* btn_FuKuan = nullptr;
    QPushButton* btnGjcx = nullptr;

protected:
    void activated() override;

private:
    DataGrid* m_compact = nullptr;  // page 4 as its export shows it
    Members::ExtraConditions m_extra;
};

TF_Pfzw* F_Pfzw();
