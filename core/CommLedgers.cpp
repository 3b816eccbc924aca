/*
 * Keeps running balances in three money tables with one set of SQL-building helpers, each table
 * described by a MoneyLedger record. Reads pick the stored balance of the last row by date and
 * then id, so they are right only after the rows behind a changed one have been recomputed.
 * Recomputing starts from the balance just before the change and rewrites each later row in the
 * same order. No transaction is opened here, so a caller that changes a row and recomputes needs
 * one around both steps.
 */
#include "core/CommLedgers.h"

#include "core/CommNumbers.h"
#include "core/CommState.h"
#include "core/DBO.h"

namespace {

// One money ledger: which columns hold the party, side, date and balance, and what moves it.
struct MoneyLedger {
    // These names go straight into the SQL text, so they must be fixed column names, never input.
    // An empty type means the ledger has no side, and the condition on it is left out.
    QString table, party, type, date, balance;
    QStringList plus, minus;  // balance := balance + plus... - minus...
    QString audited;          // extra condition on the rows that count; empty for all
};

// A row with k_qcje 100, k_yfje 50 and k_sfje 30 raises the balance by 120.
const MoneyLedger& partyLedger() {
    static const MoneyLedger l{
        QStringLiteral("jxc_ysyfk"), QStringLiteral("k_ghskh"),
        QStringLiteral("k_type"),    QStringLiteral("k_rq"),
        QStringLiteral("k_ljje"),    {QStringLiteral("k_qcje"), QStringLiteral("k_yfje")},
        {QStringLiteral("k_sfje")},  QString()};
    return l;
}

// Rows with fp_check 0 are neither read nor rewritten, so their stored fp_ljje has no meaning for
// the balance.
const MoneyLedger& invoiceLedger() {
    static const MoneyLedger l{
        QStringLiteral("jxc_fpdjb"), QStringLiteral("fp_ghskh"),
        QStringLiteral("fp_type"),   QStringLiteral("fp_rq"),
        QStringLiteral("fp_ljje"),   {QStringLiteral("fp_qcje"), QStringLiteral("fp_yfje")},
        {QStringLiteral("fp_kpje")}, QStringLiteral("fp_check <> 0")};
    return l;
}

// With no minus columns, money going out has to be a negative xj_je.
const MoneyLedger& cashLedger() {
    static const MoneyLedger l{
        QStringLiteral("jxc_xjyh"), QStringLiteral("xj_kmmc"), QString(), QStringLiteral("xj_rq"),
        QStringLiteral("xj_ljje"),  {QStringLiteral("xj_je")}, {},        QStringLiteral("xj_chk = '1'")};
    return l;
}

// "party = ? [AND type = ?] [AND audited]" with its values.
QString ledgerOwner(const MoneyLedger& l, const QString& party, const QString& type, DBO::Params& params) {
    // The values are appended in the order of the question marks; callers must add their own
    // conditions and values after these.
    QString where = l.party + QStringLiteral(" = ?");
    params << party;
    if (!l.type.isEmpty()) {
        where += QStringLiteral(" AND ") + l.type + QStringLiteral(" = ?");
        params << type;
    }
    if (!l.audited.isEmpty()) where += QStringLiteral(" AND ") + l.audited;
    return where;
}

// The date is inclusive. An empty or "0" beforeId sets no id limit, so the last row of that date
// itself can answer.
QString ledgerBalanceBefore(const MoneyLedger& l, const QString& party, const QString& type,
                            const QString& beforeId, const QString& date) {
    DBO::Params params;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(l.balance, l.table) +
                  ledgerOwner(l, party, type, params) + QStringLiteral(" AND %1 <= ?").arg(l.date);
    params << date;
    const QString id = beforeId.isEmpty() ? QStringLiteral("0") : beforeId;
    if (id != QLatin1String("0")) {
        sql += QStringLiteral(" AND id < ?");
        params << id.toLongLong();
    }
    const QString value =
        DBO::QueryValue(sql + QStringLiteral(" ORDER BY %1 DESC, id DESC LIMIT 1").arg(l.date), params);
    return value.isEmpty() ? QStringLiteral("0") : value;
}

// Gives an empty string when the party has no counting row; the callers turn that into "0".
QString newestLedgerBalance(const MoneyLedger& l, const QString& party, const QString& type) {
    DBO::Params params;
    return DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(l.balance, l.table) +
                               ledgerOwner(l, party, type, params) +
                               QStringLiteral(" ORDER BY %1 DESC, id DESC LIMIT 1").arg(l.date),
                           params);
}

// Rewrites the running balance of one party's rows from a date, or from a row's position on that
// date, and returns the final balance.
double recomputeMoneyLedger(const MoneyLedger& l, const QString& party, const QString& type,
                            const QString& fromDate, qint64 fromId) {
    // Rows before the start: earlier dates, and on the start date the rows entered before fromId.
    DBO::Params openingParams;
    QString opening = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(l.balance, l.table) +
                      ledgerOwner(l, party, type, openingParams);
    if (fromId > 0) {
        // From 2024-03-05 and id 40, row 39 of that day still belongs to the opening balance,
        // while row 40 is recomputed.
        opening += QStringLiteral(" AND %1 <= ? AND NOT (%1 = ? AND id >= ?)").arg(l.date);
        openingParams << fromDate << fromDate << fromId;
    } else {
        // Without a row id the whole start date is recomputed, so the opening balance must come
        // from a strictly earlier day.
        opening += QStringLiteral(" AND %1 < ?").arg(l.date);
        openingParams << fromDate;
    }
    const DBO::Rows open = DBO::OpenSelectSql(
        opening + QStringLiteral(" ORDER BY %1 DESC, id DESC LIMIT 1").arg(l.date), openingParams);
    // A party with no earlier row starts from zero.
    double balance = open.isEmpty() ? 0.0 : open.num(0, l.balance);

    DBO::Params params;
    QString sql = QStringLiteral("SELECT id, ") + (l.plus + l.minus).join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM %1 WHERE ").arg(l.table) + ledgerOwner(l, party, type, params) +
                  QStringLiteral(" AND %1 >= ?").arg(l.date);
    params << fromDate;
    if (fromId > 0) {
        // The exact complement of the opening condition: a row counted in both would be added
        // twice, one in neither would be lost.
        sql += QStringLiteral(" AND NOT (%1 = ? AND id < ?)").arg(l.date);
        params << fromDate << fromId;
    }
    // Must mirror the descending order of the balance reads, or the row they pick would not hold
    // the final sum.
    const DBO::Rows rows = DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY %1, id").arg(l.date), params);
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(l.table, l.balance);
    // From an opening 100, a row adding 50 stores 150 and the next, subtracting 30, stores 120.
    for (int i = 0; i < rows.count(); ++i) {
        for (const QString& c : l.plus) balance += rows.num(i, c);
        for (const QString& c : l.minus) balance -= rows.num(i, c);
        DBO::ExecSqlText(update, {balance, rows.value(i, QStringLiteral("id"))});
    }
    // With no rows from the start on, this is still the opening balance.
    return balance;
}

}  // namespace

namespace Comm {

// Only this read rounds to the total decimals; the others return the stored text.
QString LedgerBalance(const QString& party, const QString& type) {
    const QString value = newestLedgerBalance(partyLedger(), party, type);
    if (value.isEmpty()) return QStringLiteral("0");
    return NumText(RoundAmount(value.toDouble(), TotalDecimals()));
}

QString LedgerBalanceBefore(const QString& party, const QString& type, const QString& beforeId,
                            const QString& date) {
    return ledgerBalanceBefore(partyLedger(), party, type, beforeId, date);
}

// For type "ghs" the final balance is also copied to ghs_lwje, which would otherwise go stale
// after a ledger change.
void RecomputeLedger(const QString& party, const QString& type, const QString& fromDate, qint64 fromId) {
    const double balance = recomputeMoneyLedger(partyLedger(), party, type, fromDate, fromId);
    if (type == QLatin1String("ghs"))
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ghsxx SET ghs_lwje = ? WHERE ghs_sn = ?"),
                         {balance, party});
}

QString InvoiceBalanceBefore(const QString& party, const QString& type, const QString& beforeId,
                             const QString& date) {
    return ledgerBalanceBefore(invoiceLedger(), party, type, beforeId, date);
}

void RecomputeInvoiceLedger(const QString& party, const QString& type, const QString& fromDate,
                            qint64 fromId) {
    recomputeMoneyLedger(invoiceLedger(), party, type, fromDate, fromId);
}

QString CashBalance(const QString& account) {
    const QString value = newestLedgerBalance(cashLedger(), account, QString());
    return value.isEmpty() ? QStringLiteral("0") : value;
}

void RecomputeCashLedger(const QString& account, const QString& fromDate, qint64 fromId) {
    recomputeMoneyLedger(cashLedger(), account, QString(), fromDate, fromId);
}

}  // namespace Comm
