/*
 * Lets the user narrow a split or bundle query to one warehouse and one handler. FormActivate
 * refills both combos and puts them back on their first entry, so an earlier choice does not carry
 * over to the next activation. The caller then reads the choice through the two key functions,
 * which turn a combo's current entry into a filter value.
 */
#include "inventory/Cfkb_Cx.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

TF_Cfkb_Cx::TF_Cfkb_Cx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Cfkb_Cx"));
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    FormBuilder ui(this);
    FormGrid g = ui.grid(1);
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(180);
    comUser = ui.make<QComboBox>("comUser");
    ckname = ui.caption("ckname", QStringLiteral("拆分仓库："));
    g.pair(ckname, comCk);
    g.pair(QStringLiteral("经 办 人："), comUser);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Cfkb_Cx::FormActivate() {
    Comm::FillOperatorWarehouseCombo(comCk);
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
    Comm::FillStaffCombo(comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    if (comUser->count() > 0) comUser->setCurrentIndex(0);
}

namespace {
// The key "-1" means no narrowing and is turned into an empty string. The index is tested first,
// so CxComboKey is not asked for entry -1 when nothing is selected.
QString keyOrEmpty(const QComboBox* box) {
    const QString key = box->currentIndex() < 0 ? QString() : Comm::CxComboKey(box, box->currentIndex());
    return key == QLatin1String("-1") ? QString() : key;
}
}  // namespace

QString TF_Cfkb_Cx::warehouseKey() const { return keyOrEmpty(comCk); }
QString TF_Cfkb_Cx::handlerKey() const { return keyOrEmpty(comUser); }

TF_Cfkb_Cx* F_Cfkb_Cx() { return Kept<TF_Cfkb_Cx>::get(); }

#include "moc_Cfkb_Cx.cpp"
