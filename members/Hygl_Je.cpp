#include "members/Hygl_Je.h"

#include <QLabel>

#include "core/CommNumbers.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "members/MemberEdits.h"
#include "platform/FormBuilder.h"
#include "platform/NumberEdit.h"

TF_Hygl_Je::TF_Hygl_Je(QWidget* parent)
    : MemberDialog("TF_Hygl_Je", QStringLiteral("修改会员消费金额"), parent) {
    FormBuilder ui(this);
    FormBuilder card = ui.group("grpCard", QStringLiteral("会员卡信息"));
    info(card, "lblBh", QStringLiteral("会员卡号："), "hy_bh");
    info(card, "lblName", QStringLiteral("会员姓名："), "hy_name");
    info(card, "lblYe", QStringLiteral("卡内余额："), "hy_zhje");
    info(card, "lblYhfs", QStringLiteral("优惠方式："), "hh_name");
    info(card, "lblHyfl", QStringLiteral("会员等级："), "hl_name");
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
    if (delta != 0)
        Members::AdjustConsumption(hySn, delta, findChild<QLabel*>(QStringLiteral("lblZje"))->text(),
                                   Comm::NumText(delta));
    accept();
}

TF_Hygl_Je* F_Hygl_Je() { return Kept<TF_Hygl_Je>::get(); }

#include "moc_Hygl_Je.cpp"
