/*
 * Builds the date-and-text dialog shared by adding and changing a staff log entry, and implements
 * the adding variant. OK runs btnOKClick, which calls the subclass's saveValue and closes the
 * dialog only when that returns true. The adding variant reads the staff number from
 * Comm::argGoodsSn at the moment of saving, not on activation, so the value must still be in place
 * when the user confirms.
 */
#include "masterdata/Ywyrz_Add.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

YwyrzForm::YwyrzForm(QWidget* parent) : FormBase(parent) {
    setWindowTitle(QStringLiteral("业务员日志"));
    FormBuilder ui(this);
    tdate = ui.make<QDateEdit>("tdate");
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    ui.row(QStringLiteral("日志日期："), tdate);
    auto* group = new QGroupBox(QStringLiteral("日志内容"), this);
    auto* box = new QVBoxLayout(group);
    tnote = new QPlainTextEdit(group);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMinimumSize(360, 160);
    box->addWidget(tnote);
    ui.add(group, 1);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &YwyrzForm::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void YwyrzForm::btnOKClick() {
    if (saveValue()) accept();
}

// Text of only blanks or line breaks counts as empty. The message is shown here, so a caller just
// tests for empty and returns without a prompt of its own.
QString YwyrzForm::enteredNote() const {
    const QString text = tnote->toPlainText().trimmed();
    if (text.isEmpty()) Prompt::Info(QStringLiteral("日志内容必须填写！"));
    return text;
}

QString YwyrzForm::enteredDate() const { return tdate->date().toString(QStringLiteral("yyyy-MM-dd")); }

TF_Ywyrz_Add::TF_Ywyrz_Add(QWidget* parent) : YwyrzForm(parent) {
    setObjectName(QStringLiteral("TF_Ywyrz_Add"));
}

void TF_Ywyrz_Add::FormActivate() {
    // Every activation starts a blank entry dated today, so nothing typed in an earlier showing is
    // carried over.
    tdate->setDate(Comm::Clock::today());
    tnote->clear();
    tnote->setFocus();
}

bool TF_Ywyrz_Add::saveValue() {
    const QString note = enteredNote();
    // Returning false keeps the dialog open for correction, and no transaction has been started
    // yet.
    if (note.isEmpty()) return false;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_ywyrz (rz_rq, rz_note, u_sn) VALUES (?, ?, ?)"),
                     {enteredDate(), Comm::SanitizeInputKeepMath(note), Comm::argGoodsSn});
    t.commit();
    return true;
}

TF_Ywyrz_Add* F_Ywyrz_Add() { return Kept<TF_Ywyrz_Add>::get(); }

#include "moc_Ywyrz_Add.cpp"
