/*
 * Audits a pending purchase receipt with the settlement the operator confirmed. audit gives the
 * source window two callbacks: the first builds the header fields, the second settles a payment
 * difference. They share payable, which the first one fills from the header, so it has to run
 * before the second.
 */
#include "purchasing/Cgjh_Check.h"

#include <QComboBox>
#include <QLabel>
#include <cmath>

#include "core/database/DBO.h"
#include "core/posting/CommPurchasePost.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/LineMath.h"

TF_Cgjh_Check* F_Cgjh_Check() { return Kept<TF_Cgjh_Check>::get(); }

TF_Cgjh_Check::TF_Cgjh_Check(QWidget* parent)
    : DocAuditDialog({QStringLiteral("TF_Cgjh_Check"), true, true, "j_sn", "j_jhrq", "j_yfje", "j_sfje",
                      "j_note", "j_kmmc", 1, QStringLiteral("jxc_jhsp")},
                     parent) {}

void TF_Cgjh_Check::showKindFields(const std::function<QString(const char*)>& text) {
    gl_djh2->setText(text("j_sn2"));
    gl_djh3->setText(text("j_sn2"));
    comJsfs->setCurrentIndex(text("j_jsfs").toInt());
}

void TF_Cgjh_Check::audit(const QString& number, const QString& note, double paid, const QString& account) {
    const int mode = comJsfs->currentIndex();
    double payable = 0;
    source()->auditWith(
        number,
        [&](const DBO::Rows& header, DBO::FieldValues& f) {
            payable = header.num(0, QStringLiteral("j_yfje"));
            double yhje = 0, yfje = payable;
            if (mode == 0) {
                // With 100 payable and 95 paid in mode 0, j_yhje is 5 and j_yfje stays 100. When
                // both settings below apply, j_yfje becomes 95 and j_yhje 0. Other modes keep 100
                // and 0.
                yhje = LineMath::RoundedAmount(payable - paid);
                if (!Comm::settings.balanceOnDiscountedGoods() && Comm::csXsjgts == QLatin1String("0")) {
                    yfje = paid;
                    yhje = 0;
                }
            }
            f = {{QStringLiteral("j_yhje"), yhje},    {QStringLiteral("j_jsfs"), mode},
                 {QStringLiteral("j_sfje"), paid},    {QStringLiteral("j_note"), note},
                 {QStringLiteral("j_kmmc"), account}, {QStringLiteral("j_yfje"), yfje}};
        },
        [&](const DBO::Rows&) {
            // Compares with the payable amount read from the header, even if j_yfje was replaced
            // by the paid one. The tolerance ignores rounding noise in doubles.
            if (mode == 0 && std::fabs(paid - payable) > 0.0000001)
                Comm::SettlePurchaseDifference(number, paid, payable);
        });
}

#include "moc_Cgjh_Check.cpp"
