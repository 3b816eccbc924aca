/*
 * Changes a member's accumulated consumption by a signed amount: FormActivate loads the member and
 * zeroes the entry, then btnOKClick hands any difference to Members::AdjustConsumption and closes.
 */
#include "members/Hygl_Je.h"

#include <QLabel>

#include "core/database/CommNumbers.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "members/MemberEdits.h"
#include "platform/FormBuilder.h"
#include "platform/NumberEdit.h"

TF_Hygl_Je::TF_Hygl_Je(QWidget* parent)
    : MemberDialog("TF_Hygl_Je", QStringLiteral("修改会员消费金额"), parent) {
    FormBuilder ui(this);
    FormBuilder card = cardGroup(ui, true);
    info(card, "lblZje", QStringLiteral("累计消费："), "hy_zje");
    edtJe = ui.make<NumberEdit>("edtJe");
    edtJe->setDecimals(2);
    edtJe->setMaxLength(10);
    ui.row(QStringLiteral("增加金额："), edtJe);
    ui.add(new QLabel(QStringLiteral("正数增加金额，负数减少金额。"), this));
    buttons(ui);
    ui.fixedSize();
}

void TF_Hygl_Je::FormActivate() {
    showMember();
    edtJe->setValue(0);
    edtJe->setFocus();
    edtJe->selectAll();
}

void TF_Hygl_Je::btnOKClick() {
    edtJe->takeTyped();
    const double delta = edtJe->value();
    // An entry of 0 makes no call. The label is looked up by object name, so this name and the one
    // given to info() in the constructor must stay alike: findChild returns null for an unknown
    // name.
    if (delta != 0)
        Members::AdjustConsumption(hySn, delta, findChild<QLabel*>(QStringLiteral("lblZje"))->text(),
                                   Comm::NumText(delta));
    accept();
}

TF_Hygl_Je* F_Hygl_Je() { return Kept<TF_Hygl_Je>::get(); }

#include "moc_Hygl_Je.cpp"
