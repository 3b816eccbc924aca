/*
 * Asks for the filter of the loss or overflow query: warehouse, handler and a box for count
 * documents. The opener sets the kind first, activation refills both combos, and a confirmed
 * dialog leaves its answer in argFlag while the choices are read from the widgets.
 */
#include "inventory/Bsby_Cx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

TF_Bsby_Cx* F_Bsby_Cx() { return Kept<TF_Bsby_Cx>::get(); }

TF_Bsby_Cx::TF_Bsby_Cx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Bsby_Cx"));
    FormBuilder ui(this);
    comCk = ui.make<QComboBox>("comCk");
    comUser = ui.make<QComboBox>("comUser");
    for (QComboBox* box : {comCk, comUser}) box->setMinimumWidth(200);
    lblCk = ui.row(QStringLiteral("报损仓库："), comCk);
    ui.row(QStringLiteral("经 办 人："), comUser);
    chkPd = ui.make<QCheckBox>("chkPd");
    ui.add(chkPd);
    btnOk = ui.button("btnOk", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    // setKind writes to the label and the box, so it can run only after both are made. Loss is the
    // starting wording until an opener sets the kind.
    setKind(true);
    ui.fixedSize();
    Guarded::connect(btnOk, &QPushButton::clicked, this, &TF_Bsby_Cx::btnOkClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Bsby_Cx::setKind(bool loss) {
    setWindowTitle(loss ? QStringLiteral("库存报损查询") : QStringLiteral("库存报溢查询"));
    lblCk->setText(loss ? QStringLiteral("报损仓库：") : QStringLiteral("报溢仓库："));
    chkPd->setText(loss ? QStringLiteral("只查询盘点报损商品") : QStringLiteral("只查询盘点报溢商品"));
}

void TF_Bsby_Cx::FormActivate() {
    // A bound operator gets his own warehouses and no "所有仓库": a confirmed choice always filters.
    Comm::FillOperatorWarehouseCombo(comCk);
    Comm::FillStaffCombo(comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    // The combos are filled anew at each activation, so earlier choices return to the first entry;
    // an empty list gets -1, no selection.
    for (QComboBox* box : {comCk, comUser}) box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    comCk->setFocus();
}

void TF_Bsby_Cx::btnOkClick() {
    Comm::argFlag = QStringLiteral("1");
    accept();
}

void TF_Bsby_Cx::onSaveKey() { btnOkClick(); }

#include "moc_Bsby_Cx.cpp"
