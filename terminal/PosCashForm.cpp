/*
 * Builds one form for both cash movements from the Kind a subclass passes in, and writes the
 * entered amount through Comm::WriteCashEntry. Activation resets the fields, and confirming stores
 * the entry and closes the form.
 */
#include "terminal/PosCashForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/money/CommShift.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

PosCashForm::PosCashForm(const Kind& kind, QWidget* parent) : FormBase(parent), m_flag(kind.flag) {
    setObjectName(QString::fromLatin1(kind.objectName));
    setWindowTitle(kind.title);
    FormBuilder ui(this);
    lAdmin = ui.make<QLabel>("lAdmin");
    ldjh = ui.make<QLabel>("ldjh");
    tje = ui.make<NumberEdit>("tje");
    tje->setDecimals(2);
    tje->setNegativeAllowed(true);
    tje->setMaxLength(kind.amountLength);
    tje->setDisplayPattern(QStringLiteral("￥,0.00;-￥,0.00"));
    tje->setMinimumWidth(180);
    ui.row(QStringLiteral("收银员："), lAdmin);
    ui.row(kind.numberCaption, ldjh);
    ui.row(kind.amountCaption, tje);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &PosCashForm::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &PosCashForm::btnCancelClick);
}

void PosCashForm::FormActivate() {
    lAdmin->setText(Comm::adminName);
    ldjh->setText(Comm::NextCashEntryNo(m_flag));
    tje->setValue(0);
    // With the 0 selected, the first key typed replaces it.
    tje->setFocus();
    tje->selectAll();
}

void PosCashForm::btnOKClick() {
    // Must run before value() is read, so that an amount still being edited is the one stored.
    tje->takeTyped();
    Comm::CashEntry e;
    e.flag = m_flag;
    e.shownNumber = ldjh->text();
    e.when = Comm::Clock::nowText();
    e.amount = tje->value();  // stored as entered: 0 and negative amounts too
    e.cashier = Comm::adminName;
    // The write returns the number really used, which can differ from the one previewed, so the
    // label is set again.
    ldjh->setText(Comm::WriteCashEntry(e));
    accept();
}

void PosCashForm::btnCancelClick() { reject(); }

void PosCashForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The focus moves on (the amount is taken), then the movement is saved: one key does both.
        focusNextChild();
        // The return after this keeps Enter from the base class, where it could press a default
        // button and save a second entry.
        btnOKClick();
        return;
    }
    FormBase::keyPressEvent(event);
}

#include "moc_PosCashForm.cpp"
