#include "admin/Settlement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommSession.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kCarried = QStringLiteral("数据结算结转");

// One summary row: the audited headers on or before the cut-off, the quantity of their lines, the
// amount. `status` empty counts every header; `lines` empty sums the header's own quantity.
struct Kind {
    const char* text;
    const char* header;
    const char* dateCol;
    const char* status;   // condition on the header h, empty: none
    const char* lines;    // line table l, empty: the quantity is on the header
    const char* joinCol;  // the column joining lines to headers
    const char* qty;      // expression over l (or h)
    const char* amount;   // expression over h or l; empty: 0
    bool amountOnLines = false;
    bool negate = false;
    bool orderTable = false;  // made by no creation routine: skipped when absent
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"采购进货单", "jxc_jhd", "j_jhrq", "h.j_status = 1", "jxc_jhsp", "j_sn", "l.jh_sl", "h.j_yfje"},
        {"采购退货单", "jxc_thd", "th_thrq", "h.th_status = 1", "jxc_thsp", "gl_djh", "l.th_sl", "h.th_yfje",
         false, true},
        {"商品销售单", "jxc_lsxsd", "ls_xsrq", "h.ls_status = 1", "jxc_lsxssp", "gl_djh", "l.ls_sl",
         "h.ls_yfje"},
        {"顾客退货单", "jxc_xsthd", "th_xsrq", "h.th_status = 1", "jxc_xsthsp", "gl_djh", "l.th_sl",
         "h.th_yfje", false, true},
        {"商品入库单", "jxc_rkd", "rk_rq", "h.rk_status = 1", "jxc_rksp", "gl_djh", "l.rk_sl", ""},
        {"商品出库单", "jxc_ckd", "ck_rq", "h.ck_status = 1", "jxc_cksp", "gl_djh", "l.ck_sl", ""},
        {"库存调拨单", "jxc_kcdbd", "db_dbrq", "h.db_status = 1", "jxc_dbsp", "gl_djh", "l.db_sl", ""},
        {"商品报损单", "jxc_bsd", "bs_bsrq", "h.bs_status = 1", "jxc_bssp", "gl_djh", "l.bs_sl", "l.bs_zje",
         true},
        {"商品报溢单", "jxc_byd", "by_byrq", "h.by_status = 1", "jxc_bysp", "gl_djh", "l.by_sl", "l.by_zje",
         true},
        {"被拆分商品", "jxc_cfd", "cf_cfrq", "h.cf_status = 1", "", "", "h.cf_sl", "h.cf_sl * h.cf_cbj"},
        {"拆分成的商品", "jxc_cfd", "cf_cfrq", "h.cf_status = 1", "jxc_cfsp", "gl_djh", "l.cf_sl", "l.cf_zje",
         true},
        {"捆绑成的商品", "jxc_kbd", "kb_kbrq", "h.kb_status = 1", "", "", "h.kb_sl", "h.kb_sl * h.kb_cbj"},
        {"被捆绑的商品", "jxc_kbd", "kb_kbrq", "h.kb_status = 1", "jxc_kbsp", "gl_djh", "l.kb_sl", "l.kb_zje",
         true},
        {"库存盘点单", "jxc_kcpd", "pd_rq", "h.pd_status = 1", "", "", "h.pd_sl", "h.kc_sl"},
        {"客户借货单", "jxc_khjh", "jh_rq", "", "jxc_khjhsp", "gl_djh", "l.jh_sl", "l.jh_zje", true},
        {"费用及收入--费用", "jxc_yyfy", "fy_rq", "h.fy_flag = '1'", "", "", "0", "h.fy_je"},
        {"费用及收入--收入", "jxc_yyfy", "fy_rq", "h.fy_flag = '2'", "", "", "0", "h.fy_je"},
        {"赠品兑换单", "jxc_dhd", "dh_dhrq", "", "", "", "h.dh_sl", ""},
        {"采购订单", "jxc_cgd", "j_jhrq", "h.j_status = 1", "jxc_cgsp", "gl_djh", "l.jh_sl", "h.j_yfje",
         false, false, true},
        {"销售订单", "jxc_xsd", "ls_xsrq", "h.ls_status = 1", "jxc_xssp", "gl_djh", "l.ls_sl", "h.ls_yfje",
         false, false, true},
    };
    return k;
}

bool present(const char* table) { return DBO::TableExists(QString::fromLatin1(table)); }

void writeSummary(const Kind& k, const QString& runDay, const QString& year, const QString& cut) {
    const QString header = QString::fromLatin1(k.header);
    const QString date = QStringLiteral("h.") + QString::fromLatin1(k.dateCol);
    QString where = date + QStringLiteral(" <= ?");
    if (*k.status) where += QStringLiteral(" AND ") + QString::fromLatin1(k.status);
    const QString headers = QStringLiteral(" FROM %1 h WHERE %2").arg(header, where);
    const int count = DBO::QueryInt(QStringLiteral("SELECT count(*)") + headers, {cut});
    double qty = 0;
    double amount = 0;
    if (*k.lines) {
        const QString join = QString::fromLatin1(k.joinCol);
        const QString lines = QStringLiteral(" FROM %1 l JOIN %2 h ON l.%3 = h.%3 WHERE %4")
                                  .arg(QString::fromLatin1(k.lines), header, join, where);
        qty = DBO::QueryDouble(
            QStringLiteral("SELECT COALESCE(sum(%1), 0)").arg(QString::fromLatin1(k.qty)) + lines, {cut});
        if (*k.amount)
            amount = DBO::QueryDouble(
                QStringLiteral("SELECT COALESCE(sum(%1), 0)").arg(QString::fromLatin1(k.amount)) +
                    (k.amountOnLines ? lines : headers),
                {cut});
    } else {
        qty = DBO::QueryDouble(
            QStringLiteral("SELECT COALESCE(sum(%1), 0)").arg(QString::fromLatin1(k.qty)) + headers, {cut});
        if (*k.amount)
            amount = DBO::QueryDouble(
                QStringLiteral("SELECT COALESCE(sum(%1), 0)").arg(QString::fromLatin1(k.amount)) + headers,
                {cut});
    }
    if (k.negate) amount = -amount;
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {runDay, year, QString::fromUtf8(k.text), count, qty, amount});
}

// Deletions in their order: {lines, header, date column, joining column}; lines empty: the table alone.
struct Purge {
    const char* lines;
    const char* header;
    const char* dateCol;
    const char* joinCol;
};

const std::vector<Purge>& purges() {
    static const std::vector<Purge> p = {
        {"jxc_jhsp", "jxc_jhd", "j_jhrq", "j_sn"},
        {"jxc_thsp", "jxc_thd", "th_thrq", "gl_djh"},
        {"jxc_lsxssp", "jxc_lsxsd", "ls_xsrq", "gl_djh"},
        {"jxc_xsthsp", "jxc_xsthd", "th_xsrq", "gl_djh"},
        {"jxc_rksp", "jxc_rkd", "rk_rq", "gl_djh"},
        {"jxc_cksp", "jxc_ckd", "ck_rq", "gl_djh"},
        {"jxc_dbsp", "jxc_kcdbd", "db_dbrq", "gl_djh"},
        {"jxc_bssp", "jxc_bsd", "bs_bsrq", "gl_djh"},
        {"jxc_bysp", "jxc_byd", "by_byrq", "gl_djh"},
        {"jxc_cfsp", "jxc_cfd", "cf_cfrq", "gl_djh"},
        {"jxc_kbsp", "jxc_kbd", "kb_kbrq", "gl_djh"},
        {"", "jxc_jhgl", "jh_rq", ""},
        {"jxc_kcpdsp", "jxc_kcpd", "pd_rq", "gl_djh"},
        {"", "jxc_kcjs", "js_rq", ""},
        {"jxc_posxssp", "jxc_posxsd", "pos_xsrq", "gl_djh"},
        {"jxc_cgsp", "jxc_cgd", "j_jhrq", "gl_djh"},
        {"jxc_xssp", "jxc_xsd", "ls_xsrq", "gl_djh"},
        {"", "jxc_tempspbd", "t_rq", ""},
        {"jxc_dhzp", "jxc_dhd", "dh_dhrq", "gl_djh"},
        {"jxc_khjhsp", "jxc_khjh", "jh_rq", "gl_djh"},
        {"", "jxc_crk", "crk_rq", ""},
        {"", "jxc_kdd", "kd_rq", ""},
    };
    return p;
}

void purge(const Purge& p, const QString& cut) {
    const QString header = QString::fromLatin1(p.header);
    const QString date = QString::fromLatin1(p.dateCol);
    if (*p.lines) {
        const QString join = QString::fromLatin1(p.joinCol);
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %2 FROM %3 WHERE %4 <= ?)")
                             .arg(QString::fromLatin1(p.lines), join, header, date),
                         {cut});
    }
    DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 <= ?").arg(header, date), {cut});
}

// Every kind keeps its day's serial past the settlement: the highest number of each kind and day that
// the run removes (from a document or a ledger row) stays as a marker in the held-sale lines, which
// the numbering reads for every kind. A document made after a settlement on a working day so gets a
// number never issued before. Held baskets store a member number there, never a document number.
void keepDaySerials(const QString& cut) {
    QStringList removed;
    for (const Purge& p : purges()) {
        if (!*p.joinCol || !present(p.header)) continue;
        removed << QStringLiteral("SELECT %1 AS n FROM %2 WHERE %3 <= ?")
                       .arg(QString::fromLatin1(p.joinCol), QString::fromLatin1(p.header),
                            QString::fromLatin1(p.dateCol));
    }
    for (const char* t : {"jxc_jhgl|jh_rq", "jxc_crk|crk_rq", "jxc_goodslist|gl_kdrq", "jxc_fpdjb|fp_rq",
                          "jxc_xjyh|xj_rq", "jxc_ysyfk|k_rq", "jxc_ysyfk_dj|k_rq", "jxc_yyfy|fy_rq"}) {
        const QStringList parts = QString::fromLatin1(t).split(QLatin1Char('|'));
        removed << QStringLiteral("SELECT gl_djh AS n FROM %1 WHERE %2 <= ?").arg(parts[0], parts[1]);
    }
    const DBO::Params params(removed.count(), QVariant(cut));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_lsxssptemp (gl_djh, g_sn) SELECT max(u.n), '' FROM (%1) u "
                       "WHERE length(u.n) = 13 GROUP BY substr(u.n, 1, 8)")
            .arg(removed.join(QStringLiteral(" UNION ALL "))),
        params);
}

// The keep-row rule of a ledger: per key, the highest id among the rows (meeting `rule`) at the key's
// latest date on or before the cut-off. Their ids go to the operator's scratch rows; every other row
// on or before the cut-off is deleted. `rule` names columns of alias %1.
void keepLastRows(const QString& table, const QStringList& keys, const QString& dateCol, const QString& rule,
                  const QString& cut) {
    Comm::ClearTempLines();
    QStringList groupKeys;
    QStringList lastKeys;
    QStringList joins;
    for (const QString& k : keys) {
        groupKeys << QStringLiteral("COALESCE(%1, '') AS %1").arg(k);
        lastKeys << QStringLiteral("COALESCE(%1, '')").arg(k);
        joins << QStringLiteral("COALESCE(t.%1, '') = m.%1").arg(k);
    }
    const QString ruleT =
        rule.isEmpty() ? QString() : QStringLiteral(" AND ") + rule.arg(QStringLiteral("t"));
    const QString ruleU = rule.isEmpty() ? QString() : QStringLiteral(" AND ") + rule.arg(table);
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_tempspxf (rid, a_name) "
            "SELECT max(t.id), ? FROM %1 t JOIN (SELECT %2, max(%3) AS lastday FROM %1 WHERE %3 <= ?%4 "
            "GROUP BY %5) m ON %6 AND t.%3 = m.lastday WHERE t.%3 <= ?%7 GROUP BY %8")
            .arg(table, groupKeys.join(QStringLiteral(", ")), dateCol, ruleU,
                 lastKeys.join(QStringLiteral(", ")), joins.join(QStringLiteral(" AND ")), ruleT,
                 QStringList(lastKeys)
                     .replaceInStrings(QStringLiteral("COALESCE("), QStringLiteral("COALESCE(t."))
                     .join(QStringLiteral(", "))),
        {Comm::adminName, cut, cut});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 <= ? AND id NOT IN "
                                    "(SELECT rid FROM jxc_tempspxf WHERE a_name = ? AND rid IS NOT NULL)")
                         .arg(table, dateCol),
                     {cut, Comm::adminName});
}

const QString kKept = QStringLiteral(" WHERE id IN (SELECT rid FROM jxc_tempspxf WHERE a_name = ?)");

// The kept rows are dated the settlement day itself, without the cut-off's time: a ledger orders its
// rows by date text, then entry, and checks "on or before a day" as text, so a row stamped
// "yyyy-MM-dd 23:59:59" would stand after, and be missed by, what is booked on that day afterwards.
void collapseLedgers(const QString& cut, const QString& day, const std::function<void(int)>& step) {
    const QString me = Comm::adminName;
    keepLastRows(QStringLiteral("jxc_goodslist"), {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
                 QStringLiteral("gl_kdrq"), {}, cut);
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goodslist SET gl_sl = gl_kc, gl_dj = gl_pjjj, gl_zje = gl_kczje, "
                       "gl_je = gl_kczje, gl_sqje = gl_kczje, gl_sqsl = gl_kc, gl_djh = '', "
                       "gl_flag = 'qc', ghs_name = ?, gl_note = ?, gl_kdrq = ?") +
            kKept,
        {kCarried, kCarried, day, me});
    step(70);

    keepLastRows(QStringLiteral("jxc_fpdjb"), {QStringLiteral("fp_type"), QStringLiteral("fp_ghskh")},
                 QStringLiteral("fp_rq"), QStringLiteral("%1.fp_check <> 0 AND %1.fp_type IN ('ghs', 'kh')"),
                 cut);
    DBO::ExecSqlText(
        QStringLiteral("DELETE FROM jxc_fpdjb") + kKept + QStringLiteral(" AND COALESCE(fp_ljje, 0) = 0"),
        {me});
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_fpdjb SET gl_djh = '', fp_yfje = fp_ljje, fp_sfje = 0, fp_kpje = 0, "
                       "fp_djtxt = ?, fp_note = ?, fp_rq = ?") +
            kKept,
        {kCarried, kCarried, day, me});
    step(78);

    keepLastRows(QStringLiteral("jxc_xjyh"), {QStringLiteral("xj_kmmc")}, QStringLiteral("xj_rq"),
                 QStringLiteral("%1.xj_chk = '1'"), cut);
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_xjyh SET xj_je = xj_ljje, gl_djh = '', xj_note = ?, xj_dlx = ?, "
                       "ghs_name = '', xj_rq = ?") +
            kKept,
        {kCarried, kCarried, day, me});
    step(86);

    keepLastRows(QStringLiteral("jxc_ysyfk"), {QStringLiteral("k_type"), QStringLiteral("k_ghskh")},
                 QStringLiteral("k_rq"), QStringLiteral("%1.k_type IN ('ghs', 'kh')"), cut);
    DBO::ExecSqlText(
        QStringLiteral("DELETE FROM jxc_ysyfk") + kKept + QStringLiteral(" AND COALESCE(k_ljje, 0) = 0"),
        {me});
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_ysyfk SET gl_djh = '', k_yfje = k_ljje, k_sfje = 0, k_yhje = 0, "
                       "k_qcje = 0, k_djtxt = ?, k_note = ?, k_rq = ?") +
            kKept,
        {kCarried, kCarried, day, me});
    Comm::ClearTempLines();
    step(92);
}

}  // namespace

namespace Settlement {

bool SettledOnOrAfter(const QDate& date) {
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_nj WHERE nj_year >= ?"),
                          {date.toString(kDateFormat)});
}

void Run(const QDate& date, const std::function<void(int)>& progress) {
    const auto step = [&](int percent) {
        if (progress) progress(percent);
    };
    const QString year = date.toString(kDateFormat);
    const QString cut = year + QStringLiteral(" 23:59:59");
    const QString runDay = Comm::Clock::todayText();
    Comm::Transaction tx;
    // Every summary row is written before the first deletion.
    for (const Kind& k : kinds()) {
        if (k.orderTable && !(present(k.header) && present(k.lines))) continue;
        writeSummary(k, runDay, year, cut);
    }
    step(20);
    keepDaySerials(cut);
    for (const Purge& p : purges()) {
        const bool orderTable = QByteArray(p.header) == "jxc_cgd" || QByteArray(p.header) == "jxc_xsd";
        if (orderTable && !(present(p.header) && present(p.lines))) continue;
        purge(p, cut);
    }
    step(50);
    collapseLedgers(cut, year, step);
    for (const char* t : {"jxc_ysyfk_dj|k_rq", "jxc_yyfy|fy_rq", "jxc_log|log_time"}) {
        const QStringList parts = QString::fromLatin1(t).split(QLatin1Char('|'));
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 <= ?").arg(parts[0], parts[1]), {cut});
    }
    DBO::ExecSqlText(
        QStringLiteral("DELETE FROM jxc_nj WHERE COALESCE(nj_sl, 0) = 0 AND COALESCE(nj_ds, 0) = 0"));
    Comm::WriteLog(QStringLiteral("数据结算：结算日期") + year);
    step(98);
    tx.commit();
    DBO::RefreshStatistics();  // half the ledgers may be gone
    step(100);
}

}  // namespace Settlement
