/*
 * Builds the SQL text and bound values of the purchase and sales queries without running them. A
 * SideDef describes the tables and columns of a side, so the same builders serve both. Documents
 * unites one branchSelect per document kind, while Summary, GoodsRows, Detail and DailyChart share
 * ledgerWhere over the goods ledger. Placeholders are positional: a Where collects its values in
 * the order of its conditions, and statements must join their parts in the order their values are
 * appended.
 */
#include "core/posting/DocQueries.h"

#include <QStringList>

#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace DocQueries {

namespace {

// One kind of document of a side: its header and the columns it gives the union.
struct Branch {
    const char* flag;    // the goods-ledger kind ("cj")
    const char* table;   // header table
    const char* number;  // number column
    const char* date;
    const char* checkDate;
    const char* checker;
    const char* due;
    const char* paid;
    const char* discount;  // a column, or empty for 0
    const char* later;     // paid or collected later
    const char* gtype;
    const char* note;
    const char* source;  // the source number, or empty for ''
    const char* mark;    // the whole-return mark, or empty for ''
    const char* status;
    // Digit emitted as a constant column; Documents sorts on it to put branch 0 before branch 1
    // within one date.
    const char* dsort;
    // The amounts are stored negative (customer returns): what is still open is a refund, below 0.
    bool negative;
};

// Everything that differs between purchase and sales. The order of the branches matters: 0 is the
// receipt or sale, 1 the return, and Documents matches the filter's kind against their flags by
// that index.
struct SideDef {
    Branch branches[2];
    const char* numberName;   // the union's number column
    const char* sourceName;   // ... its source number
    const char* markName;     // ... its whole-return mark
    const char* partyColumn;  // the header's party number
    const char* partyAlias;   // the union's party number column
    const char* partyJoin;    // the party table joined as b to a header a
    const char* partyFields;  // b's fields in the union
    // Templates: branchSelect replaces %number, %source and %note with the column names of each
    // branch.
    QStringList docKeywords;  // over a, b
    // The party joined as b to ledger rows gl, and the keyword columns of each ledger view.
    const char* ledgerPartyJoin;
    // A column of b may stand here only for a view that adds partyJoin. Detail does not, so
    // detailKeywords names columns of gl alone.
    QStringList summaryKeywords, goodsKeywords, detailKeywords;
};

const SideDef& sideDef(Side side) {
    static const SideDef purchase{
        {{"cj", "jxc_jhd", "j_sn", "j_jhrq", "j_chkrq", "j_checker", "j_yfje", "j_sfje", "j_yhje", "j_hkje",
          "采购进货", "j_note", "j_sn2", "j_th", "j_status", "1", false},
         {"ct", "jxc_thd", "gl_djh", "th_thrq", "th_chkrq", "th_checker", "th_yfje", "th_sfje", "", "th_hkje",
          "采购退货", "th_note", "", "", "th_status", "2", false}},
        "djh",
        "j_sn2",
        "j_th",
        "ghs_sn",
        "ghs_sn",
        "LEFT JOIN jxc_ghsxx b ON b.ghs_sn = a.ghs_sn",
        "b.ghs_name, b.ghs_jm",
        {"a.ghs_sn", "b.ghs_name", "b.ghs_jm", "a.%number", "a.%source", "a.%note"},
        "LEFT JOIN jxc_ghsxx b ON b.ghs_sn = gl.ghs_sn",
        {"gl.gl_djh", "b.ghs_name", "b.ghs_jm", "gl.ghs_sn", "gl.gl_note"},
        {"gl.ghs_sn", "b.ghs_name", "b.ghs_jm", "gl.gl_djh", "gl.gl_note"},
        {"gl.gl_djh", "gl.ghs_name", "gl.gl_note"}};
    // A sale's party is a member: kh_sn holds the member's number.
    static const SideDef sales{
        {{"xs", "jxc_lsxsd", "gl_djh", "ls_xsrq", "ls_chkrq", "ls_checker", "ls_yfje", "ls_sfje", "ls_yhje",
          "ls_hkje", "商品销售", "ls_note", "gl_djh2", "ls_th", "ls_status", "1", false},
         {"xt", "jxc_xsthd", "gl_djh", "th_xsrq", "th_chkrq", "th_checker", "th_yfje", "th_sfje", "",
          "th_hkje", "顾客退货", "th_note", "", "", "th_status", "2", true}},
        "gl_djh",
        "gl_djh2",
        "ls_th",
        "kh_sn",
        "kh_sn",
        "LEFT JOIN jxc_hyxx b ON b.hy_sn = a.kh_sn",
        "b.hy_name, b.hy_jm",
        {"a.kh_sn", "b.hy_name", "b.hy_jm", "a.%number"},
        "LEFT JOIN jxc_hyxx b ON b.hy_sn = gl.ghs_sn",
        {"gl.gl_djh", "b.hy_name", "b.hy_jm", "b.hy_sn"},
        {"gl.gl_djh", "b.hy_name", "b.hy_jm"},
        {"gl.gl_djh", "gl.ghs_name"}};
    return side == Side::Purchase ? purchase : sales;
}

// Only for the ASCII names and fragments of the tables; the Chinese gtype captions go through
// fromUtf8 instead, as Latin-1 would garble them.
QString l1(const char* s) { return QString::fromLatin1(s); }
QString col(const char* column) { return QStringLiteral("a.") + l1(column); }
// Without this a single NULL amount would make the whole open amount NULL, and the test for open
// documents would drop the row.
QString nz(const QString& expr) { return QStringLiteral("COALESCE(%1, 0)").arg(expr); }
// A real zero rather than a bare 0, so that a return without a discount column still matches the
// type of the other branch's discount in the union.
QString zero() { return DBO::Dialect::CastReal(QStringLiteral("0")); }

// What the document still owes: due less paid, discount and what was paid later.
QString owed(const Branch& b) {
    // With 100 due, 60 paid, 5 discount and 20 paid later, 15 is still open.
    QString e = nz(col(b.due)) + QStringLiteral(" - ") + nz(col(b.paid));
    if (*b.discount) e += QStringLiteral(" - ") + nz(col(b.discount));
    return e + QStringLiteral(" - ") + nz(col(b.later));
}

// The document is still open, on the side its amounts are stored: a customer return owing its refund
// has a negative open amount, as the collection sees it.
QString stillOpen(const Branch& b) {
    // A customer return with -80 due and -50 paid leaves -30, which counts as open because its
    // branch is negative; the same -30 on a sale would not.
    return QStringLiteral("(%1) %2 0").arg(owed(b), b.negative ? QStringLiteral("<") : QStringLiteral(">"));
}

// Conditions joined with AND behind a WHERE, their values in `params`.
struct Where {
    QStringList conditions;
    DBO::Params params;
    // The condition must hold exactly as many placeholders as there are values, or every later
    // value binds to the wrong one.
    void add(const QString& condition, const DBO::Params& values = {}) {
        conditions << condition;
        params << values;
    }
    void keyword(const QStringList& columns, const QString& text) {
        // ContainsAnyCI is handed params itself, so the keyword's values take their place between
        // those of the conditions added before and after it.
        if (!text.isEmpty()) conditions << DBO::Dialect::ContainsAnyCI(columns, {text}, params);
    }
    // Empty when nothing was added, so it can be appended to a statement that may have no filter,
    // as Summary does with its class condition.
    QString clause() const {
        return conditions.isEmpty() ? QString()
                                    : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
};

// Three things must hold: the caller asks for the binding, the setting csCgyh is "1" and the
// operator is no administrator. Otherwise bindingOf adds nothing and all warehouses stay visible.
bool bound(const Filter& f) {
    return f.binding && Comm::csCgyh == QLatin1String("1") && !Comm::IsAdministrator();
}

// The bound operator's warehouses, for a warehouse number column.
void bindingOf(Where& w, const Filter& f, const QString& warehouseColumn) {
    if (!bound(f)) return;
    w.add(QStringLiteral("%1 IN (SELECT ck_sn FROM jxc_ckxx WHERE %2)")
              .arg(warehouseColumn, Comm::OperatorListCondition(QStringLiteral("ck_asn"))),
          {Comm::OperatorListParam(Comm::adminSn)});
}

// One half of the document union. Its column list and joins hold no placeholders, so the values of
// the WHERE conditions are all it appends to the shared params.
QString branchSelect(const SideDef& s, const Branch& b, const Filter& f, DBO::Params& params) {
    Where w;
    w.add(col(b.status) + QStringLiteral(" = 1"));
    const QString dateColumn = col(f.byAuditDate ? b.checkDate : b.date);
    w.add(dateColumn + QStringLiteral(" >= ? AND ") + dateColumn + QStringLiteral(" <= ?"), {f.from, f.end});
    QStringList keys;
    // Taken by value because replace edits the string in place and the templates belong to a
    // shared constant.
    for (QString k : s.docKeywords) {
        // A branch without a source number would otherwise search the nonexistent column "a."; a
        // purchase return thus searches five of the six templates.
        if (k.contains(QLatin1String("%source")) && !*b.source) continue;
        k.replace(QLatin1String("%number"), l1(b.number))
            .replace(QLatin1String("%source"), l1(b.source))
            .replace(QLatin1String("%note"), l1(b.note));
        keys << k;
    }
    w.keyword(keys, f.keyword);
    if (f.kind == QLatin1String("qk")) w.add(stillOpen(b));
    if (!f.warehouseKey.isEmpty()) w.add(QStringLiteral("a.ck_sn = ?"), {f.warehouseKey});
    if (!f.operatorName.isEmpty()) w.add(QStringLiteral("a.a_name = ?"), {f.operatorName});
    bindingOf(w, f, QStringLiteral("a.ck_sn"));
    // Below, the chained arg calls fill %1 to %9, %10 to %18 and %19 to %22, so a new column means
    // renumbering and regrouping. The WHERE clause is appended after them, which keeps any percent
    // sign in it from being taken for a marker.
    params << w.params;
    // Every field has the same type in both branches, as PostgreSQL requires of a union.
    return QStringLiteral(
               "SELECT a.id, a.%1 AS %2, a.%3 AS %4, a.ck_sn, a.u_sn, a.a_name, a.%5 AS rq, %6 AS yfje, "
               "%7 AS sfje, %8 AS wfje, %9 AS yhje, %10 AS hkje, '%11' AS gtype, a.%12 AS dnote, "
               "%13 AS %14, %15 AS %16, %17, c.u_name, d.ck_name, '%18' AS dsort, a.%19 AS checker, "
               "a.%20 AS chkrq FROM %21 a %22 LEFT JOIN jxc_user c ON c.u_sn = a.u_sn "
               "LEFT JOIN jxc_ckxx d ON d.ck_sn = a.ck_sn")
               .arg(l1(b.number), l1(s.numberName), l1(s.partyColumn), l1(s.partyAlias), l1(b.date),
                    nz(col(b.due)), nz(col(b.paid)), owed(b), *b.discount ? nz(col(b.discount)) : zero())
               .arg(nz(col(b.later)), QString::fromUtf8(b.gtype), l1(b.note),
                    *b.source ? col(b.source) : QStringLiteral("''"), l1(s.sourceName),
                    *b.mark ? DBO::Dialect::CastText(col(b.mark)) : QStringLiteral("''"), l1(s.markName),
                    l1(s.partyFields), l1(b.dsort))
               .arg(l1(b.checker), l1(b.checkDate), l1(b.table), l1(s.partyJoin)) +
           w.clause();
}

// The goods-ledger rows `gl` of the side under the filters; `keywords` are the view's columns.
void ledgerWhere(Where& w, Side side, const Filter& f, const QStringList& keywords) {
    const SideDef& s = sideDef(side);
    const QString flags =
        QStringLiteral("gl.gl_flag IN ('%1', '%2')").arg(l1(s.branches[0].flag), l1(s.branches[1].flag));
    if (f.kind == QLatin1String("qk")) {
        // The rows of the documents that still owe.
        QStringList owing;
        // These subselects carry no placeholders, so they leave the order of the bound values
        // alone.
        for (const Branch& b : s.branches)
            owing << QStringLiteral("SELECT a.%1 FROM %2 a WHERE a.%3 = 1 AND %4")
                         .arg(l1(b.number), l1(b.table), l1(b.status), stillOpen(b));
        // UNION ALL is enough, since IN does not care about duplicates. The flag condition stays,
        // so only ledger rows of this side's two kinds can match the numbers.
        w.add(flags + QStringLiteral(" AND gl.gl_djh IN (") + owing.join(QStringLiteral(" UNION ALL ")) +
              QLatin1Char(')'));
    } else if (!f.kind.isEmpty()) {
        // Any other kind is compared with the ledger flag as it stands; an unknown one simply
        // finds no rows, whereas Documents would return both branches for it.
        w.add(QStringLiteral("gl.gl_flag = ?"), {f.kind});
    } else {
        w.add(flags);
    }
    const QString date = f.byAuditDate ? QStringLiteral("gl.gl_chkrq") : QStringLiteral("gl.gl_kdrq");
    // The bounds are compared as given: for a row stored as "2024-05-31 09:00:00", the end
    // "2024-05-31" sorts before it and leaves it out, while "2024-05-31 23:59:59" keeps it.
    w.add(date + QStringLiteral(" >= ? AND ") + date + QStringLiteral(" <= ?"), {f.from, f.end});
    w.keyword(keywords, f.keyword);
    if (!f.warehouseKey.isEmpty()) w.add(QStringLiteral("gl.ck_sn = ?"), {f.warehouseKey});
    if (!f.operatorName.isEmpty()) w.add(QStringLiteral("gl.a_name = ?"), {f.operatorName});
    bindingOf(w, f, QStringLiteral("gl.ck_sn"));
}

// The party is joined only when the keyword asks for its names.
QString partyJoin(Side side, const Filter& f) {
    // Tests the same emptiness as Where::keyword, so the alias b exists whenever a keyword
    // condition names it. On the sales side the ledger's ghs_sn is matched with the member number.
    return f.keyword.isEmpty() ? QString() : l1(sideDef(side).ledgerPartyJoin) + QLatin1Char(' ');
}

// The flag sorts upwards in both directions, so "cj" precedes "ct" and "xs" precedes "xt" within
// one date value. The id comes last to make the order of a document's lines definite.
QString ledgerOrder(const Filter& f) {
    const QString date = f.byAuditDate ? QStringLiteral("gl.gl_chkrq") : QStringLiteral("gl.gl_kdrq");
    return f.ascending
               ? QStringLiteral(" ORDER BY %1, gl.gl_flag, gl.gl_djh, gl.id").arg(date)
               : QStringLiteral(" ORDER BY %1 DESC, gl.gl_flag, gl.gl_djh DESC, gl.id DESC").arg(date);
}

// The condition names the alias g, so it belongs in a WHERE at the level where jxc_goods is
// joined.
void classPrefix(Where& w, const Filter& f) {
    if (!f.classPrefix.isEmpty())
        w.add(DBO::Dialect::ContainsCI(QStringLiteral("g.gc_sn")),
              {DBO::Dialect::PrefixParam(f.classPrefix)});
}

QString margin() {
    return QStringLiteral("gl.gl_lr AS lr, %1 AS lrl")
        .arg(DBO::Dialect::MarginRate(QStringLiteral("gl.gl_lr"), QStringLiteral("gl.gl_je")));
}

}  // namespace

// A kind equal to one branch's flag leaves out the other branch; an empty kind and "qk" keep both.
// As the two flags differ, at least one select always remains.
DBO::Query Documents(Side side, const Filter& filter) {
    const SideDef& s = sideDef(side);
    const QString receiptsOnly = l1(s.branches[0].flag), returnsOnly = l1(s.branches[1].flag);
    QStringList selects;
    DBO::Query q;
    // The branches must be built in the order they are joined, because both append their values to
    // q.params.
    if (filter.kind != returnsOnly) selects << branchSelect(s, s.branches[0], filter, q.params);
    if (filter.kind != receiptsOnly) selects << branchSelect(s, s.branches[1], filter, q.params);
    // These are column names of the union's result, as its ORDER BY cannot refer to the tables
    // inside the branches.
    const QString date = filter.byAuditDate ? QStringLiteral("chkrq") : QStringLiteral("rq");
    // Receipts come before returns of the same day; the kinds never share a number.
    q.sql =
        selects.join(QStringLiteral(" UNION ALL ")) +
        (filter.ascending ? QStringLiteral(" ORDER BY %1, dsort, %2").arg(date, l1(s.numberName))
                          : QStringLiteral(" ORDER BY %1 DESC, dsort, %2 DESC").arg(date, l1(s.numberName)));
    return q;
}

DBO::Query DocumentLines(const QString& number) {
    DBO::Query q;
    // A price of 20 with a rate of 0.9 gives sj 18; a NULL in either gives 0.
    q.sql = QStringLiteral(
        "SELECT gl.*, COALESCE(gl.gl_dj, 0) * COALESCE(gl.gl_dzl, 0) AS sj FROM jxc_goodslist gl "
        "WHERE gl.gl_djh = ? ORDER BY gl.id");
    q.params = {number};
    return q;
}

// The ledger is summed per goods in the inner select before the goods and class are joined, so
// those joins add facts to finished totals. Goods no longer in jxc_goods drop out through the
// inner join.
DBO::Query Summary(Side side, const Filter& filter) {
    Where w;
    ledgerWhere(w, side, filter, sideDef(side).summaryKeywords);
    // Kept apart from w because g is visible only outside the grouped select.
    Where goods;
    classPrefix(goods, filter);
    DBO::Query q;
    q.sql =
        QStringLiteral(
            "SELECT g.id, t.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
            "c.gc_name, t.sl, t.zje, t.je, t.taxje FROM (SELECT gl.g_sn, COALESCE(SUM(gl.gl_sl), 0) AS sl, "
            "COALESCE(SUM(gl.gl_zje), 0) AS zje, COALESCE(SUM(gl.gl_je), 0) AS je, "
            "COALESCE(SUM(gl.gl_taxje), 0) AS taxje FROM jxc_goodslist gl ") +
        partyJoin(side, filter) + w.clause() +
        QStringLiteral(
            " GROUP BY gl.g_sn) t JOIN jxc_goods g ON g.g_sn = t.g_sn "
            "LEFT JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn") +
        goods.clause() + QStringLiteral(" ORDER BY g.id");
    // Inner values first, as the inner WHERE stands first in the text.
    q.params = w.params + goods.params;
    return q;
}

DBO::Query GoodsRows(Side side, const Filter& filter, const QString& goodsSn) {
    Where w;
    w.add(QStringLiteral("gl.g_sn = ?"), {goodsSn});
    // Follows the goods condition, whose value is therefore bound first.
    ledgerWhere(w, side, filter, sideDef(side).goodsKeywords);
    classPrefix(w, filter);
    DBO::Query q;
    q.sql = QStringLiteral(
                "SELECT gl.*, c.gc_name%1 FROM jxc_goodslist gl JOIN jxc_goods g ON g.g_sn = gl.g_sn "
                "LEFT JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn ")
                .arg(side == Side::Sales ? QStringLiteral(", ") + margin() : QString()) +
            partyJoin(side, filter) + w.clause() + ledgerOrder(filter);
    q.params = w.params;
    return q;
}

// Unlike GoodsRows it joins jxc_goods with a LEFT JOIN, so without a class filter ledger rows
// whose goods record is gone still appear, with an empty class.
DBO::Query Detail(Side side, const Filter& filter) {
    Where w;
    ledgerWhere(w, side, filter, sideDef(side).detailKeywords);
    // Leaves out ledger rows that carry no document number; Summary and GoodsRows have no such
    // condition.
    w.add(QStringLiteral("gl.gl_djh <> ''"));
    classPrefix(w, filter);
    DBO::Query q;
    q.sql = QStringLiteral(
                "SELECT gl.*, c.gc_name%1 FROM jxc_goodslist gl LEFT JOIN jxc_goods g ON g.g_sn = gl.g_sn "
                "LEFT JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn")
                .arg(side == Side::Sales ? QStringLiteral(", ") + margin() : QString()) +
            w.clause() + ledgerOrder(filter);
    q.params = w.params;
    return q;
}

DBO::Query DailyChart(const Filter& filter) {
    // A fresh filter drops the other fields. The empty kind takes in sales and returns, and
    // byAuditDate stays false, so the period is tested on gl_kdrq, the column the days are cut
    // from.
    Filter f;
    f.from = filter.from;
    f.end = filter.end;
    f.keyword = filter.keyword;
    f.binding = filter.binding;
    Where w;
    ledgerWhere(w, Side::Sales, f,
                {QStringLiteral("gl.gl_djh"), QStringLiteral("b.hy_sn"), QStringLiteral("b.hy_jm"),
                 QStringLiteral("b.hy_name")});
    // The first ten characters are the day: "2024-05-31 09:12:00" is grouped under "2024-05-31".
    const QString day = QStringLiteral("substr(gl.gl_kdrq, 1, 10)");
    DBO::Query q;
    q.sql =
        QStringLiteral(
            "SELECT %1 AS ls_xsrq, COALESCE(SUM(gl.gl_sl), 0) AS xssl, COALESCE(SUM(gl.gl_zje), 0) AS xsje, "
            "MAX(gl.g_sn) AS gsn, COALESCE(SUM(gl.gl_lr), 0) AS xslr FROM jxc_goodslist gl ")
            .arg(day) +
        partyJoin(Side::Sales, f) + w.clause() + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(day);
    q.params = w.params;
    return q;
}

// Reads the sale headers and lines instead of the ledger and sets no condition on the status.
// Profit is computed here from the goods' current g_jj: 3 pieces sold for 90 at a g_jj of 20 give
// 30.
DBO::Query GoodsChart(const QString& goodsSn, const QString& from, const QString& to) {
    const QString day = QStringLiteral("substr(a.ls_xsrq, 1, 10)");
    DBO::Query q;
    q.sql =
        QStringLiteral(
            "SELECT %1 AS ls_xsrq, COALESCE(SUM(l.ls_sl), 0) AS xssl, COALESCE(SUM(l.ls_zje), 0) AS xsje, "
            "MAX(l.g_sn) AS gsn, COALESCE(SUM(COALESCE(l.ls_zje, 0) - COALESCE(l.ls_sl, 0) * "
            "COALESCE(g.g_jj, 0)), 0) AS xslr FROM jxc_lsxsd a JOIN jxc_lsxssp l ON l.gl_djh = a.gl_djh "
            "JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.g_sn = ? AND a.ls_xsrq >= ? AND a.ls_xsrq <= ? "
            "GROUP BY %1 ORDER BY %1")
            .arg(day);
    q.params = {goodsSn, from, to};
    return q;
}

}  // namespace DocQueries
