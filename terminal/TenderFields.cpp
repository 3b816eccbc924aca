/*
 * Creates the tender fields as one array and lets a dialog name, style and lay them out, with Make
 * first because Name and Place index into its result by PosTender::Tender.
 */
#include "terminal/TenderFields.h"

#include <QLabel>

#include "platform/FormBuilder.h"
#include "platform/NumberEdit.h"

namespace TenderFields {

Fields Make(FormBuilder& ui) {
    // The order has to follow the Tender enumerators, since the position here decides which
    // caption and which dialog member a field gets.
    const char* names[] = {"tfkje", "tczk", "tyhk", "tdjq", "twxje", "tzfbje"};
    Fields f{};
    for (int i = 0; i < PosTender::kTenders; ++i) {
        f[i] = ui.make<NumberEdit>(names[i]);
        f[i]->setMinimumWidth(170);
    }
    return f;
}

void Name(const Fields& f, const Named& n) {
    using PosTender::Tender;
    // The members of Named are references to pointers, so these assignments set the dialog's own
    // variables even though n is const.
    n.cash = f[Tender::Cash];
    n.stored = f[Tender::Stored];
    n.bank = f[Tender::Bank];
    n.voucher = f[Tender::Voucher];
    n.wechat = f[Tender::WeChat];
    n.alipay = f[Tender::Alipay];
}

void StyleAmounts(const QWidget& form, QLabel* amount, QLabel* change) {
    QFont big = form.font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    for (QLabel* l : {amount, change}) {
        l->setFont(big);
        l->setMinimumWidth(170);
    }
    amount->setStyleSheet(QStringLiteral("color: #0000c0;"));
    change->setStyleSheet(QStringLiteral("color: #c00000;"));
}

void Place(FormGrid& g, const Fields& f, QWidget* wechat) {
    using PosTender::Tender;
    g.pair(QStringLiteral("现金金额："), f[Tender::Cash]);
    g.pair(QStringLiteral("储值卡："), f[Tender::Stored]);
    g.pair(QStringLiteral("银行卡："), f[Tender::Bank]);
    g.pair(QStringLiteral("代金券："), f[Tender::Voucher]);
    g.pair(QStringLiteral("微信："), wechat ? wechat : f[Tender::WeChat]);
    g.pair(QStringLiteral("支付宝："), f[Tender::Alipay]);
}

}  // namespace TenderFields
