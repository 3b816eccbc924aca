#pragma once
#include <QString>

#include "frontdesk/DeskBasket.h"

class Report;

// " 会员退货": the member brings goods back to the counter. The basket fills through the return
// picker with goods the member bought at the counter, priced anew; the operator may lower the amount,
// chooses cash or stored value and confirms: the return is written, audited and posted at once, and
// its receipt printed.
class TF_Qtxs_Th : public DeskBasketWindow {
    Q_OBJECT
public:
    explicit TF_Qtxs_Th(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    // The number of the return written by the last confirmation; empty until then.
    QString deskReturnNo;

protected:
    GoodsPicker* picker() const override;
};
