/*
 * Writes the rows a document leaves in the cash, party and invoice ledgers, and brings a saved
 * document's lines to the amount actually paid. Each append helper inserts one row and then has
 * its ledger recomputed from that row on, so the running balance passed in need not be final. The
 * append helpers open no transaction themselves: a caller that needs the insert and the
 * recomputation to stand or fall together must hold one. SettlePaidDifference opens its own and
 * works on the document's tables, not on the ledgers.
 */
#include "core/money/CommPosting.h"

#include <QStringList>
#include <cmath>

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/CommLedgers.h"
#include "core/money/DiscountGoods.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace {

// Returns the first pair whose name matches exactly. A missing column throws, so that no ledger is
// recomputed for an empty account, party or date.
QVariant postingField(const DBO::FieldValues& values, const char* column) {
    for (const auto& [name, value] : values)
        if (name == QLatin1String(column)) return value;
    throw DbError(QStringLiteral("posting row without %1").arg(QLatin1String(column)));
}

}  // namespace

namespace Comm {

// The account is checked ahead of the insert, so a throw from RequireCashAccount leaves no row
// behind.
qint64 AppendCashRow(const DBO::FieldValues& values) {
    RequireCashAccount(postingField(values, "xj_kmmc").toString());
    const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_xjyh"), values);
    RecomputeCashLedger(postingField(values, "xj_kmmc").toString(), postingField(values, "xj_rq").toString(),
                        id);
    return id;
}

// The ledger's key columns are looked up after the insert. If one is absent, the throw comes with
// the row already written, and the caller's rollback has to remove it.
qint64 AppendPartyLedgerRow(const DBO::FieldValues& values) {
    const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk"), values);
    RecomputeLedger(postingField(values, "k_ghskh").toString(), postingField(values, "k_type").toString(),
                    postingField(values, "k_rq").toString(), id);
    return id;
}

qint64 AppendInvoiceRow(const DBO::FieldValues& values) {
    const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_fpdjb"), values);
    RecomputeInvoiceLedger(postingField(values, "fp_ghskh").toString(),
                           postingField(values, "fp_type").toString(),
                           postingField(values, "fp_rq").toString(), id);
    return id;
}

void AppendDocumentMoneyRows(const DocumentMoney& m) {
    AppendCashRow({{"xj_rq", m.date},
                   {"gl_djh", m.docNo},
                   {"xj_dlx", m.cashText},
                   {"xj_je", m.cashAmount},
                   {"u_name", m.handlerName},
                   {"ghs_name", m.partyName},
                   {"ghs_sn", m.partySn},
                   {"ck_name", m.warehouseName},
                   {"xj_kmmc", m.account},
                   {"xj_note", m.note},
                   {"a_name", adminName},
                   {"xj_chk", QStringLiteral("1")},
                   {"xj_ljje", 0.0}});

    // A provisional balance: 200 before, 100 payable and 60 paid give 240. AppendPartyLedgerRow
    // recomputes from the new row on, which matters when the document's date lies before rows
    // already booked.
    const double balance =
        LedgerBalanceBefore(m.partySn, m.partyType, QStringLiteral("0"), m.date).toDouble();
    AppendPartyLedgerRow({{"k_ghskh", m.partySn},
                          {"a_name", adminName},
                          {"u_sn", m.handlerSn},
                          {"k_fkfs", m.account},
                          {"k_sfje", m.paid},
                          {"k_yhje", 0.0},
                          {"k_qcje", 0.0},
                          {"k_ljje", balance + m.payable - m.paid},
                          {"k_yfje", m.payable},
                          {"k_type", m.partyType},
                          {"k_djlx", m.ledgerCode},
                          {"k_djtxt", m.ledgerText},
                          {"k_note", m.note},
                          {"k_flag", 1},
                          {"k_rq", m.date},
                          {"gl_djh", m.docNo}});

    if (!IsTrue(csKp)) return;
    // The invoice balance moves by payable less invoiced, whatever was paid: 100 payable with 70
    // invoiced adds 30.
    const double invoiced =
        InvoiceBalanceBefore(m.partySn, m.partyType, QStringLiteral("0"), m.date).toDouble();
    AppendInvoiceRow({{"fp_ghskh", m.partySn},
                      {"a_name", adminName},
                      {"u_sn", m.handlerSn},
                      {"fp_sfje", m.paid},
                      {"fp_qcje", 0.0},
                      {"fp_ljje", invoiced + m.payable - m.invoiced},
                      {"fp_yfje", m.payable},
                      {"fp_kpje", m.invoiced},
                      {"fp_no", m.invoiceNo},
                      {"fp_type", m.partyType},
                      {"fp_djlx", m.ledgerCode},
                      {"fp_djtxt", m.ledgerText},
                      {"fp_note", m.note},
                      {"fp_flag", 1},
                      {"fp_rq", m.date},
                      {"gl_djh", m.docNo},
                      {"fp_check", 1},
                      {"fp_checker", adminName},
                      {"fp_chkrq", m.date}});
}

void SettlePaidDifference(const PaidDifferenceDoc& d, const QString& docNo, double paid, double payable) {
    if (std::fabs(paid - payable) < 0.000001) return;
    const QString& p = d.prefix;
    // Table and column names cannot be bound as parameters, so these are checked before they are
    // pasted into the SQL text.
    const QString lines = DBO::CheckedIdentifier(d.lines), key = DBO::CheckedIdentifier(d.lineKey);
    Transaction tx;
    // Any setting other than "1" or "0" leaves the document as it is.
    if (csXsjgts == QLatin1String("1")) {
        // The difference becomes (or rewrites) the document's discount line.
        const double difference = RoundAmount(paid - payable, AmountDecimals());
        // An existing discount line has its amount replaced, not added to. Payable 100 and paid 95
        // store -5. The number of updated rows tells whether the line exists or has to be
        // inserted.
        const int updated = DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %3zje = ?, %3je = ? WHERE %2 = ? AND g_sn = ?").arg(lines, key, p),
            {difference, difference, docNo, kDiscountGoodsSn});
        if (updated == 0) {
            DBO::FieldValues values{{d.lineKey, docNo},
                                    {QStringLiteral("g_sn"), kDiscountGoodsSn},
                                    {p + QStringLiteral("zje"), difference},
                                    {p + QStringLiteral("je"), difference}};
            // discountLine must be set whenever this path can be reached, because calling an empty
            // std::function throws.
            for (auto& v : d.discountLine()) values.push_back(std::move(v));
            DBO::InsertFieldValues(d.lines, values);
        }
    } else if (csXsjgts == QLatin1String("0")) {
        const QString withQty = QStringLiteral("%1 = ? AND %2sl > 0").arg(key, p);
        // keepsPrices is pasted in as SQL and must bring no placeholder of its own, since the
        // statements below bind a fixed list of values.
        const QString takesShare =
            d.keepsPrices.isEmpty() ? withQty : withQty + QStringLiteral(" AND NOT (%1)").arg(d.keepsPrices);
        const int count =
            DBO::QueryValue(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(lines, takesShare),
                            {docNo})
                .toInt();
        // With no line to take a share, the header stays untouched too. Nothing has been written
        // so far, so leaving without a commit loses nothing.
        if (count == 0) return;
        const QString keeps = d.keepsPrices.isEmpty()
                                  ? QStringLiteral("0")
                                  : QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(d.keepsPrices);
        const int decimals = AmountDecimals();
        double total = payable;
        double excess = payable - paid;
        // Several passes may be needed, because a line smaller than the share is passed over. With
        // lines of 95 and 5 and 80 paid, the first share is 20 / 2 = 10 and only the 95 drops, to
        // 85. The excess is then 10, the share 5, and the lines end at 80 and 0. A remainder of
        // 0.4 or less stays in the lines.
        while (excess > 0.4) {
            const double share = RoundAmount(excess / count, decimals);
            // The placeholders are filled in textual order: the share, the document number inside
            // takesShare, then the share again as the lower limit that keeps a line total from
            // going negative.
            const int lowered =
                DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2zje = %2zje - ? WHERE %3 AND %2zje >= ?")
                                     .arg(lines, p, takesShare),
                                 {share, docNo, share});
            // Unit prices follow the new line totals.
            const DBO::Rows rows = DBO::OpenSelectSql(
                QStringLiteral("SELECT id, %2sl AS sl, %2zje AS zje, %2tax AS tax, %2dzl AS dzl, %2dj AS dj, "
                               "%2taxdj AS taxdj, %3 AS keeps FROM %1 WHERE %4 ORDER BY id")
                    .arg(lines, p, keeps, withQty),
                {docNo});
            for (int i = 0; i < rows.count(); ++i) {
                const double sl = rows.num(i, QStringLiteral("sl")), zje = rows.num(i, QStringLiteral("zje"));
                double taxdj = rows.num(i, QStringLiteral("taxdj")), dj = rows.num(i, QStringLiteral("dj"));
                const double perUnit = d.discountInUnitPrice ? rows.num(i, QStringLiteral("dzl")) * sl : sl;
                const double taxFactor = 1 + rows.num(i, QStringLiteral("tax")) / 100;
                // For a line total of 113, quantity 2 and tax 13, without a discount factor, taxdj
                // is 56.5 and dj is 50. The update below then stores 100 as the amount and 13 as
                // the tax.
                if (rows.integer(i, QStringLiteral("keeps")) == 0 && perUnit != 0 && taxFactor != 0) {
                    taxdj = RoundAmount(zje / perUnit, decimals);
                    dj = RoundAmount(taxdj / taxFactor, decimals);
                }
                // Lines that keep their prices are written too: taxdj and dj go back unchanged,
                // while the amount and the tax are derived from them again.
                DBO::ExecSqlText(
                    QStringLiteral("UPDATE %1 SET %2taxdj = ?, %2dj = ?, %2je = ?, %2taxje = ? WHERE id = ?")
                        .arg(lines, p),
                    {taxdj, dj, RoundAmount(dj * sl, decimals), RoundAmount(zje - dj * sl, decimals),
                     rows.value(i, QStringLiteral("id"))});
            }
            // The sum runs over all lines of the document, including those that take no share,
            // because it is compared with the whole paid amount.
            total = RoundAmount(
                DBO::QueryValue(
                    QStringLiteral("SELECT COALESCE(sum(%2zje), 0) FROM %1 WHERE %3 = ?").arg(lines, p, key),
                    {docNo})
                    .toDouble(),
                decimals);
            excess = total - paid;
            // A share that no line can absorb would repeat the same pass for ever.
            if (lowered == 0 || share == 0) break;
        }
        // The header gets what the lines add up to, which can differ slightly from paid. Lines of
        // 50, 30 and 20 with 90 paid, at two decimals, each lose 3.33, so both header amounts
        // become 90.01.
        if (!d.header.isEmpty())
            DBO::ExecSqlText(
                QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                    .arg(DBO::CheckedIdentifier(d.header), DBO::CheckedIdentifier(d.headerPayable),
                         DBO::CheckedIdentifier(d.headerPaid), DBO::CheckedIdentifier(d.headerKey)),
                {total, total, docNo});
    }
    tx.commit();
}

WarehouseRef PostingDefaultWarehouse() {
    DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT ck_sn, ck_name FROM jxc_ckxx WHERE ck_default <> 0 ORDER BY id LIMIT 1"));
    // A default warehouse with an empty ck_sn counts as none and leads to the first warehouse by
    // id. An empty table gives an empty reference, not an error.
    if (rows.isEmpty() || rows.text(0, QStringLiteral("ck_sn")).isEmpty())
        rows = DBO::OpenSelectSql(QStringLiteral("SELECT ck_sn, ck_name FROM jxc_ckxx ORDER BY id LIMIT 1"));
    if (rows.isEmpty()) return {};
    return {rows.text(0, QStringLiteral("ck_sn")), rows.text(0, QStringLiteral("ck_name"))};
}

}  // namespace Comm
