/*
 * Turns the form for adding a member level into the one for changing it, by filling the inherited
 * fields from the jxc_hyfl row that `editing` names.
 */
#include "members/Hyfl_Modi.h"

#include <QCheckBox>
#include <QLineEdit>

#include "core/database/DBO.h"
#include "kit/Kept.h"
#include "platform/NumberEdit.h"

TF_Hyfl_Modi::TF_Hyfl_Modi(QWidget* parent) : TF_Hyfl_Add(parent) {
    setObjectName(QStringLiteral("TF_Hyfl_Modi"));
    setWindowTitle(QStringLiteral("修改会员等级"));
}

void TF_Hyfl_Modi::FormActivate() {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp FROM jxc_hyfl WHERE hl_sn = ?"),
        {editing});
    // When no row has that hl_sn, the fields keep what they held and the focus stays put.
    if (r.isEmpty()) return;
    tname->setText(r.text(0, QStringLiteral("hl_name")));
    tzk->setValue(r.num(0, QStringLiteral("hl_zk")));
    tjfxx->setValue(r.num(0, QStringLiteral("hl_jfxx")));
    tjfsx->setValue(r.num(0, QStringLiteral("hl_jfsx")));
    chkPfsp->setChecked(r.integer(0, QStringLiteral("hl_pfsp")) == 1);
    tname->setFocus();
}

TF_Hyfl_Modi* F_Hyfl_Modi() { return Kept<TF_Hyfl_Modi>::get(); }

#include "moc_Hyfl_Modi.cpp"
