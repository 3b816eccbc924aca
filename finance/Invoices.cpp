/*
 * Builds the SQL of the four invoice lists over jxc_fpdjb and makes the writes that change that
 * ledger, for suppliers and members alike through the InvoiceSide passed in. A list function adds
 * its conditions to the caller's ReportSearch and leaves the placeholder values there, so the
 * returned text and the search's params belong together. fp_check splits the ledger: rows at 0 are
 * pending and fill the register lists, while audited rows carry the running balance fp_ljje that
 * the openings and CurrentBalance read. A write that brings in, takes out or reprices an audited
 * row recomputes the party's balances from that row's day before it commits.
 */
#include "finance/Invoices.h"

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/LatestRows.h"
#include "core/money/CommLedgers.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "kit/ReportSearch.h"

namespace {

const QString kInvoiceTable = QStringLiteral("jxc_fpdjb");

// The parties a list names, as a table expression with `sn` and `pname`.
QString parties(const InvoiceSide& s, bool leaveOutDisabled) {
    // For suppliers with disabledLeftOut this gives "(SELECT ghs_sn AS sn, ghs_name AS pname FROM
    // jxc_ghsxx WHERE ghs_forbid = 0)". The fixed names sn and pname let the statements below join
    // either party table in the same way.
    return QStringLiteral("(SELECT %1 AS sn, %2 AS pname FROM %3%4)")
        .arg(s.partyKey, s.partyNameField, s.partyTable,
             leaveOutDisabled && s.disabledLeftOut ? QStringLiteral(" WHERE ghs_forbid = 0") : QString());
}

// A subselect rather than a join: two users with the same u_sn cannot double an invoice row, and a
// row whose u_sn matches nobody stays listed with a NULL name. It relies on the ledger having the
// alias a in the statement around it.
const QString kStaffName =
    QStringLiteral("(SELECT u.u_name FROM jxc_user u WHERE u.u_sn = a.u_sn ORDER BY u.id LIMIT 1) AS u_name");

// The picked party; nobody picked binds an empty number, which no row holds.
QString partyOf(const ReportSearch& q) { return q.partySn.isNull() ? QStringLiteral("") : q.partySn; }

// The rows of the side of `audited` state in the period, with the party and key filters.
void rowsOf(const InvoiceSide& s, ReportSearch& q, bool audited, bool party) {
    // The ledger leads the join (SQLite keeps a CROSS JOIN's order): the period's rows are read by their
    // day, not by walking every party's rows, so the cost follows the period and not the history.
    q.where(QStringLiteral("p.sn = a.fp_ghskh"));
    // Both sides share the table, so without the type a supplier and a member with the same number
    // would mix.
    q.where(QStringLiteral("a.fp_type = ?"), {s.type});
    q.where(audited ? QStringLiteral("a.fp_check <> 0") : QStringLiteral("a.fp_check = 0"));
    q.period(QStringLiteral("a.fp_rq"));
    // The flag says that the party field holds text, not that a party was picked. Text without a
    // pick therefore finds nothing instead of dropping the filter.
    if (party) q.where(QStringLiteral("a.fp_ghskh = ?"), {partyOf(q)});
    q.keyword({QStringLiteral("a.gl_djh"), QStringLiteral("a.fp_no"), QStringLiteral("a.fp_note")},
              q.texts.value(0));
}

// Every listed party's last audited row before the period's first day as rows `fp_ghskh`, `fp_type`,
// `id` and `fp_ljje`, sought party by party; the ledger's index holds the balance, so no row is read.
Comm::SqlPart openingRows(const InvoiceSide& s, const ReportSearch& q, bool party) {
    // The key is party and type together, because one party number can have rows on both sides.
    Comm::LatestRows last{
        kInvoiceTable, {QStringLiteral("fp_ghskh"), QStringLiteral("fp_type")}, QStringLiteral("fp_rq")};
    // Pending rows stay out of the opening, as their fp_ljje is not part of the running balance.
    last.filter = QStringLiteral("fp_check <> 0");
    // One key row per listed party, with the side's type as a constant column, so that both key
    // fields have a value to seek by. Disabled suppliers get no opening where the side leaves them
    // out.
    last.keySource =
        QStringLiteral("SELECT sn AS fp_ghskh, '%1' AS fp_type FROM %2 k").arg(s.type, parties(s, true));
    if (party) {
        last.keySource += QStringLiteral(" WHERE k.sn = ?");
        last.keySourceParams = {partyOf(q)};
    }
    Comm::SqlPart sql;
    sql.add(QStringLiteral("("));
    // Before the first day, not up to it: a row dated on that day belongs to the period and would
    // otherwise count in the opening as well.
    sql.add(last.rowsSql(Comm::DayBound::Before, q.from.left(10), {QStringLiteral("fp_ljje")}));
    sql.add(QStringLiteral(")"));
    return sql;
}

}  // namespace

namespace Invoices {

QString RegisterDetail(const InvoiceSide& s, ReportSearch& q, bool party) {
    // rowsOf has to run before whereClause() is read, since it puts the conditions and their
    // values into q.
    rowsOf(s, q, false, party);
    return QStringLiteral("SELECT a.*, p.pname AS %1, %2 FROM jxc_fpdjb a CROSS JOIN %3 p ")
               .arg(s.partyAlias, kStaffName, parties(s, true)) +
           q.whereClause() + QStringLiteral(" ORDER BY a.id DESC");
}

QString RegisterSummary(const InvoiceSide& s, ReportSearch& q, bool party) {
    // The same pending rows as RegisterDetail, but the join below keeps disabled suppliers, so a
    // sum can stand for a party that the detail leaves out.
    rowsOf(s, q, false, party);
    return QStringLiteral(
               "SELECT a.fp_ghskh, p.pname AS %1, SUM(a.fp_yfje) AS yfje FROM jxc_fpdjb a CROSS JOIN %2 p ")
               .arg(s.partyAlias, parties(s, false)) +
           q.whereClause() + QStringLiteral(" GROUP BY a.fp_ghskh, p.pname ORDER BY a.fp_ghskh");
}

QString StatisticsDetail(const InvoiceSide& s, ReportSearch& q, bool party) {
    // A copy from before rowsOf adds the conditions of the audited rows; the opening takes only
    // its first day and party from it.
    const ReportSearch filters = q;
    rowsOf(s, q, true, party);
    Comm::SqlPart sql;
    // Each party's opening, dated the period's first day; the key never hides it.
    sql.add(QStringLiteral(
                "SELECT * FROM (SELECT o.id, o.fp_ghskh, p.pname AS %1, CAST(? AS VARCHAR(32)) AS fp_rq, "
                "'' AS gl_djh, '' AS fp_no, o.fp_ljje AS fp_qcje, 0 AS fp_yfje, 0 AS fp_kpje, o.fp_ljje AS "
                "fp_ljje, '期初应开' AS fp_djtxt, '' AS fp_kprq, '' AS u_sn, '' AS u_name, '' AS a_name, "
                "'' AS fp_note, '' AS fp_type, '' AS fp_checker, '' AS fp_chkrq, 1 AS dsort FROM ")
                .arg(s.partyAlias),
            {filters.from.left(10)});
    // The values must follow the order of the question marks in the text: first the opening's
    // date, then those of openingRows, then those of the period's rows.
    sql.add(openingRows(s, filters, party));
    sql.add(QStringLiteral(" o JOIN %1 p ON p.sn = o.fp_ghskh UNION ALL ").arg(parties(s, true)));
    // UNION ALL matches columns by position and takes their names from the first SELECT, so a
    // column added here needs its counterpart at the same place above.
    sql.add(QStringLiteral(
                "SELECT a.id, a.fp_ghskh, p.pname, a.fp_rq, a.gl_djh, a.fp_no, a.fp_qcje, "
                "a.fp_yfje, a.fp_kpje, a.fp_ljje, a.fp_djtxt, a.fp_kprq, a.u_sn, %1, a.a_name, "
                "a.fp_note, a.fp_type, a.fp_checker, a.fp_chkrq, 2 AS dsort FROM jxc_fpdjb a CROSS JOIN "
                "%2 p ")
                    .arg(kStaffName, parties(s, true)) +
                q.whereClause(),
            q.params);
    // On the period's first day the opening and that day's invoices can share fp_rq; dsort 1
    // before 2 then keeps the opening on top.
    sql.add(QStringLiteral(") u ORDER BY fp_ghskh, fp_rq, dsort, id"));
    // Replaces the list that rowsOf filled: its values are already inside sql.params, behind those
    // of the opening.
    q.params = sql.params;
    return sql.sql;
}

// One line for each party with audited rows in the period that match the filters; a party with
// only an opening gets none. The amount still to invoice is yfje + qcje - kpje: with 500 due, an
// opening of 200 and 300 invoiced, wfje is 400. The key text narrows the two sums but not the
// opening.
QString StatisticsSummary(const InvoiceSide& s, ReportSearch& q, bool party) {
    const QString from = q.from.left(10);
    rowsOf(s, q, true, party);
    // Each listed party's opening, sought from the end of its audited rows before the period for that
    // party alone, so a first page seeks its own parties' openings only; the server seeks it once for
    // both figures that name it. (A derived table of every party's opening SQLite reads per party.)
    Comm::LatestRows last{kInvoiceTable, {QStringLiteral("fp_ghskh")}, QStringLiteral("fp_rq")};
    // The key here is the party alone, so the type has to be part of the filter.
    last.filter = QStringLiteral("fp_type = ? AND fp_check <> 0");
    last.filterParams = {s.type};
    const Comm::LatestRows::Joined opening =
        last.joinedValue({QStringLiteral("m.fp_ghskh")}, Comm::DayBound::Before, from,
                         QStringLiteral("fp_ljje"), QStringLiteral("o"));
    Comm::SqlPart sql;
    sql.add(
        QStringLiteral("SELECT z.fp_ghskh, z.pname AS %1, z.qcje, z.yfje, z.kpje, z.yfje + z.qcje - z.kpje "
                       "AS wfje FROM (SELECT m.*, COALESCE(")
            .arg(s.partyAlias));
    // The opening comes in two pieces, its value in the SELECT list and its join behind m. Each is
    // added where it stands in the text so that its values keep their order.
    sql.add(opening.value);
    sql.add(QStringLiteral(", 0) AS qcje FROM (SELECT a.fp_ghskh, p.pname, SUM(a.fp_yfje) AS yfje, "
                           "SUM(a.fp_kpje) AS kpje FROM jxc_fpdjb a CROSS JOIN %1 p ")
                    .arg(parties(s, true)) +
                q.whereClause() + QStringLiteral(" GROUP BY a.fp_ghskh, p.pname) m"),
            q.params);
    sql.add(opening.join);
    sql.add(QStringLiteral(") z ORDER BY z.fp_ghskh"));
    q.params = sql.params;
    return sql.sql;
}

// The newest row is the one with the latest day and, within that day, the highest id. An empty
// result means no audited row, which the caller can tell from a balance of 0.
QString CurrentBalance(const InvoiceSide& s, const QString& party) {
    const QString newest = DBO::QueryValue(
        QStringLiteral("SELECT fp_ljje FROM jxc_fpdjb WHERE fp_ghskh = ? AND fp_type = ? AND fp_check <> 0 "
                       "ORDER BY fp_rq DESC, id DESC LIMIT 1"),
        {party, s.type});
    return newest.isEmpty() ? QString() : Comm::NumText(Comm::RoundAmount(newest.toDouble(), 2));
}

// Reads the party table itself, without the ghs_forbid condition, so a disabled supplier's name is
// found too.
QString PartyName(const InvoiceSide& s, const QString& party) {
    return DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id")
                               .arg(s.partyNameField, s.partyTable, s.partyKey),
                           {party});
}

// Writes an invoice that has no document behind it: the amount goes into fp_kpje as invoiced and
// fp_yfje stays 0, so it lowers what is still to be invoiced. With 1000 before it and an amount of
// 300, fp_ljje is 700.
QString AddHandInvoice(const InvoiceSide& s, const HandInvoice& in) {
    Comm::Transaction tx;
    // The balance before and the number are read under the write lock: two tills cannot both take them.
    const double before =
        Comm::InvoiceBalanceBefore(in.party, s.type, QStringLiteral("0"), in.date).toDouble();
    const QString number =
        Comm::NextDocNoForDate(kInvoiceTable, QStringLiteral("gl_djh"), s.handPrefix, in.date);
    // One setting decides whether the row enters the ledger at once, with checker and day filled
    // in, or waits as pending for AuditInvoice.
    const bool audited = Comm::settings.documentAuditOnSave();
    DBO::InsertFieldValues(kInvoiceTable,
                           {{QStringLiteral("fp_ghskh"), in.party},
                            {QStringLiteral("a_name"), Comm::adminName},
                            {QStringLiteral("u_sn"), in.staffSn},
                            {QStringLiteral("fp_sfje"), 0.0},
                            {QStringLiteral("fp_qcje"), 0.0},
                            {QStringLiteral("fp_ljje"), before - in.amount},
                            {QStringLiteral("fp_yfje"), 0.0},
                            {QStringLiteral("fp_kpje"), in.amount},
                            {QStringLiteral("fp_no"), in.invoiceNo.trimmed()},
                            {QStringLiteral("fp_note"), in.note.trimmed()},
                            {QStringLiteral("fp_type"), s.type},
                            {QStringLiteral("fp_djlx"), s.handPrefix},
                            {QStringLiteral("fp_djtxt"), QStringLiteral("增加发票")},
                            {QStringLiteral("fp_flag"), 1},
                            {QStringLiteral("fp_rq"), in.date},
                            {QStringLiteral("gl_djh"), number},
                            {QStringLiteral("fp_check"), audited ? 1 : 0},
                            {QStringLiteral("fp_checker"), audited ? Comm::adminName : QStringLiteral("")},
                            {QStringLiteral("fp_chkrq"), audited ? in.date : QStringLiteral("")},
                            {QStringLiteral("fp_kprq"), QStringLiteral("")}});
    Comm::WriteLog(QStringLiteral("增加开票") + s.logParty + in.partyName + QStringLiteral("，金额：") +
                   Comm::NumText(in.amount));
    // An invoice dated before existing rows changes the balances after it, so they are recomputed
    // from its day. A pending row does not count yet and needs none of this.
    if (audited) Comm::RecomputeInvoiceLedger(in.party, s.type, in.date);
    tx.commit();
    return number;
}

bool ModifyHandInvoice(const InvoiceSide& s, qint64 id, const HandInvoice& in) {
    Comm::Transaction tx;
    // The UPDATE itself tests that the row is still pending and made by hand, so no audit can slip
    // in between a check and the write. The party cannot be changed here; in.partyName only goes
    // into the log.
    const int changed = DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_fpdjb SET a_name = ?, u_sn = ?, fp_kpje = ?, fp_no = ?, fp_note = ?, "
                       "fp_rq = ? WHERE id = ? AND fp_check = 0 AND fp_djlx = ?"),
        {Comm::adminName, in.staffSn, in.amount, in.invoiceNo.trimmed(), in.note.trimmed(), in.date, id,
         s.handPrefix});
    if (changed == 0) return false;
    Comm::WriteLog(QStringLiteral("修改开票") + s.logParty + in.partyName + QStringLiteral("，金额：") +
                   Comm::NumText(in.amount));
    tx.commit();
    return true;
}

bool DeleteHandInvoice(const InvoiceSide& s, qint64 id) {
    Comm::Transaction tx;
    // Party and day are read before the DELETE, because the recompute needs them when the row is
    // gone.
    const DBO::Rows row = DBO::OpenSelectSql(
        QStringLiteral("SELECT fp_ghskh, fp_rq FROM jxc_fpdjb WHERE id = ? AND fp_check = 0 AND fp_djlx = ?"),
        {id, s.handPrefix});
    if (row.isEmpty()) return false;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_fpdjb WHERE id = ?"), {id});
    Comm::RecomputeInvoiceLedger(row.text(0, "fp_ghskh"), s.type, row.text(0, "fp_rq").left(10));
    tx.commit();
    return true;
}

bool AuditInvoice(const InvoiceSide& s, const QString& number) {
    Comm::Transaction tx;
    const DBO::Rows row = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, fp_ghskh, fp_rq FROM jxc_fpdjb WHERE gl_djh = ? AND fp_type = ? AND "
                       "fp_check = 0 ORDER BY id LIMIT 1"),
        {number, s.type});
    if (row.isEmpty()) return false;
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_fpdjb SET fp_check = 1, fp_checker = ?, fp_chkrq = ? WHERE id = ?"),
        {Comm::adminName, Comm::Clock::todayText(), row.num(0, "id")});
    // Recomputes from the invoice's own day, not from today: the row takes its place there and
    // shifts the balances that follow. left(10) keeps the date part.
    Comm::RecomputeInvoiceLedger(row.text(0, "fp_ghskh"), s.type, row.text(0, "fp_rq").left(10));
    tx.commit();
    return true;
}

bool ExcludeInvoice(const InvoiceSide& s, qint64 id) {
    Comm::Transaction tx;
    const DBO::Rows row = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT fp_ghskh, fp_rq FROM jxc_fpdjb WHERE id = ? AND fp_type = ? AND fp_check <> 0"),
        {id, s.type});
    if (row.isEmpty()) return false;
    // The row is not deleted. With fp_check at 0 it returns to the register list, and AuditInvoice
    // can take it in again by its number.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_fpdjb SET fp_check = 0, fp_checker = '', fp_chkrq = '' WHERE id = ?"),
        {id});
    Comm::RecomputeInvoiceLedger(row.text(0, "fp_ghskh"), s.type, row.text(0, "fp_rq").left(10));
    tx.commit();
    return true;
}

void RegisterDocumentInvoice(const InvoiceSide& s, const DocumentInvoice& in) {
    Comm::Transaction tx;
    const DBO::Rows row = DBO::OpenSelectSql(
        QStringLiteral("SELECT fp_ghskh, fp_rq FROM jxc_fpdjb WHERE id = ? AND fp_type = ?"),
        {in.id, s.type});
    if (row.isEmpty()) return;
    // The invoice day goes into fp_kprq while fp_rq stays, so the document keeps its place in the
    // ledger order. Only fp_kpje alters the balance, which is why the recompute starts at fp_rq.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_fpdjb SET a_name = ?, u_sn = ?, fp_kpje = ?, fp_no = ?, "
                       "fp_note = ?, fp_kprq = ? WHERE id = ?"),
        {Comm::adminName, in.staffSn, in.amount, in.invoiceNo.trimmed(), in.note.trimmed(), in.date, in.id});
    Comm::RecomputeInvoiceLedger(row.text(0, "fp_ghskh"), s.type, row.text(0, "fp_rq").left(10));
    Comm::WriteLog(QStringLiteral("发票登记") + s.logParty + in.partyName + QStringLiteral("，金额：") +
                   Comm::NumText(in.amount));
    tx.commit();
}

}  // namespace Invoices
