/*
 * Loads one supplier into the shared form and writes the changes back. FormActivate() finds the
 * row by the number in argExtra and keeps its id and number. saveValue() uses the id to leave the
 * row itself out of the duplicate check, and the number to address the update, so a later change
 * of argExtra does not redirect an open dialog.
 */
#include "masterdata/Ghsgl_Modi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "masterdata/PartnerOps.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Ghsgl_Modi::TF_Ghsgl_Modi(QWidget* parent) : GhsForm(QStringLiteral("ghsgl_modi"), parent) {
    setObjectName(QStringLiteral("TF_Ghsgl_Modi"));
    setWindowTitle(QStringLiteral("修改供货商"));
}

void TF_Ghsgl_Modi::FormActivate() {
    clearFields();
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_sn = ? ORDER BY id LIMIT 1"), {Comm::argExtra});
    m_id = r.isEmpty() ? QString() : r.text(0, QStringLiteral("id"));
    m_sn = r.isEmpty() ? QString() : r.text(0, QStringLiteral("ghs_sn"));
    // With no row found, every field reads as empty text, and toInt() of that is 0, so both flags
    // end up unchecked.
    auto text = [&r](const char* field) {
        return r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(field));
    };
    ghs_name->setText(text("ghs_name"));
    ghs_lxr->setText(text("ghs_lxr"));
    ghs_tele->setText(text("ghs_tele"));
    ghs_address->setText(text("ghs_address"));
    ghs_note->setText(text("ghs_note"));
    tZone->setText(text("z_name"));
    ghs_lwje->setValue(r.isEmpty() ? 0 : r.num(0, QStringLiteral("ghs_lwje")));
    chkDefault->setChecked(text("ghs_default").toInt() != 0);
    chkForbid->setChecked(text("ghs_forbid").toInt() != 0);
    fillTypes(text("gt_name"));
    openZones();
    // The test for an empty number comes first, so OpeningEditable() is asked only about a loaded
    // supplier. saveValue() hands this enabled state on to ModifySupplier() along with the input.
    ghs_lwje->setEnabled(!m_sn.isEmpty() && Partners::OpeningEditable(m_sn));
    ghs_name->setFocus();
}

bool TF_Ghsgl_Modi::saveValue() {
    if (m_sn.isEmpty()) return true;  // the row was deleted meanwhile: nothing to write
    if (ghs_name->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("供货商名称必须填写！"));
        return false;
    }
    if (DBO::RowExists(QStringLiteral("SELECT id FROM jxc_ghsxx WHERE ghs_name = ? AND id <> ?"),
                       {Partners::StoredName(ghs_name->text()), m_id.toInt()}) &&
        !Prompt::Ask(QStringLiteral("供货商名称已经存在，确认可以重复吗？")))
        return false;
    Partners::ModifySupplier(m_sn, input(), ghs_lwje->isEnabled());
    return true;
}

TF_Ghsgl_Modi* F_Ghsgl_Modi() { return Kept<TF_Ghsgl_Modi>::get(); }

#include "moc_Ghsgl_Modi.cpp"
