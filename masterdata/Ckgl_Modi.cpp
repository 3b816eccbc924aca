/*
 * Loads the warehouse whose number is in Comm::argExtra into the shared form and saves the changes
 * under that number. FormActivate keeps the number and the loaded name, and saveValue relies on
 * both, so it must run after it.
 */
#include "masterdata/Ckgl_Modi.h"

#include <QCheckBox>
#include <QLineEdit>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "masterdata/Warehouses.h"
#include "platform/Trees.h"

TF_Ckgl_Modi::TF_Ckgl_Modi(QWidget* parent) : CkglForm(QStringLiteral("选择负责人"), parent) {
    setObjectName(QStringLiteral("TF_Ckgl_Modi"));
    setWindowTitle(QStringLiteral("修改仓库"));
}

void TF_Ckgl_Modi::FormActivate() {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT ck_sn, ck_name, ck_fzr, ck_tele, ck_address, ck_note, ck_default, ck_pos, ck_aname "
            "FROM jxc_ckxx WHERE ck_sn = ?"),
        {Comm::argExtra});
    // If no row was found every field reads as empty; m_sn is then empty too, and saveValue
    // refuses to save.
    const auto text = [&r](const char* field) {
        return r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(field));
    };
    m_sn = text("ck_sn");
    m_oldName = text("ck_name");
    tname->setText(m_oldName);
    tfzr->setText(text("ck_fzr"));
    ttele->setText(text("ck_tele"));
    taddress->setText(text("ck_address"));
    tnote->setText(text("ck_note"));
    chkDefault->setChecked(text("ck_default").toInt() != 0);
    chkPos->setChecked(text("ck_pos").toInt() != 0);
    // The tree has to be filled before names can be ticked, as filling leaves nothing ticked.
    fillOperators();
    chkTree->checkNames(text("ck_aname"));
    tname->setFocus();
}

bool TF_Ckgl_Modi::saveValue() {
    if (m_sn.isEmpty()) return false;
    const Warehouses::Warehouse w = entered();
    if (!Warehouses::CheckWarehouse(w)) return false;
    // m_oldName is the name as loaded, whatever has been typed since.
    Warehouses::ModifyWarehouse(m_sn, m_oldName, w);
    return true;
}

TF_Ckgl_Modi* F_Ckgl_Modi() { return Kept<TF_Ckgl_Modi>::get(); }

#include "moc_Ckgl_Modi.cpp"
