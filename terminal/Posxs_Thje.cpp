/*
 * Lets the cashier split a refund over the tender fields and shows the change while amounts are
 * typed. setRefund stores the amount and the card limit and puts the whole sum into cash;
 * FormActivate then zeroes the other fields and leaves cash alone. Edits reach tenderChanged
 * through valueChanged and through the key filter, and it writes the change into zlje. btnOkClick
 * reads that label back to decide whether enough is paid out, then sets argDocKind and accepts.
 */
#include "terminal/Posxs_Thje.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "core/database/CommNumbers.h"
#include "core/state/CommArgs.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/report/Report.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "terminal/TenderFields.h"

TF_Posxs_Thje* F_Posxs_Thje() { return Kept<TF_Posxs_Thje>::get(); }

TF_Posxs_Thje::TF_Posxs_Thje(QWidget* parent) : FormBase(parent), m_report(std::make_unique<Report>()) {
    setObjectName(QStringLiteral("TF_Posxs_Thje"));
    setWindowTitle(QStringLiteral("退货金额"));
    FormBuilder ui(this);
    posyfje = ui.make<QLabel>("posyfje");
    zlje = ui.make<QLabel>("zlje");
    TenderFields::StyleAmounts(*this, posyfje, zlje);
    m_fields = TenderFields::Make(ui);
    for (int i = 0; i < PosTender::kTenders; ++i) {
        m_fields[i]->installEventFilter(this);
        Guarded::connect(m_fields[i], &NumberEdit::valueChanged, this,
                         [this, i](double) { tenderChanged(m_fields[i]); });
    }
    TenderFields::Name(m_fields, {tfkje, tczk, tyhk, tdjq, twxje, tzfbje});
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(32);

    FormGrid g = ui.grid(2);
    g.pair(QStringLiteral("商品总额："), posyfje);
    g.pair(QStringLiteral("找零金额："), zlje);
    TenderFields::Place(g, m_fields);
    g.pair(QStringLiteral("单据备注："), tnote, 2);

    chkXp = ui.make<QCheckBox>("chkXp");
    chkXp->setText(QStringLiteral("打印小票(F4)"));
    chkXp->setChecked(false);
    FormBar bar = ui.bar();
    bar.add(chkXp);
    bar.stretch();
    btnOk = bar.button("btnOk", QStringLiteral("确定(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOk, &QPushButton::clicked, this, &TF_Posxs_Thje::btnOkClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Posxs_Thje::btnExitClick);
}

// Defined here, where Report is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
TF_Posxs_Thje::~TF_Posxs_Thje() = default;

void TF_Posxs_Thje::setRefund(double amount, double cardLimit) {
    // Both limits are stored before the cash field is set, since its valueChanged runs
    // tenderChanged, which computes from m_refund.
    m_refund = amount;
    m_cardLimit = cardLimit;
    posyfje->setText(Comm::NumText(amount));
    tfkje->setValue(amount);
    tczk->setEnabled(cardLimit > 0);
}

void TF_Posxs_Thje::FormActivate() {
    for (NumberEdit* e : m_fields) Comm::ApplyAmountFormat(e);
    for (NumberEdit* e : {tczk, tdjq, tyhk, twxje, tzfbje}) e->setValue(0);
    tnote->clear();
    // Written after the fields are zeroed, since their change signals can write zlje as well.
    zlje->setText(QStringLiteral("0"));
    // Cleared at each activation, so leaving through btnExitClick does not hand the caller an
    // older confirmation.
    Comm::argDocKind.clear();
    tfkje->setFocus();
    tfkje->selectAll();
}

std::array<double, PosTender::kTenders> TF_Posxs_Thje::tenders() const {
    std::array<double, PosTender::kTenders> t{};
    for (int i = 0; i < PosTender::kTenders; ++i) t[i] = m_fields[i]->value();
    return t;
}

void TF_Posxs_Thje::tenderChanged(NumberEdit* field) {
    const double cardCap = std::min(m_refund, m_cardLimit);
    // With a refund of 80 and a card limit of 50 the cap is 50, so a typed 60 becomes 50.
    if (field == tczk && tczk->value() > cardCap) tczk->setValue(cardCap);
    double sum = 0;
    for (double t : tenders()) sum += t;
    // For a refund of 80, cash 50 and bank 20 give -10.00, and cash 100 gives 20.00.
    QString change = QString::number(Comm::RoundAmount(sum - m_refund, 2), 'f', 2);
    // A tiny negative rest rounds to negative zero, which prints with a minus sign.
    if (change == QLatin1String("-0.00")) change = QStringLiteral("0.00");
    zlje->setText(change);
}

bool TF_Posxs_Thje::eventFilter(QObject* watched, QEvent* event) {
    // Every key that changes a tender shows the change at once, as the cashier types.
    if (event->type() == QEvent::KeyRelease) {
        for (NumberEdit* e : m_fields)
            if (watched == e) {
                try {
                    tenderChanged(e);
                } catch (const std::exception& ex) {
                    Guarded::report(ex);
                }
            }
    }
    return FormBase::eventFilter(watched, event);
}

void TF_Posxs_Thje::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F4:
            chkXp->setChecked(!chkXp->isChecked());
            return;
        case Qt::Key_Escape:
            btnExitClick();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

// click() takes the button's own route, guarded connection included, and does nothing while the
// button is disabled.
void TF_Posxs_Thje::onSaveKey() { btnOk->click(); }

void TF_Posxs_Thje::btnOkClick() {
    for (NumberEdit* e : m_fields) e->takeTyped();
    tenderChanged(nullptr);
    // A negative tender would book money into the till under a refund, as the checkout refuses it.
    for (double t : tenders())
        if (Comm::RoundAmount(t, 2) < 0)
            return Prompt::Info(QStringLiteral("付款金额不能为负数，不能保存！"));
    // Negative tenders have to be ruled out first: for a refund of 100, cash 120 with bank -20
    // gives a change of 0 and would pass here.
    if (zlje->text().toDouble() < 0) return Prompt::Info(QStringLiteral("付款金额不足，不能保存！"));
    Comm::argDocKind = QStringLiteral("1");
    accept();
}

void TF_Posxs_Thje::btnExitClick() { reject(); }

#include "moc_Posxs_Thje.cpp"
