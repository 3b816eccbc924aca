/*
 * Splits one amount due over several means of payment and lets the window close as paid only when
 * they add up. The caller hands over amount, balance and member with setSale before showing the
 * window, because FormActivate derives the opening split from them. Each edit then runs
 * showChange, which writes the change into a label that tenders() reads back. btnOKClick checks
 * the split against limits and a freshly read balance, and reports success by setting
 * Comm::argCaller to "1". The caller collects the amounts through tenders() afterwards; nothing is
 * written to the database here.
 */
#include "frontdesk/Qtxs_Fk.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Qtxs_Fk* F_Qtxs_Fk() { return Kept<TF_Qtxs_Fk>::get(); }

namespace {

// Applies only to cash above the amount due: 100000 against 50 is refused as a likely typing slip,
// while 100000 against 100000 passes this test.
constexpr double kHighestCash = 99999;

NumberEdit* tenderEdit(FormBuilder& ui, const char* name) {
    auto* e = ui.make<NumberEdit>(name);
    e->setNegativeAllowed(false);
    e->setMaxLength(7);
    e->setMinimumWidth(150);
    return e;
}

// The result is still in yuan, rounded to two decimals. Comparing rounded values keeps binary
// fractions from deciding: 0.1 + 0.2 and 0.3 count as equal.
double toCents(double v) { return Comm::RoundAmount(v, 2); }

}  // namespace

TF_Qtxs_Fk::TF_Qtxs_Fk(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Qtxs_Fk"));
    setWindowTitle(QStringLiteral("付款"));
    FormBuilder ui(this);
    tyfje = tenderEdit(ui, "tyfje");
    tyfje->setReadOnly(true);
    zhje = ui.make<QLabel>("zhje");
    txj = tenderEdit(ui, "txj");
    tczk = tenderEdit(ui, "tczk");
    tyhk = tenderEdit(ui, "tyhk");
    tdjq = tenderEdit(ui, "tdjq");
    twxje = tenderEdit(ui, "twxje");
    tzfbje = tenderEdit(ui, "tzfbje");
    tmlje = tenderEdit(ui, "tmlje");
    zlje = ui.make<QLabel>("zlje");
    QFont big = tyfje->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    for (QWidget* w : {static_cast<QWidget*>(tyfje), static_cast<QWidget*>(zlje)}) w->setFont(big);
    zlje->setStyleSheet(QStringLiteral("color: #c00000;"));
    FormGrid g = ui.grid(2);
    g.pair(QStringLiteral("应付金额："), tyfje);
    g.pair(QStringLiteral("账户余额："), zhje);
    g.pair(QStringLiteral("现金金额："), txj);
    g.pair(QStringLiteral("储值卡："), tczk);
    g.pair(QStringLiteral("银行卡："), tyhk);
    g.pair(QStringLiteral("代金券："), tdjq);
    g.pair(QStringLiteral("微信："), twxje);
    g.pair(QStringLiteral("支付宝："), tzfbje);
    g.pair(QStringLiteral("抹零金额："), tmlje);
    g.pair(QStringLiteral("找零金额："), zlje);
    FormBar bar = ui.bar();
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));

    // Both signals are needed for the change to follow the keys as they are typed and also values
    // set in other ways.
    for (NumberEdit* e : {txj, tczk, tyhk, tdjq, twxje, tzfbje, tmlje}) {
        Guarded::connect(e, &QLineEdit::textEdited, this, [this] { showChange(); });
        Guarded::connect(e, &NumberEdit::valueChanged, this, [this] { showChange(); });
    }
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Qtxs_Fk::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Qtxs_Fk::setSale(double due, const QString& balanceText, const QString& memberSn, bool cardShown) {
    tyfje->setValue(due);
    zhje->setText(balanceText);
    m_memberSn = memberSn;
    m_cardShown = cardShown;
}

void TF_Qtxs_Fk::FormActivate() {
    // Filling the fields fires their change signals; the flag keeps showChange from computing with
    // a half-filled form.
    m_showing = true;
    for (NumberEdit* e : {tyfje, txj, tczk, tyhk, tdjq, twxje, tzfbje, tmlje}) Comm::ApplyAmountFormat(e);
    const double due = tyfje->value();
    for (NumberEdit* e : {txj, tyhk, tdjq, twxje, tzfbje}) e->setEnabled(true);
    for (NumberEdit* e : {tczk, tyhk, tdjq, twxje, tzfbje, tmlje}) e->setValue(0);
    txj->setValue(due);
    zlje->setText(QStringLiteral("0"));
    // Leaving the window without confirming must not look like a payment, so an old answer is
    // cleared first.
    Comm::argCaller.clear();
    tczk->setEnabled(zhje->text() != QLatin1String("0"));
    // Enough on the card: the card pays it all.
    if (zhje->text().toDouble() >= due && tczk->isEnabled()) {
        // The card takes all or nothing at opening. With 80 due, a balance of 100 gives card 80
        // and cash 0; a balance of 50 leaves cash at 80, and the operator enters any split.
        txj->setValue(0);
        tczk->setValue(due);
    }
    // An operator without a limit of his own may round off nothing.
    maxRoundOff = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(a_zreoje, 0) FROM jxc_admin WHERE a_name = ? ORDER BY id LIMIT 1"),
        {Comm::adminName});
    // The flag has to drop before this call, which otherwise returns at once and leaves the change
    // uncomputed.
    m_showing = false;
    showChange();
    (tczk->isEnabled() && tczk->value() > 0 ? tczk : txj)->setFocus();
}

DeskSale::Tenders TF_Qtxs_Fk::tenders() const {
    DeskSale::Tenders t;
    t.cash = txj->value();
    // A disabled card field counts as 0 whatever it holds, so it cannot contribute to the payment.
    t.stored = tczk->isEnabled() ? tczk->value() : 0;
    t.bank = tyhk->value();
    t.voucher = tdjq->value();
    t.wechat = twxje->value();
    t.alipay = tzfbje->value();
    t.roundOff = tmlje->value();
    // Read from the label, so this is only as fresh as the last showChange; call that first when
    // the change matters.
    t.change = zlje->text().toDouble();
    return t;
}

void TF_Qtxs_Fk::showChange() {
    if (m_showing) return;
    DeskSale::Tenders t = tenders();
    // Round-off counts as if it were paid. With 98.50 due, 0.50 rounded off and 100 in cash, the
    // change is 2.00. A negative result means the payment is short.
    const double change =
        t.roundOff + t.cash + t.bank + t.voucher + t.stored + t.wechat + t.alipay - tyfje->value();
    zlje->setText(QString::number(toCents(change), 'f', 2));
}

double TF_Qtxs_Fk::balance() const {
    // Read again: a top-up or a till's sale since the sale window opened counts.
    if (m_memberSn.isEmpty()) return zhje->text().toDouble();
    return DBO::QueryDouble(QStringLiteral("SELECT COALESCE(hy_zhje, 0) FROM jxc_hyxx WHERE hy_sn = ?"),
                            {m_memberSn});
}

void TF_Qtxs_Fk::btnOKClick() {
    // Brings the label up to date before tenders() reads the change from it.
    showChange();
    const DeskSale::Tenders t = tenders();
    const double due = tyfje->value();
    if (toCents(t.change) < 0) return Prompt::Info(QStringLiteral("付款金额不足，不能保存！"));
    // The limit was loaded when the window opened; a limit of 0 refuses any round-off of a cent or
    // more.
    if (toCents(t.roundOff) > toCents(maxRoundOff))
        return Prompt::Info(QStringLiteral("您的最大抹零金额为：") + Comm::NumText(maxRoundOff) +
                            QStringLiteral("元，不能超过这一数值！"));
    if (t.cash > due && t.cash > kHighestCash)
        return Prompt::Info(QStringLiteral("付款金额太高，不能保存！"));
    // One reading serves both the limit on stored value and the low-balance question, so the two
    // cannot disagree.
    const double onCard = tczk->isEnabled() ? balance() : 0;
    // Stored value beyond the balance would drive it below zero; beyond the amount due it would be paid
    // out as change.
    if (toCents(t.stored) > toCents(onCard))
        return Prompt::Info(QStringLiteral("储值卡金额不能大于账户余额！"));
    if (toCents(t.stored) > toCents(due)) return Prompt::Info(QStringLiteral("储值卡金额不能大于应付金额！"));
    // This compares the whole amount due with the balance, not the card's share: with 100 due and
    // 30 on the card it asks even when cash covers the other 70. Answering no keeps the window
    // open with the amounts as entered.
    if (tczk->isEnabled() && m_cardShown && onCard < due &&
        !Prompt::Ask(QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n确认结账吗？")))
        return;
    // Last check of the split: 98.50 due with 0.50 rounded off requires exactly 98.00 received.
    if (toCents(due - t.roundOff) != toCents(t.received()))
        return Prompt::Info(QStringLiteral("付款金额不等于应付金额，请重新输入！"));
    // Set only after every check has passed, as the sale window tests this value and not the
    // dialog's result.
    Comm::argCaller = QStringLiteral("1");
    accept();
}

#include "moc_Qtxs_Fk.cpp"
