/*
 * Loads the selected reminder into the shared form and writes the edited values back to the same
 * row of jxc_tx. FormActivate() fills the controls from row, so row has to be set before the
 * window is activated. saveValue() then updates the record with row.id.
 */
#include "admin/Sjtxgl_Modi.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "kit/doc/QuickPicker.h"
#include "platform/KeyedCombo.h"

TF_Sjtxgl_Modi* F_Sjtxgl_Modi() { return Kept<TF_Sjtxgl_Modi>::get(); }

TF_Sjtxgl_Modi::TF_Sjtxgl_Modi(QWidget* parent) : ReminderForm(parent) {
    setObjectName(QStringLiteral("F_Sjtxgl_Modi"));
    setWindowTitle(QStringLiteral("修改商品提醒"));
}

void TF_Sjtxgl_Modi::FormActivate() {
    // The targets must be in the combo before selectText() can look for row.target.
    fillTargets();
    pnlGoods->hide();
    goodsSn = row.gSn;
    tname->setText(row.gName);
    tnote->setText(row.note);
    showTime(row.kind, row.txSj);
    KeyedCombo::selectText(comAdmin, row.target);
    tnote->setFocus();
}

void TF_Sjtxgl_Modi::saveValue() {
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_tx SET g_sn = ?, tx_dx = ?, tx_fs = ?, a_name = ?, tx_note = ?, "
                       "tx_sj = ? WHERE id = ?"),
        {goodsSn.trimmed(), KeyedCombo::currentKey(comAdmin), kind(), Comm::adminName,
         Comm::SanitizeInputKeepMath(tnote->text().trimmed()), timeText(), row.id});
}

#include "moc_Sjtxgl_Modi.cpp"
