/*
 * Sets up the shared audit dialog for purchase returns and supplies its audit step. audit() first
 * settles the stock question for the return's warehouse, then hands the source window the header
 * fields to write.
 */
#include "purchasing/Cgth_Check.h"

#include "core/database/DBO.h"
#include "kit/doc/DocumentWindow.h"
#include "purchasing/Cgth.h"

TF_Cgth_Check::TF_Cgth_Check(QWidget* parent)
    : DocAuditDialog({QStringLiteral("TF_Cgth_Check"), false, false, "gl_djh", "th_thrq", "th_yfje",
                      "th_sfje", "th_note", "th_kmmc", -1, QStringLiteral("jxc_thsp")},
                     parent) {}

void TF_Cgth_Check::audit(const QString& number, const QString& note, double paid, const QString& account) {
    const QString warehouse = DBO::QueryValue(
        QStringLiteral("SELECT ck_sn FROM jxc_thd WHERE gl_djh = ? AND th_status = 0 ORDER BY id"), {number});
    // Asked before anything is written, so a refusal leaves the return as it was.
    if (!warehouse.isEmpty() && !DocStock::ShortageAllows(number, warehouse, QStringLiteral("CT"))) return;
    source()->auditWith(number,
                        [&](const DBO::Rows&, DBO::FieldValues& f) {
                            // Negated to match the header: 120 confirmed in the dialog is written
                            // as -120.
                            f = {{QStringLiteral("th_sfje"), -paid},
                                 {QStringLiteral("th_note"), note},
                                 {QStringLiteral("th_kmmc"), account}};
                        },
                        {});
}

#include "moc_Cgth_Check.cpp"
