/*
 * Dialog that collects two warehouses and a handler as filters for the transfer query. It only
 * holds the choice: confirming sets argFlag and accepts, leaving rejects, and the combo boxes are
 * public for the caller to read. FormActivate refills them, so a choice does not survive to the
 * next showing.
 */
#include "inventory/Kcdb_Cx.h"

#include <QComboBox>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

TF_Kcdb_Cx* F_Kcdb_Cx() { return Kept<TF_Kcdb_Cx>::get(); }

TF_Kcdb_Cx::TF_Kcdb_Cx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kcdb_Cx"));
    setWindowTitle(QStringLiteral("库存调拨高级查询"));
    FormBuilder ui(this);
    comCk = ui.make<QComboBox>("comCk");
    comCk2 = ui.make<QComboBox>("comCk2");
    comUser = ui.make<QComboBox>("comUser");
    for (QComboBox* box : {comCk, comCk2, comUser}) box->setMinimumWidth(200);
    ui.row(QStringLiteral("调出仓库："), comCk);
    ui.row(QStringLiteral("调入仓库："), comCk2);
    ui.row(QStringLiteral("经 办 人："), comUser);
    btnOk = ui.button("btnOk", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOk, &QPushButton::clicked, this, &TF_Kcdb_Cx::btnOkClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Kcdb_Cx::btnExitClick);
}

void TF_Kcdb_Cx::FormActivate() {
    // A bound operator gets his own warehouses and no "所有仓库": a confirmed choice always filters.
    Comm::FillOperatorWarehouseCombo(comCk);
    Comm::FillOperatorWarehouseCombo(comCk2);
    Comm::FillStaffCombo(comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    // An empty box gets index -1, which is Qt's "no selection"; index 0 would need at least one
    // item.
    for (QComboBox* box : {comCk, comCk2, comUser}) box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    comCk->setFocus();
}

void TF_Kcdb_Cx::btnOkClick() {
    // The flag is set before accept(), so it is already in place when the dialog closes.
    Comm::argFlag = QStringLiteral("1");
    accept();
}

void TF_Kcdb_Cx::btnExitClick() { reject(); }

// The save key takes the same path as the confirm button, including the flag.
void TF_Kcdb_Cx::onSaveKey() { btnOkClick(); }

#include "moc_Kcdb_Cx.cpp"
