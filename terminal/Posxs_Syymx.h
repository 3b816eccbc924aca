#pragma once
#include <memory>

#include "kit/ListWindow.h"

class Report;

// "打印当前收银员“<cashier>”明细": the logged-in cashier's detail: per goods, the quantities and amounts of
// his finished till sales of a period less his till returns; printed on the receipt paper's width and
// exported.
class TF_Posxs_Syymx : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Syymx(QWidget* parent = nullptr);
    ~TF_Posxs_Syymx() override;

    // The caption with the cashier's name, both dates today, the formats, then the search.
    void FormActivate() override;
    // Previews the detail on the template of the receipt paper's width.
    void btnPrinmxClick();
    // The statement of the search `s` (its values set there).
    static QString Statement(ReportSearch& s);

protected:
    void activated() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Report> m_report;
};

TF_Posxs_Syymx* F_Posxs_Syymx();
