/*
 * Collects the payment for an amount in cash and three other tenders, shows the change and prints
 * the receipt. The opener calls setAmountDue before showing the window; FormActivate then clears
 * the other tenders, and later edits recompute the change. Confirming refuses a short payment. It
 * records the payment itself when argDocKind names a member; otherwise the opener reads tenders()
 * and does the recording.
 */
#include "kit/dialogs/Hygl_Sf.h"

#include <QCheckBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/report/Report.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Hygl_Sf::TF_Hygl_Sf(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hygl_Sf"));
    setWindowTitle(QStringLiteral("收费窗口"));
    FormBuilder ui(this);
    lblYsje = ui.make<QLabel>("lblYsje");
    QFont big = lblYsje->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblYsje->setFont(big);
    lblYsje->setStyleSheet(QStringLiteral("color: red;"));
    ui.row(QStringLiteral("应收金额："), lblYsje);
    edtXj = ui.make<NumberEdit>("edtXj");
    ui.row(QStringLiteral("现金金额："), edtXj);
    edtXyk = ui.make<NumberEdit>("edtXyk");
    ui.row(QStringLiteral("信用卡："), edtXyk);
    edtWx = ui.make<NumberEdit>("edtWx");
    ui.row(QStringLiteral("微信："), edtWx);
    edtZfb = ui.make<NumberEdit>("edtZfb");
    ui.row(QStringLiteral("支付宝："), edtZfb);
    lblZl = ui.make<QLabel>("lblZl");
    lblZl->setFont(big);
    lblZl->setStyleSheet(QStringLiteral("color: blue;"));
    ui.row(QStringLiteral("找零金额："), lblZl);
    chkPrint = ui.make<QCheckBox>("chkPrint");
    chkPrint->setText(QStringLiteral("打印小票(F4)"));
    edtCopies = ui.make<QLineEdit>("edtCopies");
    edtCopies->setMaxLength(1);
    // One digit from 0 to 9. An empty field or 0 is still possible, and prinXf then prints one
    // copy.
    edtCopies->setValidator(new QIntValidator(0, 9, edtCopies));
    edtCopies->setText(QStringLiteral("1"));
    edtCopies->setFixedWidth(edtCopies->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16);
    lblFen = ui.make<QLabel>("lblFen");
    lblFen->setText(QStringLiteral("份"));
    ui.add(ui.line({chkPrint, edtCopies, lblFen}));
    FormBar bar = ui.bar();
    btnSave = bar.button("btnSave", QStringLiteral("确定(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("取消(Esc)"));
    ui.fixedSize();

    for (NumberEdit* tender : {edtXj, edtXyk, edtWx, edtZfb})
        Guarded::connect(tender, &NumberEdit::valueChanged, this, [this] {
            // No change is worked out while FormActivate resets the fields, nor before a first
            // amount has been set.
            if (!m_resetting && !lblYsje->text().isEmpty()) showChange();
        });
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Sf::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Hygl_Sf::btnExitClick);
}

// `m_due` and the label are set before the cash field, because a change of that field runs
// showChange, which needs both. Cash is proposed for the whole amount.
void TF_Hygl_Sf::setAmountDue(double amount) {
    m_due = amount;
    lblYsje->setText(Comm::NumText(amount));
    edtXj->setValue(amount);
    Comm::argMode = Comm::NumText(amount);
}

double TF_Hygl_Sf::amountDue() const { return m_due; }

// Holds for one opening, since done() shows the widgets again. While they are hidden, F4 is not
// taken either.
void TF_Hygl_Sf::hideReceiptBox() {
    for (QWidget* w :
         {static_cast<QWidget*>(chkPrint), static_cast<QWidget*>(edtCopies), static_cast<QWidget*>(lblFen)})
        w->hide();
}

// Clears the tenders except cash, which setAmountDue has already filled. The print tick and the
// number of copies carry over from the previous opening.
void TF_Hygl_Sf::FormActivate() {
    m_resetting = true;
    for (NumberEdit* edit : {edtXj, edtXyk, edtWx, edtZfb}) Comm::ApplyAmountFormat(edit);
    edtXyk->setValue(0);
    edtWx->setValue(0);
    edtZfb->setValue(0);
    lblZl->setText(QStringLiteral("0"));
    m_resetting = false;
    edtXj->setFocus();
    edtXj->selectAll();
}

// 100 in cash for 80 due gives 20; a negative result means too little was paid. Rounding removes
// the tiny remainders of adding doubles, which could otherwise make an exact payment look short.
double TF_Hygl_Sf::change() const {
    return Comm::RoundAmount(edtXyk->value() + edtXj->value() + edtZfb->value() + edtWx->value() - m_due,
                             Comm::AmountDecimals());
}

void TF_Hygl_Sf::showChange() { lblZl->setText(QString::number(change(), 'f', 2)); }

// The change is taken from the label, not computed again, so showChange must have run after the
// last edit; btnSaveClick sees to that.
Comm::MemberTenders TF_Hygl_Sf::tenders() const {
    return {edtXj->value(), edtXyk->value(), edtWx->value(), edtZfb->value(),
            lblZl->text().isEmpty() ? 0.0 : lblZl->text().toDouble()};
}

void TF_Hygl_Sf::btnSaveClick() {
    // Figures still being typed count as the person sees them.
    for (NumberEdit* edit : {edtXj, edtXyk, edtWx, edtZfb}) edit->takeTyped();
    showChange();
    if (change() < 0) {
        Prompt::Info(QStringLiteral("付款金额不足，不能保存！"));
        edtXj->setFocus();
        edtXj->selectAll();
        return;
    }
    // An empty argDocKind means that the opener records the payment, as TF_Hygl_Add does.
    if (!Comm::argDocKind.isEmpty()) saveValue();
    Comm::argMode = QStringLiteral("1");
    accept();
}

// Records the payment for the member in argDocKind. `paid` is the amount due, not the sum handed
// over; the difference is in the tenders as change.
void TF_Hygl_Sf::saveValue() {
    Comm::MemberPayment p;
    p.kind = Comm::MemberPaymentKind::CardOpening;
    p.hySn = Comm::argDocKind;
    p.paid = m_due;
    p.tenders = tenders();
    p.modeSn = Comm::argFlag;
    m_last = Comm::RecordMemberPayment(p);
    if (chkPrint->isChecked()) prinXf(m_last.number);
}

// Uses the copies field: "3" prints three, while empty or 0 prints one.
void TF_Hygl_Sf::prinXf(const QString& number) {
    const int copies = edtCopies->text().toInt();
    prinXf(number, copies > 0 ? copies : 1);
}

// Prints the rows recorded under one payment number. If the template cannot be loaded, its error
// is shown and nothing is printed; the recorded payment is not touched.
void TF_Hygl_Sf::prinXf(const QString& number, int copies) {
    Report report;
    if (!report.loadTemplate(QStringLiteral("hyxf.fr3"))) {
        Prompt::Info(report.error());
        return;
    }
    report.setVariable(QStringLiteral("comName"), Comm::companyName);
    report.setLines(DBO::OpenSelectSql(
        QStringLiteral("SELECT x.*, m.hy_bh, m.hy_name, m.hy_zhje, m.hy_jf, m.hy_zjf FROM jxc_hyxf x "
                       "LEFT JOIN jxc_hyxx m ON m.hy_sn = x.hy_sn WHERE x.gl_djh = ? ORDER BY x.id"),
        {number}));
    report.print(copies, false, this);
}

void TF_Hygl_Sf::btnExitClick() { reject(); }

void TF_Hygl_Sf::onSaveKey() { btnSave->click(); }

// F4 ticks the print box and moves to the copies, unless hideReceiptBox() has hidden them; then
// the key goes on to the base class.
void TF_Hygl_Sf::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && !chkPrint->isHidden()) {
        chkPrint->setChecked(true);
        edtCopies->setFocus();
        edtCopies->selectAll();
        return;
    }
    FormBase::keyPressEvent(event);
}

// Runs for confirming and cancelling alike. The base class closes the window first, so the print
// box does not reappear while it is still open.
void TF_Hygl_Sf::done(int result) {
    FormBase::done(result);
    // Closing shows the print box again for the next opener.
    for (QWidget* w :
         {static_cast<QWidget*>(chkPrint), static_cast<QWidget*>(edtCopies), static_cast<QWidget*>(lblFen)})
        w->show();
}

TF_Hygl_Sf* F_Hygl_Sf() { return Kept<TF_Hygl_Sf>::get(); }

#include "moc_Hygl_Sf.cpp"
