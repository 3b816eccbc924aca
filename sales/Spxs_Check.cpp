/*
 * Audits a pending sale with the amount, account, note and settlement confirmed in the dialog. The
 * setup tells the shared dialog which fields of the sale to show, and audit asks its questions
 * before it hands two functions to the window's auditWith. The first supplies the header values
 * and remembers the receivable, the second settles a difference against it, so they rely on
 * running in that order.
 */
#include "sales/Spxs_Check.h"

#include <QComboBox>
#include <QLabel>
#include <cmath>

#include "core/database/DBO.h"
#include "core/posting/CommSales.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/LineMath.h"
#include "sales/Spxs.h"

TF_Spxs_Check* F_Spxs_Check() { return Kept<TF_Spxs_Check>::get(); }

namespace {

DocAuditSetup saleAuditSetup() {
    // These values are matched by position, so one inserted in the middle shifts all that follow;
    // the assignments below go by name.
    DocAuditSetup s{QStringLiteral("TF_Spxs_Check"),
                    true,
                    true,
                    "gl_djh",
                    "ls_xsrq",
                    "ls_yfje",
                    "ls_sfje",
                    "ls_note",
                    "ls_kmmc",
                    1,
                    QStringLiteral("jxc_lsxssp")};
    s.partyField = "hy_name";
    s.partyCaption = QStringLiteral("客户名称：");
    s.dueCaption = QStringLiteral("应收金额：");
    s.paidCaption = QStringLiteral("实收金额：");
    s.settlementKind = QStringLiteral("xs");
    s.fixedSettlement = QStringLiteral("余款记入应收帐");
    s.moneyRight = PriceRight::SalePrice;
    s.paidLength = 10;
    return s;
}

}  // namespace

TF_Spxs_Check::TF_Spxs_Check(QWidget* parent) : DocAuditDialog(saleAuditSetup(), parent) {}

// The stored settlement code serves directly as the index of comJsfs, and audit writes that index
// back. Reordering the entries would change the meaning of stored sales. Text that is no number
// selects entry 0.
void TF_Spxs_Check::showKindFields(const std::function<QString(const char*)>& text) {
    gl_djh2->setText(text("gl_djh2"));
    gl_djh3->setText(text("gl_djh2"));
    comJsfs->setCurrentIndex(text("ls_jsfs").toInt());
}

void TF_Spxs_Check::audit(const QString& number, const QString& note, double paid, const QString& account) {
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT ck_sn, kh_sn, ls_jsfs, ls_yfje FROM jxc_lsxsd WHERE gl_djh = ? AND ls_status = 0 "
            "ORDER BY id LIMIT 1"),
        {number});
    // Audited meanwhile elsewhere: the audit below only clears stray pending rows.
    if (!h.isEmpty()) {
        if (!DocStock::ShortageAllows(number, h.text(0, QStringLiteral("ck_sn")), QStringLiteral("XS")))
            return;
        // Asked when the rest stays on account: 500 receivable with 200 paid leaves 300 for the
        // prepayment to cover.
        if (h.text(0, QStringLiteral("ls_jsfs")) == QLatin1String("1") &&
            Comm::settings.warnLowPrepayment() &&
            !Sales::PrepaymentAllows(h.text(0, QStringLiteral("kh_sn")),
                                     h.num(0, QStringLiteral("ls_yfje")) - paid))
            return;
    }
    const int mode = comJsfs->currentIndex();
    double receivable = 0;
    source()->auditWith(
        number,
        [&](const DBO::Rows& header, DBO::FieldValues& f) {
            // Taken from the header the audit hands over, and kept because ls_yfje may be replaced
            // below.
            receivable = header.num(0, QStringLiteral("ls_yfje"));
            double yhje = 0, yfje = receivable;
            // Receivable 100 and paid 95 in mode 0 store a ls_yhje of 5 and leave ls_yfje at 100;
            // with csXsjgts "0" they store ls_yfje 95 and ls_yhje 0. In other modes ls_yfje stays
            // 100 and ls_yhje 0.
            if (mode == 0) {
                yhje = LineMath::RoundedAmount(receivable - paid);
                if (Comm::csXsjgts == QLatin1String("0")) {
                    yfje = paid;
                    yhje = 0;
                }
            }
            f = {{QStringLiteral("ls_yhje"), yhje},    {QStringLiteral("ls_jsfs"), mode},
                 {QStringLiteral("ls_sfje"), paid},    {QStringLiteral("ls_note"), note},
                 {QStringLiteral("ls_kmmc"), account}, {QStringLiteral("ls_yfje"), yfje}};
        },
        [&](const DBO::Rows&) {
            // Compares with the receivable from before any replacement. The small tolerance keeps
            // floating point noise from counting as a difference.
            if (mode == 0 && std::fabs(paid - receivable) > 0.0000001)
                Comm::SettleSaleDifference(number, paid, receivable);
        });
}

#include "moc_Spxs_Check.cpp"
