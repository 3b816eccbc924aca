#pragma once
#include <QString>

#include "core/money/CommPay.h"
#include "platform/FormBase.h"

class NumberEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "微信支付宝付款": collects a payment by the code the customer's wallet shows, through the payment
// gateway. In: argOrderNo, argResult (the amount), argSource (the caller: "spxs", "pos"). Out: argFlag
// "1" with the amount paid in argResult when a payment succeeded in this showing; otherwise argFlag
// stays empty and argResult holds the amount field (or the caller's amount while a query is pending).
class TF_Wxfk : public FormBase {
    Q_OBJECT
public:
    explicit TF_Wxfk(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnFkClick();
    void btnFkcxClick();
    void btnExitClick();

    NumberEdit* tzje = nullptr;  // 付款金额
    QLineEdit* tddh = nullptr;   // 销售单号
    QLineEdit* tsqm = nullptr;   // 授权码
    QPlainTextEdit* rfk = nullptr;
    QPushButton* btnFk = nullptr;
    QPushButton* btnFkcx = nullptr;
    QPushButton* btnExit = nullptr;

    // A payment answer asked for a query: set until a query reports SUCCESS or a new payment starts;
    // it outlives the showing.
    bool gatewayQueryPending = false;

protected:
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    Comm::PayRequestInput request() const;
    void showOutcome(const Comm::PayOutcome& outcome);
    void takeSuccess(const Comm::PayRequestInput& paid);

    Comm::PayRequestInput m_pending;  // the payment a query still has to confirm
    bool m_paid = false;              // in this showing
    double m_paidAmount = 0;
};

TF_Wxfk* F_Wxfk();
