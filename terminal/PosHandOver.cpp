/*
 * Counts what a cashier took in a shift, stores the count as a jxc_poshb row and prints that row
 * as a slip. Recount gathers sums from sales, till returns, cash movements and top-ups into a map
 * keyed by figure label. Store and PrintSlip walk the same kFigures table to pair each label with
 * its column, so the three agree only while the SQL aliases, labels and columns match. The stored
 * end time matters later: the next Recount for that cashier starts after it.
 */
#include "terminal/PosHandOver.h"

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"

namespace {

QString latin(const char* name) { return QString::fromLatin1(name); }

// Each sum of `sql` (fields named as the figures) into `figures`.
void addSums(PosHandOver::Figures& figures, const QString& sql, const DBO::Params& params) {
    // The column aliases become the map keys, so each alias must be spelled exactly like a label
    // in kFigures. The values replace what the map held; they are not added to it.
    const DBO::Rows r = DBO::OpenSelectSql(sql, params);
    if (r.isEmpty()) return;
    for (const QString& field : r.fields) figures[field] = Comm::NumText(r.num(0, field));
}

}  // namespace

namespace PosHandOver {

const QStringList& FigureNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const Figure& f : kFigures) n << latin(f.label);
        return n;
    }();
    return names;
}

Figures Recount(const QString& cashier, const QString& from, const QString& end) {
    Figures f;
    // Every label gets an entry first, so a reader of the map finds "0" rather than an empty text.
    for (const QString& name : FigureNames()) f[name] = QStringLiteral("0");
    // What this cashier handed over earlier in the shift's days is not counted again: rows count from
    // the later of the start day and the end of the last hand-over.
    const QString handedOver = DBO::QueryValue(
        QStringLiteral("SELECT MAX(jb_endtime) FROM jxc_poshb WHERE a_name = ? AND jb_endtime >= ? AND "
                       "jb_endtime <= ?"),
        {cashier, from, end});
    // The lower bound is exclusive after a hand-over, because a row stamped at that very second
    // was already inside the earlier count. Without one it is inclusive, and a start day without a
    // time sorts before every time of that day.
    const bool after = !handedOver.isEmpty();
    const QString since = after ? QStringLiteral(" > ?") : QStringLiteral(" >= ?");
    const DBO::Params who = {cashier, after ? handedOver : from, end};
    // Each use adds two placeholders, lower bound then upper, after the a_name placeholder of the
    // query; `who` is ordered to match.
    const auto within = [&since](const char* column) {
        const QString c = QLatin1String(column);
        return c + since + QStringLiteral(" AND ") + c + QStringLiteral(" <= ?");
    };
    // A sale dated without its time (the setting to record it is off) is placed on the day of that
    // hand-over by the time its posting was logged.
    QString salesWithin = within("ls_xsrq");
    DBO::Params salesWho = who;
    // A bare day sorts before the same day with a time, so such a sale would fail the "later than"
    // test. The log decides instead: the prefix before the number is five characters long, so
    // substr takes 13 characters from the sixth. The outer brackets keep the OR from escaping the
    // cashier and 'pos' conditions.
    if (after) {
        salesWithin = QStringLiteral("(") + salesWithin +
                      QStringLiteral(
                          " OR ls_xsrq = ? AND gl_djh IN (SELECT substr(log_note, 6, 13) FROM jxc_log "
                          "WHERE a_name = ? AND log_time > ? AND log_time <= ? AND log_note LIKE ?))");
        // Appended in the order of the new placeholders: day, cashier, both log times, pattern.
        salesWho << handedOver.left(10) << cashier << handedOver << end << QStringLiteral("审核销售单XS%");
    }
    addSums(f,
            QStringLiteral(
                "SELECT SUM(pos_czk) AS czk, SUM(pos_xj) AS xj, SUM(pos_yhk) AS yhk, SUM(pos_djq) AS djq, "
                "SUM(pos_wxje) AS wx, SUM(pos_zfbje) AS zfb, SUM(ls_yfje) AS xsje, SUM(ls_yhje) AS mlje, "
                "SUM(pos_zlje) AS zlje FROM jxc_lsxsd WHERE ls_zt = 'pos' AND ls_yfje > 0 AND a_name = ? "
                "AND ") +
                salesWithin,
            salesWho);
    // Till returns are the cashier's negative terminal heads numbered "XT": refunds lower the cash.
    addSums(
        f,
        QStringLiteral("SELECT SUM(pos_yfje) AS thje FROM jxc_posxsd WHERE gl_djh LIKE 'XT%' AND a_name = ? "
                       "AND ") +
            within("pos_xsrq"),
        who);
    addSums(f,
            QStringLiteral("SELECT SUM(CASE WHEN crk_flag = 'r' THEN crk_je ELSE 0 END) AS rkje, "
                           "SUM(CASE WHEN crk_flag = 'c' THEN crk_je ELSE 0 END) AS ckje FROM jxc_crk "
                           "WHERE a_name = ? AND ") +
                within("crk_rq"),
            who);
    // Only the money taken counts as topped up: a gift the posting credits to the card brought none.
    addSums(
        f,
        QStringLiteral(
            "SELECT SUM(xf_xj) AS xj2, SUM(xf_xyk) AS yhk2, SUM(xf_wxje) AS wx2, SUM(xf_zfbje) AS zfb2, "
            "SUM(COALESCE(xf_xj, 0) + COALESCE(xf_xyk, 0) + COALESCE(xf_wxje, 0) + COALESCE(xf_zfbje, 0) "
            "- COALESCE(xf_zlje, 0)) AS xsje2, SUM(xf_zlje) AS zlje2 FROM jxc_hyxf WHERE a_name = ? AND ") +
            within("xf_rq"),
        who);
    const auto n = [&f](const char* name) { return f.value(latin(name)).toDouble(); };
    // Returns are already negative, so they are added. With 100 paid in, 500 of sales, -50 of
    // returns, 30 paid out and 200 of top-ups: 100 + (-50 + 500 - 30) + 200 = 720.
    f[QStringLiteral("yjje")] = Comm::NumText(n("rkje") + (n("thje") + n("xsje") - n("ckje")) + n("xsje2"));
    return f;
}

// Columns come from kFigures, so a new figure there needs a column in jxc_poshb. A label missing
// from row.figures is stored as 0.
qint64 Store(const Row& row) {
    DBO::FieldValues v = {{QStringLiteral("jb_begintime"), row.begin},
                          {QStringLiteral("jb_endtime"), row.end},
                          {QStringLiteral("a_name"), row.cashier}};
    for (const Figure& f : kFigures)
        v.emplace_back(latin(f.column), row.figures.value(latin(f.label)).toDouble());
    v.emplace_back(QStringLiteral("jb_sjje"), row.handedOver);
    v.emplace_back(QStringLiteral("jb_note"), row.note.trimmed());
    Comm::Transaction t;
    const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_poshb"), v);
    t.commit();
    return id;
}

// Everything is read back from the stored row, not from a running count, so a reprint shows what
// was handed over. An unknown id prints nothing.
void PrintSlip(Report& report, qint64 id) {
    const PosReceipt::Settings settings = PosReceipt::LoadSettings();
    if (!report.loadTemplate(settings.narrow ? QStringLiteral("jbxp58.fr3") : QStringLiteral("jbxp.fr3")))
        return;
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_poshb WHERE id = ?"), {id});
    if (r.isEmpty()) return;
    report.setVariable(QStringLiteral("aname"), r.text(0, QStringLiteral("a_name")));
    report.setVariable(QStringLiteral("stime"), r.text(0, QStringLiteral("jb_begintime")));
    report.setVariable(QStringLiteral("etime"), r.text(0, QStringLiteral("jb_endtime")));
    for (const Figure& f : kFigures)
        report.setVariable(latin(f.label), Comm::NumText(r.num(0, latin(f.column))));
    report.setVariable(QStringLiteral("sjje"), Comm::NumText(r.num(0, QStringLiteral("jb_sjje"))));
    report.setVariable(QStringLiteral("note"), r.text(0, QStringLiteral("jb_note")));
    PosReceipt::Output(report, settings, 1);
}

}  // namespace PosHandOver
