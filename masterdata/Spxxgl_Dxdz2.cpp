/*
 * Takes a discount or a price for one customer level and converts each into the other using the
 * opener's sale price. setSalePrice() must come before showing, since FormActivate() fills the
 * fields from it. The answer is a discount in Comm::argMode, and it stays empty unless the box is
 * ticked and the dialog saved.
 */
#include "masterdata/Spxxgl_Dxdz2.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

TF_Spxxgl_Dxdz2::TF_Spxxgl_Dxdz2(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Dxdz2"));
    setWindowTitle(QStringLiteral("单项打折"));
    FormBuilder ui(this);
    lSj = ui.make<QLabel>("lSj");
    ui.row(QStringLiteral("预设售价："), lSj);
    chkDz = ui.make<QCheckBox>("chkDz");
    ui.row({}, chkDz);
    tdxzk = ui.make<NumberEdit>("tdxzk");
    tdxzk->setDecimals(2);
    // Four characters are just enough for a value such as 0.85.
    tdxzk->setMaxLength(4);
    tdxzk->setDisplayPattern(QStringLiteral("0.00;0.00"));
    ui.row(QStringLiteral("单项折扣："), tdxzk);
    tsj = ui.make<NumberEdit>("tsj");
    tsj->setDecimals(2);
    tsj->setMaxLength(9);
    tsj->setDisplayPattern(QStringLiteral("￥,0.00;￥-,0.00"));
    ui.row(QStringLiteral("单项售价："), tsj);
    ui.add(new QLabel(QStringLiteral("用户可以输入单项售价,系统自动计算单项折扣。"), this));
    Guarded::connect(ui.button("btnOK", QStringLiteral("保存(F5)")), &QPushButton::clicked, this,
                     &TF_Spxxgl_Dxdz2::btnSaveClick);
    Guarded::connect(ui.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                     [this] { reject(); });
    Guarded::connect(chkDz, &QCheckBox::clicked, this, &TF_Spxxgl_Dxdz2::chkDzClick);
    // textEdited reports typing only, not setValue(), so the two handlers can fill each other's
    // field without calling each other in a loop.
    Guarded::connect(tdxzk, &NumberEdit::textEdited, this, &TF_Spxxgl_Dxdz2::tdxzkChange);
    Guarded::connect(tsj, &NumberEdit::textEdited, this, &TF_Spxxgl_Dxdz2::tsjChange);
    ui.fixedSize();
}

void TF_Spxxgl_Dxdz2::FormActivate() {
    lSj->setText(Comm::NumText(m_sj));
    tsj->setValue(m_sj);
    // A factor of 1 matches the full sale price set above, so both fields start in agreement.
    tdxzk->setValue(1);
    chkDz->setChecked(false);
    tdxzk->setEnabled(false);
    tsj->setEnabled(false);
    Comm::argMode.clear();
}

void TF_Spxxgl_Dxdz2::chkDzClick() {
    tdxzk->setEnabled(chkDz->isChecked());
    tsj->setEnabled(chkDz->isChecked());
}

// The discount is a factor on the sale price: 80 with 0.85 gives 68.00.
void TF_Spxxgl_Dxdz2::tdxzkChange() { tsj->setValue(Comm::RoundAmount(m_sj * tdxzk->value(), 2)); }

// The reverse conversion, rounded to two places: a price of 60 against a sale price of 80 gives
// 0.75.
void TF_Spxxgl_Dxdz2::tsjChange() {
    // Without a sale price there is nothing to divide by: the discount takes the sale price.
    tdxzk->setValue(m_sj <= 0 ? m_sj : Comm::RoundAmount(tsj->value() / m_sj, 2));
}

void TF_Spxxgl_Dxdz2::btnSaveClick() {
    // Unticked, argMode stays empty, which the opener takes as no change.
    if (chkDz->isChecked()) Comm::argMode = Comm::NumText(tdxzk->value());
    accept();
}

TF_Spxxgl_Dxdz2* F_Spxxgl_Dxdz2() { return Kept<TF_Spxxgl_Dxdz2>::get(); }

#include "moc_Spxxgl_Dxdz2.cpp"
