/*
 * Implements the modify dialog on top of KhForm. FormActivate loads the customer named by argExtra
 * and remembers its id and number; saveValue checks the entries against that id and writes by that
 * number.
 */
#include "masterdata/Khgl_Modi.h"

#include <QCheckBox>
#include <QLineEdit>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "masterdata/PartnerOps.h"
#include "platform/NumberEdit.h"
#include "platform/Trees.h"

TF_Khgl_Modi::TF_Khgl_Modi(QWidget* parent) : KhForm(QStringLiteral("khgl_modi"), parent) {
    setObjectName(QStringLiteral("TF_Khgl_Modi"));
    setWindowTitle(QStringLiteral("修改客户"));
}

void TF_Khgl_Modi::FormActivate() {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM jxc_khxx WHERE kh_sn = ? ORDER BY id LIMIT 1"), {Comm::argExtra});
    // Yields an empty string when no row was found, so the form opens blank and m_sn stays empty,
    // which saveValue relies on.
    auto text = [&r](const char* field) {
        return r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(field));
    };
    m_id = text("id");
    m_sn = text("kh_sn");
    kh_name->setText(text("kh_name"));
    kh_lxr->setText(text("kh_lxr"));
    kh_tele->setText(text("kh_tele"));
    kh_address->setText(text("kh_address"));
    kh_note->setText(text("kh_note"));
    kh_lwje->setValue(r.isEmpty() ? 0 : r.num(0, QStringLiteral("kh_lwje")));
    // The opening amount is shown but locked here; it is entered when the customer is added.
    kh_lwje->setEnabled(false);
    chkDefault->setChecked(text("kh_default").toInt() != 0);
    chkForbid->setChecked(text("kh_forbid").toInt() != 0);
    fillCombos(text("kt_name"), text("z_name"));
    fillSalesmen();
    // Must follow fillSalesmen, which rebuilds the tree with nothing ticked.
    chkTree->checkNames(text("kh_uname"));
    kh_name->setFocus();
}

bool TF_Khgl_Modi::saveValue() {
    if (m_sn.isEmpty()) return true;  // the row was deleted meanwhile: nothing to write
    // Passing m_id keeps the customer's own row from counting as a repeated name.
    if (!checkInput(m_id, QStringLiteral("客户已经存在，确认可以重复吗？"))) return false;
    Partners::ModifyCustomer(m_sn, input());
    return true;
}

TF_Khgl_Modi* F_Khgl_Modi() { return Kept<TF_Khgl_Modi>::get(); }

#include "moc_Khgl_Modi.cpp"
