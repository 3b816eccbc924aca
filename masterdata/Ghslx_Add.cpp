/*
 * Edits a contact with a supplier: staff member, date and note. The shared form owns the layout,
 * the check for a missing note and the conversion to stored text, while subclasses load the fields
 * and write the row. The add dialog inserts a row for the supplier in argGhsSn, which must be set
 * before saving.
 */
#include "masterdata/Ghslx_Add.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Prompt.h"

GhslxForm::GhslxForm(QWidget* parent) : FormBase(parent) {
    setWindowTitle(QStringLiteral("供货商联系记录"));
    FormBuilder ui(this);
    comUser = ui.make<QComboBox>("comUser");
    comUser->setMinimumWidth(160);
    tdate = ui.make<QDateEdit>("tdate");
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    ui.row(QStringLiteral("联系人："), comUser);
    ui.row(QStringLiteral("联系时间："), tdate);
    auto* group = new QGroupBox(QStringLiteral("联系内容"), this);
    auto* box = new QVBoxLayout(group);
    tnote = new QPlainTextEdit(group);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMinimumSize(360, 140);
    box->addWidget(tnote);
    ui.add(group, 1);
    Guarded::connect(ui.button("btnOK", QStringLiteral("确定(F5)")), &QPushButton::clicked, this,
                     &GhslxForm::btnOKClick);
    Guarded::connect(ui.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                     &QDialog::reject);
    ui.fixedSize();
}

void GhslxForm::fillStaff() { Comm::FillNamedStaffCombo(comUser); }

QString GhslxForm::dateText() const { return tdate->date().toString(QStringLiteral("yyyy-MM-dd")); }

// The blank check in btnOKClick() looks at the trimmed text before this sanitizing.
QString GhslxForm::noteText() const { return Comm::SanitizeInputKeepMath(tnote->toPlainText().trimmed()); }

void GhslxForm::btnOKClick() {
    if (tnote->toPlainText().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("联系内容必须填写！"));
        return;
    }
    // saveValue() returns nothing here, so it cannot keep the dialog open by its result; whatever
    // should stop a save has to be checked before this call.
    saveValue();
    accept();
}

TF_Ghslx_Add::TF_Ghslx_Add(QWidget* parent) : GhslxForm(parent) {
    setObjectName(QStringLiteral("TF_Ghslx_Add"));
}

void TF_Ghslx_Add::FormActivate() {
    tdate->setDate(Comm::Clock::today());
    fillStaff();
    // Preselects the first staff member; with an empty list, -1 leaves the combo without a
    // selection.
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    tnote->clear();
    tnote->setFocus();
}

void TF_Ghslx_Add::saveValue() {
    // The values are bound in the order of the named columns. The staff member is stored by the
    // combo's key, not by the name it shows.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ghslx (lx_rq, lx_note, u_sn, ghs_sn) VALUES (?, ?, ?, ?)"),
        {dateText(), noteText(), KeyedCombo::currentKey(comUser), Comm::argGhsSn});
}

TF_Ghslx_Add* F_Ghslx_Add() { return Kept<TF_Ghslx_Add>::get(); }

#include "moc_Ghslx_Add.cpp"
