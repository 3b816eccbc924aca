/*
 * Runs one dialog for both adding and changing a cash or bank account, with the mode fixed at
 * construction in m_adding. For a change, setAccount has to run before the showing, because
 * FormActivate fills the fields from the copy it stores. btnOkClick then checks the fields, builds
 * a new account value from them and either adds it or changes the account under m_id.
 */
#include "finance/Yhzh_Add.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/money/CashBook.h"
#include "core/state/CommClock.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

// The date field is built only when adding, so code that touches dateCg has to test m_adding
// first.
AccountDialog::AccountDialog(bool adding, QWidget* parent) : FormBase(parent), m_adding(adding) {
    setObjectName(adding ? QStringLiteral("TF_Yhzh_Add") : QStringLiteral("TF_Yhzh_Modi"));
    setWindowTitle(adding ? QStringLiteral("增加银行账户") : QStringLiteral("修改银行账户"));
    FormBuilder ui(this);
    ttype = ui.make<QLineEdit>("ttype");
    ttype->setMaxLength(32);
    ui.row(QStringLiteral("账户类型："), ttype);
    tname = ui.make<QLineEdit>("tname");
    tname->setMaxLength(16);
    ui.row(QStringLiteral("账户名称："), tname);
    tzje = ui.make<NumberEdit>("tzje");
    tzje->setMaxLength(10);
    lblZje = ui.row(QStringLiteral("期初余额："), tzje);
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(64);
    tnote->setMinimumWidth(260);
    ui.row(QStringLiteral("备        注："), tnote);
    if (adding) {
        dateCg = ui.make<QDateEdit>("dateCg");
        dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        dateCg->setCalendarPopup(true);
        ui.row(QStringLiteral("期初日期："), dateCg);
    }
    FormBar bar = ui.bar();
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("保存(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &AccountDialog::btnOkClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    ui.fixedSize();
}

void AccountDialog::setAccount(qint64 id, const Comm::CashAccount& account) {
    m_id = id;
    m_account = account;
}

// Overwrites whatever an earlier showing left in the fields, as the dialog object is kept between
// showings.
void AccountDialog::FormActivate() {
    Comm::ApplyAmountFormat(tzje);
    if (m_adding) {
        for (QLineEdit* e : {ttype, tname, tnote}) e->clear();
        tzje->setValue(0);
        dateCg->setDate(Comm::Clock::today());
        tzje->setVisible(true);
    } else {
        ttype->setText(m_account.type);
        tname->setText(m_account.name);
        tnote->setText(m_account.note);
        tzje->setValue(m_account.opening);
        // With business the opening amount changes through "期初金额" alone.
        const bool amount = !Comm::CashAccountHasBusiness(m_account.name);
        // Hiding the field leaves the value set above in place, and btnOkClick still reads it and
        // passes it on.
        tzje->setVisible(amount);
        lblZje->setVisible(amount);
    }
    ttype->setFocus();
}

void AccountDialog::btnOkClick() {
    // Comes first so that tzje->value() below takes in an amount still being typed.
    tzje->takeTyped();
    if (tname->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("账户名称必须填写！"));
        return tname->setFocus();
    }
    if (ttype->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("账户类型必须填写！"));
        return ttype->setFocus();
    }
    // The date stays empty for a change; only the adding branch fills it, from dateCg.
    Comm::CashAccount a{ttype->text(), tname->text(), tnote->text(), tzje->value(), {}};
    try {
        if (m_adding) {
            a.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
            Comm::AddCashAccount(a);
        } else {
            Comm::ModifyCashAccount(m_id, a);
        }
    } catch (const Comm::Refusal& r) {
        // Returns before accept(), so the dialog stays open with the input for the operator to
        // correct.
        Prompt::Info(r.message());
        return;
    }
    accept();
}

TF_Yhzh_Add::TF_Yhzh_Add(QWidget* parent) : AccountDialog(true, parent) {}

TF_Yhzh_Add* F_Yhzh_Add() { return Kept<TF_Yhzh_Add>::get(); }

#include "moc_Yhzh_Add.cpp"
