#pragma once
#include "kit/ListWindow.h"

// "单据查询": every audited stock document of a period, whatever its kind, with the goods lines of the
// current one; "查看单据" or a double click reprints it with its kind's template.
class TF_Djcx : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Djcx(QWidget* parent = nullptr);

    void btnSearch3Click();
    // Reprints the current document (nothing on an empty grid or a gift exchange).
    void btnChakan2Click();
    // The union of the ten kinds for the search's period, keyword and binding.
    static QString documentsSql(ReportSearch& s);

protected:
    void activated() override;
};

TF_Djcx* F_Djcx();
