/*
 * Builds the financial reports window: parties with open balances and their ledger, an operating
 * statement with its details, a balance sheet for one day, and pie and monthly charts. The
 * functions in Cwbb return SQL text and append the values to params in the order of the question
 * marks, so text and values must change together. cwbbSpec ties them to the pages through lambdas
 * that read the window's controls when a search runs. The charts bypass the list search and hand
 * their queries straight to ReportChart. Between row selections the window keeps the last detail
 * query, and the balance day lives in tdate31.
 */
#include "finance/Cwbb.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>

#include "core/database/LatestRows.h"
#include "core/state/CommClock.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/MonthRange.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"

namespace Cwbb {

namespace {

// These two texts are also the dwlx literals PartiesSql writes into its rows. LedgerSql compares
// against them to pick the party table, so a change here needs the same change in that SQL.
const QString kCustomer = QStringLiteral("客户");
const QString kSupplier = QStringLiteral("供货商");

// Adds a running number to a numeric base inside the SQL and casts the sum to text, because the
// codes are sorted as text. With base 102100 the first row gets '102101', which sorts after '102'
// and before '200'.
QString code(const QString& base, const QString& number) {
    return DBO::Dialect::CastText(base + QStringLiteral(" + ") + number);
}

// The ids of the latest audited row of each account at the end of the day, "现金" alone or all but it.
Comm::SqlPart accountIds(const QString& day, bool cash) {
    Comm::LatestRows last{QStringLiteral("jxc_xjyh"), {QStringLiteral("xj_kmmc")}, QStringLiteral("xj_rq")};
    last.filter = cash ? QStringLiteral("xj_chk = '1' AND xj_kmmc = ?")
                       : QStringLiteral("xj_chk = '1' AND xj_kmmc <> ?");
    // The same bound name serves both filters, so an account falls into the cash set or the bank
    // set but not both. BalanceSql can therefore add the two totals without counting an account
    // twice.
    last.filterParams = {QStringLiteral("现金")};
    return last.idsSql(Comm::DayBound::UpToEnd, day);
}

// The ids of each party's latest ledger row of one side at the end of the day.
Comm::SqlPart partyIds(const QString& day, const QString& side) {
    Comm::LatestRows last{QStringLiteral("jxc_ysyfk"),
                          {QStringLiteral("k_ghskh"), QStringLiteral("k_type")},
                          QStringLiteral("k_rq")};
    last.filter = QStringLiteral("k_type = ?");
    // The side is 'kh' for customers or 'ghs' for suppliers. It is also part of the key above, so
    // a number used on both sides keeps a separate balance on each.
    last.filterParams = {side};
    return last.idsSql(Comm::DayBound::UpToEnd, day);
}

// Every member in use with its newest receivable balance: sales, returns and collections name
// members, whose balance lives in the ledger alone.
Comm::SqlPart memberBalances() {
    Comm::LatestRows last{QStringLiteral("jxc_ysyfk"),
                          {QStringLiteral("k_ghskh"), QStringLiteral("k_type")},
                          QStringLiteral("k_rq")};
    // The keys come from the member table instead of the ledger, with 'kh' as a constant so that
    // only customer rows match. A null hy_status counts as 0 and leaves the member out.
    last.keySource = QStringLiteral(
        "SELECT hy_sn AS k_ghskh, 'kh' AS k_type FROM jxc_hyxx WHERE COALESCE(hy_status, 0) <> 0");
    // No day is given, so the balance is the newest one on record. The period chosen on the
    // parties page does not change it.
    return last.rowsSql(Comm::DayBound::Any, {}, {QStringLiteral("k_ljje")});
}

}  // namespace

// Joins two sources under one set of columns: members with a balance from the ledger, and
// suppliers with the balance stored on their own row. Each kind fills its own amount column and
// puts 0 in the other, so the two footer sums stay apart. The union takes its column names from
// the first SELECT, which is why the supplier half has none.
QString PartiesSql(const QString& keyword, DBO::Params& params) {
    const Comm::SqlPart members = memberBalances();
    // The members' values must go in first, because their subquery stands ahead of the keyword's
    // question marks in the text.
    params << members.params;
    // The member balance is tested against a small tolerance, so a rounding remainder such as
    // 0.0000001 does not list a settled member. Suppliers are tested for exactly 0.
    QString sql = QStringLiteral(
                      "SELECT d.* FROM (SELECT b.k_ghskh AS dwsn, h.hy_name AS dwname, h.hy_jm AS jm, "
                      "b.k_ljje AS ysje, 0 AS yfje, '客户' AS dwlx FROM (") +
                  members.sql +
                  QStringLiteral(
                      ") b JOIN jxc_hyxx h ON h.hy_sn = b.k_ghskh WHERE ABS(b.k_ljje) > 0.000001 UNION ALL "
                      "SELECT ghs_sn, ghs_name, ghs_jm, 0, ghs_lwje, '供货商' FROM jxc_ghsxx "
                      "WHERE COALESCE(ghs_forbid, 0) = 0 AND ghs_lwje <> 0) d ");
    if (!keyword.isEmpty()) {
        // A prefix match, unlike the other lists' "contains".
        QStringList any;
        // Each of the three columns gets its own question mark, so the same value is appended
        // three times. The parameter, not the operator, is what ties the match to the start of the
        // text.
        for (const char* c : {"d.dwsn", "d.dwname", "d.jm"}) {
            any << DBO::Dialect::ContainsCI(QString::fromLatin1(c));
            params << DBO::Dialect::PrefixParam(keyword);
        }
        sql += QStringLiteral("WHERE (") + any.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    }
    return sql + QStringLiteral("ORDER BY d.dwlx, d.dwsn");
}

// Lists one party's ledger rows in a period, newest first, with the id deciding between rows of
// the same time. The join repeats the party type in its condition, so a customer and a supplier
// sharing a number do not see each other's rows.
QString LedgerSql(const QString& partySn, const QString& partyType, const QString& from, const QString& end,
                  const QString& filter, DBO::Params& params) {
    QString party;
    if (partyType == kSupplier)
        party = QStringLiteral("JOIN jxc_ghsxx p ON a.k_type = 'ghs' AND p.ghs_sn = a.k_ghskh ");
    else if (partyType == kCustomer)
        party = QStringLiteral("JOIN jxc_hyxx p ON a.k_type = 'kh' AND p.hy_sn = a.k_ghskh ");
    else
        party = QStringLiteral("JOIN jxc_hyxx p ON 1 = 0 ");
    // Any other filter text, such as the combo's first entry, leaves this empty and shows all
    // rows. A document of 100 with 60 paid has 40 open and passes the first filter; one of 100
    // with 100 paid passes the second. The texts must equal the entries of comGl.
    QString owing;
    if (filter == QStringLiteral("仅欠款单据")) owing = QStringLiteral(" AND a.k_yfje - a.k_sfje <> 0");
    if (filter == QStringLiteral("不欠款的单据")) owing = QStringLiteral(" AND a.k_yfje - a.k_sfje = 0");
    // The order follows the question marks of the WHERE clause. The joins and the filter carry no
    // values, so these three fit every combination above.
    params << partySn << from << end;
    return QStringLiteral(
               "SELECT a.gl_djh AS djh, a.k_rq AS rq, a.k_yfje AS yfje, a.k_sfje AS sfje, a.k_yfje - "
               "a.k_sfje AS wfje, "
               "a.k_djtxt AS zflx, a.k_note AS dnote, a.a_name, u.u_name FROM jxc_ysyfk a ") +
           party +
           QStringLiteral(
               "LEFT JOIN jxc_user u ON u.u_sn = a.u_sn WHERE a.k_ghskh = ? AND a.k_rq >= ? AND a.k_rq <= "
               "?") +
           owing + QStringLiteral(" ORDER BY a.k_rq DESC, a.id DESC");
}

// Builds the whole operating statement in one query: s sums the ledger, c the cost of goods, t the
// income and expense types, n numbers those types, and v gathers the totals in a single row. s and
// c are aggregates without GROUP BY, so each yields one row even over empty tables, and COALESCE
// turns their nulls into 0. The text codes in the first column put the rows in order.
QString StatementSql(const QString& from, const QString& end, DBO::Params& params) {
    // Five pairs for five period conditions, in text order: the three ledger sums, the cost of
    // goods, then the income and expense types. A further period sum needs its pair added here at
    // the matching place.
    params << from << end << from << end << from << end << from << end << from << end;
    const QString inPeriod = QStringLiteral(" AND %1 >= ? AND %1 <= ?");
    const QString sales = QStringLiteral("k_djlx IN ('XS', 'XT', 'YS')");
    const QString outsourced = QStringLiteral("k_type = 'ghs' AND substr(gl_djh, 1, 2) = 'WS'");
    const QString payable = QStringLiteral("k_djlx = 'YF'");
    // Writes a pair of sums for one condition, with the suffix _all for all dates and _p for the
    // period. The period test is appended with AND straight after the condition, so a condition
    // containing OR would need its own parentheses.
    const auto both = [&inPeriod](const QString& when, const QString& amount, const QString& name) {
        return QStringLiteral(
                   "SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS %3_all, "
                   "SUM(CASE WHEN %1%4 THEN %2 ELSE 0 END) AS %3_p")
            .arg(when, amount, name, inPeriod.arg(QStringLiteral("k_rq")));
    };
    // Both passes in one read: each sum over all dates and over the period. Type rows take their code
    // range by kind, so an income and an expense type of one name keep their own amounts.
    return QStringLiteral(
               "WITH s AS (SELECT %1, %2, %3 FROM jxc_ysyfk), "
               "c AS (SELECT SUM(gl_zcb) AS cb_all, SUM(CASE WHEN gl_kdrq >= ? AND gl_kdrq <= ? THEN gl_zcb "
               "ELSE 0 "
               "END) AS cb_p FROM jxc_goodslist WHERE gl_flag IN ('xs', 'xt')), "
               "t AS (SELECT fy_sc, fy_lx, SUM(fy_je) AS je_all, SUM(CASE WHEN fy_rq >= ? AND fy_rq <= ? "
               "THEN fy_je "
               "ELSE 0 END) AS je_p FROM jxc_yyfy WHERE fy_sc IN ('收入', '费用') GROUP BY fy_sc, fy_lx), "
               "n AS (SELECT fy_sc, fy_lx, je_all, je_p, ROW_NUMBER() OVER (PARTITION BY fy_sc ORDER BY "
               "fy_lx) AS nr "
               "FROM t), "
               "v AS (SELECT COALESCE(s.xs_all, 0) AS xs_all, COALESCE(s.xs_p, 0) AS xs_p, "
               "COALESCE(s.ws_all, 0) AS ws_all, COALESCE(s.ws_p, 0) AS ws_p, COALESCE(s.yf_all, 0) AS "
               "yf_all, "
               "COALESCE(s.yf_p, 0) AS yf_p, COALESCE(c.cb_all, 0) AS cb_all, COALESCE(c.cb_p, 0) AS cb_p, "
               "COALESCE((SELECT SUM(je_all) FROM t WHERE fy_sc = '收入'), 0) AS in_all, "
               "COALESCE((SELECT SUM(je_p) FROM t WHERE fy_sc = '收入'), 0) AS in_p, "
               "COALESCE((SELECT -SUM(je_all) FROM t WHERE fy_sc = '费用'), 0) AS out_all, "
               "COALESCE((SELECT -SUM(je_p) FROM t WHERE fy_sc = '费用'), 0) AS out_p FROM s CROSS JOIN c) "
               "SELECT '100' AS g_sn, '[收入类]' AS ts_note, v.xs_p + v.in_p AS ts_dj, v.xs_all + v.in_all "
               "AS ts_zje "
               "FROM v "
               "UNION ALL SELECT '101', '  销售收入', v.xs_p, v.xs_all FROM v "
               "UNION ALL SELECT '102', '  其他收入', v.in_p, v.in_all FROM v "
               "UNION ALL SELECT %4, '    ' || n.fy_lx, n.je_p, n.je_all FROM n WHERE n.fy_sc = '收入' "
               "UNION ALL SELECT '200', '[支出类]', v.cb_p + v.out_p + v.ws_p + v.yf_p, "
               "v.cb_all + v.out_all + v.ws_all + v.yf_all FROM v "
               "UNION ALL SELECT '201', '  销售成本', v.cb_p, v.cb_all FROM v "
               "UNION ALL SELECT '202', '  其他费用', v.out_p, v.out_all FROM v "
               "UNION ALL SELECT %5, '    ' || n.fy_lx, -n.je_p, -n.je_all FROM n WHERE n.fy_sc = '费用' "
               "UNION ALL SELECT '203', '  外发加工费用', v.ws_p, v.ws_all FROM v WHERE v.ws_all <> 0 "
               "UNION ALL SELECT '204', '  应付款项', v.yf_p, v.yf_all FROM v "
               "UNION ALL SELECT '300', '[总利润]', v.xs_p + v.in_p - (v.cb_p + v.out_p + v.ws_p + v.yf_p), "
               "v.xs_all + v.in_all - (v.cb_all + v.out_all + v.ws_all + v.yf_all) FROM v "
               "ORDER BY 1")
        .arg(both(sales, QStringLiteral("k_yfje"), QStringLiteral("xs")),
             both(outsourced, QStringLiteral("k_yfje"), QStringLiteral("ws")),
             both(payable, QStringLiteral("k_yfje - k_sfje"), QStringLiteral("yf")),
             code(QStringLiteral("102100"), QStringLiteral("n.nr")),
             code(QStringLiteral("202100"), QStringLiteral("n.nr")));
}

// Chooses the query behind one statement row: the fixed rows by their caption, the type rows by
// their six-digit code. Each query returns the same columns rq, sm, je, djh, u_name and bz, which
// the detail grid expects. An empty result means the row has no detail of its own, as with the
// totals in brackets.
QString DetailSql(const QString& code, const QString& caption, const QString& from, const QString& end,
                  DBO::Params& params) {
    // StatementSql indents the captions with spaces to show the levels, so they must be trimmed
    // before they can be compared or used as a type name.
    const QString name = caption.trimmed();
    const QString ledger = QStringLiteral(
        "SELECT k.k_rq AS rq, %1 AS sm, %2 AS je, k.gl_djh AS djh, u.u_name, k.k_note AS bz FROM jxc_ysyfk k "
        "LEFT JOIN jxc_user u ON u.u_sn = k.u_sn WHERE %3 AND k.k_rq >= ? AND k.k_rq <= ? ORDER BY k.id "
        "DESC");
    // The optional type condition stands between the kind and the dates, so its value must be
    // appended between them too. je is the amount as stored, without the change of sign that
    // StatementSql applies to expenses.
    const QString costs = QStringLiteral(
        "SELECT f.fy_rq AS rq, f.fy_lx AS sm, f.fy_je AS je, f.gl_djh AS djh, u.u_name, f.fy_note AS bz "
        "FROM jxc_yyfy f LEFT JOIN jxc_user u ON u.u_sn = f.u_sn WHERE f.fy_sc = ?%1 AND f.fy_rq >= ? "
        "AND f.fy_rq <= ? ORDER BY f.fy_rq DESC, f.id DESC");
    if (name == QStringLiteral("销售收入")) {
        params << from << end;
        // The condition must stay equal to the one in StatementSql, or the details would no longer
        // add up to the amount in the row above.
        return ledger.arg(QStringLiteral("k.k_djtxt"), QStringLiteral("k.k_yfje"),
                          QStringLiteral("k.k_djlx IN ('XS', 'XT', 'YS')"));
    }
    if (name == QStringLiteral("销售成本")) {
        params << from << end;
        return QStringLiteral(
            "SELECT gl.gl_kdrq AS rq, '销售或顾客退货' AS sm, gl.gl_zcb AS je, gl.gl_djh AS djh, gl.u_name, "
            "gl.g_name AS bz FROM jxc_goodslist gl WHERE gl.gl_flag IN ('xs', 'xt') AND gl.gl_kdrq >= ? "
            "AND gl.gl_kdrq <= ? ORDER BY gl.id DESC");
    }
    if (name == QStringLiteral("其他收入") || name == QStringLiteral("其他费用")) {
        params << (name == QStringLiteral("其他收入") ? QStringLiteral("收入") : QStringLiteral("费用"))
               << from << end;
        return costs.arg(QString());
    }
    if (name == QStringLiteral("外发加工费用")) {
        // The supplier-ledger rows of the outsourced receipts, which the row's amount sums.
        params << from << end;
        return ledger.arg(QStringLiteral("'外发收货单'"), QStringLiteral("k.k_yfje"),
                          QStringLiteral("k.k_type = 'ghs' AND substr(k.gl_djh, 1, 2) = 'WS'"));
    }
    if (name == QStringLiteral("应付款项")) {
        params << from << end;
        return ledger.arg(QStringLiteral("k.k_djtxt"), QStringLiteral("k.k_yfje - k.k_sfje"),
                          QStringLiteral("k.k_djlx = 'YF'"));
    }
    // Type rows carry codes such as '102101' or '202103', while their parent rows have three
    // digits. The prefix gives the kind, so an income type and an expense type of the same name
    // open their own rows.
    if (code.size() == 6 &&
        (code.startsWith(QLatin1String("102")) || code.startsWith(QLatin1String("202")))) {
        params << (code.startsWith(QLatin1String("102")) ? QStringLiteral("收入") : QStringLiteral("费用"))
               << name << from << end;
        return costs.arg(QStringLiteral(" AND f.fy_lx = ?"));
    }
    return {};
}

// Builds the balance sheet for one day, given as yyyy-MM-dd text. Accounts and party balances come
// from the latest row up to the end of that day, and fixed assets from the rows dated by then.
// Stock is summed from jxc_kcsp as it stands, with no date condition. Assets are the sum of stock,
// fixed assets, cash, banks and receivables; liabilities are the payables.
QString BalanceSql(const QString& day, DBO::Params& params) {
    const Comm::SqlPart banks = accountIds(day, false);
    const Comm::SqlPart cash = accountIds(day, true);
    const Comm::SqlPart customers = partyIds(day, QStringLiteral("kh"));
    const Comm::SqlPart suppliers = partyIds(day, QStringLiteral("ghs"));
    // The order follows the finished text: the bank subquery stands first in b, then come the
    // fixed-asset date, cash, customers and suppliers. The time is added because text with a time
    // sorts after the bare day, so a row at '2024-05-31 10:00:00' would otherwise miss a balance
    // for 2024-05-31.
    params << banks.params << day + QStringLiteral(" 23:59:59") << cash.params << customers.params
           << suppliers.params;
    return QStringLiteral(
               "WITH b AS (SELECT x.xj_kmmc, x.xj_ljje, ROW_NUMBER() OVER (ORDER BY x.xj_kmmc) AS nr "
               "FROM jxc_xjyh x JOIN (%1) l ON l.id = x.id), "
               "v AS (SELECT (SELECT COALESCE(SUM(kc_sl * kc_cbj), 0) FROM jxc_kcsp) AS kc, "
               "(SELECT COALESCE(SUM(zc_je), 0) FROM jxc_gdzc WHERE zc_rq <= ?) AS zc, "
               "COALESCE((SELECT SUM(x.xj_ljje) FROM jxc_xjyh x JOIN (%2) l ON l.id = x.id), 0) AS xj, "
               "COALESCE((SELECT SUM(xj_ljje) FROM b), 0) AS yh, "
               "COALESCE((SELECT SUM(k.k_ljje) FROM jxc_ysyfk k JOIN (%3) l ON l.id = k.id), 0) AS ys, "
               "COALESCE((SELECT SUM(k.k_ljje) FROM jxc_ysyfk k JOIN (%4) l ON l.id = k.id), 0) AS yf) "
               "SELECT '100' AS g_sn, '[资产合计]' AS ts_note, v.kc + v.zc + v.xj + v.yh + v.ys AS ts_zje "
               "FROM v "
               "UNION ALL SELECT '101', '  库存商品总值', v.kc FROM v "
               "UNION ALL SELECT '102', '  固定资产总值', v.zc FROM v "
               "UNION ALL SELECT '103', '  现金', v.xj FROM v "
               "UNION ALL SELECT '104', '  全部银行合计', v.yh FROM v "
               "UNION ALL SELECT %5, '    ' || b.xj_kmmc, b.xj_ljje FROM b "
               "UNION ALL SELECT '109', '  应收款合计', v.ys FROM v "
               "UNION ALL SELECT '200', '[负债合计]', v.yf FROM v "
               "UNION ALL SELECT '201', '  应付款合计', v.yf FROM v "
               "ORDER BY 1")
        .arg(banks.sql, cash.sql, customers.sql, suppliers.sql,
             code(QStringLiteral("1040"), QStringLiteral("b.nr")));
}

// One slice for sales and one per income type, over all dates. Sales add the sums of two document
// tables, each defaulting to 0 when it is empty.
QString IncomePieSql() {
    return QStringLiteral(
               "SELECT '101' AS g_sn, '销售收入' AS ts_note, (SELECT COALESCE(SUM(ls_yfje), 0) FROM "
               "jxc_lsxsd) + "
               "(SELECT COALESCE(SUM(th_yfje), 0) FROM jxc_xsthd) AS ts_zje "
               "UNION ALL SELECT %1, fy_lx, SUM(fy_je) FROM jxc_yyfy WHERE fy_sc = '收入' GROUP BY fy_lx "
               "ORDER BY 1")
        .arg(code(QStringLiteral("1020"), QStringLiteral("ROW_NUMBER() OVER (ORDER BY fy_lx)")));
}

// Mirrors IncomePieSql for expenses, again over all dates. The goods cost is taken here as gl_zje
// less gl_lr, whereas StatementSql sums gl_zcb. Expense amounts are negated so that they give
// positive slices.
QString ExpensePieSql() {
    return QStringLiteral(
               "SELECT '201' AS g_sn, '销售成本' AS ts_note, (SELECT COALESCE(SUM(gl_zje - gl_lr), 0) "
               "FROM jxc_goodslist WHERE gl_flag IN ('xs', 'xt')) AS ts_zje "
               "UNION ALL SELECT %1, fy_lx, SUM(-1 * fy_je) FROM jxc_yyfy WHERE fy_sc = '费用' GROUP BY "
               "fy_lx "
               "ORDER BY 1")
        .arg(code(QStringLiteral("2020"), QStringLiteral("ROW_NUMBER() OVER (ORDER BY fy_lx)")));
}

// A month's days sort from the month itself to the month followed by '~'.
QString MonthlyProfitSql(const QString& fromMonth, const QString& toMonth, DBO::Params& params) {
    // For months '2024-01' to '2024-03' the bounds are '2024-01' and '2024-03~'. '2024-03-31
    // 18:00:00' still falls inside, because '-' sorts before '~', and no month length has to be
    // worked out.
    params << fromMonth << toMonth + QLatin1Char('~');
    // The inner join drops goods rows whose ck_sn has no match in jxc_ckxx. A month without rows
    // forms no group, so the chart gets no point for it.
    return QStringLiteral(
        "SELECT substr(gl.gl_kdrq, 1, 7) AS js_rq, SUM(gl.gl_lr) AS xslr FROM jxc_goodslist gl "
        "JOIN jxc_ckxx c ON c.ck_sn = gl.ck_sn WHERE gl.gl_flag IN ('xs', 'xt') AND gl.gl_kdrq >= ? "
        "AND gl.gl_kdrq < ? GROUP BY substr(gl.gl_kdrq, 1, 7) ORDER BY 1");
}

QString MonthlyExpenseSql(const QString& fromMonth, const QString& toMonth, DBO::Params& params) {
    params << fromMonth << toMonth + QLatin1Char('~');
    return QStringLiteral(
        "SELECT substr(fy_rq, 1, 7) AS js_rq, SUM(-1 * fy_je) AS xslr FROM jxc_yyfy WHERE fy_sc = '费用' "
        "AND fy_rq >= ? AND fy_rq < ? GROUP BY substr(fy_rq, 1, 7) ORDER BY 1");
}

}  // namespace Cwbb

namespace cwbb {

// The same form is used for screen texts and for the day handed to BalanceSql, where dates are
// compared as text. Year, month and day must stay in this order with leading zeros for that to
// work.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// Captions are read as UTF-8 because they are Chinese; field names are plain ASCII. Callers add
// sum() themselves where a footer total makes sense, which the statement and the balance leave out
// because their rows already contain subtotals.
GridColumn money(const char* field, const char* caption, int width = 100) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00"),
                              width);
}

// Describes the four pages and the buttons for ListWindow. It runs while the base class is still
// being constructed, so self may only be stored in the lambdas here. Its controls, such as comGl
// and tdate31, do not exist until the constructor body has run.
ListSpec cwbbSpec(TF_Cwbb* self) {
    ReportPage parties;
    parties.name = QStringLiteral("TabSheet1");
    parties.title = QStringLiteral("应收应付表");
    parties.periodLabel = QStringLiteral("统计时间：");
    parties.periodNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")};
    parties.texts = {{QStringLiteral("tkey"), QStringLiteral("输入单位相关信息进行查找："), 160}};
    parties.queryName = QStringLiteral("btnSearch1");
    parties.queryCaption = QStringLiteral("查询");
    parties.keyField = QStringLiteral("dwsn");
    parties.columns = {GridColumn::text("dwname", "往来单位", 220), GridColumn::text("dwlx", "单位类型", 80),
                       money("ysje", "我方应收金额", 120).sum(), money("yfje", "我方应付金额", 120).sum(),
                       GridColumn::hidden("dwsn")};
    // Only the search text is used. The page's period belongs to the ledger below, so changing the
    // dates does not change which parties are listed.
    parties.statement = [](ReportSearch& s) { return Cwbb::PartiesSql(s.texts.value(0), s.params); };
    parties.lines.gridName = QStringLiteral("cxGrid12");
    parties.lines.columns = {
        GridColumn::text("rq", "日期", 140),       GridColumn::text("djh", "单据号", 120),
        GridColumn::text("zflx", "内容摘要", 120), money("yfje", "应付金额").sum(),
        money("sfje", "实付金额").sum(),           money("wfje", "欠款金额").sum(),
        GridColumn::text("a_name", "操作员", 70),  GridColumn::text("u_name", "经办人", 70),
        GridColumn::text("dnote", "备注", 160)};
    // The party's name becomes the caption, which btnDyClick later prints as the party. The filter
    // is read at the time of the search, so a new choice in comGl takes effect with the next
    // ledger query.
    parties.lines.statement = [self](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString sn = rows.text(row, QStringLiteral("dwsn"));
        caption = rows.text(row, QStringLiteral("dwname"));
        return Cwbb::LedgerSql(sn, rows.text(row, QStringLiteral("dwlx")), s.from, s.end,
                               self->comGl->currentText(), s.params);
    };
    parties.lines.height = TF_Cwbb::LinesHeight;
    parties.builtInReport = [](const DataGrid& g) {
        return ListReport::FromGrid(g, QStringLiteral("应收应付汇总表"));
    };

    ReportPage statement;
    statement.name = QStringLiteral("TabSheet2");
    statement.title = QStringLiteral("经营情况表");
    statement.periodLabel = QStringLiteral("统计日期：");
    statement.periodNames = {QStringLiteral("tdate21"), QStringLiteral("tdate22"),
                             QStringLiteral("btnMenu2")};
    statement.queryName = QStringLiteral("btnSearch2");
    statement.keyField = QStringLiteral("g_sn");
    statement.resetOnShow = true;
    statement.columns = {GridColumn::text("ts_note", "科目名称", 240), money("ts_dj", "发生金额", 130),
                         money("ts_zje", "累计金额", 130), GridColumn::hidden("g_sn")};
    statement.statement = [](ReportSearch& s) { return Cwbb::StatementSql(s.from, s.end, s.params); };
    statement.lines.gridName = QStringLiteral("cxGrid22");
    statement.lines.columns = {GridColumn::text("rq", "日期", 140).count(QStringLiteral("记录数：")),
                               GridColumn::text("sm", "说明", 120),
                               money("je", "金额").sum(),
                               GridColumn::text("djh", "单据号", 120),
                               GridColumn::text("u_name", "经办人", 70),
                               GridColumn::text("bz", "备注", 160)};
    // The caption is fixed here because detailLinesSql may answer with the query of an earlier
    // row.
    statement.lines.statement = [self](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = QStringLiteral("经营情况明细表");
        return self->detailLinesSql(rows, row, s, caption);
    };
    statement.lines.height = TF_Cwbb::LinesHeight;
    statement.builtInReport = [](const DataGrid& g) {
        return ListReport::FromGrid(g, QStringLiteral("经营情况表"),
                                    {QStringLiteral("统计日期：[date1] 至 [date2]")});
    };

    ReportPage balance;
    balance.name = QStringLiteral("TabSheet3");
    balance.title = QStringLiteral("资产负债表");
    // A balance sheet has one day instead of a period, so the page goes without the standard date
    // pair and its statement reads tdate31. The search on showing is off because pageEntered first
    // sets the day and then searches.
    balance.period = false;
    balance.queryName = QStringLiteral("btnSearch3");
    balance.keyField = QStringLiteral("g_sn");
    balance.searchOnShow = false;
    balance.columns = {GridColumn::text("ts_note", "科目名称", 240), money("ts_zje", "期末金额", 130),
                       GridColumn::hidden("g_sn")};
    balance.statement = [self](ReportSearch& s) {
        return Cwbb::BalanceSql(self->tdate31->date().toString(kDay), s.params);
    };
    balance.builtInReport = [self](const DataGrid& g) {
        return ListReport::FromGrid(g, QStringLiteral("资产负债表"),
                                    {QStringLiteral("资产负债日：") + self->tdate31->date().toString(kDay)});
    };

    ReportPage charts;
    charts.name = QStringLiteral("TabSheet4");
    charts.title = QStringLiteral("财务图表");
    charts.period = false;
    charts.searchOnShow = false;
    // The charts read their own statements; the page's list stays empty.
    charts.statement = [](ReportSearch&) { return QStringLiteral("SELECT '' AS g_sn WHERE 1 = 0"); };

    ListSpec l;
    l.className = QStringLiteral("TF_Cwbb");
    l.title = QStringLiteral("财务报表管理");
    l.size = QSize(1000, 640);
    // The order must match the page constants Parties, Statement, Balance and Charts, which the
    // rest of the window uses to reach its grids and layouts.
    l.pages = {parties, statement, balance, charts};
    l.actions = {
        ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印"), {},
                           [self] { self->btn_PrinClick(); }),
        ListAction::custom(QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                           [self] { self->btn_ExportClick(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace cwbb

TF_Cwbb* F_Cwbb() { return Kept<TF_Cwbb>::get(); }

// The base class builds the pages from the spec first, then the body adds what the spec cannot
// describe. The signal for a shown page is connected last, because pageEntered uses tdate31 and
// the chart tree, which the build methods create.
TF_Cwbb::TF_Cwbb(QWidget* parent) : ListWindow(cwbb::cwbbSpec(this), parent) {
    pageGrid(Parties)->setObjectName(QStringLiteral("cxGrid11"));
    pageGrid(Statement)->setObjectName(QStringLiteral("cxGrid21"));
    pageGrid(Balance)->setObjectName(QStringLiteral("cxGrid2"));
    buildPartyLines();
    buildBalanceDay();
    buildCharts();
    Guarded::connect(this, &ListWindow::pageShown, this, [this](int page) { pageEntered(page); });
}

// Defined here, where MonthRange is a complete type, as the unique_ptr holding it needs for its
// deletion.
TF_Cwbb::~TF_Cwbb() = default;

// Gives the height of the detail part for a window height. Up to 650 it is fixed at 280; above
// that it is half the window plus 40, so 800 gives 440.
int TF_Cwbb::LinesHeight(int windowHeight) { return windowHeight <= 650 ? 280 : windowHeight / 2 + 40; }

void TF_Cwbb::buildPartyLines() {
    // The ledger part carries its own period, filter and buttons over its grid.
    QWidget* panel = pageLinesGrid(Parties)->parentWidget();
    auto* column = qobject_cast<QVBoxLayout*>(panel->layout());
    auto* row = new QHBoxLayout;
    QLabel* party = pageLinesCaption(Parties);
    // The caption label is taken out of the column before it joins the new row. It stays the same
    // object, so pageLinesCaption still reaches it.
    column->removeWidget(party);
    party->setObjectName(QStringLiteral("dwname"));
    party->setMinimumWidth(140);
    row->addWidget(new QLabel(QStringLiteral("应收应付明细："), panel));
    row->addWidget(party);
    auto* top = qobject_cast<QBoxLayout*>(pageLayout(Parties)->itemAt(0)->layout());
    // Moves the first five widgets of the page's top bar into the ledger's row. Each removal
    // shifts the rest forward, so the index stays 0. These five items must all be widgets, since a
    // spacer or a nested layout would give a null pointer here.
    for (int i = 0; i < 5; ++i) {
        QWidget* w = top->itemAt(0)->widget();
        top->removeWidget(w);
        w->setParent(panel);
        row->addWidget(w);
    }
    row->addWidget(new QLabel(QStringLiteral("单据过滤："), panel));
    comGl = new QComboBox(panel);
    comGl->setObjectName(QStringLiteral("comGl"));
    // Filling the empty combo selects its first entry and emits currentIndexChanged. The
    // connection below is made afterwards, so no ledger query runs during construction.
    comGl->addItems(
        {QStringLiteral("所有单据"), QStringLiteral("仅欠款单据"), QStringLiteral("不欠款的单据")});
    row->addWidget(comGl);
    auto* cx = new QPushButton(QStringLiteral("查询"), panel);
    cx->setObjectName(QStringLiteral("btnCx"));
    // Auto-default buttons in a Qt dialog can be pressed by Enter from another field; this turns
    // that off for the button.
    cx->setAutoDefault(false);
    row->addWidget(cx);
    auto* dy = new QPushButton(QStringLiteral("打印明细"), panel);
    dy->setObjectName(QStringLiteral("btnDy"));
    dy->setAutoDefault(false);
    row->addWidget(dy);
    row->addStretch();
    column->insertLayout(0, row);
    Guarded::connect(cx, &QPushButton::clicked, this, &TF_Cwbb::btnCxClick);
    Guarded::connect(dy, &QPushButton::clicked, this, &TF_Cwbb::btnDyClick);
    Guarded::connect(comGl, &QComboBox::currentIndexChanged, this, [this] {
        // A change of the filter queries at once, except while the window is loading, when the
        // selection may change without the user asking for a query.
        if (!loading()) btnCxClick();
    });
}

void TF_Cwbb::buildBalanceDay() {
    QWidget* host = pageWidget(Balance);
    auto* bar = qobject_cast<QBoxLayout*>(pageLayout(Balance)->itemAt(0)->layout());
    tdate31 = new QDateEdit(host);
    tdate31->setObjectName(QStringLiteral("tdate31"));
    tdate31->setDisplayFormat(cwbb::kDay);
    tdate31->setCalendarPopup(true);
    tdate31->setMinimumWidth(150);
    zcfzr = new QLabel(host);
    zcfzr->setObjectName(QStringLiteral("zcfzr"));
    bar->insertWidget(0, new QLabel(QStringLiteral("资产负债日："), host));
    bar->insertWidget(1, tdate31);
    // The position is counted after the two inserts above and puts the label just before the bar's
    // last item.
    bar->insertWidget(bar->count() - 1, zcfzr);
    // The label changes only after a search, so it names the day of the rows on show even while
    // another day is being picked in tdate31.
    Guarded::connect(this, &ListWindow::pageSearched, this, [this](int page) {
        if (page == Balance)
            zcfzr->setText(QStringLiteral("资产负债日：") + tdate31->date().toString(cwbb::kDay));
    });
}

void TF_Cwbb::buildCharts() {
    QWidget* host = pageWidget(Charts);
    // The page's own grid and query button have no use here, since the charts are drawn from other
    // queries. The button is looked up by name and may be absent.
    pageGrid(Charts)->hide();
    if (auto* own = findChild<QPushButton*>(QStringLiteral("btnQuery4"))) own->hide();
    auto* split = new QSplitter(host);
    xmTreeView = new QTreeWidget(split);
    xmTreeView->setObjectName(QStringLiteral("xmTreeView"));
    xmTreeView->setHeaderHidden(true);
    // The order carries meaning: xmTreeViewClick and setTjtChart tell the charts apart by
    // position, with 0 and 1 the pies, 2 the monthly profit and 3 the monthly expenses.
    for (const char* item : {"收入类饼图", "支出类饼图", "按月的利润图", "按月的费用图"})
        new QTreeWidgetItem(xmTreeView, {QString::fromUtf8(item)});
    auto* stack = new QStackedWidget(split);
    m_pie = new QChart;
    // The chart view takes ownership of the chart, so m_pie needs no parent and must not be
    // deleted separately.
    m_pieView = new QChartView(m_pie, stack);
    m_pieView->setObjectName(QStringLiteral("DBChart_Tjh"));
    m_pieView->setRenderHint(QPainter::Antialiasing);
    // The stack is not kept in a member. Later code finds it as the parent of m_pieView or
    // m_monthPanel, so both must remain its direct pages.
    stack->addWidget(m_pieView);
    m_monthPanel = new QWidget(stack);
    m_monthPanel->setObjectName(QStringLiteral("pnlMonth"));
    auto* column = new QVBoxLayout(m_monthPanel);
    auto* bar = new QHBoxLayout;
    m_months = std::make_unique<MonthRange>(m_monthPanel, bar, 0);
    auto* search = new QPushButton(QStringLiteral("统计(F2)"), m_monthPanel);
    search->setObjectName(QStringLiteral("btnSearch4"));
    search->setAutoDefault(false);
    bar->addWidget(search);
    rZxt = new QRadioButton(QStringLiteral("柱状图形"), m_monthPanel);
    rZxt->setObjectName(QStringLiteral("rZxt"));
    rQxt = new QRadioButton(QStringLiteral("曲线图形"), m_monthPanel);
    rQxt->setObjectName(QStringLiteral("rQxt"));
    auto* group = new QButtonGroup(m_monthPanel);
    group->addButton(rZxt);
    group->addButton(rQxt);
    rZxt->setChecked(true);
    bar->addWidget(rZxt);
    bar->addWidget(rQxt);
    bar->addStretch();
    column->addLayout(bar);
    m_monthly = new QChart;
    auto* monthView = new QChartView(m_monthly, m_monthPanel);
    monthView->setObjectName(QStringLiteral("DBChart1"));
    monthView->setRenderHint(QPainter::Antialiasing);
    column->addWidget(monthView, 1);
    stack->addWidget(m_monthPanel);
    // Only the chart side grows with the window; the tree keeps its width.
    split->setStretchFactor(1, 1);
    split->setSizes({160, 800});
    pageLayout(Charts)->addWidget(split, 1);
    Guarded::connect(xmTreeView, &QTreeWidget::itemClicked, this, [this] { xmTreeViewClick(); });
    Guarded::connect(search, &QPushButton::clicked, this, &TF_Cwbb::btnSearch4Click);
    // clicked is emitted for the user's clicks but not for setChecked, so selecting a button in
    // code does not redraw the chart by itself.
    Guarded::connect(rZxt, &QRadioButton::clicked, this, [this] { setTjtChart(); });
    Guarded::connect(rQxt, &QRadioButton::clicked, this, [this] { setTjtChart(); });
}

void TF_Cwbb::FormActivate() {
    // The statement and the balance wait until their tabs are entered.
    tdate31->setDate(Comm::Clock::today());
    ListWindow::FormActivate();
}

void TF_Cwbb::activated() {
    Comm::ApplyNumberFormats(pageGrid(Parties), {"ysje", "yfje"}, {});
    Comm::ApplyNumberFormats(pageLinesGrid(Parties), {"yfje", "sfje", "wfje"}, {});
    Comm::ApplyNumberFormats(pageGrid(Statement), {"ts_dj", "ts_zje"}, {});
    Comm::ApplyNumberFormats(pageLinesGrid(Statement), {"je"}, {});
    Comm::ApplyNumberFormats(pageGrid(Balance), {"ts_zje"}, {});
}

void TF_Cwbb::onQueryKey() {
    if (currentPage() == Statement || currentPage() == Balance) searchPage(currentPage());
}

void TF_Cwbb::pageEntered(int page) {
    if (page == Balance) {
        // The day goes back to today each time the tab is entered, and before the search, because
        // the balance query reads it. A day picked earlier is not kept.
        tdate31->setDate(Comm::Clock::today());
        searchPage(Balance);
    } else if (page == Charts) {
        // Setting the current item does not emit itemClicked, so the first pie has to be drawn
        // explicitly.
        xmTreeView->setCurrentItem(xmTreeView->topLevelItem(0));
        setSrlBt();
    }
}

// Supplies the detail query for the selected statement row and remembers it together with its
// values. After '101' has been opened, selecting '200' gives the query of '101' again, with the
// period it had then. Query and values are stored and returned as a pair, because the number of
// values differs between the queries.
QString TF_Cwbb::detailLinesSql(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
    Q_UNUSED(caption);
    DBO::Params params;
    const QString sql = Cwbb::DetailSql(rows.text(row, QStringLiteral("g_sn")),
                                        rows.text(row, QStringLiteral("ts_note")), s.from, s.end, params);
    // A category row leaves the detail as it was.
    if (!sql.isEmpty()) {
        m_detailSql = sql;
        m_detailParams = params;
    }
    // Until a row with details has been chosen, a query with the same columns and no rows keeps
    // the grid valid. It has no question marks, so the values must be cleared.
    if (m_detailSql.isEmpty()) {
        s.params.clear();
        return QStringLiteral(
            "SELECT '' AS rq, '' AS sm, 0 AS je, '' AS djh, '' AS u_name, '' AS bz WHERE 1 = 0");
    }
    s.params = m_detailParams;
    return m_detailSql;
}

void TF_Cwbb::xmTreeViewClick() {
    QTreeWidgetItem* item = xmTreeView->currentItem();
    if (!item) return;
    const int at = xmTreeView->indexOfTopLevelItem(item);
    if (at == 0) return setSrlBt();
    if (at == 1) return setZclBt();
    // Each click on a monthly entry starts again with this year and bars. Both are set before the
    // one redraw at the end, which reads them.
    m_months->setThisYear();
    rZxt->setChecked(true);
    btnSearch4Click();
}

void TF_Cwbb::setSrlBt() { setBtChartValue(Cwbb::IncomePieSql(), QStringLiteral("收入类饼图")); }

void TF_Cwbb::setZclBt() { setBtChartValue(Cwbb::ExpensePieSql(), QStringLiteral("支出类饼图")); }

// Brings the pie to the front and redraws it. Both pies share the same chart object, so the title
// is set anew each time.
void TF_Cwbb::setBtChartValue(const QString& sql, const QString& title) {
    qobject_cast<QStackedWidget*>(m_pieView->parentWidget())->setCurrentWidget(m_pieView);
    ReportChart::Draw(m_pie, ReportChart::Kind::Pie, DBO::OpenSelectSql(sql), QStringLiteral("ts_note"),
                      QStringLiteral("ts_zje"), title);
    m_pie->legend()->show();
    m_pie->setTitle(title);
}

void TF_Cwbb::btnSearch4Click() { setTjtChart(); }

void TF_Cwbb::setTjtChart() {
    QTreeWidgetItem* item = xmTreeView->currentItem();
    // Position 3 means expenses; any other state, even no selection, draws the profit. The search
    // button and the two style buttons can thus redraw without knowing which entry is chosen.
    const bool expenses = item && xmTreeView->indexOfTopLevelItem(item) == 3;
    DBO::Params params;
    const QString sql = expenses ? Cwbb::MonthlyExpenseSql(m_months->fromMonth(), m_months->toMonth(), params)
                                 : Cwbb::MonthlyProfitSql(m_months->fromMonth(), m_months->toMonth(), params);
    qobject_cast<QStackedWidget*>(m_monthPanel->parentWidget())->setCurrentWidget(m_monthPanel);
    const QString title = expenses ? QStringLiteral("按月的费用图") : QStringLiteral("按月的利润图");
    ReportChart::Draw(m_monthly, rQxt->isChecked() ? ReportChart::Kind::Line : ReportChart::Kind::Bar,
                      DBO::OpenSelectSql(sql, params), QStringLiteral("js_rq"), QStringLiteral("xslr"),
                      title);
    m_monthly->legend()->hide();
    m_monthly->setTitle(title);
}

// Prints the ledger rows now in the grid without running a query. The names in square brackets in
// the header lines are filled from the variables set below, so their spelling must agree.
void TF_Cwbb::btnDyClick() {
    DataGrid* lines = pageLinesGrid(Parties);
    ListReport::Data data = ListReport::FromFields(
        *lines, QStringLiteral("应收应付明细表"),
        {QStringLiteral("往来单位：[dwName]"), QStringLiteral("统计时间：[date1] 至 [date2]")},
        {{QStringLiteral("日期"), QStringLiteral("rq")},
         {QStringLiteral("单据号"), QStringLiteral("djh")},
         {QStringLiteral("内容摘要"), QStringLiteral("zflx")},
         {QStringLiteral("应付金额"), QStringLiteral("yfje"), true},
         {QStringLiteral("实付金额"), QStringLiteral("sfje"), true},
         {QStringLiteral("经办人"), QStringLiteral("u_name")},
         {QStringLiteral("操作员"), QStringLiteral("a_name")},
         {QStringLiteral("备注"), QStringLiteral("dnote")}});
    // The totals are taken as text from the grid's footer, which exists for these fields because
    // their columns are declared with sum().
    data.footerLines = {QStringLiteral("应付合计：") + lines->footerText(QStringLiteral("yfje")),
                        QStringLiteral("实付合计：") + lines->footerText(QStringLiteral("sfje"))};
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("dwName"), pageLinesCaption(Parties)->text());
    // The period controls now sit in the ledger's row, but the page still knows them as its own,
    // so pageFrom and pageTo work as before.
    vars.set(QStringLiteral("date1"), pageFrom(Parties)->date().toString(cwbb::kDay));
    vars.set(QStringLiteral("date2"), pageTo(Parties)->date().toString(cwbb::kDay));
    Report report;
    ListReport::Fill(report, data, vars);
    report.preview(this);
}

void TF_Cwbb::btn_PrinClick() {
    if (currentPage() == Charts) return;
    Report report;
    // The preview opens only when the page could fill the report; the charts have no rows to print
    // and leave above.
    if (preparePageReport(currentPage(), report)) report.preview(this);
}

void TF_Cwbb::btn_ExportClick() {
    if (currentPage() == Charts) return;
    DataGrid* g = pageGrid(currentPage());
    // An empty grid ends quietly, with no file written.
    if (g->totalRowCount() > 0) ExportGridToXlsx(*g);
}

#include "moc_Cwbb.cpp"
