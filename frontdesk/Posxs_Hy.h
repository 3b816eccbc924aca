#pragma once
#include "kit/ListWindow.h"

namespace PosReports {
class DetailList;
}

// "会员消费统计": the terminal's sale documents of members with the lines of the current one, and the
// goods-ledger rows of those sales.
class TF_Posxs_Hy : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Hy(QWidget* parent = nullptr);

    PosReports::DetailList* lineList() const { return m_lines; }
    // The lines of the current document under the document grid (closed without documents).
    void showLines();
    // The line panel's height for a window height: 205 up to 650, then half of what the rest leaves.
    static int linePanelHeight(int windowHeight);

protected:
    void activated() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PosReports::DetailList* m_lines = nullptr;
};

TF_Posxs_Hy* F_Posxs_Hy();
