/*
 * Changes a member's points by a signed whole number: FormActivate loads the member and zeroes the
 * entry, then btnOKClick hands any difference to Members::AdjustPoints and closes.
 */
#include "members/Hygl_Jf.h"

#include <QLabel>

#include "kit/Kept.h"
#include "members/MemberEdits.h"
#include "platform/FormBuilder.h"
#include "platform/NumberEdit.h"

TF_Hygl_Jf::TF_Hygl_Jf(QWidget* parent) : MemberDialog("TF_Hygl_Jf", QStringLiteral("修改会员积分"), parent) {
    FormBuilder ui(this);
    FormBuilder card = cardGroup(ui, true);
    info(card, "lblJf", QStringLiteral("会员积分："), "hy_jf");
    edtJf = ui.make<NumberEdit>("edtJf");
    edtJf->setDecimals(0);
    edtJf->setMaxLength(8);
    ui.row(QStringLiteral("增加积分："), edtJf);
    ui.add(new QLabel(QStringLiteral("正数增加积分，负数减少积分。"), this));
    buttons(ui);
    ui.fixedSize();
}

void TF_Hygl_Jf::FormActivate() {
    showMember();
    edtJf->setValue(0);
    edtJf->setFocus();
    edtJf->selectAll();
}

void TF_Hygl_Jf::btnOKClick() {
    edtJf->takeTyped();
    // The cast drops a fraction toward zero, so 12.9 would count as 12 and -0.5 as 0, which makes
    // no call. lblJf supplies the points as they were shown.
    const auto delta = static_cast<qint64>(edtJf->value());
    if (delta != 0)
        Members::AdjustPoints(hySn, delta, findChild<QLabel*>(QStringLiteral("lblJf"))->text(),
                              QString::number(delta));
    accept();
}

TF_Hygl_Jf* F_Hygl_Jf() { return Kept<TF_Hygl_Jf>::get(); }

#include "moc_Hygl_Jf.cpp"
