#pragma once
#include "kit/ListWindow.h"

class QRadioButton;
namespace PosReports {
class DetailList;
}

// "收银员收银统计": the terminal's sale lines with cost and profit ("明细表"), or the amounts due and
// received per cashier with the documents of the current one ("汇总表").
class TF_Posxs_Sytj : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Sytj(QWidget* parent = nullptr);

    PosReports::DetailList* documentList() const { return m_documents; }
    // The documents of the current cashier of the totals (closed without totals).
    void showDocuments();

protected:
    void activated() override;

private:
    QRadioButton* m_lines = nullptr;
    QRadioButton* m_totals = nullptr;
    PosReports::DetailList* m_documents = nullptr;
};

TF_Posxs_Sytj* F_Posxs_Sytj();
