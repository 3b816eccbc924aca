/*
 * Loads an existing contact into the shared form and writes date, note and staff member back to
 * the same row. setContact() must be called before activation; the contact's supplier is not
 * changed.
 */
#include "masterdata/Ghslx_Modi.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>

#include "core/database/DBO.h"
#include "kit/Kept.h"
#include "platform/KeyedCombo.h"

TF_Ghslx_Modi::TF_Ghslx_Modi(QWidget* parent) : GhslxForm(parent) {
    setObjectName(QStringLiteral("TF_Ghslx_Modi"));
}

void TF_Ghslx_Modi::FormActivate() {
    // Comes before the lookup by name below, which needs the filled list.
    fillStaff();
    // A subquery used as a value may give only one row, hence LIMIT 1. A contact whose user is
    // gone is still found, with no name.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT l.lx_rq, l.lx_note, (SELECT u.u_name FROM jxc_user u WHERE u.u_sn = l.u_sn ORDER BY u.id "
            "LIMIT 1) AS u_name FROM jxc_ghslx l WHERE l.id = ?"),
        {m_id.toInt()});
    if (r.isEmpty()) return;
    // The first ten characters are the date, so a time stored behind it does not break the
    // parsing.
    tdate->setDate(
        QDate::fromString(r.text(0, QStringLiteral("lx_rq")).left(10), QStringLiteral("yyyy-MM-dd")));
    tnote->setPlainText(r.text(0, QStringLiteral("lx_note")));
    comUser->setCurrentIndex(comUser->findText(r.text(0, QStringLiteral("u_name"))));
    tnote->setFocus();
}

void TF_Ghslx_Modi::saveValue() {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ghslx SET lx_rq = ?, lx_note = ?, u_sn = ? WHERE id = ?"),
                     {dateText(), noteText(), KeyedCombo::currentKey(comUser), m_id.toInt()});
}

TF_Ghslx_Modi* F_Ghslx_Modi() { return Kept<TF_Ghslx_Modi>::get(); }

#include "moc_Ghslx_Modi.cpp"
