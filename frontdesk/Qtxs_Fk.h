#pragma once
#include <QString>

#include "frontdesk/DeskSale.h"
#include "platform/FormBase.h"

class NumberEdit;
class QLabel;
class QPushButton;

// "付款": the payment of a counter sale split over cash, stored value, bank card, voucher, WeChat and
// Alipay, with a round-off up to the operator's limit and the change computed as they are typed. It
// takes no money: "确定(F5)" only reports "paid" (argCaller "1") when the tenders add up, and the sale
// window writes them with the sale.
class TF_Qtxs_Fk : public FormBase {
    Q_OBJECT
public:
    explicit TF_Qtxs_Fk(QWidget* parent = nullptr);

    // Set by the sale window before showing: the amount due, the member's balance as its window shows
    // it, the member (whose balance the confirm reads again) and whether a card number is shown.
    void setSale(double due, const QString& balanceText, const QString& memberSn, bool cardShown);

    void FormActivate() override;
    void btnOKClick();
    // The tenders as typed, the change as shown.
    DeskSale::Tenders tenders() const;

    NumberEdit* tyfje = nullptr;  // 应付金额
    QLabel* zhje = nullptr;       // 账户余额
    NumberEdit* txj = nullptr;
    NumberEdit* tczk = nullptr;
    NumberEdit* tyhk = nullptr;
    NumberEdit* tdjq = nullptr;
    NumberEdit* twxje = nullptr;
    NumberEdit* tzfbje = nullptr;
    NumberEdit* tmlje = nullptr;
    QLabel* zlje = nullptr;  // 找零金额
    double maxRoundOff = 0;  // the operator's largest round-off (a_zreoje)
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    void showChange();
    double balance() const;

    QString m_memberSn;
    bool m_cardShown = false;
    bool m_showing = false;
};

TF_Qtxs_Fk* F_Qtxs_Fk();
