/*
 * Edits the opening amount of one account, also where business on the account makes the account
 * dialog hide its amount field. setAccount copies the id, name and amount and has to run before
 * the showing, since FormActivate displays only these copies. btnOkClick writes the amount under
 * the stored id and closes the window.
 */
#include "finance/Yhzh_Qcjz.h"

#include <QLabel>
#include <QPushButton>

#include "core/money/CashBook.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Yhzh_Qcjz"));
    setWindowTitle(QStringLiteral("期初金额"));
    FormBuilder ui(this);
    lblName = ui.make<QLabel>("lblName");
    lblName->setMinimumWidth(180);
    ui.row(QStringLiteral("银行账户："), lblName);
    tfyje = ui.make<NumberEdit>("tfyje");
    tfyje->setMaxLength(10);
    ui.row(QStringLiteral("期初金额："), tfyje);
    FormBar bar = ui.bar();
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Yhzh_Qcjz::btnOkClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    ui.fixedSize();
}

void TF_Yhzh_Qcjz::setAccount(qint64 id, const Comm::CashAccount& account) {
    m_id = id;
    m_name = account.name;
    m_opening = account.opening;
}

void TF_Yhzh_Qcjz::FormActivate() {
    lblName->setText(m_name);
    Comm::ApplyAmountFormat(tfyje);
    tfyje->setValue(m_opening);
    tfyje->setFocus();
    // Selected as a whole, so the first digit typed replaces the old amount.
    tfyje->selectAll();
}

void TF_Yhzh_Qcjz::btnOkClick() {
    // Has to precede value(), so that an amount still being typed counts.
    tfyje->takeTyped();
    Comm::SetCashOpening(m_id, tfyje->value());
    accept();
}

TF_Yhzh_Qcjz* F_Yhzh_Qcjz() { return Kept<TF_Yhzh_Qcjz>::get(); }

#include "moc_Yhzh_Qcjz.cpp"
