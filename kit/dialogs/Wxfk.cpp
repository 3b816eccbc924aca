/*
 * Takes a wallet payment through the gateway and keeps its result until the form is left.
 * FormActivate loads the order and amount from the Comm arguments, btnFkClick sends the payment,
 * and btnFkcxClick asks about one that is still undecided. A success passes through takeSuccess,
 * and btnExitClick alone writes the answer back to argFlag and argResult. The undecided payment is
 * remembered in m_pending and gatewayQueryPending, which FormActivate leaves alone because the
 * form instance is reused.
 */
#include "kit/dialogs/Wxfk.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Wxfk::TF_Wxfk(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Wxfk"));
    setWindowTitle(QStringLiteral("微信支付宝付款"));
    FormBuilder ui(this);
    tzje = ui.make<NumberEdit>("tzje");
    tzje->setDecimals(2);
    tzje->setMaxLength(10);
    tzje->setNegativeAllowed(false);
    auto* unit = ui.make<QLabel>("lblYuan");
    unit->setText(QStringLiteral("元"));
    ui.row(QStringLiteral("付款金额："), tzje, unit);
    tddh = ui.make<QLineEdit>("tddh");
    tddh->setMaxLength(32);
    ui.row(QStringLiteral("销售单号："), tddh);
    tsqm = ui.make<QLineEdit>("tsqm");
    tsqm->setMaxLength(64);
    tsqm->setPlaceholderText(QStringLiteral("手机微信钱包或支付宝付款的二维码"));
    tsqm->setMinimumWidth(300);
    ui.row(QStringLiteral("授权码："), tsqm);
    rfk = ui.make<QPlainTextEdit>("rfk");
    rfk->setReadOnly(true);
    rfk->setFixedHeight(110);
    ui.row(QStringLiteral("返回信息："), rfk);
    FormBar bar = ui.bar();
    btnFk = bar.button("btnFk", QStringLiteral("付款(F5)"));
    btnFkcx = bar.button("btnFkcx", QStringLiteral("付款查询(F6)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    // Stays hidden until the gateway answers a payment with Pending.
    btnFkcx->hide();
    ui.fixedSize();

    Guarded::connect(btnFk, &QPushButton::clicked, this, &TF_Wxfk::btnFkClick);
    Guarded::connect(btnFkcx, &QPushButton::clicked, this, &TF_Wxfk::btnFkcxClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Wxfk::btnExitClick);
}

void TF_Wxfk::FormActivate() {
    rfk->clear();
    btnFkcx->hide();
    tsqm->clear();
    tddh->setText(Comm::argOrderNo);
    // Blank or unreadable text becomes 0 here.
    tzje->setValue(Comm::argResult.trimmed().toDouble());
    // Only the paid state belongs to one showing; without this reset an earlier success would be
    // reported for the next order.
    m_paid = false;
    m_paidAmount = 0;
    tsqm->setFocus();
}

Comm::PayRequestInput TF_Wxfk::request() const {
    return {tsqm->text().trimmed(), tddh->text().trimmed(), tzje->value(), Comm::argSource};
}

void TF_Wxfk::showOutcome(const Comm::PayOutcome& outcome) {
    rfk->setPlainText(outcome.answerText);
    // A transport failure was told as it happened.
    if (!outcome.transportFailed) Prompt::Info(outcome.text);
}

// Records a confirmed payment. The pending mark goes first, since the payment is settled even when
// its order is not the one on screen; the order check then decides whether it counts for this
// showing.
void TF_Wxfk::takeSuccess(const Comm::PayRequestInput& paid) {
    gatewayQueryPending = false;
    // A confirmation of another showing's order pays nothing here.
    if (paid.orderNo != tddh->text().trimmed()) return;
    m_paid = true;
    m_paidAmount = paid.amount;
}

void TF_Wxfk::btnFkClick() {
    // Takes over an amount still being typed, so that request() reads what the operator sees.
    tzje->takeTyped();
    gatewayQueryPending = false;
    const Comm::PayRequestInput input = request();
    if (const QString refused = Comm::CheckPayInput(input.authCode, input.amount); !refused.isEmpty()) {
        Prompt::Info(refused);
        // The focus is chosen by comparing the message text, so this literal has to stay identical
        // to the one CheckPayInput returns.
        if (refused == QStringLiteral("付款金额必须大于0！"))
            tzje->setFocus();
        else
            tsqm->setFocus();
        return;
    }
    const Comm::PayOutcome outcome = Comm::GatewayPay(input, Comm::PayGatewaySettings::load());
    if (outcome.kind == Comm::PayOutcomeKind::Paid) takeSuccess(input);
    if (outcome.kind == Comm::PayOutcomeKind::Pending) {
        // Keeps a copy of what was sent, because the fields can still be edited. If 50 was sent
        // and the field now reads 60, a later confirmation on leaving answers 50.
        m_pending = input;
        gatewayQueryPending = true;
        btnFkcx->show();
    }
    showOutcome(outcome);
}

void TF_Wxfk::btnFkcxClick() {
    tzje->takeTyped();
    Comm::PayRequestInput input = request();
    const Comm::PayOutcome outcome = Comm::GatewayQuery(input, Comm::PayGatewaySettings::load());
    if (outcome.tradeSucceeded) takeSuccess(gatewayQueryPending ? m_pending : input);
    showOutcome(outcome);
}

// Settles the result and leaves. An undecided payment is queried once more; if it is still open
// and the operator declines to leave, the early return keeps the form on screen with the arguments
// untouched.
void TF_Wxfk::btnExitClick() {
    tzje->takeTyped();
    if (gatewayQueryPending && !m_paid) {
        // The customer may still be confirming on the phone: ask the gateway once more before leaving.
        const Comm::PayOutcome last = Comm::GatewayQuery(m_pending, Comm::PayGatewaySettings::load());
        rfk->setPlainText(last.answerText);
        if (last.tradeSucceeded) {
            takeSuccess(m_pending);
            if (!last.transportFailed) Prompt::Info(last.text);
        } else if (!Prompt::Ask(QStringLiteral("该笔付款尚未确认，顾客稍后仍可能付款成功，确认退出吗？"))) {
            return;
        }
    }
    if (m_paid) {
        Comm::argFlag = QStringLiteral("1");
        Comm::argResult = Comm::NumText(m_paidAmount);
    } else {
        Comm::argFlag.clear();
        // With a payment still undecided, argResult is left as it was.
        if (!gatewayQueryPending) Comm::argResult = Comm::NumText(tzje->value());
    }
    // Calls the base directly: this class's reject() leads back here and would recurse without
    // end.
    FormBase::reject();
}

void TF_Wxfk::onSaveKey() { btnFk->click(); }

void TF_Wxfk::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F6) {
        // A hidden button still reacts to click(), so visibility is tested to keep F6 without
        // effect until a query is offered.
        if (btnFkcx->isVisible()) btnFkcx->click();
        return;
    }
    FormBase::keyPressEvent(event);
}

// Esc and the window's close button leave through the same door as "退出(Esc)".
void TF_Wxfk::reject() { btnExitClick(); }

TF_Wxfk* F_Wxfk() { return Kept<TF_Wxfk>::get(); }

#include "moc_Wxfk.cpp"
