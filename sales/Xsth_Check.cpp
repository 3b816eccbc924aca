/*
 * Configures the shared audit dialog for customer returns and passes the confirmed amount, note
 * and account to the source window's auditWith. The setup names the header fields the dialog works
 * with, and audit turns the amount back to the stored sign.
 */
#include "sales/Xsth_Check.h"

#include "core/database/DBO.h"
#include "kit/doc/DocumentWindow.h"

namespace {

DocAuditSetup returnAuditSetup() {
    // These values are matched by position, so their order must follow the members of
    // DocAuditSetup.
    DocAuditSetup s{QStringLiteral("TF_Xsth_Check"),
                    false,
                    false,
                    "gl_djh",
                    "th_xsrq",
                    "th_yfje",
                    "th_sfje",
                    "th_note",
                    "th_kmmc",
                    -1,
                    QStringLiteral("jxc_xsthsp")};
    s.partyField = "hy_name";
    s.partyCaption = QStringLiteral("客户名称：");
    s.dueCaption = QStringLiteral("应收金额：");
    s.paidCaption = QStringLiteral("实收金额：");
    s.settlementKind = QStringLiteral("xs");
    s.fixedSettlement = QStringLiteral("余款记入应收帐款");
    s.moneyRight = PriceRight::SalePrice;
    return s;
}

}  // namespace

TF_Xsth_Check::TF_Xsth_Check(QWidget* parent) : DocAuditDialog(returnAuditSetup(), parent) {}

void TF_Xsth_Check::audit(const QString& number, const QString& note, double paid, const QString& account) {
    // No stock question: the goods come back.
    source()->auditWith(number,
                        [&](const DBO::Rows&, DBO::FieldValues& f) {
                            // Replaces whatever f held. A paid amount of 120 is stored as -120.
                            // The lambda captures by reference, so it has to run before audit
                            // returns.
                            f = {{QStringLiteral("th_sfje"), -paid},
                                 {QStringLiteral("th_note"), note},
                                 {QStringLiteral("th_kmmc"), account}};
                        },
                        {});
}

#include "moc_Xsth_Check.cpp"
