/*
 * Describes and opens a two-page window of takings per cashier. The first page lists terminal sale
 * lines with cost and profit; the second sums documents per cashier name and fills a lower grid
 * with the documents of the current total. Each page carries a callback that first adds its
 * conditions to the ReportSearch it is given and then returns the SQL, with whereClause() read
 * last so that it holds them all. The constructor hands the finished description to ListWindow,
 * and activated() sets the number formats on the grids built from it.
 */
#include "frontdesk/Posxs_Sytj.h"

#include "frontdesk/PosReports.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"

namespace {

// Terminal lines with the staff member and the member joined inner: a sale missing either drops out.
QString cashierLines(ReportSearch& s) {
    s.where(QStringLiteral("d.ls_zt = 'pos'"))
        .period(QStringLiteral("d.ls_xsrq"))
        .binding(QStringLiteral("c"));
    // An exact match, unlike the "contains" of the totals. With no cashier chosen the condition is
    // left out altogether, since comparing with an empty name would find only lines that carry no
    // name.
    if (!s.cashier.isEmpty()) s.where(QStringLiteral("l.a_name = ?"), {s.cashier});
    return QStringLiteral(
               "SELECT l.*, d.ls_xsrq, g.g_name, g.dw_name, g.gg_name, g.g_bz, g.g_sccs, u.u_name, "
               "h.hy_bh, h.hy_name, l.ls_zje - l.ls_zcb AS lr FROM jxc_lsxssp l "
               "JOIN jxc_lsxsd d ON d.gl_djh = l.gl_djh JOIN jxc_goods g ON g.g_sn = l.g_sn "
               "JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn JOIN jxc_user u ON u.u_sn = d.u_sn "
               "JOIN jxc_hyxx h ON h.hy_sn = d.hy_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY l.gl_djh DESC, l.id");
}

// Every channel; names matched with "contains", totals grouped by the exact name.
QString cashierTotals(ReportSearch& s) {
    // There is no test of ls_zt here, so these sums can be larger than those of the line page,
    // which takes 'pos' documents only.
    s.period(QStringLiteral("d.ls_xsrq"))
        .contains({QStringLiteral("d.a_name")}, s.cashier)
        .binding(QStringLiteral("c"));
    // Rows are grouped by name, so a_sn has to pass through an aggregate; MAX gives one number per
    // name. The inner join leaves out documents whose a_name has no row in jxc_admin.
    return QStringLiteral(
               "SELECT MAX(a.a_sn) AS sn, d.a_name, SUM(d.ls_yfje) AS yfje, SUM(d.ls_sfje) AS sfje "
               "FROM jxc_lsxsd d JOIN jxc_admin a ON a.a_name = d.a_name "
               "JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn ") +
           s.whereClause() + QStringLiteral(" GROUP BY d.a_name ORDER BY d.a_name");
}

// The amounts of a cashier's documents: what was due and received, and each tender.
const std::pair<const char*, const char*> kDocumentAmounts[] = {
    {"ls_yfje", "应收金额"}, {"ls_sfje", "实收金额"}, {"pos_mlje", "抹零金额"}, {"pos_xj", "现金"},
    {"pos_czk", "储值卡"},   {"pos_yhk", "银行卡"},   {"pos_djq", "代金券"},    {"pos_wxje", "微信"},
    {"pos_zfbje", "支付宝"}, {"pos_zlje", "找零金额"}};

// The amount columns come from kDocumentAmounts, the table activated() also reads for its formats.
// A tender added there gets its column, its sum and its format together, provided jxc_lsxsd has
// the field.
std::vector<GridColumn> documentColumns() {
    using namespace PosReports;
    std::vector<GridColumn> c{GridColumn::text("gl_djh", "单据号", 110).count("记录数："),
                              GridColumn::text("ls_xsrq", "开单日期", 150)};
    for (const auto& [field, caption] : kDocumentAmounts)
        c.push_back(Money(field, QString::fromUtf8(caption)).sum());
    c.push_back(GridColumn::text("ls_note", "备注", 100));
    c.push_back(GridColumn::text("hy_bh", "会员编号"));
    c.push_back(GridColumn::text("hy_name", "会员名称"));
    return c;
}

// The documents of every channel and warehouse whose cashier contains the current total's name.
QString cashierDocuments(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
    const QString name = rows.text(row, QStringLiteral("a_name"));
    caption = QStringLiteral("收银员收银明细：") + name;
    s.period(QStringLiteral("d.ls_xsrq")).contains({QStringLiteral("d.a_name")}, name);
    // LEFT JOIN keeps a document whose member row is missing, with empty member cells. The inner
    // join of cashierLines() would drop it.
    return QStringLiteral(
               "SELECT d.*, h.hy_bh, h.hy_name FROM jxc_lsxsd d LEFT JOIN jxc_hyxx h ON h.hy_sn = d.hy_sn ") +
           s.whereClause() + QStringLiteral(" ORDER BY d.ls_xsrq DESC, d.id DESC");
}

// Column names must equal the field names or aliases their statement returns: "lr" is computed in
// cashierLines(), "sn", "yfje" and "sfje" are aliases in cashierTotals().
ListSpec sytjSpec() {
    using namespace PosReports;
    ReportPage lines;
    lines.name = QStringLiteral("TabSheet1");
    lines.title = QStringLiteral("明细表");
    lines.switchName = QStringLiteral("rbLines");
    lines.periodLabel = QStringLiteral("查询时间：");
    lines.periodTimes = true;
    lines.cashierLabel = QStringLiteral("收银员：");
    lines.statement = cashierLines;
    lines.templateName = QStringLiteral("possytj2.fr3");
    lines.columns = {GridColumn::text("ls_xsrq", "销售时间", 150).count("记录数："),
                     GridColumn::text("gl_djh", "单据号", 110),
                     GridColumn::text("hy_bh", "会员卡号"),
                     GridColumn::text("hy_name", "会员姓名"),
                     GridColumn::text("g_sn", "商品编号", 90),
                     GridColumn::text("g_name", "商品名称", 140),
                     GridColumn::text("dw_name", "单位", 50),
                     GridColumn::text("gg_name", "规格型号"),
                     Money("ls_dj", "单价"),
                     Money("ls_cbj", "成本价"),
                     GridColumn::number("ls_dzl", "打折率", "0.00;0.00", 60),
                     GridColumn::number("ls_sl", "数量", "0.00;-0.00", 70).sum(),
                     Money("ls_zcb", "总成本").sum(),
                     Money("ls_zje", "总金额").sum(),
                     Money("lr", "毛利").sum(),
                     GridColumn::text("a_name", "收银员"),
                     GridColumn::text("u_name", "导购")};
    lines.columnRights = {{QStringLiteral("lr"), Cost}};
    ReportPage totals;
    totals.name = QStringLiteral("TabSheet2");
    totals.title = QStringLiteral("汇总表");
    totals.switchName = QStringLiteral("rbTotals");
    // The page declares no period and no cashier label, yet cashierTotals() filters by both; the
    // window sets sharedFilters for its two pages.
    totals.period = false;
    // One row per a_name comes out of the GROUP BY, so the name identifies a row. It is also the
    // field cashierDocuments() reads to find the documents of the current total.
    totals.keyField = QStringLiteral("a_name");
    totals.statement = cashierTotals;
    totals.templateName = QStringLiteral("possytj1.fr3");
    totals.columns = {GridColumn::text("sn", "收银员编号", 90).count("记录数："),
                      GridColumn::text("a_name", "收银员名称", 120), Money("yfje", "应收金额", 110).sum(),
                      Money("sfje", "实收金额", 110).sum()};
    totals.lines.gridName = QStringLiteral("cxGrid3");
    totals.lines.columns = documentColumns();
    totals.lines.statement = cashierDocuments;
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Sytj");
    l.title = QStringLiteral("收银员收银统计");
    l.size = QSize(1000, 620);
    l.sharedFilters = true;
    l.pageSwitch = true;
    l.pages = {lines, totals};
    l.actions = Actions();
    return l;
}

}  // namespace

TF_Posxs_Sytj* F_Posxs_Sytj() { return Kept<TF_Posxs_Sytj>::get(); }

TF_Posxs_Sytj::TF_Posxs_Sytj(QWidget* parent) : ListWindow(sytjSpec(), parent) {
    // The line panel and a cashier's documents list more columns than the window is wide: they keep
    // their widths and scroll.
    pageGrid(0)->setAutoWidth(false);
    pageLinesGrid(1)->setAutoWidth(false);
}

// Page 0 is the line list and page 1 the totals, in the order of l.pages; swapping the pages means
// swapping these indexes and those in the constructor.
void TF_Posxs_Sytj::activated() {
    using PosReports::ApplyFormats;
    ApplyFormats(pageGrid(0), {"ls_dj", "ls_cbj", "ls_zcb", "ls_zje", "lr"}, {});
    ApplyFormats(pageGrid(1), {"yfje", "sfje"}, {});
    QStringList amounts;
    // fromLatin1 is enough for the plain ASCII field names; the Chinese captions beside them need
    // fromUtf8.
    for (const auto& a : kDocumentAmounts) amounts << QString::fromLatin1(a.first);
    ApplyFormats(pageLinesGrid(1), amounts, {});
}

#include "moc_Posxs_Sytj.cpp"
