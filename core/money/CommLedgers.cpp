#include "core/money/CommLedgers.h"

#include <functional>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/DiscountGoods.h"
#include "core/state/CommState.h"

namespace {

// One money ledger: which columns hold the party, side, date and balance, and what moves it.
struct MoneyLedger {
    QString table, party, type, date, balance;
    QStringList plus, minus;  // balance := balance + plus... - minus...
    QString audited;          // extra condition on the rows that count; empty for all
};

const MoneyLedger& partyLedger() {
    static const MoneyLedger l{
        QStringLiteral("jxc_ysyfk"), QStringLiteral("k_ghskh"),
        QStringLiteral("k_type"),    QStringLiteral("k_rq"),
        QStringLiteral("k_ljje"),    {QStringLiteral("k_qcje"), QStringLiteral("k_yfje")},
        {QStringLiteral("k_sfje")},  QString()};
    return l;
}

const MoneyLedger& invoiceLedger() {
    static const MoneyLedger l{
        QStringLiteral("jxc_fpdjb"), QStringLiteral("fp_ghskh"),
        QStringLiteral("fp_type"),   QStringLiteral("fp_rq"),
        QStringLiteral("fp_ljje"),   {QStringLiteral("fp_qcje"), QStringLiteral("fp_yfje")},
        {QStringLiteral("fp_kpje")}, QStringLiteral("fp_check <> 0")};
    return l;
}

const MoneyLedger& cashLedger() {
    static const MoneyLedger l{
        QStringLiteral("jxc_xjyh"), QStringLiteral("xj_kmmc"), QString(), QStringLiteral("xj_rq"),
        QStringLiteral("xj_ljje"),  {QStringLiteral("xj_je")}, {},        QStringLiteral("xj_chk = '1'")};
    return l;
}

// "party = ? [AND type = ?] [AND audited]" with its values.
QString ledgerOwner(const MoneyLedger& l, const QString& party, const QString& type, DBO::Params& params) {
    QString where = l.party + QStringLiteral(" = ?");
    params << party;
    if (!l.type.isEmpty()) {
        where += QStringLiteral(" AND ") + l.type + QStringLiteral(" = ?");
        params << type;
    }
    if (!l.audited.isEmpty()) where += QStringLiteral(" AND ") + l.audited;
    return where;
}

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

QString newestLedgerBalance(const MoneyLedger& l, const QString& party, const QString& type) {
    DBO::Params params;
    return DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(l.balance, l.table) +
                               ledgerOwner(l, party, type, params) +
                               QStringLiteral(" ORDER BY %1 DESC, id DESC LIMIT 1").arg(l.date),
                           params);
}

// What one row moves the balance by, as SQL over its columns.
QString movementOf(const MoneyLedger& l) {
    QString movement;
    for (const QString& c : l.plus)
        movement += (movement.isEmpty() ? QString() : QStringLiteral(" + ")) +
                    QStringLiteral("COALESCE(%1, 0)").arg(c);
    for (const QString& c : l.minus) movement += QStringLiteral(" - COALESCE(%1, 0)").arg(c);
    return movement;
}

// The balance of the newest counting row before a date, or before a row's position (fromDate, fromId)
// when fromId is above 0; 0 without one.
double balanceBeforePosition(const MoneyLedger& l, const QString& party, const QString& type,
                             const QString& fromDate, qint64 fromId) {
    // Rows before the start: earlier dates, and on the start date the rows entered before fromId.
    DBO::Params openingParams;
    QString opening = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(l.balance, l.table) +
                      ledgerOwner(l, party, type, openingParams);
    if (fromId > 0) {
        opening += QStringLiteral(" AND %1 <= ? AND NOT (%1 = ? AND id >= ?)").arg(l.date);
        openingParams << fromDate << fromDate << fromId;
    } else {
        opening += QStringLiteral(" AND %1 < ?").arg(l.date);
        openingParams << fromDate;
    }
    const DBO::Rows open = DBO::OpenSelectSql(
        opening + QStringLiteral(" ORDER BY %1 DESC, id DESC LIMIT 1").arg(l.date), openingParams);
    return open.isEmpty() ? 0.0 : open.num(0, l.balance);
}

// Rewrites the running balance of one party's rows from a date, or from a row's position on that
// date, and returns the final balance when asked (0 otherwise).
double recomputeMoneyLedger(const MoneyLedger& l, const QString& party, const QString& type,
                            const QString& fromDate, qint64 fromId, bool finalBalance = false) {
    const double balance = balanceBeforePosition(l, party, type, fromDate, fromId);

    // One statement rewrites every later row as the opening plus the running sum of the movements, in
    // (date, id) order: a back-dated row costs one pass, not one statement per later row under the
    // write lock. Rounding to six decimals drops the residue sums of binary fractions leave (12.5 +
    // 0.1 + 0.2); amounts carry no more decimals, so no figure changes.
    const QString running = DBO::Dialect::CastReal(QStringLiteral("?")) +
                            QStringLiteral(" + SUM(%1) OVER (ORDER BY %2, id ROWS UNBOUNDED PRECEDING)")
                                .arg(movementOf(l), l.date);
    DBO::Params params{balance};
    QString rows = QStringLiteral("SELECT id, %1 AS bal FROM %2 WHERE ")
                       .arg(DBO::Dialect::RoundReal(running, 6), l.table) +
                   ledgerOwner(l, party, type, params) + QStringLiteral(" AND %1 >= ?").arg(l.date);
    params << fromDate;
    if (fromId > 0) {
        rows += QStringLiteral(" AND NOT (%1 = ? AND id < ?)").arg(l.date);
        params << fromDate << fromId;
    }
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = r.bal FROM (%3) r WHERE %1.id = r.id")
                         .arg(l.table, l.balance, rows),
                     params);
    if (!finalBalance) return 0;
    // The last row now holds the final balance; without rows after the start, the opening does.
    const QString last = newestLedgerBalance(l, party, type);
    return last.isEmpty() ? balance : last.toDouble();
}

// The row `id` at `date` has just started counting (or stopped, `counting` false): its balance becomes
// the one before it plus its movement, and every later counting row moves by `movement`. One in-place
// pass, with the recompute's rounding, so the figures are the recompute's to the last digit while the
// later balances are running sums, as every write under the write lock leaves them.
void shiftMoneyLedger(const MoneyLedger& l, const QString& party, const QString& type, const QString& date,
                      qint64 id, double movement, bool counting) {
    const double before = counting ? balanceBeforePosition(l, party, type, date, id) : 0.0;
    // A row that stops counting keeps its balance, as pending rows do; the owner condition leaves it out.
    const QString shifted = QStringLiteral("CASE WHEN id = ? THEN %1 + %2 ELSE %3 + ? END")
                                .arg(DBO::Dialect::CastReal(QStringLiteral("?")), movementOf(l), l.balance);
    DBO::Params params{id, before, movement};
    QString sql = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE ")
                      .arg(l.table, l.balance, DBO::Dialect::RoundReal(shifted, 6)) +
                  ledgerOwner(l, party, type, params) +
                  QStringLiteral(" AND %1 >= ? AND NOT (%1 = ? AND id < ?)").arg(l.date);
    params << date << date << id;
    DBO::ExecSqlText(sql, params);
}

QStringList ledgerFirstColumn(const DBO::Rows& rows) {
    QStringList out;
    for (int i = 0; i < rows.count(); ++i) out << rows.text(i, rows.fields.value(0));
    return out;
}

DBO::Params ledgerTextParams(const QStringList& values) {
    DBO::Params out;
    for (const QString& v : values) out << v;
    return out;
}

QString ledgerPlaceholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Deletes the rows of a money ledger that `condition` selects, then recomputes every party (or
// account) they belonged to from its earliest removed date.
void removeLedgerRows(const MoneyLedger& l, const QString& condition, const DBO::Params& params,
                      const std::function<void(const QStringList&, const QString&)>& recompute) {
    const QString groups = l.type.isEmpty() ? l.party : l.party + QStringLiteral(", ") + l.type;
    const DBO::Rows touched = DBO::OpenSelectSql(
        QStringLiteral("SELECT %1, min(%2) AS since FROM %3 WHERE %4 GROUP BY %1 ORDER BY %1")
            .arg(groups, l.date, l.table, condition),
        params);
    DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2").arg(l.table, condition), params);
    for (int i = 0; i < touched.count(); ++i) {
        QStringList key{touched.text(i, l.party)};
        if (!l.type.isEmpty()) key << touched.text(i, l.type);
        recompute(key, touched.text(i, QStringLiteral("since")));
    }
}

}  // namespace

namespace Comm {

QString LedgerBalance(const QString& party, const QString& type) {
    const QString value = newestLedgerBalance(partyLedger(), party, type);
    if (value.isEmpty()) return QStringLiteral("0");
    return NumText(RoundAmount(value.toDouble(), TotalDecimals()));
}

QString LedgerBalanceBefore(const QString& party, const QString& type, const QString& beforeId,
                            const QString& date) {
    return ledgerBalanceBefore(partyLedger(), party, type, beforeId, date);
}

void RecomputeLedger(const QString& party, const QString& type, const QString& fromDate, qint64 fromId) {
    const double balance = recomputeMoneyLedger(partyLedger(), party, type, fromDate, fromId, true);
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

void RequireCashAccount(const QString& account) {
    if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_yhzh WHERE yh_name = ?"), {account}))
        throw Refusal(QStringLiteral("收款账户不存在！"));
}

QString CashBalance(const QString& account) {
    const QString value = newestLedgerBalance(cashLedger(), account, QString());
    return value.isEmpty() ? QStringLiteral("0") : value;
}

void RecomputeCashLedger(const QString& account, const QString& fromDate, qint64 fromId) {
    recomputeMoneyLedger(cashLedger(), account, QString(), fromDate, fromId);
}

void ShiftCashLedger(const QString& account, const QString& date, qint64 id, double amount, bool counting) {
    shiftMoneyLedger(cashLedger(), account, QString(), date, id, counting ? amount : -amount, counting);
}

void RemoveDocumentMoneyRows(const QString& docNo, bool cashNotesNamingIt) {
    Transaction tx;
    // Registrations booked against the document (receipts, payments, a registration's own
    // write-off), and the write-off rows those carry.
    const QStringList registered = ledgerFirstColumn(DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT DISTINCT gl_djh FROM jxc_ysyfk WHERE gl_djh2 = ? AND gl_djh <> ? ORDER BY gl_djh"),
        {docNo, docNo}));
    QStringList writeOffSources = registered;
    writeOffSources.prepend(docNo);
    const QStringList writeOffs = ledgerFirstColumn(DBO::OpenSelectSql(
        QStringLiteral("SELECT DISTINCT gl_djh FROM jxc_ysyfk WHERE gl_djh2 IN (%1) ORDER BY gl_djh")
            .arg(ledgerPlaceholders(writeOffSources.size())),
        ledgerTextParams(writeOffSources)));
    if (!writeOffs.isEmpty()) {
        // The discount goods keep no stock card: nothing to recompute after them.
        DBO::Params p = ledgerTextParams(writeOffs);
        p << kDiscountGoodsSn;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goodslist WHERE gl_djh IN (%1) AND g_sn = ?")
                             .arg(ledgerPlaceholders(writeOffs.size())),
                         p);
    }

    QStringList cashOwners = registered;
    cashOwners.prepend(docNo);
    QString cashWhere = QStringLiteral("gl_djh IN (%1)").arg(ledgerPlaceholders(cashOwners.size()));
    DBO::Params cashParams = ledgerTextParams(cashOwners);
    if (cashNotesNamingIt) {
        cashWhere += QStringLiteral(" OR ") + DBO::Dialect::ContainsCI(QStringLiteral("xj_note"));
        cashParams << DBO::Dialect::ContainsParam(docNo);
    }
    removeLedgerRows(cashLedger(), cashWhere, cashParams, [](const QStringList& key, const QString& since) {
        RecomputeCashLedger(key[0], since);
    });

    QString partyWhere = QStringLiteral("gl_djh = ? OR gl_djh2 = ?");
    DBO::Params partyParams{docNo, docNo};
    if (!writeOffs.isEmpty()) {
        partyWhere += QStringLiteral(" OR gl_djh IN (%1)").arg(ledgerPlaceholders(writeOffs.size()));
        partyParams += ledgerTextParams(writeOffs);
    }
    removeLedgerRows(
        partyLedger(), partyWhere, partyParams,
        [](const QStringList& key, const QString& since) { RecomputeLedger(key[0], key[1], since); });
    removeLedgerRows(
        invoiceLedger(), QStringLiteral("gl_djh = ?"), {docNo},
        [](const QStringList& key, const QString& since) { RecomputeInvoiceLedger(key[0], key[1], since); });
    tx.commit();
}

}  // namespace Comm
