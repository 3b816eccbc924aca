#pragma once
#include <QString>

#include "frontdesk/DeskBasket.h"

// "增加消费": one consumption of the member the counter shows. The basket fills through the counter's
// goods picker; the operator may lower or round the total and confirms. Nothing is written before the
// payment window answers "paid": then the whole sale (lines, audited header, settlement, posting) is
// written at once, the member is messaged and the receipt printed.
class TF_Qtxs_Add : public DeskBasketWindow {
    Q_OBJECT
public:
    explicit TF_Qtxs_Add(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    // The number of the sale written by the last confirmation; empty until then.
    QString deskSaleNo;

protected:
    GoodsPicker* picker() const override;
};
