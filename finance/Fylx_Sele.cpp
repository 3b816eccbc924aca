/*
 * Edits the name and note of one voucher type. The type window calls setType() first and then
 * shows the dialog; FormActivate loads the fields according to argResult, and btnOKClick reads
 * argResult again to choose between changing and adding. The mode therefore has to stay in place
 * for as long as the dialog is open.
 */
#include "finance/Fylx_Sele.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/state/CommArgs.h"
#include "finance/ExpenseBook.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Fylx_Sele::TF_Fylx_Sele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Fylx_Sele"));
    setWindowTitle(QStringLiteral("类型设置"));
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tname->setMaxLength(32);
    tname->setMinimumWidth(240);
    ui.row(QStringLiteral("类型名称："), tname);
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(100);
    ui.row(QStringLiteral("附加说明："), tnote);
    FormBar bar = ui.bar();
    bar.stretch();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Fylx_Sele::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    ui.fixedSize();
}

// Only stores the values; the fields change in FormActivate. When adding, the defaults leave id 0
// and empty texts, which are not read.
void TF_Fylx_Sele::setType(bool income, qint64 id, const QString& name, const QString& note) {
    m_income = income;
    m_id = id;
    m_name = name;
    m_note = note;
}

void TF_Fylx_Sele::FormActivate() {
    if (Comm::argResult == QLatin1String("modi")) {
        tname->setText(m_name);
        tnote->setText(m_note);
    } else {
        // The dialog object is reused between showings, so the previous entry has to be cleared.
        tname->clear();
        tnote->clear();
    }
    tname->setFocus();
}

void TF_Fylx_Sele::btnOKClick() {
    if (tname->text().trimmed().isEmpty()) return;  // nothing to say: the dialog waits for a name
    try {
        // The direction is passed only for a new type; a change is addressed by id alone.
        if (Comm::argResult == QLatin1String("modi"))
            Finance::ModifyExpenseType(m_id, tname->text(), tnote->text());
        else
            Finance::AddExpenseType(tname->text(), tnote->text(), m_income);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        // Leaves the dialog open with the typed text, so the user can correct it and try again.
        return;
    }
    accept();
}

TF_Fylx_Sele* F_Fylx_Sele() { return Kept<TF_Fylx_Sele>::get(); }

#include "moc_Fylx_Sele.cpp"
