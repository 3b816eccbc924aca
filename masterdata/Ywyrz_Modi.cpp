/*
 * Loads one existing log entry into the shared log dialog and writes the changed date and text
 * back to the same row. FormActivate must run first, because it stores the id that saveValue
 * updates; a later change of Comm::argExtra does not redirect the save.
 */
#include "masterdata/Ywyrz_Modi.h"

#include <QDateEdit>
#include <QPlainTextEdit>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/Kept.h"

TF_Ywyrz_Modi::TF_Ywyrz_Modi(QWidget* parent) : YwyrzForm(parent) {
    setObjectName(QStringLiteral("TF_Ywyrz_Modi"));
}

void TF_Ywyrz_Modi::FormActivate() {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, rz_rq, rz_note FROM jxc_ywyrz WHERE id = ?"), {Comm::argExtra.toInt()});
    m_id = r.isEmpty() ? QString() : r.text(0, QStringLiteral("id"));
    // Only the first ten characters are parsed, so "2024-03-05 08:30:00" gives 2024-03-05. A
    // missing or unreadable date falls back to today, and saving then stores that date.
    const QDate date = r.isEmpty() ? QDate()
                                   : QDate::fromString(r.text(0, QStringLiteral("rz_rq")).left(10),
                                                       QStringLiteral("yyyy-MM-dd"));
    tdate->setDate(date.isValid() ? date : Comm::Clock::today());
    tnote->setPlainText(r.isEmpty() ? QString() : r.text(0, QStringLiteral("rz_note")));
    tnote->setFocus();
}

bool TF_Ywyrz_Modi::saveValue() {
    // The id is empty when activation found no row, so there is nothing to update and the dialog
    // stays open.
    if (m_id.isEmpty()) return false;
    const QString note = enteredNote();
    if (note.isEmpty()) return false;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ywyrz SET rz_rq = ?, rz_note = ? WHERE id = ?"),
                     {enteredDate(), Comm::SanitizeInputKeepMath(note), m_id.toInt()});
    t.commit();
    return true;
}

TF_Ywyrz_Modi* F_Ywyrz_Modi() { return Kept<TF_Ywyrz_Modi>::get(); }

#include "moc_Ywyrz_Modi.cpp"
