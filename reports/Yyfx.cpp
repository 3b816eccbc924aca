/*
 * Builds the business analysis window: a sheet of totals for a period and warehouse, plus a daily
 * and a monthly table that can also be drawn as bar charts. The sheet comes from one statement:
 * the figure list supplies its columns, the source list its one-row subqueries, and the resulting
 * row becomes texts for labels created under the same names. The tables get their statements from
 * member functions named in the page specification, and are searched again whenever their page is
 * entered. Printing the sheet reads its labels and does not query again.
 */
#include "reports/Yyfx.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/database/CommNumbers.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Inventory.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/MenuEntry.h"
#include "kit/MonthRange.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "reports/Spcgtj.h"
#include "reports/Spxsph.h"
#include "reports/Spxstj.h"
#include "reports/StockCost.h"

namespace Yyfx {

namespace {

// A one-row source of the statement: its alias and its statement with the period and warehouse bound.
struct Source {
    // Becomes the subquery's alias in the joined statement, so the expressions in Figures() depend
    // on it: "jh.n" reads the count of source jh, "jhl.sl" a line sum of source jhl.
    QString alias;
    // Holds the markers :from, :end and :wh(column), which SummarySql replaces. The dates must
    // come before the :wh marker, because the values are bound in that order.
    QString sql;
};

// A kind of audited document in the period (on the warehouse): its count, and the sums of its lines.
void documents(std::vector<Source>& out, const QString& alias, const QString& head, const QString& key,
               const QString& status, const QString& date, const QString& warehouse, const QString& lines,
               const QString& lineKey, const QString& sums) {
    // Dates are compared as bounds on both sides, and only rows with status 1 count. The :wh
    // marker carries the column to filter on, since the warehouse column is not the same for each
    // kind of document.
    const QString where = QStringLiteral(" WHERE h.%1 = 1 AND h.%2 >= :from AND h.%2 <= :end :wh(h.%3)")
                              .arg(status, date, warehouse);
    // The count has a source of its own because a join to the lines repeats the head once per
    // line: a document with three lines would count as 3. Without GROUP BY the aggregate gives
    // exactly one row, with n = 0 when nothing matches.
    out.push_back({alias, QStringLiteral("SELECT COUNT(*) AS n FROM %1 h").arg(head) + where});
    // The line sums go under the alias plus "l", so jh gives jhl. With no matching lines the sums
    // are NULL, not 0, and the readers of these columns have to cope with that.
    out.push_back(
        {alias + QLatin1Char('l'),
         QStringLiteral("SELECT %1 FROM %2 h JOIN %3 l ON l.%4 = h.%5").arg(sums, head, lines, lineKey, key) +
             where});
}

// The partner-ledger rows of the period of parties in use: a count of one kind, the sums of a side.
void payments(std::vector<Source>& out, const QString& alias, const QString& type, const QString& kind,
              const QString& parties, const QString& partyKey, const QString& inUse) {
    // The inner join drops ledger rows whose party is not found or fails the in-use condition.
    // That condition names its column through the alias p, so it must be written against p.
    const QString from = QStringLiteral(
                             " FROM jxc_ysyfk k JOIN %1 p ON p.%2 = k.k_ghskh WHERE %3 "
                             "AND k.k_type = '%4' AND k.k_rq >= :from AND k.k_rq <= :end")
                             .arg(parties, partyKey, inUse, type);
    // The kind restricts the count alone. The sums below take every row of the type in the period,
    // so a row of another kind adds to the amounts without adding to the number of documents.
    out.push_back({alias, QStringLiteral("SELECT COUNT(*) AS n") + from +
                              QStringLiteral(" AND k.k_djlx = '") + kind + QLatin1Char('\'')});
    out.push_back(
        {alias + QLatin1Char('s'), QStringLiteral("SELECT SUM(k.k_yfje) AS yf, SUM(k.k_sfje) AS sf") + from});
}

// The list is built once, on the first call, and then shared. Each entry must yield exactly one
// row, because SummarySql cross joins them all: a source with two rows would double the result and
// one with none would empty it.
const std::vector<Source>& sources() {
    static const std::vector<Source> list = [] {
        std::vector<Source> s;
        documents(s, QStringLiteral("jh"), QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"),
                  QStringLiteral("j_status"), QStringLiteral("j_jhrq"), QStringLiteral("ck_sn"),
                  QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"),
                  QStringLiteral("SUM(l.jh_sl) AS sl, SUM(l.jh_zje) AS je"));
        documents(s, QStringLiteral("th"), QStringLiteral("jxc_thd"), QStringLiteral("gl_djh"),
                  QStringLiteral("th_status"), QStringLiteral("th_thrq"), QStringLiteral("ck_sn"),
                  QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"),
                  QStringLiteral("SUM(l.th_sl) AS sl, SUM(l.th_zje) AS je"));
        documents(s, QStringLiteral("ls"), QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"),
                  QStringLiteral("ls_status"), QStringLiteral("ls_xsrq"), QStringLiteral("ck_sn"),
                  QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"),
                  QStringLiteral("SUM(l.ls_sl) AS sl, SUM(l.ls_zje) AS je"));
        documents(s, QStringLiteral("xt"), QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"),
                  QStringLiteral("th_status"), QStringLiteral("th_xsrq"), QStringLiteral("ck_sn"),
                  QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"),
                  QStringLiteral("SUM(l.th_sl) AS sl, SUM(l.th_zje) AS je"));
        // Transfers count on the sending warehouse.
        documents(s, QStringLiteral("db"), QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"),
                  QStringLiteral("db_status"), QStringLiteral("db_dbrq"), QStringLiteral("ck_out"),
                  QStringLiteral("jxc_dbsp"), QStringLiteral("gl_djh"), QStringLiteral("SUM(l.db_sl) AS sl"));
        documents(s, QStringLiteral("bs"), QStringLiteral("jxc_bsd"), QStringLiteral("gl_djh"),
                  QStringLiteral("bs_status"), QStringLiteral("bs_bsrq"), QStringLiteral("ck_sn"),
                  QStringLiteral("jxc_bssp"), QStringLiteral("gl_djh"),
                  QStringLiteral("SUM(l.bs_sl) AS sl, SUM(l.bs_zje) AS je"));
        documents(s, QStringLiteral("by"), QStringLiteral("jxc_byd"), QStringLiteral("gl_djh"),
                  QStringLiteral("by_status"), QStringLiteral("by_byrq"), QStringLiteral("ck_sn"),
                  QStringLiteral("jxc_bysp"), QStringLiteral("gl_djh"),
                  QStringLiteral("SUM(l.by_sl) AS sl, SUM(l.by_zje) AS je"));
        // The stock as it is now, whatever the period.
        s.push_back(
            {QStringLiteral("kc"),
             QStringLiteral("SELECT SUM(k.kc_sl) AS sl, SUM(k.kc_sl * k.kc_cbj) AS je FROM jxc_kcsp k "
                            "JOIN jxc_goods g ON g.g_sn = k.g_sn WHERE COALESCE(g.g_jy, 0) = 0 "
                            "AND k.g_sn <> '00000000' :wh(k.ck_sn)")});
        // Money takes no warehouse.
        payments(s, QStringLiteral("fk"), QStringLiteral("ghs"), QStringLiteral("FK"),
                 QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"),
                 QStringLiteral("COALESCE(p.ghs_forbid, 0) = 0"));
        // The receivable side's parties are the members who bought (the walk-in one included), whose
        // card is in use.
        payments(s, QStringLiteral("sk"), QStringLiteral("kh"), QStringLiteral("SK"),
                 QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"),
                 QStringLiteral("COALESCE(p.hy_status, 0) <> 0"));
        // Both sales kinds come from the goods ledger here, the same 'xs' and 'xt' that
        // dailyStatement counts as selling. This source supplies the cost, the profit and the
        // margin of the last group.
        s.push_back(
            {QStringLiteral("gl"),
             QStringLiteral("SELECT SUM(gl.gl_zcb) AS cb, SUM(gl.gl_lr) AS lr, SUM(gl.gl_zje) AS zje "
                            "FROM jxc_goodslist gl WHERE gl.gl_flag IN ('xs', 'xt') AND gl.gl_kdrq >= :from "
                            "AND gl.gl_kdrq <= :end :wh(gl.ck_sn)")});
        return s;
    }();
    return list;
}

}  // namespace

// The position in this list is the group number: it is what Figure::group refers to, what openLink
// switches on and what the printed sheet takes its group caption from. Inserting or moving an
// entry means changing all three.
const std::vector<Link>& Links() {
    static const std::vector<Link> list = {
        {"采购情况", "lnkCgqk"},     {"销售情况", "lnkXsqk"}, {"库存调拨情况", "lnkKcdb"},
        {"报损报溢情况", "lnkBsby"}, {"库存状况", "lnkKczk"}, {"付款收款情况", "lnkFksk"},
        {"财务分析", "lnkCwfx"},
    };
    return list;
}

// The label of a figure serves as column alias in the statement, key of the text map, object name
// of the value label and name of the print variable, so it must be unique and usable as an SQL
// identifier. The differences wrap each side in COALESCE because a number minus NULL is NULL:
// purchases of 100 without any returns would otherwise show as 0 instead of 100.
const std::vector<Figure>& Figures() {
    static const std::vector<Figure> list = {
        {"采购单数：", "cgds", "jh.n", Shown::Whole, 0},
        {"采购数量：", "cgsl", "jhl.sl", Shown::Number, 0},
        {"采购金额：", "cgje", "jhl.je", Shown::Yuan, 0},
        {"退货单数：", "cgthds", "th.n", Shown::Whole, 0},
        {"退货数量：", "cgthsl", "thl.sl", Shown::Number, 0},
        {"退货金额：", "cgthje", "thl.je", Shown::Yuan, 0},
        {"总数量：", "cgzsl", "COALESCE(jhl.sl, 0) - COALESCE(thl.sl, 0)", Shown::Number, 0},
        {"总金额：", "cgzje", "COALESCE(jhl.je, 0) - COALESCE(thl.je, 0)", Shown::Fixed, 0},
        {"销售单数：", "xsds", "ls.n", Shown::Whole, 1},
        {"销售数量：", "xssl", "lsl.sl", Shown::Number, 1},
        {"销售金额：", "xsje", "lsl.je", Shown::Yuan, 1},
        {"退货单数：", "xsthds", "xt.n", Shown::Whole, 1},
        {"退货数量：", "xsthsl", "xtl.sl", Shown::Number, 1},
        {"退货金额：", "xsthje", "xtl.je", Shown::Yuan, 1},
        {"总数量：", "xszsl", "COALESCE(lsl.sl, 0) - COALESCE(xtl.sl, 0)", Shown::Number, 1},
        {"总金额：", "xszje", "COALESCE(lsl.je, 0) - COALESCE(xtl.je, 0)", Shown::Fixed, 1},
        {"单据总数：", "djzs", "db.n", Shown::Whole, 2},
        {"调出总量：", "dczl", "dbl.sl", Shown::Number, 2},
        {"调入总量：", "drzl", "dbl.sl", Shown::Number, 2},
        {"报损单数：", "bsds", "bs.n", Shown::Whole, 3},
        {"报损数量：", "bssl", "bsl.sl", Shown::Number, 3},
        {"报损金额：", "bsje", "bsl.je", Shown::Yuan, 3},
        {"报溢单数：", "byds", "by.n", Shown::Whole, 3},
        {"报溢数量：", "bysl", "byl.sl", Shown::Number, 3},
        {"报溢金额：", "byje", "byl.je", Shown::Yuan, 3},
        {"库存总量：", "kczl", "kc.sl", Shown::Number, 4},
        {"库存总价：", "kczj", "kc.je", Shown::StockValue, 4},
        {"向供货商付款单数：", "ghsds", "fk.n", Shown::Whole, 5},
        {"应付供货商：", "yfghs", "fks.yf", Shown::FixedYuan, 5},
        {"实付供货商：", "sfghs", "fks.sf", Shown::FixedYuan, 5},
        {"向客户收款单数：", "khds", "sk.n", Shown::Whole, 5},
        {"应收客户：", "yskh", "sks.yf", Shown::FixedYuan, 5},
        {"实收客户：", "sskh", "sks.sf", Shown::FixedYuan, 5},
        {"销售成本：", "xscb", "gl.cb", Shown::Yuan, 6},
        {"销售毛利：", "xslr", "gl.lr", Shown::Yuan, 6},
        // The margin over the amounts with tax.
        {"销售毛利率：", "xsmll", "gl.lr * 100 / gl.zje", Shown::Percent, 6},
    };
    return list;
}

// Returns the statement and appends its values to params in the order of the question marks. A
// warehouse key of "-1" stands for all warehouses. The 20 sources need 54 values with one
// warehouse chosen and 38 without, so text and values must change together.
QString SummarySql(const QString& from, const QString& end, const QString& warehouseKey,
                   DBO::Params& params) {
    QStringList columns;
    for (const Figure& f : Figures()) {
        const QString label = QString::fromLatin1(f.label);
        // The margin is the one figure whose expression in the list is not sent: the dialect
        // builds the rate from profit and amount instead. Both go through COALESCE because the
        // sums are NULL in a period without sales.
        const QString expression = label == QLatin1String("xsmll")
                                       ? DBO::Dialect::MarginRate(QStringLiteral("COALESCE(gl.lr, 0)"),
                                                                  QStringLiteral("COALESCE(gl.zje, 0)"))
                                       : QString::fromLatin1(f.expression);
        columns << expression + QStringLiteral(" AS ") + label;
    }
    QStringList parts;
    const bool oneWarehouse = warehouseKey != QLatin1String("-1");
    for (const Source& s : sources()) {
        // Each source binds its own values in the order its text names them.
        QString sql = s.sql;
        // Cuts the column out of the marker: in ":wh(h.ck_sn)" four characters are skipped and
        // "h.ck_sn" remains. The whole marker then becomes "AND h.ck_sn = ?" or, for all
        // warehouses, nothing. One marker per source is handled, and the column may not contain a
        // closing bracket.
        const int wh = sql.indexOf(QStringLiteral(":wh("));
        QString whColumn;
        if (wh >= 0) {
            const int close = sql.indexOf(QLatin1Char(')'), wh);
            whColumn = sql.mid(wh + 4, close - wh - 4);
            sql.replace(
                wh, close - wh + 1,
                oneWarehouse ? QStringLiteral("AND ") + whColumn + QStringLiteral(" = ?") : QString());
        }
        // The stock source has no dates and must not receive any. A stray pair of values here
        // would shift every later question mark to the wrong value.
        if (sql.contains(QStringLiteral(":from"))) params << from << end;
        sql.replace(QStringLiteral(":from"), QStringLiteral("?"))
            .replace(QStringLiteral(":end"), QStringLiteral("?"));
        // Follows the dates because the warehouse condition stands behind them in the text. The
        // payment sources have no marker and so take no key.
        if (wh >= 0 && oneWarehouse) params << warehouseKey;
        parts << QLatin1Char('(') + sql.trimmed() + QStringLiteral(") ") + s.alias;
    }
    // Every source has one row, so the cross join gives one row holding all the columns. No join
    // condition is needed.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           parts.join(QStringLiteral(" CROSS JOIN "));
}

namespace {
QString yyfxAmountText(double v) {
    // Decimals outside 0 to 6 fall back to 2. The value is rounded before it is formatted, so the
    // rounding rule is that of RoundAmount and not that of QString::number.
    const int n = Comm::AmountDecimals() >= 0 && Comm::AmountDecimals() <= 6 ? Comm::AmountDecimals() : 2;
    return QString::number(Comm::RoundAmount(v, n), 'f', n);
}
}  // namespace

// Reads the first row by the column aliases SummarySql gave. The result has an entry for each
// figure even when there are no rows, so a new search overwrites every label and leaves no text
// from the previous period.
std::map<QString, QString> SummaryTexts(const DBO::Rows& rows) {
    std::map<QString, QString> out;
    for (const Figure& f : Figures()) {
        const QString label = QString::fromLatin1(f.label);
        // An empty sum shows as 0.
        const double v = rows.isEmpty() ? 0 : rows.value(0, label).toDouble();
        switch (f.shown) {
            case Shown::Whole:
                // The cast cuts off a fraction instead of rounding, which does no harm to document
                // counts.
                out[label] = QString::number(qint64(v));
                break;
            case Shown::Number:
                out[label] = Comm::NumText(v);
                break;
            // Every amount in one form: the amount decimals, with or without the unit.
            case Shown::Yuan:
            case Shown::FixedYuan:
                out[label] = yyfxAmountText(v) + QStringLiteral("元");
                break;
            case Shown::Fixed:
                out[label] = yyfxAmountText(v);
                break;
            case Shown::StockValue:
                // Rounded twice: first to the decimals of totals, then to those of amounts. With 1
                // and 2 decimals, 12.34 becomes 12.3 and shows as 12.30元.
                out[label] = yyfxAmountText(Comm::RoundAmount(v, Comm::settings.totalDecimals())) +
                             QStringLiteral("元");
                break;
            case Shown::Percent:
                out[label] = Comm::NumText(v) + QLatin1Char('%');
                break;
        }
    }
    return out;
}

}  // namespace Yyfx

namespace yyfx {

const QString kDay = QStringLiteral("yyyy-MM-dd");

GridColumn money(const char* field, const char* caption, int width = 85) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00"),
                              width)
        .sum();
}
GridColumn quantity(const char* field, const char* caption) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), {}, 75).sum();
}
// Has no sum, unlike the columns above, because rates do not add up: days of 10% and 30% do not
// make 40%.
GridColumn rate() { return GridColumn::number("lrl", "毛利率(%)", QStringLiteral("0.00"), 75); }

ReportCombo contents(const char* name, const char* label) {
    ReportCombo c;
    c.name = QString::fromLatin1(name);
    c.label = QString::fromUtf8(label);
    // The order of these entries is fixed by drawChart, which uses the chosen index to pick a
    // field from its two arrays. A new entry here needs a field at the same place in both.
    c.fill = [](QComboBox* box) {
        box->clear();
        box->addItems({QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售毛利")});
    };
    c.keepsChoice = true;
    return c;
}

// Called while the base class is still to be constructed, so self may only be stored in the
// lambdas here. Calling one of its members directly would reach an object that does not exist yet.
ListSpec yyfxSpec(TF_Yyfx* self) {
    ReportPage summary;
    summary.name = QStringLiteral("TabSheet1");
    summary.title = QStringLiteral("综合分析");
    summary.periodLabel = QStringLiteral("统计时间：");
    summary.periodNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")};
    summary.periodOnActivation = false;
    summary.warehouseLabel = QStringLiteral("仓库：");
    summary.queryName = QStringLiteral("btnSearch1");
    summary.queryCaption = QStringLiteral("统计(F2)");
    summary.searchOnShow = false;

    ReportPage daily;
    daily.name = QStringLiteral("TabSheet2");
    daily.title = QStringLiteral("按日分析");
    daily.periodNames = {QStringLiteral("tdate21"), QStringLiteral("tdate22"), QStringLiteral("btnMenu2")};
    daily.queryName = QStringLiteral("btnSearch2");
    daily.queryCaption = QStringLiteral("统计(F2)");
    daily.combos = {contents("comNr", "显示内容：")};
    daily.keyField = QStringLiteral("gl_kdrq");
    daily.columns = {GridColumn::text("gl_kdrq", "日期", 130).footerText(QStringLiteral("记录数：")),
                     quantity("cgsl", "采购数量"),
                     money("cgje", "采购金额"),
                     money("cgtaxje", "采购税额"),
                     money("cgzje", "采购总金额"),
                     quantity("xssl", "销售数量"),
                     money("xsje", "销售金额"),
                     money("xstaxje", "销售税额"),
                     money("xszje", "销售总金额"),
                     money("xscb", "销售成本"),
                     money("xslr", "销售毛利"),
                     rate()};
    daily.statement = [self](ReportSearch& s) { return self->dailyStatement(s); };
    daily.searchOnShow = false;
    daily.reportTitle = QStringLiteral("营业(每日)分析");

    ReportPage monthly;
    monthly.name = QStringLiteral("TabSheet3");
    monthly.title = QStringLiteral("按月分析");
    // The page has no day period. Its bar gets a MonthRange from the constructor instead, and the
    // statement and the report heading read the months from there.
    monthly.period = false;
    monthly.queryName = QStringLiteral("btnSearch3");
    monthly.queryCaption = QStringLiteral("统计(F2)");
    monthly.combos = {contents("comNr3", "统计内容：")};
    monthly.keyField = QStringLiteral("js_rq");
    // The field names differ in meaning from those of the daily page: here cgje and xsje are the
    // total amounts, and the amounts before tax are cgje3 and xsje3. On the daily page cgje and
    // xsje are the amounts before tax and the totals are cgzje and xszje.
    monthly.columns = {GridColumn::text("js_rq", "统计月份", 80).footerText(QStringLiteral("记录数：")),
                       quantity("sl", "库存数量"),
                       money("zje", "库存总金额", 95),
                       quantity("cgsl", "采购数量"),
                       money("cgje3", "采购金额"),
                       money("cgtaxje3", "采购税额"),
                       money("cgje", "采购总金额"),
                       quantity("xssl", "销售数量"),
                       money("xsje3", "销售金额"),
                       money("xstaxje3", "销售税额"),
                       money("xsje", "销售总金额"),
                       money("xscb", "销售成本"),
                       money("xslr", "销售毛利"),
                       rate()};
    monthly.statement = [self](ReportSearch& s) { return self->monthlyStatement(s); };
    monthly.searchOnShow = false;
    monthly.builtInReport = [self](const DataGrid& g) {
        return ListReport::FromGrid(g, QStringLiteral("营业(每月)分析"),
                                    {QStringLiteral("统计月份：") + self->months().fromText() +
                                     QStringLiteral(" 至 ") + self->months().toText()});
    };

    ListSpec l;
    l.className = QStringLiteral("TF_Yyfx");
    l.title = QStringLiteral("营业分析");
    l.size = QSize(1150, 640);
    l.pages = {summary, daily, monthly};
    ListAction exportRows =
        ListAction::custom(QStringLiteral("itemExport"), {}, QStringLiteral("导出为Excel(&E)"),
                           [self] { self->btn_ExportClick(); });
    // Limits the menu entry to the daily page. The export button is governed separately, by
    // pageEntered, and is shown on the monthly page as well.
    exportRows.menuEnabled = [self] { return self->currentPage() == TF_Yyfx::Daily; };
    l.actions = {
        ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印"), {},
                           [self] { self->btn_PrinClick(); }),
        ListAction::custom(QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                           [self] { self->btn_ExportClick(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
        exportRows,
    };
    return l;
}

}  // namespace yyfx

TF_Yyfx* F_Yyfx() { return Kept<TF_Yyfx>::get(); }

// The panels must be built daily first: each appends its chart to m_charts, and drawChart takes
// position 0 for the daily page and 1 for the monthly one. The month range goes to the front of
// the bar, ahead of the radio buttons that are placed near its end.
TF_Yyfx::TF_Yyfx(QWidget* parent) : ListWindow(yyfx::yyfxSpec(this), parent) {
    buildSummary();
    auto* bar = qobject_cast<QBoxLayout*>(pageLayout(Monthly)->itemAt(0)->layout());
    m_months = std::make_unique<MonthRange>(pageWidget(Monthly), bar, 0);
    buildChartPanel(Daily);
    buildChartPanel(Monthly);
    // The loading check keeps changes made by the code itself from starting a search. Only a
    // change outside loading recalculates the sheet.
    Guarded::connect(pageWarehouse(Summary), &QComboBox::currentIndexChanged, this, [this] {
        if (!loading()) searchPage(Summary);
    });
    Guarded::connect(this, &ListWindow::pageShown, this, [this](int page) { pageEntered(page); });
}

// Defined here, where MonthRange is a complete type, because destroying the owned range needs its
// full definition.
TF_Yyfx::~TF_Yyfx() = default;

// Lays out the sheet from Links() and Figures(), so a new figure appears by adding it to the list.
// The page's grid is hidden, not removed, and the first item of the page layout has to be the bar
// with the query button.
void TF_Yyfx::buildSummary() {
    QWidget* host = pageWidget(Summary);
    pageGrid(Summary)->hide();
    auto* bar = qobject_cast<QBoxLayout*>(pageLayout(Summary)->itemAt(0)->layout());
    auto* today = new QPushButton(QStringLiteral("今日统计(F3)"), host);
    today->setObjectName(QStringLiteral("btnSearch11"));
    today->setAutoDefault(false);
    // Inserted one place before the last item of the bar, so whatever closes the bar stays at its
    // end.
    bar->insertWidget(bar->count() - 1, today);
    Guarded::connect(today, &QPushButton::clicked, this, &TF_Yyfx::btnSearch11Click);
    auto* times = new QHBoxLayout;
    const auto label = [host](const char* name) {
        auto* l = new QLabel(host);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_date1 = label("date1");
    m_date2 = label("date2");
    m_date3 = label("date3");
    m_week = label("week");
    times->addWidget(new QLabel(QStringLiteral("统计时间："), host));
    times->addWidget(m_date1);
    times->addWidget(new QLabel(QStringLiteral("至"), host));
    times->addWidget(m_date2);
    times->addSpacing(40);
    times->addWidget(new QLabel(QStringLiteral("当前时间："), host));
    times->addWidget(m_date3);
    times->addWidget(m_week);
    times->addStretch();
    pageLayout(Summary)->addLayout(times);

    auto* groups = new QGridLayout;
    groups->setHorizontalSpacing(24);
    groups->setVerticalSpacing(10);
    std::vector<QGridLayout*> boxes;
    for (size_t g = 0; g < Yyfx::Links().size(); ++g) {
        auto* frame = new QFrame(host);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(frame);
        auto* link = new QPushButton(QString::fromUtf8(Yyfx::Links()[g].caption), frame);
        link->setObjectName(QString::fromLatin1(Yyfx::Links()[g].name));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setAutoDefault(false);
        link->setStyleSheet(
            QStringLiteral("QPushButton { color: #1a4fa0; text-decoration: underline; "
                           "font-weight: bold; text-align: left; }"));
        // Copied as an int and captured by value: the handler runs long after the loop, when g no
        // longer exists.
        const int group = int(g);
        Guarded::connect(link, &QPushButton::clicked, this, [this, group] { openLink(group); });
        m_links.push_back(link);
        column->addWidget(link);
        auto* figures = new QGridLayout;
        figures->setHorizontalSpacing(8);
        column->addLayout(figures);
        column->addStretch();
        boxes.push_back(figures);
        // Two frames to a row: group 5 lands in row 2, column 1, and the seventh group, number 6,
        // alone in row 3.
        groups->addWidget(frame, int(g) / 2, int(g) % 2);
    }
    // Counts the figures already placed in each group, so the groups fill independently of the
    // order in which the list mentions them.
    std::vector<int> placed(boxes.size(), 0);
    for (const Yyfx::Figure& f : Yyfx::Figures()) {
        // Each figure takes two grid columns, caption and value, and two figures share a row. The
        // fourth figure of a group has at = 3 and goes to row 1, with its caption in column 2 and
        // its value in column 3. The group is used as an index without a check, so it must be
        // below the size of Links().
        const int at = placed[f.group]++;
        auto* caption = new QLabel(QString::fromUtf8(f.caption), host);
        // The prefix keeps the caption's object name apart from that of the value label, which
        // value() looks up by the bare label.
        caption->setObjectName(QStringLiteral("cap_") + QLatin1String(f.label));
        auto* value = new QLabel(host);
        value->setObjectName(QString::fromLatin1(f.label));
        value->setMinimumWidth(90);
        boxes[f.group]->addWidget(caption, at / 2, (at % 2) * 2, Qt::AlignRight);
        boxes[f.group]->addWidget(value, at / 2, (at % 2) * 2 + 1);
        m_captions[QString::fromLatin1(f.label)] = caption;
        m_values[QString::fromLatin1(f.label)] = value;
    }
    pageLayout(Summary)->addLayout(groups, 1);
}

void TF_Yyfx::buildChartPanel(int page) {
    // The radio buttons, stacks and charts are held in pairs, with index 0 for the daily page and
    // 1 for the monthly one. This is not the page number, and the same conversion is repeated
    // wherever they are used.
    const int i = page == Daily ? 0 : 1;
    QWidget* host = pageWidget(page);
    auto* bar = qobject_cast<QBoxLayout*>(pageLayout(page)->itemAt(0)->layout());
    const QString n = QString::number(page + 1);
    m_table[i] = new QRadioButton(QStringLiteral("表格显示"), host);
    m_table[i]->setObjectName(QStringLiteral("rTable") + n);
    m_chartChoice[i] = new QRadioButton(QStringLiteral("图表显示"), host);
    m_chartChoice[i]->setObjectName(QStringLiteral("rChart") + n);
    auto* group = new QButtonGroup(host);
    group->addButton(m_table[i]);
    group->addButton(m_chartChoice[i]);
    m_table[i]->setChecked(true);
    const int at = bar->count() - 1;  // before the closing stretch
    bar->insertWidget(at, m_table[i]);
    bar->insertWidget(at + 1, m_chartChoice[i]);
    // The grid and the chart share the page's place.
    DataGrid* grid = pageGrid(page);
    // The stack takes the grid's place in the layout first and then adopts the grid as its page 0.
    // The chart view follows as page 1, and showChart relies on these two positions.
    m_stack[i] = new QStackedWidget(host);
    pageLayout(page)->replaceWidget(grid, m_stack[i]);
    m_stack[i]->addWidget(grid);
    auto* chart = new QChart;
    // The view takes ownership of the chart. The pointer kept in m_charts is only for drawing and
    // must not be deleted.
    auto* view = new QChartView(chart, m_stack[i]);
    view->setObjectName(page == Daily ? QStringLiteral("DBChart1") : QStringLiteral("DBChart2"));
    view->setRenderHint(QPainter::Antialiasing);
    m_stack[i]->addWidget(view);
    m_charts.push_back(chart);
    // The clicked signal is used because it does not fire on setChecked. FormActivate and
    // pageEntered can therefore reset the choice without running these handlers, but must switch
    // the stack themselves.
    Guarded::connect(m_table[i], &QRadioButton::clicked, this, [this, page] { showChart(page, false); });
    Guarded::connect(m_chartChoice[i], &QRadioButton::clicked, this, [this, page] { showChart(page, true); });
    Guarded::connect(pageCombo(page), &QComboBox::currentIndexChanged, this, [this, page] {
        if (!loading()) drawChart(page);
    });
}

// Finds a label by its object name, so the names of the date and week labels work as well as those
// of the figures. The result is null for an unknown name.
QLabel* TF_Yyfx::value(const QString& label) const { return findChild<QLabel*>(label); }

void TF_Yyfx::FormActivate() {
    // Every opening starts on today's figures.
    const QDate today = Comm::Clock::today();
    pageFrom(Summary)->setDate(today);
    pageTo(Summary)->setDate(today);
    // Resets both table pages to the grid as well, so radio button and stack agree when the window
    // opens. Their periods are not set here but on entering the page.
    for (int i : {0, 1}) m_table[i]->setChecked(true);
    for (int i : {0, 1}) m_stack[i]->setCurrentIndex(0);
    ListWindow::FormActivate();
}

// Applies the operator's right to see cost and the tax setting each time, so a change of either
// takes effect without rebuilding the window. The field names must match those in yyfxSpec, and
// the figure labels must exist, since at() throws on a missing key.
void TF_Yyfx::activated() {
    const bool cost = Comm::canSeeCost;
    const bool tax = Comm::settings.taxIncludedOn();
    for (const char* f : {"xscb", "xslr", "xsmll"}) {
        m_values.at(QString::fromLatin1(f))->setVisible(cost);
    }
    DataGrid* d = pageGrid(Daily);
    Comm::ApplyNumberFormats(d, {"cgje", "cgtaxje", "cgzje", "xsje", "xstaxje", "xszje", "xscb", "xslr"},
                             {"cgsl", "xssl"});
    // Purchase totals count as cost and disappear with the right to see it. The sales total and
    // the quantities are in none of these lists and stay visible.
    for (const char* f : {"xscb", "xslr", "lrl", "cgzje"}) d->setColumnVisible(QString::fromLatin1(f), cost);
    for (const char* f : {"cgje", "cgtaxje", "xstaxje"})
        d->setColumnVisible(QString::fromLatin1(f), tax && cost);
    d->setColumnVisible(QStringLiteral("xsje"), tax);
    DataGrid* m = pageGrid(Monthly);
    Comm::ApplyNumberFormats(
        m, {"zje", "cgje3", "cgtaxje3", "cgje", "xsje3", "xstaxje3", "xsje", "xscb", "xslr"},
        {"sl", "cgsl", "xssl"});
    for (const char* f : {"zje", "cgje", "xscb", "xslr", "lrl"})
        m->setColumnVisible(QString::fromLatin1(f), cost);
    m->setColumnVisible(QStringLiteral("cgje3"), tax && cost);
    for (const char* f : {"cgtaxje3", "xsje3", "xstaxje3"}) m->setColumnVisible(QString::fromLatin1(f), tax);
}

// The two table pages leave the search to the base class. The sheet is filled here without calling
// it, because its page has no statement for a grid.
void TF_Yyfx::searchPage(int index) {
    if (index != Summary) {
        ListWindow::searchPage(index);
        // Must come after the search, since the chart is drawn from the rows the page's model
        // holds at that moment.
        if (m_chartChoice[index == Daily ? 0 : 1]->isChecked()) drawChart(index);
        return;
    }
    const ReportSearch s = pageSearch(Summary);
    m_date1->setText(s.from);
    // Keeps the ten characters of yyyy-MM-dd, so a time of day behind the end date is not shown.
    // The statement below still receives the full value.
    m_date2->setText(s.end.left(10));
    // Shows when the figures were calculated. It is set once per search and does not run on like a
    // clock.
    m_date3->setText(Comm::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_week->setText(Comm::WeekdayName());
    DBO::Params params;
    const QString sql = Yyfx::SummarySql(s.from, s.end, s.warehouseKey, params);
    for (const auto& [label, text] : Yyfx::SummaryTexts(DBO::OpenSelectSql(sql, params)))
        m_values.at(label)->setText(text);
    // Emitted here because this branch does not pass through the base class search.
    emit pageSearched(Summary);
}

void TF_Yyfx::btnSearch11Click() {
    const QDate today = Comm::Clock::today();
    // Setting two dates would otherwise count as two changes by the user. With loading on,
    // handlers that check it stay quiet, and one search follows when both dates are in place.
    setLoading(true);
    pageFrom(Summary)->setDate(today);
    pageTo(Summary)->setDate(today);
    setLoading(false);
    searchPage(Summary);
}

void TF_Yyfx::keyPressEvent(QKeyEvent* event) {
    // F3 works without modifier keys and on the sheet only. Other keys and pages go on to the base
    // class.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier && currentPage() == Summary) {
        btnSearch11Click();
        event->accept();
        return;
    }
    ListWindow::keyPressEvent(event);
}

QString TF_Yyfx::dailyStatement(ReportSearch& s) const {
    // Sums a column over some kinds and counts 0 for the rest, so one pass over the ledger gives
    // purchases and sales side by side. A day with a 'cj' row of 40 and an 'xs' row of 100 in
    // gl_zje becomes one row with cgzje 40 and xszje 100.
    const auto sum = [](const char* kinds, const char* column) {
        return QStringLiteral("SUM(CASE WHEN gl.gl_flag IN (%1) THEN gl.%2 ELSE 0 END)")
            .arg(QLatin1String(kinds), QLatin1String(column));
    };
    const char* buy = "'cj', 'ct'";
    const char* sell = "'xs', 'xt'";
    // Conditions and values gather in s, and whereClause() below turns them into text, so all
    // three calls have to come before it.
    s.where(QStringLiteral("gl.gl_flag IN ('cj', 'ct', 'xs', 'xt')"));
    s.period(QStringLiteral("gl.gl_kdrq"));
    // A bound operator's days count his warehouses only, as the monthly tab does.
    // Till sales carry their time in the ledger date: a day is its first ten characters.
    s.bindingOf(QStringLiteral("gl.ck_sn"));
    // The grouping repeats the substr expression because the alias gl_kdrq is also the name of the
    // column. Grouping by that name could take the raw column and split a day into one row for
    // each time of sale.
    const QString sums = QStringLiteral(
                             "SELECT substr(gl.gl_kdrq, 1, 10) AS gl_kdrq, %1 AS cgsl, %2 AS cgje, %3 AS "
                             "cgtaxje, %4 AS cgzje, %5 AS xssl, %6 AS xsje, "
                             "%7 AS xstaxje, %8 AS xszje, %9 AS xslr FROM jxc_goodslist gl ")
                             .arg(sum(buy, "gl_sl"), sum(buy, "gl_je"), sum(buy, "gl_taxje"),
                                  sum(buy, "gl_zje"), sum(sell, "gl_sl"), sum(sell, "gl_je"),
                                  sum(sell, "gl_taxje"), sum(sell, "gl_zje"), sum(sell, "gl_lr")) +
                         s.whereClause() + QStringLiteral(" GROUP BY substr(gl.gl_kdrq, 1, 10)");
    // The outer query exists so that cost and margin can be worked out from the finished sums.
    // With xsje 100 and xslr 30 the cost is 70, and the rate is taken from 30 over 100.
    return QStringLiteral("SELECT d.*, d.xsje - d.xslr AS xscb, %1 AS lrl FROM (%2) d ORDER BY d.gl_kdrq")
        .arg(DBO::Dialect::MarginRate(QStringLiteral("d.xslr"), QStringLiteral("d.xsje")), sums);
}

// Takes the months from the range on the bar, since the page has no period. The search object
// serves only to collect the values for the statement, which StockCostMonthsSql adds to s.params.
QString TF_Yyfx::monthlyStatement(ReportSearch& s) const {
    StockCostScope scope;
    scope.fromMonth = m_months->fromMonth();
    scope.toMonth = m_months->toMonth();
    scope.binding = true;
    scope.costFromAmount = true;
    return StockCostMonthsSql(scope, s.params);
}

// Switches the stack but not the radio buttons. Drawing needs the chart button to be checked
// already, which a click on it has done by then.
void TF_Yyfx::showChart(int page, bool chart) {
    m_stack[page == Daily ? 0 : 1]->setCurrentIndex(chart ? 1 : 0);
    if (chart) drawChart(page);
}

void TF_Yyfx::drawChart(int page) {
    const int i = page == Daily ? 0 : 1;
    // Skips the work while the grid is showing, so a change of the content box costs nothing
    // there. The chart catches up when it is chosen, as showChart draws it again.
    if (!m_chartChoice[i]->isChecked()) return;
    QComboBox* content = pageCombo(page);
    static const char* const dailyValues[] = {"xszje", "xssl", "xslr"};
    // The first entries name the sales total on both pages, which is xszje in the daily rows and
    // xsje in the monthly ones.
    static const char* const monthlyValues[] = {"xsje", "xssl", "xslr"};
    // An empty choice has index -1 and falls back to the first entry, which keeps the array access
    // in range.
    const int at = std::max(0, content->currentIndex());
    ReportChart::Draw(m_charts.at(i), ReportChart::Kind::Bar, pageModel(page)->allRows(),
                      page == Daily ? QStringLiteral("gl_kdrq") : QStringLiteral("js_rq"),
                      QString::fromLatin1(page == Daily ? dailyValues[at] : monthlyValues[at]),
                      content->currentText());
}

// Each entry to a table page starts over with its default period, the grid and a new search, so a
// period chosen earlier is not kept when the user changes pages.
void TF_Yyfx::pageEntered(int page) {
    // The summary is a sheet of figures, not a list: it prints but has nothing to export.
    if (auto* exporting = findChild<QPushButton*>(QStringLiteral("btn_Export")))
        exporting->setVisible(page != Summary);
    if (page == Summary) return;
    if (page == Daily) {
        // "本月"
        const QDate today = Comm::Clock::today();
        // Both dates change under loading, so the single search at the end covers them. On 15
        // March the period runs from 1 to 15 March.
        setLoading(true);
        pageFrom(Daily)->setDate(QDate(today.year(), today.month(), 1));
        pageTo(Daily)->setDate(today);
        setLoading(false);
    } else {
        m_months->setThisYear();
    }
    // The button has to go back to the table before the search: searchPage would otherwise draw a
    // chart that is no longer visible.
    m_table[page == Daily ? 0 : 1]->setChecked(true);
    showChart(page, false);
    searchPage(page);
}

// The number is the position in Links(). Group 5, payments and receipts, has no window and ends in
// the default branch.
void TF_Yyfx::openLink(int group) {
    switch (group) {
        case 0:
            Modal::Show(*F_Spcgtj());
            return;
        case 1:
            Modal::Show(*F_Spxstj());
            return;
        case 2: {
            // The guard is local to this block and so lasts while ShowFaceWindow runs. The braces
            // are also needed for the language's sake, as a later case label may not jump past its
            // initialisation.
            Comm::ArgGuard args(Comm::argCaller, QStringLiteral("yyfx"));
            ShowFaceWindow(Inventory::MenuEntries(), Inventory::Names::TF_Kcdb);
            return;
        }
        case 3: {
            Comm::ArgGuard args(Comm::argCaller, QStringLiteral("yyfx"));
            ShowFaceWindow(Inventory::MenuEntries(), Inventory::Names::TF_Bsby);
            return;
        }
        case 4: {
            // The stock query under the caption of the stock's movements, its own again afterwards.
            auto* w = qobject_cast<QDialog*>(FaceWindow(Inventory::MenuEntries(), Inventory::Names::TF_Kccx));
            if (!w) return;
            const QString own = w->windowTitle();
            w->setWindowTitle(QStringLiteral("库存商品变动查询"));
            // The destructor puts the title back on every way out of the block, including an
            // exception from Modal::Show. It has to be declared before that call.
            struct Restore {
                QWidget* w;
                QString title;
                ~Restore() { w->setWindowTitle(title); }
            } restore{w, own};
            Modal::Show(*w);
            return;
        }
        case 6:
            Modal::Show(*F_Spxsph());
            return;
        default:
            return;
    }
}

// Supplies the names that stand in square brackets in the headings of the printed sheet, and adds
// each figure under its label. Figures, time and weekday are the texts on the labels, so they
// match the last search.
Comm::PrintVariables TF_Yyfx::summaryVariables() const {
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("date1"), pageFrom(Summary)->date().toString(yyfx::kDay));
    vars.set(QStringLiteral("date2"), pageTo(Summary)->date().toString(yyfx::kDay));
    vars.set(QStringLiteral("aName"), Comm::adminName);
    vars.set(QStringLiteral("date3"), m_date3->text());
    vars.set(QStringLiteral("week"), m_week->text());
    for (const Yyfx::Figure& f : Yyfx::Figures())
        vars.set(QString::fromLatin1(f.label), m_values.at(QString::fromLatin1(f.label))->text());
    return vars;
}

void TF_Yyfx::btn_PrinClick() {
    Report report;
    if (currentPage() != Summary) {
        // A table page is prepared by the base class, and nothing is previewed if that fails.
        if (preparePageReport(currentPage(), report)) report.preview(this);
        return;
    }
    ListReport::Data data;
    data.title = QStringLiteral("营业(综合)分析");
    data.headings = {QStringLiteral("统计时间：[date1] 至 [date2]"),
                     QStringLiteral("当前时间：[date3] [week]"), QStringLiteral("制表人：[aName]")};
    data.columns = {{QStringLiteral("分类")}, {QStringLiteral("项目")}, {QStringLiteral("数值"), true}};
    // The first column holds the caption of the figure's group. Figures() lists the groups one
    // after another, so the rows of each stay together.
    data.groupColumn = 0;
    const bool cost = Comm::canSeeCost;
    for (const Yyfx::Figure& f : Yyfx::Figures()) {
        const QString label = QString::fromLatin1(f.label);
        // Without the right to see cost the row is still printed, with an empty value. The labels
        // are the same three whose values activated() hides, and the two lists must be changed
        // together.
        const bool hidden = !cost && (label == QLatin1String("xscb") || label == QLatin1String("xslr") ||
                                      label == QLatin1String("xsmll"));
        data.rows.push_back({QString::fromUtf8(Yyfx::Links()[f.group].caption), QString::fromUtf8(f.caption),
                             hidden ? QString() : m_values.at(label)->text()});
    }
    ListReport::Fill(report, data, summaryVariables());
    report.preview(this);
}

void TF_Yyfx::btn_ExportClick() {
    // The sheet's grid is hidden and never filled by searchPage, so there are no rows to export
    // from it.
    if (currentPage() == Summary) return;
    ExportGridToXlsx(*pageGrid(currentPage()));
}

#include "moc_Yyfx.cpp"
