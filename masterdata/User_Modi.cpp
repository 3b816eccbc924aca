/*
 * Loads one staff member into the shared form and writes the changes back. FormActivate reads the
 * row named by Comm::argExtra, so the caller must set that before showing the dialog, and keeps
 * its id in m_id for saveValue.
 */
#include "masterdata/User_Modi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "masterdata/Staff.h"
#include "platform/NumberEdit.h"

TF_User_Modi::TF_User_Modi(QWidget* parent) : UserForm(parent) {
    setObjectName(QStringLiteral("TF_User_Modi"));
    setWindowTitle(QStringLiteral("修改员工"));
}

void TF_User_Modi::FormActivate() {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT id, u_name, u_duty, u_tc, u_tele, u_address, u_note, u_cg, u_xs, u_kc, u_tcfs, u_zdlr "
            "FROM jxc_user WHERE id = ?"),
        {Comm::argExtra.toInt()});
    // With no row found, every field reads as an empty string: m_id becomes empty, the numbers
    // become 0 and the boxes are cleared.
    const auto text = [&r](const char* field) {
        return r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(field));
    };
    m_id = text("id");
    tname->setText(text("u_name"));
    tduty->setText(text("u_duty"));
    ttc->setValue(text("u_tc").toDouble());
    // Only a stored 1 selects the second mode; an empty or other value falls back to the first.
    comTcfs->setCurrentIndex(text("u_tcfs").toInt() == 1 ? 1 : 0);
    tzdlr->setValue(text("u_zdlr").toDouble());
    ttele->setText(text("u_tele"));
    taddress->setText(text("u_address"));
    tnote->setText(text("u_note"));
    chkCg->setChecked(text("u_cg").toInt() != 0);
    chkXs->setChecked(text("u_xs").toInt() != 0);
    chkKc->setChecked(text("u_kc").toInt() != 0);
    tname->setFocus();
}

// An empty m_id means that no row was loaded, so OK neither writes nor closes. CheckStaff also
// gets the id here, unlike when adding.
bool TF_User_Modi::saveValue() {
    if (m_id.isEmpty()) return false;
    const Staff::Person s = entered();
    if (!Staff::CheckStaff(s, m_id)) return false;
    Staff::ModifyStaff(m_id, s);
    return true;
}

TF_User_Modi* F_User_Modi() { return Kept<TF_User_Modi>::get(); }

#include "moc_User_Modi.cpp"
