/*
 * A small modal-style form that shows the period and supplier already chosen and takes one goods
 * text. The caller fills the labels through prepare, and both confirming by button and the save
 * key end in the same handler.
 */
#include "finance/WlzwGhs_GhsGh.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"

TF_WlzwGhs_GhsGh::TF_WlzwGhs_GhsGh(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_WlzwGhs_GhsGh"));
    setWindowTitle(QStringLiteral("供货商供货情况高级查询"));
    FormBuilder ui(this);
    FormBuilder chosen = ui.group("grpChosen", QStringLiteral("以下是您所选择的查询条件："));
    lblPeriod = chosen.make<QLabel>("lblPeriod");
    lblPeriod->setMinimumWidth(220);
    chosen.row(QStringLiteral("查询时间："), lblPeriod);
    lblSupplier = chosen.make<QLabel>("lblSupplier");
    chosen.row(QStringLiteral("供货商名称："), lblSupplier);
    FormBuilder goods = ui.group("grpGoods", QStringLiteral("请在下面输入您要查询的商品信息："));
    tkey = goods.make<QLineEdit>("tkey");
    tkey->setMinimumWidth(220);
    KeyFilter::Install(tkey);
    goods.row(QStringLiteral("商品信息："), tkey);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] {
        // Set on confirming alone: cancelling leaves argFlag as it was, so a caller that tests it
        // has to reset it before opening.
        Comm::argFlag = QStringLiteral("1");
        accept();
    });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_WlzwGhs_GhsGh::prepare(const QString& period, const QString& supplier) {
    lblPeriod->setText(period);
    lblSupplier->setText(supplier);
}

void TF_WlzwGhs_GhsGh::FormActivate() {
    // Cleared on activation, not on closing, so the text outlives accept() for the caller to read.
    tkey->clear();
    tkey->setFocus();
}

// Going through click() runs the button's handler and does nothing while the button is disabled.
void TF_WlzwGhs_GhsGh::onSaveKey() { btnOK->click(); }

TF_WlzwGhs_GhsGh* F_WlzwGhs_GhsGh() { return Kept<TF_WlzwGhs_GhsGh>::get(); }

#include "moc_WlzwGhs_GhsGh.cpp"
