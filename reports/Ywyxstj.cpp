/*
 * Runs the sales statistics window with four pages: sales documents, totals per goods, ledger
 * lines, and the performance of salesmen with their customers. ywySpec describes the pages and
 * binds each to a callback that returns SQL and leaves its values in a ReportSearch, in the order
 * of the placeholders. The performance statements are put together from subqueries per salesman or
 * customer, built by sums(). The customer filter lives in the shared Comm::argKhSn, while
 * warehouse and kind are members set by btn_Search1Click. On the performance page a chart can take
 * the place of the grids, redrawn after a search.
 */
#include "reports/Ywyxstj.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "reports/StatsFilter.h"

namespace YwyxstjSql {

namespace {

// A piece of a statement with its own values, so pieces join in the order they are written.
struct Piece {
    // May end right after an equals sign: the pieces from sums() leave the join key for their
    // caller to append.
    QString sql;
    // One value per placeholder in sql, in the same order. Whoever puts text with a placeholder in
    // front must put its value in front here too.
    DBO::Params params;
};

// The period on `column` and the operator's warehouses on the joined jxc_ckxx `c`.
Piece periodAndBinding(const ReportSearch& outer, const QString& column) {
    // Works on a fresh ReportSearch that takes over just the two dates, so conditions already held
    // by the outer one are not repeated inside the subquery.
    ReportSearch s;
    s.from = outer.from;
    s.end = outer.end;
    s.period(column).binding(QStringLiteral("c"));
    // The text starts with AND, so it must be appended to a WHERE that already has a condition.
    return {QStringLiteral(" AND ") + s.conditions.join(QStringLiteral(" AND ")), s.params};
}

// The sums of one salesman (u_sn), or of one salesman per customer (kh_sn) when `perCustomer`.
std::vector<Piece> sums(const ReportSearch& s, bool perCustomer, const QString& staffSn) {
    // The same column is selected as k and grouped by, so a subquery yields at most one row per
    // key and the joins cannot multiply the rows they are attached to.
    const QString by = perCustomer ? QStringLiteral("kh_sn") : QStringLiteral("u_sn");
    // Per customer the subquery must be narrowed to the one salesman, as the customer key alone
    // would take in sales made by his colleagues. Per salesman the grouping already separates them
    // and no condition is added.
    const auto only = [&](const QString& alias) {
        return perCustomer ? QStringLiteral(" AND %1.u_sn = ?").arg(alias) : QString();
    };
    const auto onlyParams = [&] { return perCustomer ? DBO::Params{staffSn} : DBO::Params{}; };
    std::vector<Piece> out;
    Piece sales = periodAndBinding(s, QStringLiteral("d.ls_xsrq"));
    // wfje3 is what a sale still leaves open: with 100 due, 60 paid, ls_yhje 5 and ls_hkje 10, it
    // is 25. Without the COALESCE, a null in either of the last two would make the whole
    // difference null, and SUM would skip that sale.
    sales.sql = QStringLiteral(
                    "LEFT JOIN (SELECT d.%1 AS k, SUM(d.ls_yfje) AS yfje, SUM(d.ls_sfje) AS xssfje, "
                    "SUM(d.ls_yfje - d.ls_sfje - COALESCE(d.ls_yhje, 0) - COALESCE(d.ls_hkje, 0)) AS wfje3 "
                    "FROM jxc_lsxsd d JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn WHERE d.ls_status = 1")
                    .arg(by) +
                only(QStringLiteral("d")) + sales.sql + QStringLiteral(" GROUP BY d.%1) s ON s.k = ").arg(by);
    // The salesman's placeholder stands before the period in the text, so his value goes first.
    sales.params = onlyParams() + sales.params;
    out.push_back(sales);
    Piece returns = periodAndBinding(s, QStringLiteral("t.th_xsrq"));
    // Due and paid amounts of returns are treated with different signs. A th_yfje of -30 comes out
    // as thje 30, which the callers subtract from the sales; thsfje keeps its stored sign, so
    // Performance() adds it and Customers() turns it round first.
    returns.sql = QStringLiteral(
                      "LEFT JOIN (SELECT t.%1 AS k, -SUM(t.th_yfje) AS thje, SUM(t.th_sfje) AS thsfje "
                      "FROM jxc_xsthd t JOIN jxc_ckxx c ON c.ck_sn = t.ck_sn WHERE t.th_status = 1")
                      .arg(by) +
                  only(QStringLiteral("t")) + returns.sql +
                  QStringLiteral(" GROUP BY t.%1) t ON t.k = ").arg(by);
    returns.params = onlyParams() + returns.params;
    out.push_back(returns);
    // Collections and receivable registrations count without status or warehouse.
    const QString party = perCustomer ? QStringLiteral("k_ghskh") : QStringLiteral("u_sn");
    // The order of values is reversed against the two pieces above: here the dates come before the
    // salesman's condition. One pass over the table fills both sums, taking k_sfje from 'SK' rows
    // and k_yfje from 'YS' rows; ELSE 0 keeps the other kind from counting.
    Piece ledger{
        QStringLiteral("LEFT JOIN (SELECT r.%1 AS k, "
                       "SUM(CASE WHEN r.k_djlx = 'SK' THEN r.k_sfje ELSE 0 END) AS skje, "
                       "SUM(CASE WHEN r.k_djlx = 'YS' THEN r.k_yfje ELSE 0 END) AS yskje "
                       "FROM jxc_ysyfk r WHERE r.k_djlx IN ('SK', 'YS') AND r.k_rq >= ? AND r.k_rq <= ?")
                .arg(party) +
            only(QStringLiteral("r")) + QStringLiteral(" GROUP BY r.%1) k ON k.k = ").arg(party),
        DBO::Params{s.from, s.end} + onlyParams()};
    out.push_back(ledger);
    return out;
}

// A left join without a match gives null, and one null operand makes a whole sum null. Wrapping
// each field lets a salesman or customer without business show zeros.
QString zero(const QString& field) { return QStringLiteral("COALESCE(%1, 0)").arg(field); }

}  // namespace

// Gives one row per user with a non-empty name. The subqueries are left joins, so users without
// sales stay in the list. Reads the dates and staffKey from s and then replaces s.params with the
// complete list of values.
QString Performance(ReportSearch& s) {
    std::vector<Piece> pieces = sums(s, false, {});
    // Goods with a commission of their own earn it on the ledger rows of the salesman's name.
    Piece goods = periodAndBinding(s, QStringLiteral("a.gl_kdrq"));
    // g_tclb selects how g_tc is applied. Kind 1 is an amount per unit: 3 pieces at 2 earn 6. Kind
    // 2 is a percentage of the line total: 200 at 5 earns 10. Kind 3 is a percentage of the
    // profit: gl_lr 40 at 10 earns 4. The turnover of each kind is summed beside it, because the
    // general rate must not be paid on it again. This subquery is joined by name, the others by
    // u_sn.
    goods.sql = QStringLiteral(
                    "LEFT JOIN (SELECT a.u_name AS k, "
                    "SUM(CASE WHEN g.g_tclb = 1 THEN a.gl_zje ELSE 0 END) AS xstcjea, "
                    "SUM(CASE WHEN g.g_tclb = 1 THEN a.gl_sl * g.g_tc ELSE 0 END) AS xstca, "
                    "SUM(CASE WHEN g.g_tclb = 2 THEN a.gl_zje ELSE 0 END) AS xstcjeb, "
                    "SUM(CASE WHEN g.g_tclb = 2 THEN a.gl_zje * g.g_tc * 0.01 ELSE 0 END) AS xstcb, "
                    "SUM(CASE WHEN g.g_tclb = 3 THEN a.gl_zje ELSE 0 END) AS xstcjec, "
                    "SUM(CASE WHEN g.g_tclb = 3 THEN a.gl_lr * g.g_tc * 0.01 ELSE 0 END) AS xstcc "
                    "FROM jxc_goodslist a JOIN jxc_goods g ON g.g_sn = a.g_sn "
                    "JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn "
                    "WHERE a.gl_flag IN ('xs', 'xt') AND g.g_tclb IN (1, 2, 3)") +
                goods.sql + QStringLiteral(" GROUP BY a.u_name) l ON l.k = u.u_name");
    // Gift lines earn nothing: their part comes off again, whatever the sale's state.
    Piece gifts = periodAndBinding(s, QStringLiteral("d.ls_xsrq"));
    // Works out what gift lines added to kinds 1 and 3. A gift with ls_je 0 and ls_zcb 20 at g_tc
    // 10 gives (0 - 20) * 10 * 0.01 = -2; the outer statement subtracts it, so 2 is added back and
    // the gift's loss does not lower the commission.
    gifts.sql = QStringLiteral(
                    "LEFT JOIN (SELECT d.u_sn AS k, "
                    "SUM(CASE WHEN g.g_tclb = 1 THEN p.ls_sl * g.g_tc ELSE 0 END) AS zptca, "
                    "SUM(CASE WHEN g.g_tclb = 3 THEN (p.ls_je - p.ls_zcb) * g.g_tc * 0.01 ELSE 0 END) "
                    "AS zptcb FROM jxc_lsxssp p JOIN jxc_lsxsd d ON d.gl_djh = p.gl_djh "
                    "JOIN jxc_goods g ON g.g_sn = p.g_sn JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn "
                    "WHERE p.t_zp = '(赠品)' AND g.g_tclb IN (1, 3)") +
                gifts.sql + QStringLiteral(" GROUP BY d.u_sn) z ON z.k = u.u_sn");
    QString joins;
    DBO::Params params;
    // Completes each piece with the user's key and takes its values in the same step, which keeps
    // text and values in line. The trailing space separates it from the next LEFT JOIN.
    for (Piece& p : pieces) {
        joins += p.sql + QStringLiteral("u.u_sn ");
        params << p.params;
    }
    joins += goods.sql + QLatin1Char(' ') + gifts.sql;
    params << goods.params << gifts.params;
    QString staff;
    // A staffKey of "-1" means all staff. The condition belongs to the WHERE after the joins, so
    // its value is appended last.
    if (s.staffKey != QLatin1String("-1")) {
        staff = QStringLiteral(" AND u.u_sn = ?");
        params << s.staffKey;
    }
    s.params = params;
    // The first arg call fills nine placeholders and the second the remaining seven. The select
    // around this text derives the figures: xssfje 700, thsfje -50, skje 200 and yskje 50 give
    // sfje 800. With 300 of turnover on goods that have their own commission and u_tc 5, the
    // general part of tcje is (800 - 300) * 5 * 0.01 = 25, to which xstca, xstcb and xstcc are
    // added and from which the gift parts are taken.
    const QString base =
        QStringLiteral(
            "SELECT u.u_sn, u.u_name, %1 AS u_tc, %2 AS yfje, %3 AS xssfje, %4 AS wfje3, %5 AS thje, "
            "%6 AS thsfje, %7 AS skje, %8 AS yskje, %9 AS xstcjea, %10 AS xstca, %11 AS xstcjeb, %12 AS "
            "xstcb, "
            "%13 AS xstcjec, %14 AS xstcc, %15 AS zptca, %16 AS zptcb FROM jxc_user u ")
            .arg(zero("u.u_tc"), zero("s.yfje"), zero("s.xssfje"), zero("s.wfje3"), zero("t.thje"),
                 zero("t.thsfje"), zero("k.skje"), zero("k.yskje"), zero("l.xstcjea"))
            .arg(zero("l.xstca"), zero("l.xstcjeb"), zero("l.xstcb"), zero("l.xstcjec"), zero("l.xstcc"),
                 zero("z.zptca"), zero("z.zptcb")) +
        joins + QStringLiteral(" WHERE COALESCE(u.u_name, '') <> ''") + staff;
    // The shown figures are expressions over the sums, unrounded, so sorting and footers stay in SQL.
    return QStringLiteral(
               "SELECT * FROM (SELECT b.u_sn, b.u_name, b.u_tc, b.yfje, b.thje, b.yfje - b.thje AS hjje, "
               "b.xssfje + b.thsfje + b.skje - b.yskje AS sfje, b.yskje + b.wfje3 - b.skje AS wfje, "
               "(b.xssfje + b.thsfje + b.skje - b.yskje - b.xstcjea - b.xstcjeb - b.xstcjec) * b.u_tc * 0.01 "
               "+ b.xstca + b.xstcb + b.xstcc - b.zptca - b.zptcb AS tcje FROM (") +
           base + QStringLiteral(") b) x ORDER BY u_sn");
}

// Takes the salesman from staffSn, not from s.staffKey, so the lower grid follows the chosen row.
// For example, sales of 500 with 300 paid, returns of 100 fully refunded and 50 collected later
// give hjje 400, sfje 300 - 100 + 50 = 250 and wfje 400 - 200 - 50 = 150.
QString Customers(ReportSearch& s, const QString& staffSn) {
    std::vector<Piece> pieces = sums(s, true, staffSn);
    QString joins;
    DBO::Params params;
    for (Piece& p : pieces) {
        // Grouped per customer, the pieces are joined to the member's key here, where
        // Performance() appends u.u_sn.
        joins += p.sql + QStringLiteral("h.hy_sn ");
        params << p.params;
    }
    s.params = params;
    // As the performance rows, with the refunds counted positive here. The documents name members, so
    // every member is a row, those without business with zeros. What is open is what was sold less what
    // came back: a return's refund still owed lowers it, as it lowers the sum sold.
    return QStringLiteral(
               "SELECT * FROM (SELECT b.kh_sn, b.kh_name, b.yfje - b.thje AS hjje, "
               "b.sfje3 - b.thsfje + b.skje - b.yskje AS sfje, "
               "(b.yfje - b.thje + b.yskje) - (b.sfje3 - b.thsfje) - b.skje AS wfje FROM ("
               "SELECT h.id, h.hy_sn AS kh_sn, h.hy_name AS kh_name, %1 AS yfje, %2 AS sfje3, %3 AS thje, "
               "-%4 AS thsfje, %5 AS skje, %6 AS yskje FROM jxc_hyxx h ")
               .arg(zero("s.yfje"), zero("s.xssfje"), zero("t.thje"), zero("t.thsfje"), zero("k.skje"),
                    zero("k.yskje")) +
           joins + QStringLiteral(") b) x ORDER BY kh_sn");
}

}  // namespace YwyxstjSql

namespace {

// Filled into the staff boxes and compared in salesman() and in the goods page's line query. A
// different spelling in one place would turn "all" into a search for a person of that name.
const QString kAllStaff = QStringLiteral("所有员工");

GridColumn ywyMoney(const char* field, const char* caption, int width = 80) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00"),
                              width);
}
GridColumn ywyQty(const char* field, const char* caption) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), {}, 70);
}

// The figures of a ledger line: cost, price, quantity, amounts and tax.
std::vector<GridColumn> ywyFigures(const char* cbj, const char* dj, const char* sl, const char* zcb,
                                   const char* je, const char* tax, const char* taxdj, const char* taxje,
                                   const char* zje) {
    // Unit prices and the tax rate have no sum, because adding them over rows gives no useful
    // figure; quantities and amounts do.
    return {ywyMoney(cbj, "成本价"),          ywyMoney(dj, "单价"),
            ywyQty(sl, "数量").sum(),         ywyMoney(zcb, "总成本").sum(),
            ywyMoney(je, "金额").sum(),       GridColumn::number(tax, "税率", QStringLiteral("0.00"), 50),
            ywyMoney(taxdj, "含税单价"),      ywyMoney(taxje, "税额").sum(),
            ywyMoney(zje, "总金额", 90).sum()};
}

// Lets the column lists be written as literal parts around the shared ywyFigures block, kept in
// the order given.
std::vector<GridColumn> concat(std::initializer_list<std::vector<GridColumn>> parts) {
    std::vector<GridColumn> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Called while the window's base class is still waiting for its arguments, so self is captured for
// later and not used yet. The goods page is a copy of the documents page and the lines page a copy
// of the goods page; a setting made on an earlier one carries over unless it is set again.
ListSpec ywySpec(TF_Ywyxstj* self) {
    ReportPage docs;
    docs.name = QStringLiteral("TabSheet1");
    docs.title = QStringLiteral("销售单据表");
    docs.periodLabel = QStringLiteral("销售日期：");
    docs.periodNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")};
    docs.queryName = QStringLiteral("btnSearch1");
    docs.queryCaption = QStringLiteral("统计(F2)");
    docs.staffLabel = QStringLiteral("业务员名称：");
    docs.staffAll = kAllStaff;
    docs.staffFlag = QStringLiteral("u_xs");
    docs.keyField = QStringLiteral("djh");
    docs.columns = {GridColumn::text("djh", "单据号", 120).count(QStringLiteral("记录数：")),
                    GridColumn::text("rq", "开单日期", 150),
                    GridColumn::text("uname", "业务员", 70),
                    GridColumn::text("ckname", "仓库名称", 80),
                    GridColumn::text("fktype", "单据说明", 70),
                    ywyMoney("yfje", "应付金额").sum(),
                    ywyMoney("sfje", "实付金额").sum(),
                    ywyMoney("lr", "毛利").sum(),
                    GridColumn::number("lrl", "毛利率(%)", QStringLiteral("0.00"), 80),
                    GridColumn::text("aname", "操作员", 70),
                    GridColumn::text("khname", "客户名称", 120),
                    GridColumn::text("dnote", "备注", 140),
                    GridColumn::hidden("khsn")};
    docs.statement = [self](ReportSearch& s) { return self->documents(s); };
    docs.lines.gridName = QStringLiteral("cxGrid11");
    docs.lines.columns =
        concat({{GridColumn::text("g_sn", "商品编号", 90).count(QStringLiteral("记录数：")),
                 GridColumn::text("g_name", "商品名称", 140), GridColumn::text("dw_name", "单位", 45)},
                ywyFigures("cbj", "dj", "sl", "zcb", "je", "tax", "taxdj", "taxje", "zje"),
                {GridColumn::text("gg_name", "规格型号", 80), GridColumn::text("color_name", "颜色", 60)}});
    // The lines come from the ledger by document number, so sales and returns need no separate
    // statement. The left join keeps a line whose goods record is gone; just gg_name is then
    // blank, as the other names are taken from the ledger.
    docs.lines.statement = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = rows.text(row, QStringLiteral("djh")) + QStringLiteral("  ") +
                  rows.text(row, QStringLiteral("uname")) + QStringLiteral("  ") +
                  rows.text(row, QStringLiteral("khname"));
        s.params = {rows.text(row, QStringLiteral("djh"))};
        return QStringLiteral(
            "SELECT a.id, a.g_sn, a.gl_sl AS sl, a.gl_dj AS dj, a.gl_zje AS zje, a.gl_tax AS tax, a.gl_je AS "
            "je, "
            "a.gl_taxdj AS taxdj, a.gl_taxje AS taxje, a.g_name, a.dw_name, g.gg_name, a.color_name, "
            "a.gl_cbj AS cbj, a.gl_zcb AS zcb FROM jxc_goodslist a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn "
            "WHERE a.gl_djh = ? ORDER BY a.id");
    };
    docs.lines.height = StatsLowerPanelHeight;
    // Printing needs both rights, since the pages carry cost and sale prices. The two pages copied
    // from this one inherit the rule.
    docs.printRight = [] { return Comm::canSeeCost && Comm::canSeeSalePrice; };
    // The heading starts with the text of the staff box, so the entry for all staff yields
    // "所有员工销售明细单据表".
    docs.builtInReport = [self](const DataGrid& grid) {
        ListReport::Data d =
            ListReport::FromFields(grid, self->pageStaff(0)->currentText() + QStringLiteral("销售明细单据表"),
                                   {QStringLiteral("统计日期：[date1] 至 [date2]")},
                                   {{QStringLiteral("业务员"), QStringLiteral("uname")},
                                    {QStringLiteral("单据号"), QStringLiteral("djh")},
                                    {QStringLiteral("开单日期"), QStringLiteral("rq")},
                                    {QStringLiteral("仓库名称"), QStringLiteral("ckname")},
                                    {QStringLiteral("单据说明"), QStringLiteral("fktype")},
                                    {QStringLiteral("应付金额"), QStringLiteral("yfje"), true},
                                    {QStringLiteral("实付金额"), QStringLiteral("sfje"), true},
                                    {QStringLiteral("毛利"), QStringLiteral("lr"), true},
                                    {QStringLiteral("客户名称"), QStringLiteral("khname")},
                                    {QStringLiteral("备注"), QStringLiteral("dnote")}});
        // Grouped by salesman: the rows in his order, each group opened by his name.
        std::stable_sort(d.rows.begin(), d.rows.end(),
                         [](const QStringList& a, const QStringList& b) { return a.at(0) < b.at(0); });
        // Column 0 is uname, the first field listed above and the one the sort compares; the three
        // have to change together. As the sort is stable, the documents of one salesman keep the
        // order they had in the grid.
        d.groupColumn = 0;
        d.footerLines = {QStringLiteral("应付金额合计：") + grid.footerText(QStringLiteral("yfje")) +
                         QStringLiteral("    实付金额合计：") + grid.footerText(QStringLiteral("sfje"))};
        return d;
    };

    // Takes over the period, staff box, query button and print right; title, key, columns,
    // statements and report are replaced below.
    ReportPage goods = docs;
    goods.name = QStringLiteral("TabSheet2");
    goods.title = QStringLiteral("销售商品汇总");
    goods.keyField = QStringLiteral("g_sn");
    goods.columns = {GridColumn::text("g_sn", "商品编号", 90).footerText(QStringLiteral("记录数：")),
                     GridColumn::text("g_name", "商品名称", 140).count({}),
                     GridColumn::text("dw_name", "单位", 45),
                     ywyQty("sl", "销售数量").sum(),
                     ywyMoney("je", "金额").sum(),
                     ywyMoney("taxje", "税额").sum(),
                     ywyMoney("zje", "销售总金额", 90).sum(),
                     ywyMoney("lr", "毛利").sum(),
                     ywyQty("g_kc", "库存数量").sum(),
                     GridColumn::text("gg_name", "规格型号", 80),
                     GridColumn::text("color_name", "颜色", 60),
                     GridColumn::text("g_bz", "备注", 120)};
    goods.statement = [self](ReportSearch& s) { return self->goods(s); };
    goods.lines.gridName = QStringLiteral("cxGrid21");
    goods.lines.columns =
        concat({{GridColumn::text("gl_djh", "单据号", 120).count(QStringLiteral("记录数：")),
                 GridColumn::text("gl_kdrq", "开单日期", 140), GridColumn::text("dw_name", "单位", 45)},
                ywyFigures("gl_cbj", "gl_dj", "gl_sl", "gl_zcb", "gl_je", "gl_tax", "gl_taxdj", "gl_taxje",
                           "gl_zje"),
                {ywyMoney("gl_lr", "毛利").sum(), GridColumn::text("gg_name", "规格型号", 80),
                 GridColumn::text("color_name", "颜色", 60), GridColumn::text("ghs_name", "客户名称", 120)}});
    // Lists the ledger rows behind one goods total. Flags, period, warehouses and salesman are the
    // same as in goods(), so that the lines add up to the row above; a condition changed in one
    // place must be changed in the other.
    goods.lines.statement = [self](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = QStringLiteral("商品销售明细：") + rows.text(row, QStringLiteral("g_name"));
        s.where(QStringLiteral("a.g_sn = ?"), {rows.text(row, QStringLiteral("g_sn"))})
            .where(QStringLiteral("a.gl_flag IN ('xs', 'xt')"))
            .period(QStringLiteral("a.gl_kdrq"))
            .binding(QStringLiteral("c"));
        // An empty box and the entry for all staff both mean no condition, the same rule as in
        // salesman().
        if (!self->pageStaff(0)->currentText().isEmpty() && self->pageStaff(0)->currentText() != kAllStaff)
            s.where(QStringLiteral("a.u_name = ?"), {self->pageStaff(0)->currentText()});
        return QStringLiteral("SELECT a.* FROM jxc_goodslist a JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn ") +
               s.whereClause() + QStringLiteral(" ORDER BY a.gl_djh, a.id");
    };
    goods.builtInReport = [self](const DataGrid& grid) {
        ListReport::Data d =
            ListReport::FromFields(grid, self->pageStaff(0)->currentText() + QStringLiteral("商品销售汇总表"),
                                   {QStringLiteral("统计日期：[date1] 至 [date2]")},
                                   {{QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                                    {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                                    {QStringLiteral("单位"), QStringLiteral("dw_name")},
                                    {QStringLiteral("数量"), QStringLiteral("sl"), true},
                                    {QStringLiteral("总金额"), QStringLiteral("zje"), true},
                                    {QStringLiteral("库存数量"), QStringLiteral("g_kc"), true},
                                    {QStringLiteral("规格型号"), QStringLiteral("gg_name")},
                                    {QStringLiteral("颜色"), QStringLiteral("color_name")}});
        // One entry per report field, in the order of the list above: sl is the fourth field and
        // zje the fifth, so their totals stand at those places and the rest stay empty. A field
        // added above needs an entry here.
        d.footer = {QStringLiteral("合计"),
                    {},
                    {},
                    grid.footerText(QStringLiteral("sl")),
                    grid.footerText(QStringLiteral("zje")),
                    {},
                    {},
                    {}};
        d.footerLines = {QStringLiteral("记录数：[Line#]")};
        return d;
    };

    ReportPage lines = goods;
    lines.name = QStringLiteral("TabSheet3");
    lines.title = QStringLiteral("销售商品明细");
    lines.keyField = QStringLiteral("id");
    // Without this the lower grid copied from the goods page would remain, and its query reads a
    // goods row that this page does not have.
    lines.lines = {};
    lines.columns = concat(
        {{GridColumn::text("gl_djh", "单据号", 120).count(QStringLiteral("记录数：")),
          GridColumn::text("gl_kdrq", "销售日期", 140), GridColumn::text("g_sn", "商品编号", 90),
          GridColumn::text("g_name", "商品名称", 140), GridColumn::text("dw_name", "单位", 45)},
         ywyFigures("gl_cbj", "gl_dj", "gl_sl", "gl_zcb", "gl_je", "gl_tax", "gl_taxdj", "gl_taxje",
                    "gl_zje"),
         {ywyMoney("gl_lr", "毛利").sum(), GridColumn::number("lrl", "毛利率(%)", QStringLiteral("0.00"), 80),
          GridColumn::text("gg_name", "规格型号", 80), GridColumn::text("ghs_name", "客户名称", 120)}});
    lines.statement = [self](ReportSearch& s) { return self->ledgerLines(s); };
    lines.builtInReport = [self](const DataGrid& grid) {
        ListReport::Data d =
            ListReport::FromFields(grid, self->pageStaff(0)->currentText() + QStringLiteral("商品销售明细表"),
                                   {QStringLiteral("统计日期：[date1] 至 [date2]")},
                                   {{QStringLiteral("开单日期"), QStringLiteral("gl_kdrq")},
                                    {QStringLiteral("销售单号"), QStringLiteral("gl_djh")},
                                    {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                                    {QStringLiteral("单位"), QStringLiteral("dw_name")},
                                    {QStringLiteral("规格型号"), QStringLiteral("gg_name")},
                                    {QStringLiteral("颜色"), QStringLiteral("color_name")},
                                    {QStringLiteral("单价"), QStringLiteral("gl_dj"), true},
                                    {QStringLiteral("数量"), QStringLiteral("gl_sl"), true},
                                    {QStringLiteral("总金额"), QStringLiteral("gl_zje"), true}});
        // Again one entry per field: six blanks after the caption bring the quantity total under
        // the eighth column and the amount under the ninth.
        d.footer = {QStringLiteral("合计"),
                    {},
                    {},
                    {},
                    {},
                    {},
                    {},
                    grid.footerText(QStringLiteral("gl_sl")),
                    grid.footerText(QStringLiteral("gl_zje"))};
        d.footerLines = {QStringLiteral("记录数：[Line#]")};
        return d;
    };

    // Starts from an empty page instead of a copy, since it has its own period and staff box
    // beside the filters shared by the other three. Settings such as the print right do not carry
    // over.
    ReportPage perf;
    perf.name = QStringLiteral("TabSheet4");
    perf.title = QStringLiteral("业务员业绩统计");
    perf.ownFilters = true;
    perf.resetOnShow = true;
    perf.periodLabel = QStringLiteral("统计日期：");
    perf.periodNames = {QStringLiteral("tdate21"), QStringLiteral("tdate22"), QStringLiteral("btnMenu2")};
    perf.queryName = QStringLiteral("btnSearch2");
    perf.queryCaption = QStringLiteral("统计(F2)");
    perf.staffLabel = QStringLiteral("业务员名称：");
    perf.staffAll = kAllStaff;
    perf.staffFlag = QStringLiteral("u_xs");
    perf.keyField = QStringLiteral("u_sn");
    const QString red = QStringLiteral("red");
    const QString trade = QStringLiteral("销售商品往来金额"), settled = QStringLiteral("结账金额"),
                  commission = QStringLiteral("员工提成");
    perf.columns = {
        GridColumn::text("u_name", "业务员名称", 100).count(QStringLiteral("业务员数量:")).inBand(" "),
        ywyMoney("yfje", "销售金额", 90).sum().footerIn(red).inBand(trade),
        ywyMoney("thje", "退货金额", 90).sum().footerIn(red).inBand(trade),
        ywyMoney("hjje", "合计金额", 90).sum().footerIn(red).inBand(trade),
        ywyMoney("sfje", "已回收金额", 90).sum().footerIn(red).inBand(settled),
        ywyMoney("wfje", "未回收金额", 90).sum().footerIn(red).inBand(settled),
        GridColumn::number("u_tc", "提成比例", QStringLiteral("0.00"), 70).inBand(commission),
        ywyMoney("tcje", "提成金额", 90).sum().footerIn(red).inBand(commission),
        GridColumn::hidden("u_sn")};
    // A plain function with no access to the window: it works from the ReportSearch alone, so the
    // customer, warehouse and kind filters have no effect on this page.
    perf.statement = YwyxstjSql::Performance;
    perf.lines.gridName = QStringLiteral("cxGrid5");
    perf.lines.columns = {GridColumn::text("kh_name", "客户名称", 160).count(QStringLiteral("客户合计：")),
                          ywyMoney("hjje", "销售合计金额", 100).sum(),
                          ywyMoney("sfje", "已回收金额", 100).sum(),
                          ywyMoney("wfje", "未回收金额", 100).sum()};
    // u_sn is a hidden column of the upper grid, carried so that the chosen row can name its
    // salesman by key and not by a name that might occur twice.
    perf.lines.statement = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = QStringLiteral("各客户业务金额明细：") + rows.text(row, QStringLiteral("u_name"));
        return YwyxstjSql::Customers(s, rows.text(row, QStringLiteral("u_sn")));
    };
    perf.lines.height = StatsLowerPanelHeight;
    perf.builtInReport = [](const DataGrid& grid) {
        ListReport::Data d = ListReport::FromFields(
            grid, QStringLiteral("业务员业绩统计"), {QStringLiteral("统计日期：[date1] 至 [date2]")},
            {{QStringLiteral("业务员名称"), QStringLiteral("u_name")},
             {QStringLiteral("销售金额"), QStringLiteral("yfje"), true},
             {QStringLiteral("退货金额"), QStringLiteral("thje"), true},
             {QStringLiteral("合计金额"), QStringLiteral("hjje"), true},
             {QStringLiteral("已收回金额"), QStringLiteral("sfje"), true},
             {QStringLiteral("未收回金额"), QStringLiteral("wfje"), true},
             {QStringLiteral("提成比例"), QStringLiteral("u_tc"), true},
             {QStringLiteral("提成金额"), QStringLiteral("tcje"), true}});
        // Caption, five totals, a blank under the commission rate, then the commission total:
        // eight entries for eight fields. A rate has no meaningful total.
        d.footer = {QStringLiteral("合计")};
        for (const char* f : {"yfje", "thje", "hjje", "sfje", "wfje"})
            d.footer << grid.footerText(QString::fromLatin1(f));
        d.footer << QString() << grid.footerText(QStringLiteral("tcje"));
        return d;
    };

    ListSpec l;
    l.className = QStringLiteral("TF_Ywyxstj");
    l.title = QStringLiteral("业务员销售统计");
    l.size = QSize(1120, 660);
    l.pages = {docs, goods, lines, perf};
    l.sharedFilters = true;
    ListAction exportRows = ListAction::custom(
        QStringLiteral("itemExport"), {}, QStringLiteral("导出为Excel(&E)"),
        [self] { ExportGridToXlsx(*self->grid()); }, true);
    // The menu entry is enabled on the performance page alone. The lower grid of the goods page
    // has its own menu, attached in the constructor.
    exportRows.menuEnabled = [self] { return self->currentPage() == TF_Ywyxstj::Performance; };
    l.actions = {
        ListAction::custom(QStringLiteral("btn_Search1"), QStringLiteral("查询"), {},
                           [self] { self->btn_Search1Click(); }),
        ListAction::custom(QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {},
                           [self] { self->btn_ChaKanClick(); }),
        ListAction::of(ListAction::Kind::Print, QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}),
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
        exportRows,
    };
    return l;
}

// Describes the filter dialog: a member as the party, a warehouse and a document kind.
// btn_Search1Click reads the two combo boxes back by their object names, so comCk and comDj must
// stay the same there.
StatsFilterSetup ywyFilterSetup() {
    StatsFilterSetup s;
    s.className = QStringLiteral("TF_Ywyxstj_Cx");
    s.title = QStringLiteral("查询");
    s.partyLabel = QStringLiteral("客户名称：");
    s.partyField = QStringLiteral("tKh");
    s.partyPanel = QStringLiteral("RzPanel_Kh");
    // The documents' party is a member.
    s.partySql = Comm::MemberPartiesSql();
    s.partyColumns = Comm::MemberPartyColumns();
    s.partySearch = Comm::MemberPartySearch();
    s.snField = QStringLiteral("kh_sn");
    s.nameField = QStringLiteral("kh_name");
    // Points at the shared customer key, which documents() and ledgerLines() read when they build
    // their conditions.
    s.slot = &Comm::argKhSn;
    s.partyFirst = false;
    // The item texts double as values: btn_Search1Click stores the chosen text, and the statements
    // compare it with "销售单" and "退货单". Rewording an item here without changing them makes the
    // filter fall back to all kinds.
    s.combos = {
        {QStringLiteral("comCk"), QStringLiteral("仓库名称："), Comm::FillOperatorWarehouseCombo},
        {QStringLiteral("comDj"), QStringLiteral("单据类型："),
         FixedItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")})}};
    return s;
}

}  // namespace

// A separate type for Kept, so this window has its own dialog, whose last choices stay in place
// between uses.
class TF_Ywyxstj_Cx : public StatsFilterDialog {
public:
    explicit TF_Ywyxstj_Cx(QWidget* parent = nullptr) : StatsFilterDialog(ywyFilterSetup(), parent) {}
};

TF_Ywyxstj* F_Ywyxstj() { return Kept<TF_Ywyxstj>::get(); }

StatsFilterDialog* TF_Ywyxstj::filterDialog() { return Kept<TF_Ywyxstj_Cx>::get(); }

// The base constructor has built the pages from the spec by the time the body runs, so their
// layouts can be extended here. tGoods, the radio buttons and the chart are not there before that,
// and callbacks that read them must not run earlier.
TF_Ywyxstj::TF_Ywyxstj(QWidget* parent) : ListWindow(ywySpec(this), parent) {
    // "商品相关信息：" stands on the ledger-lines page alone.
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("商品相关信息："), pageWidget(Lines)));
    tGoods = new QLineEdit(pageWidget(Lines));
    tGoods->setObjectName(QStringLiteral("tGoods"));
    tGoods->setMinimumWidth(180);
    bar->addWidget(tGoods);
    bar->addStretch();
    pageLayout(Lines)->insertLayout(0, bar);
    Guarded::connect(tGoods, &QLineEdit::returnPressed, this, [this] { searchPage(Lines); });

    // "表格显示" / "图形显示" on the performance page.
    QWidget* host = pageWidget(Performance);
    auto* choice = new QHBoxLayout;
    rBg = new QRadioButton(QStringLiteral("表格显示"), host);
    rBg->setObjectName(QStringLiteral("rBg"));
    rTb = new QRadioButton(QStringLiteral("图形显示"), host);
    rTb->setObjectName(QStringLiteral("rTb"));
    // The group makes the two buttons exclude each other regardless of other radio buttons placed
    // on the same page.
    auto* group = new QButtonGroup(host);
    group->addButton(rBg);
    group->addButton(rTb);
    rBg->setChecked(true);
    choice->addWidget(rBg);
    choice->addWidget(rTb);
    choice->addStretch();
    pageLayout(Performance)->insertLayout(1, choice);
    m_chart = new QChart;
    m_chart->setTitle(QStringLiteral("员工销售额分析"));
    // The view takes ownership of the chart, which is why the chart is created without a parent.
    m_chartView = new QChartView(m_chart, host);
    m_chartView->setObjectName(QStringLiteral("DBChart1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->hide();
    pageLayout(Performance)->addWidget(m_chartView, 1);
    // Connected to clicked, which a user's click emits and setChecked does not. Code that switches
    // a button itself must therefore call the handler too.
    Guarded::connect(rBg, &QRadioButton::clicked, this, &TF_Ywyxstj::rBgClick);
    Guarded::connect(rTb, &QRadioButton::clicked, this, &TF_Ywyxstj::rTbClick);
    // The chart is drawn from the model's rows, so it has to wait until a search has filled them.
    // rTbClick relies on this and just starts the search.
    Guarded::connect(this, &ListWindow::pageSearched, this, [this](int page) {
        if (page == Performance && rTb->isChecked()) setChartValue();
    });
    // Showing the page goes back to the table if the chart was chosen last. The explicit
    // rBgClick() is needed because setChecked does not emit clicked; it swaps the widgets and
    // searches.
    Guarded::connect(this, &ListWindow::pageShown, this, [this](int page) {
        if (page == Performance && !rBg->isChecked()) {
            rBg->setChecked(true);
            rBgClick();
        }
    });
    Guarded::connect(pageGrid(Documents), &DataGrid::rowActivated, this, [this] { btn_ChaKanClick(); });
    Guarded::connect(pageLinesGrid(Goods), &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { exportMenu(pageLinesGrid(Goods), at); });
}

// Both filters are cleared before the base call, so anything it runs already sees no customer and
// no goods text.
void TF_Ywyxstj::FormActivate() {
    // The customer picked in the filter counts until the window is opened again.
    Comm::argKhSn.clear();
    tGoods->clear();
    ListWindow::FormActivate();
}

// The rights and the tax setting are read again here, so a change made since the last activation
// takes effect without a new window.
void TF_Ywyxstj::activated() {
    takeHandedOverStaff(Documents);
    applyColumnRules();
}

// Reads the Documents box for the goods and ledger pages as well, as these share it. An empty
// result means that no salesman condition is added.
QString TF_Ywyxstj::salesman() const {
    const QString text = pageStaff(Documents)->currentText();
    return text == kAllStaff ? QString() : text;
}

// Joins the ledger with the head tables of sales and returns and unites the two. Which head table
// a number is found in decides whether the row counts as a sale or a return; the ledger's own flag
// is not tested.
QString TF_Ywyxstj::documents(ReportSearch& s) const {
    const auto branch = [&s](const char* head, const char* due, const char* paid, const char* note,
                             const char* kind, DBO::Params& params) {
        ReportSearch inner;
        inner.from = s.from;
        inner.end = s.end;
        inner.period(QStringLiteral("a.gl_kdrq")).binding(QStringLiteral("c"));
        params << inner.params;
        // The head is repeated for each ledger line of a document, so its amounts are taken with
        // MAX and the profit with SUM. Three lines under a head of 90 give yfje 90, where SUM
        // would give 270, and profits of 5, 10 and 15 give lr 30. All six placeholders are filled
        // in one arg call, so a percent sign inside the inserted margin expression is not mistaken
        // for another placeholder.
        return QStringLiteral(
                   "SELECT a.gl_djh AS djh, MAX(a.ghs_sn) AS khsn, MAX(a.ghs_name) AS khname, "
                   "MAX(a.gl_kdrq) AS rq, MAX(b.%1) AS yfje, MAX(b.%2) AS sfje, SUM(a.gl_lr) AS lr, "
                   "%3 AS lrl, '%4' AS fktype, MAX(a.u_name) AS uname, MAX(b.%5) AS dnote, "
                   "MAX(a.a_name) AS aname, MAX(c.ck_name) AS ckname FROM jxc_goodslist a "
                   "JOIN %6 b ON b.gl_djh = a.gl_djh JOIN jxc_ckxx c ON c.ck_sn = b.ck_sn ")
                   .arg(QString::fromLatin1(due), QString::fromLatin1(paid),
                        DBO::Dialect::MarginRate(QStringLiteral("SUM(a.gl_lr)"),
                                                 QStringLiteral("MAX(b.%1)").arg(QString::fromLatin1(due))),
                        QString::fromUtf8(kind), QString::fromLatin1(note), QString::fromLatin1(head)) +
               inner.whereClause() + QStringLiteral(" GROUP BY a.gl_djh");
    };
    DBO::Params params;
    // Separate statements fix the order in which the two halves add their values to params: sales
    // first, then returns, as in the union.
    const QString sales = branch("jxc_lsxsd", "ls_yfje", "ls_sfje", "ls_note", "销售付款", params);
    const QString returns = branch("jxc_xsthd", "th_yfje", "th_sfje", "th_note", "退货支出", params);
    // Applied to the united rows, so the conditions use result columns such as uname and ckname.
    // The warehouse is matched by name, because that is what the filter keeps.
    ReportSearch outer;
    if (!salesman().isEmpty()) outer.where(QStringLiteral("uname = ?"), {salesman()});
    if (!Comm::argKhSn.isEmpty()) outer.where(QStringLiteral("khsn = ?"), {Comm::argKhSn});
    if (!filterWarehouse.isEmpty()) outer.where(QStringLiteral("ckname = ?"), {filterWarehouse});
    if (filterKind == QStringLiteral("销售单")) outer.where(QStringLiteral("djh LIKE 'XS%'"));
    if (filterKind == QStringLiteral("退货单")) outer.where(QStringLiteral("djh LIKE 'XT%'"));
    // The values of both halves come before those of the outer conditions, as their text does.
    // Former contents of s.params are dropped.
    s.params = params + outer.params;
    return QStringLiteral("SELECT * FROM (") + sales + QStringLiteral(" UNION ALL ") + returns +
           QStringLiteral(") x ") + outer.whereClause() + QStringLiteral(" ORDER BY rq DESC, djh DESC");
}

// Totals the ledger per goods for period, warehouses and salesman. The dialog's customer,
// warehouse and kind are not read, in line with btn_Search1Click, which does nothing on this page.
QString TF_Ywyxstj::goods(ReportSearch& s) const {
    s.where(QStringLiteral("a.gl_flag IN ('xs', 'xt')"))
        .period(QStringLiteral("a.gl_kdrq"))
        .binding(QStringLiteral("y"));
    if (!salesman().isEmpty()) s.where(QStringLiteral("a.u_name = ?"), {salesman()});
    // The totals are formed first and the goods record is joined afterwards, so the grouping needs
    // g_sn alone. g_kc comes from that record and not from the summed rows, so it does not change
    // with the period. The warehouse has the alias y, which is the one passed to binding() above.
    return QStringLiteral(
               "SELECT x.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz, g.g_kc, x.sl, "
               "x.zje, x.lr, x.je, x.taxje FROM (SELECT a.g_sn, SUM(a.gl_sl) AS sl, SUM(a.gl_zje) AS zje, "
               "SUM(a.gl_lr) AS lr, SUM(a.gl_je) AS je, SUM(a.gl_taxje) AS taxje FROM jxc_goodslist a "
               "JOIN jxc_ckxx y ON y.ck_sn = a.ck_sn ") +
           s.whereClause() +
           QStringLiteral(" GROUP BY a.g_sn) x JOIN jxc_goods g ON g.g_sn = x.g_sn ORDER BY x.g_sn");
}

// Adds its conditions directly to s, so values and placeholders stay in step without a separate
// list. Unlike documents(), it tells sales from returns by the ledger's flag and not by the prefix
// of the number.
QString TF_Ywyxstj::ledgerLines(ReportSearch& s) const {
    // Kinds compared without regard to case, as the ledger may hold either.
    if (filterKind == QStringLiteral("销售单"))
        s.where(QStringLiteral("lower(a.gl_flag) = 'xs'"));
    else if (filterKind == QStringLiteral("退货单"))
        s.where(QStringLiteral("lower(a.gl_flag) = 'xt'"));
    else
        s.where(QStringLiteral("lower(a.gl_flag) IN ('xs', 'xt')"));
    s.period(QStringLiteral("a.gl_kdrq")).binding(QStringLiteral("c"));
    if (!salesman().isEmpty()) s.where(QStringLiteral("a.u_name = ?"), {salesman()});
    if (!Comm::argKhSn.isEmpty()) s.where(QStringLiteral("a.ghs_sn = ?"), {Comm::argKhSn});
    if (!filterWarehouse.isEmpty()) s.where(QStringLiteral("a.ck_name = ?"), {filterWarehouse});
    // The text of the goods box is trimmed, passed through SanitizeInput and searched in number,
    // g_jm and name. The columns carry the alias a because the statement joins a second table.
    s.keyword({QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name")},
              Comm::SanitizeInput(tGoods->text().trimmed()));
    // The margin is worked out per line against gl_je, while documents() sets the summed profit
    // against the amount due of the whole document. Date, number and a.id together give a fixed
    // order.
    return QStringLiteral("SELECT a.*, ") +
           DBO::Dialect::MarginRate(QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_je")) +
           QStringLiteral(" AS lrl FROM jxc_goodslist a JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY a.gl_kdrq DESC, a.gl_djh, a.id");
}

void TF_Ywyxstj::btn_Search1Click() {
    // The filter serves the documents and the ledger lines.
    if (currentPage() != Documents && currentPage() != Lines) return;
    // Clears a "1" left by another dialog, which would otherwise make a cancelled dialog look
    // confirmed.
    Comm::argFlag.clear();
    StatsFilterDialog* dialog = filterDialog();
    Modal::Show(*dialog);
    if (Comm::argFlag != QLatin1String("1")) return;
    Comm::argFlag.clear();
    const QString warehouse = dialog->combo(QStringLiteral("comCk"))->currentText();
    const QString kind = dialog->combo(QStringLiteral("comDj"))->currentText();
    // The entries for all warehouses and all kinds are stored as empty strings, which the
    // statements read as no condition. The dialog is a kept object, so its boxes can still be read
    // after it has closed.
    filterWarehouse = warehouse == QStringLiteral("所有仓库") ? QString() : warehouse;
    filterKind = kind == QStringLiteral("所有单据") ? QString() : kind;
    searchPage(currentPage());
}

// Finds the document number behind the current row, or an empty string when no row is chosen or
// the page has none. On the goods page the number comes from the lower grid, since a goods row
// covers many documents.
QString TF_Ywyxstj::shownNumber() const {
    switch (currentPage()) {
        case Documents: {
            const int row = pageGrid(Documents)->currentRow();
            return row < 0 ? QString() : pageModel(Documents)->text(row, QStringLiteral("djh"));
        }
        case Goods: {
            const int row = pageLinesGrid(Goods)->currentRow();
            return row < 0 ? QString() : pageLinesModel(Goods)->text(row, QStringLiteral("gl_djh"));
        }
        case Lines: {
            const int row = pageGrid(Lines)->currentRow();
            return row < 0 ? QString() : pageModel(Lines)->text(row, QStringLiteral("gl_djh"));
        }
        default:
            return {};
    }
}

void TF_Ywyxstj::btn_ChaKanClick() {
    // On the performance page the button leads to the documents.
    if (currentPage() == Performance) return showPage(Documents);
    const QString number = shownNumber();
    // Lets through sales and return numbers alone. An empty string from shownNumber() has neither
    // prefix, so the case without a chosen row ends here too.
    if (!number.startsWith(QLatin1String("XS")) && !number.startsWith(QLatin1String("XT"))) return;
    Report report;
    // The preview opens only when the document could be prepared.
    if (DocPrint::PrepareSavedDocument(report, number, false)) report.preview(this);
}

// The lower grid is hidden and shown through its parent widget, so whatever stands with it in that
// panel goes along. The new search fills the table for the filters as they now stand.
void TF_Ywyxstj::rBgClick() {
    m_chartView->hide();
    pageGrid(Performance)->show();
    pageLinesGrid(Performance)->parentWidget()->show();
    searchPage(Performance);
}

// Does not draw by itself: the search ends in pageSearched, whose handler sees rTb checked and
// calls setChartValue(). The button is already checked when clicked is emitted.
void TF_Ywyxstj::rTbClick() {
    pageGrid(Performance)->hide();
    pageLinesGrid(Performance)->parentWidget()->hide();
    m_chartView->show();
    searchPage(Performance);
}

// Draws one bar per salesman from the rows of the last search, with yfje as its height: sales
// before returns are taken off. The title is set after drawing, so it holds whatever Draw leaves
// there.
void TF_Ywyxstj::setChartValue() {
    ReportChart::Draw(m_chart, ReportChart::Kind::Bar, pageModel(Performance)->allRows(),
                      QStringLiteral("u_name"), QStringLiteral("yfje"), QStringLiteral("销售额"));
    m_chart->setTitle(QStringLiteral("员工销售额分析"));
}

// popup() returns at once, so the menu must outlive this call; it is made on the heap and deletes
// itself when closed.
void TF_Ywyxstj::exportMenu(DataGrid* grid, const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The row count is checked when the entry is chosen, not when the menu opens. An empty grid
    // exports nothing.
    FormBuilder::menuItem(menu, QStringLiteral("导出为Excel(&E)"), this, [grid] {
        if (grid->totalRowCount() > 0) ExportGridToXlsx(*grid);
    });
    menu->popup(at);
}

// Sets visibility and number formats for all grids from the current rights. The same figure has
// different field names: gl_ fields in the ledger grids, short ones in the document lines and
// totals.
void TF_Ywyxstj::applyColumnRules() {
    const bool cost = Comm::canSeeCost, price = Comm::canSeeSalePrice;
    // The tax columns need the sale price right as well, because they hold the taxed unit price
    // and the amounts, from which a hidden price could be worked out.
    const bool tax = Comm::IsTrue(Comm::csHs) && price;
    const auto show = [](DataGrid* g, std::initializer_list<const char*> fields, bool on) {
        for (const char* f : fields) g->setColumnVisible(QString::fromLatin1(f), on);
    };
    DataGrid* docLines = pageLinesGrid(Documents);
    DataGrid* goodsLines = pageLinesGrid(Goods);
    DataGrid* ledger = pageGrid(Lines);
    show(docLines, {"cbj", "zcb"}, cost);
    show(goodsLines, {"gl_cbj", "gl_zcb"}, cost);
    show(ledger, {"gl_cbj", "gl_zcb"}, cost);
    // Profit needs both rights: whoever knows the price and the profit can work out the cost, so
    // with the cost right missing lr and lrl are hidden too.
    show(pageGrid(Documents), {"lr", "lrl"}, cost && price);
    show(pageGrid(Goods), {"lr"}, cost && price);
    show(goodsLines, {"gl_lr"}, cost && price);
    show(ledger, {"gl_lr", "lrl"}, cost && price);
    show(pageGrid(Documents), {"yfje", "sfje"}, price);
    show(docLines, {"dj", "zje"}, price);
    show(goodsLines, {"gl_dj", "gl_zje"}, price);
    show(ledger, {"gl_dj", "gl_zje"}, price);
    show(pageGrid(Goods), {"zje"}, price);
    show(docLines, {"tax", "taxdj", "je", "taxje"}, tax);
    show(goodsLines, {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"}, tax);
    show(ledger, {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"}, tax);
    show(pageGrid(Goods), {"je", "taxje"}, tax);
    Comm::ApplyNumberFormats(pageGrid(Documents), {"yfje", "sfje", "lr"}, {});
    Comm::ApplyNumberFormats(docLines, {"cbj", "dj", "zcb", "je", "taxdj", "taxje", "zje"}, {"sl"});
    Comm::ApplyNumberFormats(pageGrid(Goods), {"je", "taxje", "zje", "lr"}, {"sl", "g_kc"});
    // These two grids use the same ledger field names and can share one list; a ledger amount
    // added to one column set should be added here.
    for (DataGrid* g : {goodsLines, ledger})
        Comm::ApplyNumberFormats(
            g, {"gl_cbj", "gl_dj", "gl_zcb", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje", "gl_lr"}, {"gl_sl"});
    // u_tc is a rate and is left out of the list, so it keeps the two decimals given in its
    // column.
    Comm::ApplyNumberFormats(pageGrid(Performance), {"yfje", "thje", "hjje", "sfje", "wfje", "tcje"}, {});
    Comm::ApplyNumberFormats(pageLinesGrid(Performance), {"hjje", "sfje", "wfje"}, {});
}

#include "moc_Ywyxstj.cpp"
