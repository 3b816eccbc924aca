/*
 * Runs one add or modify from opening to close. FormActivate reads argMode and lets showAdd or
 * showModify fill the fields; btnOKClick then hands over to save and closes on a non-empty answer.
 * argMode must therefore be set before the form is activated.
 */
#include "finance/RegisterDialog.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

RegisterDialog::RegisterDialog(QWidget* parent) : FormBase(parent) {}

void RegisterDialog::addButtons(FormBuilder& ui) {
    chkDy = ui.make<QCheckBox>("chkDy");
    chkDy->setText(QStringLiteral("保存后打印"));
    FormBar bar = ui.bar();
    bar.add(chkDy);
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = bar.button("btnCancel", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &RegisterDialog::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void RegisterDialog::FormActivate() {
    m_adding = Comm::argMode != QLatin1String("modi");
    if (m_adding)
        showAdd();
    else
        showModify();
}

void RegisterDialog::btnOKClick() {
    const QString saved = save();
    if (saved.isEmpty()) return;
    // addDocument takes a changed argMode as the new number; a modify's text is no number and
    // stays out of it.
    if (m_adding) Comm::argMode = saved;
    accept();
}

#include "moc_RegisterDialog.cpp"
