#include "core/posting/BooksCheck.h"

#include <QStringList>
#include <cmath>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/database/LatestRows.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommSettings.h"

namespace Comm {

namespace {

// Quantities are stored to six decimals; money may differ by rounding below a cent.
constexpr double kQuantityTolerance = 1e-6;
constexpr double kMoneyTolerance = 0.005;

// Runs a statement with the columns k (the key), e (expected) and f (found) and keeps the rows where
// they differ by more than `tolerance`.
void collect(QList<BooksDisagreement>& out, const QString& what, const QString& sql,
             const DBO::Params& params, double tolerance) {
    const DBO::Rows rows = DBO::OpenSelectSql(sql, params);
    for (int i = 0; i < rows.count(); ++i) {
        const double expected = rows.num(i, QStringLiteral("e")), found = rows.num(i, QStringLiteral("f"));
        if (std::fabs(expected - found) > tolerance)
            out.push_back({what, rows.text(i, QStringLiteral("k")), expected, found});
    }
}

void stockRows(QList<BooksDisagreement>& out) {
    const LatestRows last{QStringLiteral("jxc_goodslist"),
                          {QStringLiteral("g_sn"), QStringLiteral("ck_sn")},
                          QStringLiteral("gl_kdrq")};
    const SqlPart ids = last.idsSql(DayBound::Any);
    collect(out, QStringLiteral("stock card"),
            QStringLiteral("SELECT k.g_sn || '@' || k.ck_sn AS k, COALESCE(gl.gl_kc, 0) AS e, "
                           "COALESCE(k.kc_zsl, 0) AS f FROM jxc_kcsp k LEFT JOIN (SELECT g.g_sn, g.ck_sn, "
                           "g.gl_kc FROM jxc_goodslist g JOIN (%1) l ON l.id = g.id) gl ON gl.g_sn = k.g_sn "
                           "AND gl.ck_sn = k.ck_sn WHERE k.g_sn <> ? ORDER BY k.g_sn, k.ck_sn, k.id")
                .arg(ids.sql),
            ids.params + DBO::Params{kDiscountGoodsSn}, kQuantityTolerance);
    // With goods receipts and issues off the current quantity moves together with the book one.
    if (!settings.goodsReceiptOn() && !settings.goodsIssueOn())
        collect(out, QStringLiteral("current stock"),
                QStringLiteral("SELECT g_sn || '@' || ck_sn AS k, COALESCE(kc_zsl, 0) AS e, COALESCE(kc_sl, "
                               "0) AS f FROM jxc_kcsp WHERE g_sn <> ? ORDER BY g_sn, ck_sn, id"),
                {kDiscountGoodsSn}, kQuantityTolerance);
    collect(
        out, QStringLiteral("card without stock row"),
        QStringLiteral("SELECT DISTINCT gl.g_sn || '@' || gl.ck_sn AS k, 1 AS e, 0 AS f FROM jxc_goodslist "
                       "gl WHERE gl.g_sn <> ? AND NOT EXISTS (SELECT 1 FROM jxc_kcsp k WHERE k.g_sn = "
                       "gl.g_sn AND k.ck_sn = gl.ck_sn) ORDER BY 1"),
        {kDiscountGoodsSn}, 0);
    collect(out, QStringLiteral("goods total"),
            QStringLiteral("SELECT g.g_sn AS k, COALESCE((SELECT SUM(k.kc_sl) FROM jxc_kcsp k WHERE k.g_sn = "
                           "g.g_sn), 0) AS e, COALESCE(g.g_kc, 0) AS f FROM jxc_goods g WHERE g.g_sn <> ? "
                           "ORDER BY g.g_sn"),
            {kDiscountGoodsSn}, kQuantityTolerance);
}

// Each warehouse's newest month total against its stock rows as they stand.
void monthTotals(QList<BooksDisagreement>& out) {
    const QString newest = QStringLiteral(
        "FROM jxc_kcjs j WHERE j.id = (SELECT x.id FROM jxc_kcjs x WHERE x.ck_sn = j.ck_sn ORDER BY "
        "x.js_rq DESC, x.id DESC LIMIT 1) ORDER BY j.ck_sn");
    collect(
        out, QStringLiteral("month quantity"),
        QStringLiteral("SELECT j.ck_sn || ' ' || j.js_rq AS k, COALESCE((SELECT SUM(k.kc_sl) FROM jxc_kcsp "
                       "k WHERE k.ck_sn = j.ck_sn), 0) AS e, COALESCE(j.js_sl, 0) AS f ") +
            newest,
        {}, kQuantityTolerance);
    collect(out, QStringLiteral("month value"),
            QStringLiteral("SELECT j.ck_sn || ' ' || j.js_rq AS k, COALESCE((SELECT SUM(k.kc_sl * k.kc_cbj) "
                           "FROM jxc_kcsp k WHERE k.ck_sn = j.ck_sn), 0) AS e, COALESCE(j.js_zje, 0) AS f ") +
                newest,
            {}, kMoneyTolerance);
}

void moneyLedgers(QList<BooksDisagreement>& out) {
    const LatestRows parties{QStringLiteral("jxc_ysyfk"),
                             {QStringLiteral("k_ghskh"), QStringLiteral("k_type")},
                             QStringLiteral("k_rq")};
    const SqlPart last = parties.idsSql(DayBound::Any);
    collect(
        out, QStringLiteral("party ledger"),
        QStringLiteral("SELECT y.k_type || ' ' || y.k_ghskh AS k, (SELECT SUM(COALESCE(a.k_qcje, 0) + "
                       "COALESCE(a.k_yfje, 0) - COALESCE(a.k_sfje, 0)) FROM jxc_ysyfk a WHERE a.k_ghskh = "
                       "y.k_ghskh AND a.k_type = y.k_type) AS e, COALESCE(y.k_ljje, 0) AS f FROM jxc_ysyfk "
                       "y JOIN (%1) l ON l.id = y.id ORDER BY y.k_type, y.k_ghskh")
            .arg(last.sql),
        last.params, kMoneyTolerance);
    collect(
        out, QStringLiteral("supplier balance"),
        QStringLiteral("SELECT s.ghs_sn AS k, COALESCE((SELECT y.k_ljje FROM jxc_ysyfk y WHERE y.k_ghskh = "
                       "s.ghs_sn AND y.k_type = 'ghs' ORDER BY y.k_rq DESC, y.id DESC LIMIT 1), 0) AS e, "
                       "COALESCE(s.ghs_lwje, 0) AS f FROM jxc_ghsxx s ORDER BY s.ghs_sn"),
        {}, kMoneyTolerance);
    LatestRows accounts{QStringLiteral("jxc_xjyh"), {QStringLiteral("xj_kmmc")}, QStringLiteral("xj_rq")};
    accounts.filter = QStringLiteral("xj_chk = '1'");
    const SqlPart cash = accounts.idsSql(DayBound::Any);
    collect(out, QStringLiteral("cash account"),
            QStringLiteral("SELECT x.xj_kmmc AS k, (SELECT SUM(COALESCE(a.xj_je, 0)) FROM jxc_xjyh a WHERE "
                           "a.xj_kmmc = x.xj_kmmc AND a.xj_chk = '1') AS e, COALESCE(x.xj_ljje, 0) AS f FROM "
                           "jxc_xjyh x JOIN (%1) l ON l.id = x.id ORDER BY x.xj_kmmc")
                .arg(cash.sql),
            cash.params, kMoneyTolerance);
}

// A member's stored value is what its movements credited (a count-card top-up buys uses, not value)
// less what its audited sales paid from it, plus what they gave back as cash back; a return moves the
// other way (its stored-value part is stored negative). The period settlement deletes the sales up to
// its date but keeps the movements, so a member with movements in a settled period is not checked.
void storedValues(QList<BooksDisagreement>& out) {
    collect(
        out, QStringLiteral("stored value"),
        QStringLiteral(
            "SELECT m.hy_sn AS k, "
            "COALESCE((SELECT SUM(CASE WHEN x.xf_zt = '计次卡续费' THEN 0 ELSE COALESCE(x.xf_je, 0) + "
            "COALESCE(x.xf_yhje, 0) END) FROM jxc_hyxf x WHERE x.hy_sn = m.hy_sn), 0) "
            "- COALESCE((SELECT SUM(COALESCE(s.pos_czk, 0) - COALESCE(s.pos_jfye, 0)) FROM jxc_lsxsd s "
            "WHERE s.kh_sn = m.hy_sn AND s.ls_status = 1), 0) "
            "- COALESCE((SELECT SUM(COALESCE(t.pos_czk, 0) + COALESCE(t.pos_jfye, 0)) FROM jxc_xsthd t "
            "WHERE t.kh_sn = m.hy_sn AND t.th_status = 1), 0) AS e, "
            "COALESCE(m.hy_zhje, 0) AS f FROM jxc_hyxx m WHERE m.hy_sn <> ? AND NOT EXISTS (SELECT 1 "
            "FROM jxc_hyxf x WHERE x.hy_sn = m.hy_sn AND x.xf_rq <= (SELECT MAX(n.nj_year) || ' 23:59:59' "
            "FROM jxc_nj n)) ORDER BY m.hy_sn"),
        {kWalkInMemberSn}, kMoneyTolerance);
}

// The goods documents whose audit writes one ledger row per line (a transfer two: out and in).
struct DocumentKind {
    const char* flag;
    const char* header;
    const char* number;
    const char* status;
    const char* lines;
    const char* lineNumber;
    const char* quantity;
    int rowsPerLine;
};
constexpr DocumentKind kDocumentKinds[] = {
    {"cj", "jxc_jhd", "j_sn", "j_status", "jxc_jhsp", "j_sn", "jh_sl", 1},
    {"ct", "jxc_thd", "gl_djh", "th_status", "jxc_thsp", "gl_djh", "th_sl", 1},
    {"xs", "jxc_lsxsd", "gl_djh", "ls_status", "jxc_lsxssp", "gl_djh", "ls_sl", 1},
    {"xt", "jxc_xsthd", "gl_djh", "th_status", "jxc_xsthsp", "gl_djh", "th_sl", 1},
    {"db", "jxc_kcdbd", "gl_djh", "db_status", "jxc_dbsp", "gl_djh", "db_sl", 2},
    {"bs", "jxc_bsd", "gl_djh", "bs_status", "jxc_bssp", "gl_djh", "bs_sl", 1},
    {"by", "jxc_byd", "gl_djh", "by_status", "jxc_bysp", "gl_djh", "by_sl", 1},
};
// Kinds whose rows name a document but whose lines do not map one to one onto them (a count writes
// only its differences, a split or bundle its sources and results); only their numbers are checked.
struct NumberOnlyKind {
    const char* flag;
    const char* header;
    const char* status;
};
constexpr NumberOnlyKind kNumberOnlyKinds[] = {
    {"pd", "jxc_kcpd", "pd_status"},
    {"cf", "jxc_cfd", "cf_status"},
    {"kb", "jxc_kbd", "kb_status"},
};

void documents(QList<BooksDisagreement>& out) {
    const auto l1 = [](const char* s) { return QLatin1String(s); };
    for (const DocumentKind& d : kDocumentKinds) {
        // Every audited document's rows carry its lines' quantities once: none means it was never
        // posted, twice that it was posted twice.
        collect(
            out, QStringLiteral("document rows"),
            QStringLiteral("SELECT h.%2 AS k, %7 * COALESCE((SELECT SUM(ABS(l.%6)) FROM %4 l WHERE l.%5 = "
                           "h.%2 AND l.g_sn <> ?), 0) AS e, COALESCE((SELECT SUM(ABS(gl.gl_sl)) FROM "
                           "jxc_goodslist gl WHERE gl.gl_djh = h.%2 AND gl.gl_flag = ? AND gl.g_sn <> ?), 0) "
                           "AS f FROM %1 h WHERE h.%3 = 1 ORDER BY h.%2")
                .arg(l1(d.header), l1(d.number), l1(d.status), l1(d.lines), l1(d.lineNumber), l1(d.quantity),
                     QString::number(d.rowsPerLine)),
            {kDiscountGoodsSn, l1(d.flag), kDiscountGoodsSn}, kQuantityTolerance);
    }
    QStringList known;
    for (const DocumentKind& d : kDocumentKinds)
        known << QStringLiteral(
                     "(gl.gl_flag = '%1' AND EXISTS (SELECT 1 FROM %2 h WHERE h.%3 = gl.gl_djh AND "
                     "h.%4 = 1))")
                     .arg(l1(d.flag), l1(d.header), l1(d.number), l1(d.status));
    for (const NumberOnlyKind& d : kNumberOnlyKinds)
        known << QStringLiteral(
                     "(gl.gl_flag = '%1' AND EXISTS (SELECT 1 FROM %2 h WHERE h.gl_djh = gl.gl_djh "
                     "AND h.%3 = 1))")
                     .arg(l1(d.flag), l1(d.header), l1(d.status));
    QStringList flags;
    for (const DocumentKind& d : kDocumentKinds) flags << QStringLiteral("'%1'").arg(l1(d.flag));
    for (const NumberOnlyKind& d : kNumberOnlyKinds) flags << QStringLiteral("'%1'").arg(l1(d.flag));
    collect(
        out, QStringLiteral("rows without document"),
        QStringLiteral("SELECT gl.gl_flag || ' ' || gl.gl_djh AS k, 0 AS e, COUNT(*) AS f FROM jxc_goodslist "
                       "gl WHERE gl.g_sn <> ? AND gl.gl_flag IN (%1) AND NOT (%2) GROUP BY gl.gl_flag, "
                       "gl.gl_djh ORDER BY 1")
            .arg(flags.join(QStringLiteral(", ")), known.join(QStringLiteral(" OR "))),
        {kDiscountGoodsSn}, 0);
    collect(out, QStringLiteral("line-less sale"),
            QStringLiteral("SELECT h.gl_djh AS k, 1 AS e, 0 AS f FROM jxc_lsxsd h WHERE h.ls_status = 1 AND "
                           "NOT EXISTS (SELECT 1 FROM jxc_lsxssp l WHERE l.gl_djh = h.gl_djh) ORDER BY "
                           "h.gl_djh"),
            {}, 0);
}

}  // namespace

QList<BooksDisagreement> BooksDisagreements() {
    QList<BooksDisagreement> out;
    stockRows(out);
    monthTotals(out);
    moneyLedgers(out);
    storedValues(out);
    documents(out);
    return out;
}

QString BooksDisagreementsText(const QList<BooksDisagreement>& list) {
    QStringList lines;
    for (const BooksDisagreement& d : list)
        lines << QStringLiteral("%1 %2: expected %3, found %4")
                     .arg(d.what, d.key, NumText(d.expected), NumText(d.found));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace Comm
