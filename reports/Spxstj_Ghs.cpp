/*
 * Asks for a zone and a supplier type through two combos that are refilled from their tables at
 * each activation, the "all" entry coming first. The two getters rest on that position and return
 * the shown text for a later entry, or an empty string.
 */
#include "reports/Spxstj_Ghs.h"

#include <QComboBox>
#include <QPushButton>

#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

TF_Spxstj_Ghs::TF_Spxstj_Ghs(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxstj_Ghs"));
    setWindowTitle(QStringLiteral("高级查询"));
    FormBuilder ui(this);
    FormBuilder group = ui.group("grpTj", QStringLiteral("选择查询条件"));
    comDq = group.make<QComboBox>("comDq");
    comDq->setMinimumWidth(180);
    group.row(QStringLiteral("所属地区："), comDq);
    comLx = group.make<QComboBox>("comLx");
    comLx->setMinimumWidth(180);
    group.row(QStringLiteral("供货商类型："), comLx);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Both choices go back to index 0 here, so a caller has to read them before the next activation.
void TF_Spxstj_Ghs::FormActivate() {
    Comm::FillKeyedCombo(comDq, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"),
                         QStringLiteral("id"), QStringLiteral("所有地区"));
    comDq->setCurrentIndex(0);
    Comm::FillKeyedCombo(comLx, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"),
                         QStringLiteral("gt_sn"), QStringLiteral("id"), QStringLiteral("所有类型"));
    comLx->setCurrentIndex(0);
}

// Testing for > 0 covers both the "所有地区" entry at 0 and the -1 of a combo without a selection.
QString TF_Spxstj_Ghs::zone() const { return comDq->currentIndex() > 0 ? comDq->currentText() : QString(); }

QString TF_Spxstj_Ghs::supplierType() const {
    return comLx->currentIndex() > 0 ? comLx->currentText() : QString();
}

// Clicking the button keeps the key on the button's own path to accept(); a disabled button would
// ignore it.
void TF_Spxstj_Ghs::onSaveKey() { btnOK->click(); }

TF_Spxstj_Ghs* F_Spxstj_Ghs() { return Kept<TF_Spxstj_Ghs>::get(); }

#include "moc_Spxstj_Ghs.cpp"
