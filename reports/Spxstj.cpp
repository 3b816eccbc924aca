/*
 * Builds a sales statistics window with three tabs: sold ledger lines, purchases against sales per
 * supplier, and what members bought or returned. The functions of the namespace describe the tabs
 * and compose their SQL; the class adds the inner pages and extra controls and reacts to them. A
 * search runs through searchPage, which leaves the plain lists to ListWindow and runs the goods
 * and class totals itself, under the same salesSearch conditions. SQL parameters are positional,
 * so they must be gathered in the order of the text. Chosen members, suppliers and goods travel
 * through shared Comm variables, which must be set or cleared before they are read.
 */
#include "reports/Spxstj.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/posting/ReportSets.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/ListReport.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "reports/DocQuery.h"
#include "reports/Spxstj_Cx.h"
#include "reports/Spxstj_Fx.h"
#include "reports/Spxstj_Ghs.h"

namespace spxstj {

using namespace DocQueryColumns;

// salesSearch compares the warehouse box with this text; an entry worded differently would be
// taken for a warehouse name and filtered on as such.
const QString kAllWarehouses = QStringLiteral("所有仓库");
// Both written into the supplier box and compared with it by the supplier tab's statement, so the
// one constant keeps the two in step.
const QString kAllSuppliers = QStringLiteral("全部供货商");

// Printing needs both rights because the printed lists carry prices beside profits, and
// prepareVisibleReport does not look at rights itself.
bool costAndPrice() { return Comm::canSeeCost && Comm::canSeeSalePrice; }

// Both arguments are SQL expressions pasted into the statement, not values. The supplier tab also
// uses it for the quantity sold over the quantity bought, so it serves as a general rate and not
// just for profit.
QString margin(const char* profit, const char* divisor) {
    return DBO::Dialect::MarginRate(QString::fromLatin1(profit), QString::fromLatin1(divisor));
}

// The ledger lines' columns, as the lines page and the supplier's lines show them.
std::vector<GridColumn> lineFigures() {
    // The order is relied on: supplierLineColumns retitles entries 1 and 2 by position. Unit
    // prices and rates carry no sum, since adding them up over lines would mean nothing.
    return {money("gl_cbj", "成本价"),
            money("gl_dj", "销售单价"),
            qty("gl_sl", "销售数量").sum(),
            money("gl_zcb", "总成本").sum(),
            money("gl_je", "金额").sum(),
            GridColumn::number("gl_tax", "税率", "0.00", 50),
            money("gl_taxdj", "含税单价"),
            money("gl_taxje", "税额").sum(),
            money("gl_zje", "总金额").sum(),
            money("gl_lr", "毛利").sum(),
            GridColumn::number("lrl", "毛利率(%)", "0.00", 70)};
}

// The field names must be those that salesTab's statement selects. The document number carries the
// row count, so the footer shows how many lines stand behind the sums.
std::vector<GridColumn> lineColumns() {
    return join({{GridColumn::text("gl_djh", "单据号", 120).count("合计："),
                  GridColumn::text("gl_kdrq", "销售日期", 140), GridColumn::text("ghs_name", "客户名称", 110),
                  GridColumn::text("g_sn", "商品编号", 90), GridColumn::text("g_name", "商品名称", 140),
                  GridColumn::text("dw_name", "单位", 50)},
                 lineFigures(),
                 {GridColumn::text("u_name", "经办人", 70), GridColumn::text("ck_name", "仓库名称", 80),
                  GridColumn::text("gg_name", "规格型号", 80), GridColumn::text("color_name", "颜色", 60)}});
}

// Shows the same figures as the sales lines under more general captions, because the supplier's
// lines mix purchases with sales and "sales price" would not fit both.
std::vector<GridColumn> supplierLineColumns() {
    // This is a copy of its own, so the new captions do not reach the sales lines. Counting from
    // 0, entry 1 is gl_dj and entry 2 is gl_sl; a column put in front of them in lineFigures would
    // shift both.
    std::vector<GridColumn> figures = lineFigures();
    figures[1].caption = QStringLiteral("单价");
    figures[2].caption = QStringLiteral("数量");
    return join({{GridColumn::text("gl_djh", "单据号", 120).count("记录数："),
                  GridColumn::text("gl_kdrq", "销售日期", 140), GridColumn::text("g_sn", "商品编号", 90),
                  GridColumn::text("g_name", "商品名称", 140)},
                 figures,
                 {GridColumn::text("dw_name", "单位", 50), GridColumn::text("gg_name", "规格型号", 80),
                  GridColumn::text("color_name", "颜色", 60), GridColumn::text("ck_name", "仓库", 80),
                  GridColumn::text("u_name", "经办人", 70), GridColumn::text("ghs_name", "客户名称", 110)}});
}

// The grid columns of a shared statistics dataset, its first column counting the kinds.
std::vector<GridColumn> datasetColumns(const ReportSets::Dataset& set) {
    // Needs a dataset with at least one column, as the count is put on the front one at the end.
    std::vector<GridColumn> columns;
    for (const ReportSets::Column& c : set.columns) {
        if (c.format == ReportSets::Format::Text) {
            // The width depends on what has been added so far: a leading text column, such as a
            // code, gets 100, and a text column after it gets 160.
            columns.push_back(GridColumn::text(c.field, c.caption, columns.empty() ? 100 : 160));
            continue;
        }
        GridColumn n = GridColumn::number(c.field, c.caption, ReportSets::PatternOf(c.format), 100);
        // Rates are left without a sum: two rows of 10% and 30% would otherwise show a meaningless
        // 40% in the footer.
        if (c.format != ReportSets::Format::Percent) n.sum();
        columns.push_back(n);
    }
    columns.front().count(QStringLiteral("品种合计："));
    return columns;
}

// The statements of the supplier tab: every supplier with its period's purchases, credited to the
// supplier on the ledger row, and its sales, credited to the supplier last bought from. The sales are
// summed per goods before their goods are looked up: a goods has one supplier and one class, so each
// goods is read once instead of once for every one of its rows.
QString suppliersStatement(ReportSearch& s, const QString& zone, const QString& type, bool allSuppliers) {
    // Gathers the parameters of both subselects in the order they are built: purchases, sales per
    // goods, then the class of the sold goods. That is also their order in the finished SQL, so
    // building the parts in another order would bind values to the wrong placeholders.
    DBO::Params sideParams;
    // The period's ledger rows of the kinds, in the warehouses the operator may see, of the chosen class
    // when `y` (the goods) is joined; the purchases join it only for a class, as every ledger row's goods
    // exists (a goods is deleted with its rows, and only while no document holds it).
    const auto ledger = [&s, &sideParams](const char* flags, bool joinGoods) {
        // The copy carries over the page's period and class, while its emptied lists drop the
        // conditions already gathered, so each call yields just its own conditions and parameters.
        ReportSearch part = s;
        part.conditions.clear();
        part.params.clear();
        part.where(QStringLiteral("x.gl_flag IN (%1)").arg(QLatin1String(flags)));
        if (joinGoods) part.classPrefix(QStringLiteral("y.gc_sn"));
        part.period(QStringLiteral("x.gl_kdrq")).binding(QStringLiteral("w"));
        // Adds to the shared list at the moment of the call, so the function must be called once
        // for each time its text is used, and in text order.
        sideParams << part.params;
        return QStringLiteral("FROM jxc_goodslist x JOIN jxc_ckxx w ON w.ck_sn = x.ck_sn ") +
               (joinGoods ? QStringLiteral("JOIN jxc_goods y ON y.g_sn = x.g_sn ") : QString()) +
               part.whereClause();
    };
    const QString purchases = QStringLiteral(
                                  "SELECT x.ghs_sn AS sn, SUM(x.gl_sl) AS jhsl2, "
                                  "SUM(x.gl_zje) AS jhje2 ") +
                              ledger("'cj', 'ct'", !s.classSn.isEmpty()) +
                              QStringLiteral(" GROUP BY x.ghs_sn");
    // The class is not tested here but one level up, where the goods are joined anyway; passing
    // true would join them for every ledger row again.
    const QString perGoods =
        QStringLiteral("SELECT x.g_sn, SUM(x.gl_sl) AS sl, SUM(x.gl_zje) AS zje, SUM(x.gl_lr) AS lr ") +
        ledger("'xs', 'xt'", false) + QStringLiteral(" GROUP BY x.g_sn");
    // A second emptied copy holds the class condition alone. Its parameters follow those of the
    // per-goods select because its WHERE stands after that select in the text.
    ReportSearch soldClass = s;
    soldClass.conditions.clear();
    soldClass.params.clear();
    soldClass.classPrefix(QStringLiteral("y.gc_sn"));
    sideParams << soldClass.params;
    // Sales go to the supplier on the goods record, purchases to the one on the ledger row. Say 60
    // pieces came from A and later 40 from B, and 50 were sold: A shows 60 bought and 0 sold, B
    // shows 40 bought and 50 sold, so a completion rate may exceed the full amount.
    const QString sales = QStringLiteral(
                              "SELECT y.ghs_sn AS sn, SUM(t.sl) AS xssl2, SUM(t.zje) AS xsje2, "
                              "SUM(t.lr) AS xslr2 FROM (%1) t JOIN jxc_goods y ON y.g_sn = t.g_sn ")
                              .arg(perGoods) +
                          soldClass.whereClause() + QStringLiteral(" GROUP BY y.ghs_sn");
    // The page's own conditions are dropped before the supplier's filters are added, because
    // period and class already work inside the subselects and have no column to act on in the
    // supplier table.
    s.params.clear();
    s.conditions.clear();
    if (!allSuppliers) s.where(QStringLiteral("a.ghs_sn = ?"), {Comm::argGhsSn});
    if (!zone.isEmpty()) s.where(QStringLiteral("a.z_name = ?"), {zone});
    if (!type.isEmpty()) s.where(QStringLiteral("a.gt_name = ?"), {type});
    // The outer filters are set aside so they can be appended last: the subselects stand in the
    // joins, ahead of the outer WHERE. With parameters P for purchases, S for sales, C for class
    // and F for filters, the final order is P, S, C, F.
    const DBO::Params filterParams = s.params;
    s.params = sideParams;
    s.params << filterParams;
    // The LEFT JOINs keep suppliers that neither delivered nor sold in the period, and COALESCE
    // turns their missing sums into 0. The four parts go in through one arg call, which does not
    // look for place markers inside text it has just inserted, as chained calls would.
    return QStringLiteral(
               "SELECT a.ghs_sn, a.ghs_name, COALESCE(b.jhsl2, 0) AS jhsl, COALESCE(b.jhje2, 0) AS jhje, "
               "COALESCE(c.xssl2, 0) AS xssl, COALESCE(c.xsje2, 0) AS xsje, COALESCE(c.xslr2, 0) AS xslr, "
               "%1 AS xswcl, %2 AS lrl FROM jxc_ghsxx a LEFT JOIN (%3) b ON b.sn = a.ghs_sn "
               "LEFT JOIN (%4) c ON c.sn = a.ghs_sn ")
               .arg(margin("COALESCE(c.xssl2, 0)", "COALESCE(b.jhsl2, 0)"),
                    margin("COALESCE(c.xslr2, 0)", "COALESCE(c.xsje2, 0)"), purchases, sales) +
           s.whereClause() + QStringLiteral(" ORDER BY a.ghs_sn");
}

// One side of the member consumption: sales or customer returns of members, audited, of goods in use.
QString memberSide(const ReportSearch& filters, DBO::Params& params, bool returns) {
    ReportSearch side = filters;
    side.conditions.clear();
    side.params.clear();
    // Sales and returns keep their audit state in different columns, hence the choice; the goods
    // condition is the same on both sides.
    side.where(QStringLiteral("c.g_jy = 0 AND c.g_sn <> '00000000'"))
        .where(returns ? QStringLiteral("b.th_status = 1") : QStringLiteral("b.ls_status = 1"))
        .binding(QStringLiteral("e"));
    params << side.params;
    // Returns come with quantity and amount negated, so the grid's sums are net: a sale of 3 for
    // 30 and a return of 1 for 10 add up to 2 and 20. The unit price stays positive. dsort marks
    // the side, 1 for sales and 2 for returns.
    const QString columns =
        returns ? QStringLiteral(
                      "b.th_xsrq AS xsrq, d.hy_bh, d.hy_name, d.hy_sn, d.hy_jm, c.g_sn, c.g_name, c.dw_name, "
                      "a.th_dj AS dj, a.th_dzl AS dzl, -a.th_sl AS sl, -a.th_zje AS zje, b.a_name, "
                      "b.th_note AS dnote, b.th_zt AS zt, b.pos_zffs, 2 AS dsort FROM jxc_xsthsp a "
                      "JOIN jxc_xsthd b ON b.gl_djh = a.gl_djh ")
                : QStringLiteral(
                      "b.ls_xsrq AS xsrq, d.hy_bh, d.hy_name, d.hy_sn, d.hy_jm, c.g_sn, c.g_name, c.dw_name, "
                      "a.ls_dj AS dj, a.ls_dzl AS dzl, a.ls_sl AS sl, a.ls_zje AS zje, b.a_name, "
                      "b.ls_note AS dnote, b.ls_zt AS zt, b.pos_zffs, 1 AS dsort FROM jxc_lsxssp a "
                      "JOIN jxc_lsxsd b ON b.gl_djh = a.gl_djh ");
    // The inner join on the member table is what limits the list to members: a slip whose kh_sn is
    // not a member's hy_sn drops out here.
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral(
               "JOIN jxc_goods c ON c.g_sn = a.g_sn JOIN jxc_hyxx d ON d.hy_sn = b.kh_sn "
               "JOIN jxc_ckxx e ON e.ck_sn = b.ck_sn ") +
           side.whereClause();
}

// Every line a member bought or returned counts: identical lines are kept (UNION ALL), so two equal
// lines of one sale add up instead of showing once.
QString membersStatement(ReportSearch& s, const QString& status) {
    DBO::Params params;
    const QString sales = memberSide(s, params, false);
    const QString returns = memberSide(s, params, true);
    // The parameters of both sides go in first, then the outer conditions append theirs, matching
    // the text: the union stands before the outer WHERE.
    s.params = params;
    s.conditions.clear();
    s.period(QStringLiteral("t.xsrq"));
    if (!Comm::argKhSn.isEmpty()) s.contains({QStringLiteral("t.hy_sn")}, Comm::argKhSn);
    // Any other status text, such as the "所有" entry, adds no condition and so leaves both kinds
    // in.
    if (status == QStringLiteral("批发")) s.where(QStringLiteral("t.zt = 'pf'"));
    // A missing zt counts as retail. Without COALESCE the comparison of NULL with 'pf' would be
    // NULL, and those rows would appear under neither status.
    if (status == QStringLiteral("零售")) s.where(QStringLiteral("COALESCE(t.zt, '') <> 'pf'"));
    // A payment code outside 1 to 6, or none, gives an empty text. The sort on dsort puts the
    // sales before the returns, each group newest first.
    return QStringLiteral(
               "SELECT t.*, CASE t.pos_zffs WHEN 1 THEN '现金结帐' WHEN 2 THEN '储值卡结帐' WHEN 3 THEN "
               "'银行卡结帐' WHEN 4 THEN '代金券结帐' WHEN 5 THEN '联合结帐' WHEN 6 THEN '计次卡结帐' "
               "ELSE '' END AS zffs FROM (%1 UNION ALL %2) t ")
               .arg(sales, returns) +
           s.whereClause() + QStringLiteral(" ORDER BY t.dsort, t.xsrq DESC, t.g_sn");
}

// Describes the ledger lines of the first tab. The filter itself lives in salesSearch, so that the
// goods, class and chart pages beside the lines count the same rows.
ReportPage salesTab(TF_Spxstj* self) {
    ReportPage p;
    p.name = QStringLiteral("TabSheet1");
    p.title = QStringLiteral("商品销售统计表");
    p.keyField = QStringLiteral("id");
    p.classLabel = QStringLiteral("商品类别：");
    // salesSearch reads these boxes by position, 0 for the member and 1 for the goods, so their
    // order here may not change alone.
    p.texts = {{QStringLiteral("tHy"), QStringLiteral("会员卡号或姓名："), 120},
               {QStringLiteral("tGoods"), QStringLiteral("商品名称或编号："), 120}};
    p.warehouseLabel = QStringLiteral("仓库：");
    p.columns = join({lineColumns(), {GridColumn::hidden("id"), GridColumn::hidden("gl_flag")}});
    p.statement = [self](ReportSearch& s) {
        // The search handed in is replaced by the window's own, which adds the box texts and the
        // filter dialog's choices. The class is added afterwards because it needs the alias g,
        // which this statement joins itself.
        s = self->salesSearch();
        s.classPrefix(QStringLiteral("g.gc_sn"));
        // The fixed text ends in AND, so at least one condition has to follow it; with an empty
        // list the SQL would not parse. The conditions refer to the aliases gl and g, which must
        // keep these names.
        return QStringLiteral(
                   "SELECT gl.id, gl.gl_flag, gl.gl_djh, gl.gl_kdrq, gl.ghs_sn, gl.ghs_name, gl.g_sn, "
                   "gl.g_name, "
                   "gl.dw_name, gl.gl_cbj, gl.gl_dj, gl.gl_sl, gl.gl_zcb, gl.gl_je, gl.gl_tax, gl.gl_taxdj, "
                   "gl.gl_taxje, gl.gl_zje, gl.gl_lr, %1 AS lrl, gl.u_name, gl.ck_name, gl.gg_name, "
                   "gl.color_name FROM jxc_goodslist gl JOIN jxc_goods g ON g.g_sn = gl.g_sn WHERE "
                   "gl.gl_flag IN ('xs', 'xt') AND ")
                   .arg(margin("gl.gl_lr", "gl.gl_zje")) +
               s.conditions.join(QStringLiteral(" AND ")) +
               // Newest first, in the order of the ledger's day index read backwards.
               QStringLiteral(" ORDER BY gl.gl_kdrq DESC, gl.gl_flag, gl.gl_djh DESC, gl.id DESC");
    };
    return p;
}

// Describes the upper list of suppliers and the lower list of one supplier's ledger lines. Both
// work from the same page search but attach rows to a supplier differently, as their statements
// show.
ReportPage supplierTab(TF_Spxstj* self) {
    ReportPage p;
    p.name = QStringLiteral("TabSheet2");
    p.title = QStringLiteral("按供货商统计");
    p.keyField = QStringLiteral("ghs_sn");
    p.classLabel = QStringLiteral("商品类别：");
    p.party.label = QStringLiteral("供货商：");
    // Forbidden suppliers are left out of the choice alone; suppliersStatement does not test
    // ghs_forbid, so they still appear in the statistics.
    p.party.source = [](QuickPicker& picker) {
        picker.setSource(
            QStringLiteral("SELECT ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address FROM jxc_ghsxx "
                           "WHERE ghs_forbid = 0 ORDER BY id"),
            {},
            {GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
             GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
             GridColumn::text(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70),
             GridColumn::text(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100),
             GridColumn::text(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 160)},
            {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm")});
        picker.resize(600, 260);
    };
    p.party.clearSlotOnActivation = true;
    // The constructor's pageShown handler resets this tab, fills its supplier box and then
    // searches. With these two on, ListWindow would act on showing as well, beside that handler.
    p.resetOnShow = false;
    p.searchOnShow = false;
    p.note = QStringLiteral(
        "说明：若某商品从多个供货商处进货，统计时，最后一次采购的供货商，将作为该商品的供货商。");
    p.columns = {GridColumn::text("ghs_name", "供货商名称", 180).count("供货商数："),
                 qty("jhsl", "进货数量").sum(),
                 money("jhje", "进货金额").sum(),
                 qty("xssl", "销售数量").sum(),
                 money("xsje", "销售金额").sum(),
                 GridColumn::number("xswcl", "销售完成率(%)", "0.00", 90),
                 money("xslr", "销售毛利").sum(),
                 GridColumn::number("lrl", "毛利率(%)", "0.00", 70),
                 GridColumn::hidden("ghs_sn")};
    p.statement = [self](ReportSearch& s) {
        // An empty box means the same as the "all" text. Any other text makes the statement filter
        // on the supplier code in Comm::argGhsSn, not on the text typed.
        const QString box = self->pageSupplier(TF_Spxstj::SupplierTab)->text().trimmed();
        const bool all = box.isEmpty() || box == kAllSuppliers;
        // Drops a code left by an earlier choice, so that nothing reading the shared variable
        // later still sees that supplier.
        if (all) Comm::argGhsSn.clear();
        return suppliersStatement(s, self->zone, self->supplierType, all);
    };
    p.lines.gridName = QStringLiteral("cxGrid22");
    p.lines.columns = join({supplierLineColumns(), {GridColumn::hidden("id")}});
    // Low windows keep the upper list readable; tall ones share the height.
    p.lines.height = [](int windowHeight) { return windowHeight <= 720 ? 260 : windowHeight / 2 - 40; };
    // Runs for one row of the upper list and returns the lower list's caption through the
    // reference. Rows are found by the supplier on the goods record, so a purchase of these goods
    // from another supplier is listed too.
    p.lines.statement = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = QStringLiteral("供货商商品销售明细：") + rows.text(row, QStringLiteral("ghs_name"));
        const QString supplier = rows.text(row, QStringLiteral("ghs_sn"));
        // Purchases and sales with their returns are all listed. Conditions and parameters are
        // added in the same chain, which keeps the placeholders for class, supplier, warehouses
        // and period in step with their values.
        s.where(QStringLiteral("a.gl_flag IN ('xs', 'xt', 'cj', 'ct')"))
            .classPrefix(QStringLiteral("b.gc_sn"))
            .where(QStringLiteral("b.ghs_sn = ?"), {supplier})
            .binding(QStringLiteral("c"))
            .period(QStringLiteral("a.gl_kdrq"));
        // From the supplier's goods to their rows of the period (SQLite keeps a CROSS JOIN's order): a
        // supplier with few goods, or none, reads only those, where the period's rows newest first would
        // all be read to fill a page.
        s.where(QStringLiteral("a.g_sn = b.g_sn"));
        // The CROSS JOIN has no ON clause; what ties the ledger row to its goods is the a.g_sn =
        // b.g_sn condition in the WHERE. Removing that condition would pair each goods with every
        // ledger row of the period.
        return QStringLiteral(
                   "SELECT a.*, %1 AS lrl FROM jxc_goods b CROSS JOIN jxc_goodslist a "
                   "JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn ")
                   .arg(margin("a.gl_lr", "a.gl_zje")) +
               s.whereClause() + QStringLiteral(" ORDER BY a.gl_kdrq DESC, a.id DESC");
    };
    return p;
}

// Lists what members bought and returned. The chosen member is kept in Comm::argKhSn, which
// salesSearch reads as well, so a choice made here also narrows the first tab.
ReportPage memberTab(TF_Spxstj* self) {
    ReportPage p;
    p.name = QStringLiteral("TabSheet3");
    p.title = QStringLiteral("会员消费情况");
    p.keyField = QStringLiteral("xsrq");
    // The box is emptied first so that filling it again does not double the entries.
    // membersStatement compares these very texts, so a new wording must be changed in both places.
    p.combos = {{QStringLiteral("comZt"), QStringLiteral("消费状态："), [](QComboBox* box) {
                     box->clear();
                     box->addItems({QStringLiteral("所有"), QStringLiteral("批发"), QStringLiteral("零售")});
                 }}};
    p.party.label = QStringLiteral("会员卡号或姓名：");
    p.party.field = QStringLiteral("tHy3");
    p.party.button = QStringLiteral("btnHy3");
    p.party.panel = QStringLiteral("pnlHy");
    p.party.slot = &Comm::argKhSn;
    p.party.snField = QStringLiteral("hy_sn");
    p.party.nameField = QStringLiteral("hy_name");
    // A member without an expiry date stays selectable, and one whose date is today still counts
    // as valid because of the >=. Dates are compared as text, so hy_dqrq must be stored in the
    // form todayText returns.
    p.party.source = [](QuickPicker& picker) {
        picker.setSource(
            QStringLiteral(
                "SELECT hy_sn, hy_bh, hy_name, hy_jm, hy_tele, hy_mobile, hy_address FROM jxc_hyxx "
                "WHERE hy_status <> 0 AND (hy_dqrq IS NULL OR hy_dqrq = '' OR hy_dqrq >= ?) "
                "ORDER BY hy_sn"),
            {Comm::Clock::todayText()},
            {GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 90),
             GridColumn::text(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 90),
             GridColumn::text(QStringLiteral("hy_tele"), QStringLiteral("固定电话"), 100),
             GridColumn::text(QStringLiteral("hy_mobile"), QStringLiteral("移动电话"), 100),
             GridColumn::text(QStringLiteral("hy_address"), QStringLiteral("联系地址"), 160)},
            {QStringLiteral("hy_bh"), QStringLiteral("hy_name"), QStringLiteral("hy_sn"),
             QStringLiteral("hy_jm")});
        picker.resize(560, 260);
    };
    // As on the supplier tab, the constructor's pageShown handler does the reset and the search.
    p.resetOnShow = false;
    p.searchOnShow = false;
    p.columns = {GridColumn::text("xsrq", "消费日期", 140).count("记录数："),
                 GridColumn::text("hy_bh", "会员卡号", 90).count({}),
                 GridColumn::text("hy_name", "会员姓名", 80),
                 GridColumn::text("g_sn", "商品编号", 90),
                 GridColumn::text("g_name", "商品名称", 140),
                 GridColumn::text("dw_name", "单位", 50),
                 money("dj", "单价"),
                 GridColumn::number("dzl", "折扣率", "0.00", 60),
                 qty("sl", "数量").sum(),
                 money("zje", "总金额").sum(),
                 GridColumn::text("a_name", "操作员", 70),
                 GridColumn::text("zffs", "付款方式", 90),
                 GridColumn::text("dnote", "备注", 120)};
    p.statement = [self](ReportSearch& s) {
        // Each search hands its member to the first tab too, or clears it.
        if (s.partySn.isEmpty()) Comm::argKhSn.clear();
        // The status is read from the box at the moment of the search, not stored, so the
        // statement follows whatever is shown there.
        return membersStatement(s, self->pageCombo(TF_Spxstj::MemberTab)->currentText());
    };
    return p;
}

// Called while the base class is being constructed, before the window's own members exist. The
// page functions and actions may therefore store `self` in their lambdas but must not use it yet.
ListSpec spxstjSpec(TF_Spxstj* self) {
    ListSpec l;
    l.className = QStringLiteral("TF_Spxstj");
    l.title = QStringLiteral("商品销售统计");
    l.size = QSize(1180, 680);
    // The position in this list is the tab's index, so it has to agree with SalesTab, SupplierTab
    // and MemberTab, by which the class asks for its grids and boxes.
    l.pages = {salesTab(self), supplierTab(self), memberTab(self)};
    ListAction filter = ListAction::custom(QStringLiteral("btn_Search1"), QStringLiteral("过滤"), {},
                                           [self] { self->btn_Search1Click(); });
    ListAction view = ListAction::custom(QStringLiteral("btn_Ck"), QStringLiteral("查看单据"),
                                         QStringLiteral("查看单据(&Z)"), [self] { self->btnViewClick(); });
    // This governs the menu entry; showTabButtons sets the visibility of the button on its own.
    // The button also shows on the supplier tab, where btnViewClick works on the lower list.
    view.menuEnabled = [self] { return self->currentPage() == TF_Spxstj::SalesTab; };
    ListAction analyse = ListAction::custom(QStringLiteral("btn_Fx"), QStringLiteral("单品分析"),
                                            QStringLiteral("单品分析(&Y)"), [self] { self->btn_FxClick(); });
    analyse.menuEnabled = view.menuEnabled;
    ListAction exportAction =
        ListAction::custom(QStringLiteral("btn_Export"), QStringLiteral("导出"),
                           QStringLiteral("导出Excel(&E)"), [self] { self->exportVisible(); });
    ListAction print = ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印"), {},
                                          [self] { self->printVisible(); });
    // printVisible tests the same function again, so a call that does not come through this action
    // is held to the same rights.
    print.allowed = costAndPrice;
    l.actions = {
        filter,
        view,
        analyse,
        exportAction,
        print,
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {})};
    return l;
}

}  // namespace spxstj

TF_Spxstj* F_Spxstj() { return Kept<TF_Spxstj>::get(); }

// The inner pages and supplier controls are built before the signals are connected, because the
// handlers use cxPage and cbAll. The base class has already created the pages from the spec by
// then.
TF_Spxstj::TF_Spxstj(QWidget* parent) : ListWindow(spxstj::spxstjSpec(this), parent) {
    // The grids of the other tabs take their own names; cxGrid2 and cxGrid3 are the first tab's.
    pageGrid(SupplierTab)->setObjectName(QStringLiteral("cxGrid21"));
    pageGrid(MemberTab)->setObjectName(QStringLiteral("cxGrid31"));
    // The ledger lines have more columns than a window is wide: they keep their widths and scroll.
    for (DataGrid* g : {pageGrid(SalesTab), pageLinesGrid(SupplierTab), pageGrid(MemberTab)})
        g->setAutoWidth(false);
    buildSalesPages();
    buildSupplierParts();
    // Changes made in code under setLoading do not search; btn_Search1Click relies on this to set
    // the box and then search once.
    Guarded::connect(pageWarehouse(SalesTab), &QComboBox::currentIndexChanged, this, [this] {
        if (!loading()) searchPage(SalesTab);
    });
    Guarded::connect(this, &ListWindow::pageShown, this, [this](int tab) {
        // The first tab keeps its conditions and rows when it is returned to.
        if (tab == SalesTab) return;
        // Turning to the supplier or the member tab starts it afresh.
        resetPage(tab);
        if (tab == SupplierTab) {
            // What the last visit left behind must go before the search at the end, since the
            // supplier statement reads the zone, the type and the box.
            Comm::argGhsSn.clear();
            zone.clear();
            supplierType.clear();
            // Setting the check box or the text in code emits neither clicked nor textEdited, so
            // the handlers in buildSupplierParts stay quiet and no extra search starts.
            cbAll->setChecked(false);
            pageSupplier(SupplierTab)->setText(spxstj::kAllSuppliers);
        }
        searchPage(tab);
    });
    // Connected apart from pageShown, whose handler ends early on the first tab, while the buttons
    // have to follow every change of tab.
    Guarded::connect(pageTabs(), &QTabWidget::currentChanged, this, [this] { showTabButtons(); });
}

// Puts an inner tab widget where the lines grid stood and makes that grid its first page. The
// pages are added as lines, goods, classes and chart; LinesPage, GoodsPage, ClassPage and
// ChartPage must number them in that order.
void TF_Spxstj::buildSalesPages() {
    QWidget* host = pageWidget(SalesTab);
    cxPage = new QTabWidget(host);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    DataGrid* lines = pageGrid(SalesTab);
    // The swap has to happen while the grid is still in the layout. addTab gives the grid a new
    // parent, which takes it out, and then there would be no place left to find for cxPage.
    pageLayout(SalesTab)->replaceWidget(lines, cxPage);
    cxPage->addTab(lines, QStringLiteral("销售商品明细表"));
    // Creates a totals grid with a model and stores the model in the member passed by reference.
    // The window owns the model and cxPage the grid, so neither needs deleting by hand.
    const auto addGrid = [this](const char* name, const QString& title, const ReportSets::Dataset& set,
                                SqlRowModel*& model) {
        model = new SqlRowModel(this);
        auto* grid = new DataGrid(cxPage);
        grid->setObjectName(QString::fromLatin1(name));
        grid->setColumns(spxstj::datasetColumns(set));
        grid->setModel(model);
        cxPage->addTab(grid, title);
        // The menu is built anew at each request, so its entries reflect the tab shown at that
        // time.
        Guarded::connect(grid, &DataGrid::menuRequested, this,
                         [this](const QPoint& at) { buildMenu()->popup(at); });
        return grid;
    };
    // The dataset is asked for here just for its columns, hence the empty filter; searchPage asks
    // again with the real conditions and runs that statement.
    cxGrid2 = addGrid("cxGrid2", QStringLiteral("销售商品汇总表"),
                      ReportSets::Q_Sptj2({}, ReportSets::MarginOver::Total), Q_Sptj2);
    cxGrid3 = addGrid("cxGrid3", QStringLiteral("销售商品分类统计表"),
                      ReportSets::Q_Sptj3({}, ReportSets::MarginOver::Total), Q_Sptj3);
    auto* chartSide = new QWidget(cxPage);
    chartSide->setObjectName(QStringLiteral("TabSheet14"));
    auto* column = new QVBoxLayout(chartSide);
    auto* bar = new QHBoxLayout;
    rZzt = new QRadioButton(QStringLiteral("柱状显示"), chartSide);
    rZzt->setObjectName(QStringLiteral("rZzt"));
    rZzt->setChecked(true);
    rBzt = new QRadioButton(QStringLiteral("饼状显示"), chartSide);
    rBzt->setObjectName(QStringLiteral("rBzt"));
    bar->addWidget(rZzt);
    bar->addWidget(rBzt);
    bar->addStretch();
    column->addLayout(bar);
    DBChart1 = new QChartView(chartSide);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    column->addWidget(DBChart1, 1);
    cxPage->addTab(chartSide, QStringLiteral("分类销售额图表显示"));
    // clicked rather than toggled: choosing one button of the pair toggles both and would draw
    // twice, and the setChecked in FormActivate would draw as well.
    Guarded::connect(rZzt, &QRadioButton::clicked, this, &TF_Spxstj::setChartValue);
    Guarded::connect(rBzt, &QRadioButton::clicked, this, &TF_Spxstj::setChartValue);
    // Each inner page fetches its rows when turned to, so a changed condition is picked up there.
    // The loading test lets FormActivate go back to the lines without a search.
    Guarded::connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!loading()) searchPage(SalesTab);
    });
    // A double click analyses the goods of the row: the lines, the goods and the supplier's lines (the
    // class grid names no goods, and so does nothing).
    Guarded::connect(lines, &DataGrid::rowActivated, this, [this] { btn_FxClick(); });
    Guarded::connect(cxGrid2, &DataGrid::rowActivated, this, [this] { btn_FxClick(); });
    // The goods is taken from the activated row itself, since btn_FxClick works on the first tab's
    // grids and returns at once on this one.
    Guarded::connect(pageLinesGrid(SupplierTab), &DataGrid::rowActivated, this, [this](int row) {
        const SqlRowModel* m = pageLinesModel(SupplierTab);
        analyse(m->text(row, QStringLiteral("g_sn")), m->text(row, QStringLiteral("g_name")));
    });
}

// Adds the "all suppliers" box, the advanced query and an export of the lower list to the page
// that ListWindow has laid out.
void TF_Spxstj::buildSupplierParts() {
    // Relies on the page layout's first item being the search bar and a box layout; the bar is
    // used below without a test.
    auto* bar = qobject_cast<QBoxLayout*>(pageLayout(SupplierTab)->itemAt(0)->layout());
    cbAll = new QCheckBox(QStringLiteral("查询全部供货商"), pageWidget(SupplierTab));
    cbAll->setObjectName(QStringLiteral("cbAll"));
    auto* advanced = new QPushButton(QStringLiteral("高级查询"), pageWidget(SupplierTab));
    advanced->setObjectName(QStringLiteral("btnGjcx"));
    advanced->setAutoDefault(false);
    // Inserting at count - 1 keeps the bar's last item last. With 6 items the check box goes to
    // position 5, then with 7 the button goes to 6, so they stand in this order just before the
    // last one.
    bar->insertWidget(bar->count() - 1, cbAll);
    bar->insertWidget(bar->count() - 1, advanced);
    Guarded::connect(advanced, &QPushButton::clicked, this, &TF_Spxstj::btnGjcxClick);
    // Unchecking by hand does nothing: the box text still says all suppliers and the list already
    // shows them.
    Guarded::connect(cbAll, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        // The text is set before the search because the statement decides from it whether to list
        // all suppliers.
        pageSupplier(SupplierTab)->setText(spxstj::kAllSuppliers);
        pageSupplierPicker(SupplierTab)->hide();
        searchPage(SupplierTab);
    });
    // Typing a supplier or opening the list gives up "all suppliers".
    Guarded::connect(pageSupplier(SupplierTab), &QLineEdit::textEdited, this,
                     [this] { cbAll->setChecked(false); });
    Guarded::connect(findChild<QToolButton*>(QStringLiteral("btnGhs2")), &QAbstractButton::clicked, this,
                     [this] { cbAll->setChecked(false); });
    // The lower list needs its own export, as visibleGrid returns the upper one for this tab.
    auto* linesExport = new QPushButton(QStringLiteral("导出Excel"), pageWidget(SupplierTab));
    linesExport->setObjectName(QStringLiteral("btnExport22"));
    linesExport->setAutoDefault(false);
    auto* linesBar = new QHBoxLayout;
    linesBar->addStretch();
    linesBar->addWidget(linesExport);
    pageLayout(SupplierTab)->addLayout(linesBar);
    Guarded::connect(linesExport, &QPushButton::clicked, this, [this] {
        if (pageLinesGrid(SupplierTab)->totalRowCount() > 0) ExportGridToXlsx(*pageLinesGrid(SupplierTab));
    });
}

QChart* TF_Spxstj::chart() const { return DBChart1->chart(); }

// Brings the window back to the ledger lines with bars as the chart style. A member left in
// Comm::argKhSn would limit the sales list through salesSearch, so it is cleared before the base
// class goes on.
void TF_Spxstj::FormActivate() {
    // Holds back the handler of cxPage, which would otherwise search when the page changes, before
    // the base class has done its part. It is lifted again before that call.
    setLoading(true);
    Comm::argKhSn.clear();
    cxPage->setCurrentIndex(LinesPage);
    rZzt->setChecked(true);
    setLoading(false);
    ListWindow::FormActivate();
}

// Applies the operator's rights and the number patterns to the columns. Cost follows the cost
// right, prices and amounts the price right, and profit and its rate need both.
void TF_Spxstj::activated() {
    // Profit would give away the hidden figure: an amount of 100 with a profit of 30 reveals a
    // cost of 70. So it shows only to operators who may see both.
    const bool cost = Comm::canSeeCost, price = Comm::canSeeSalePrice, both = cost && price;
    for (DataGrid* g : {pageGrid(SalesTab), pageLinesGrid(SupplierTab)}) {
        DocQueryColumns::show(g, {"gl_cbj", "gl_zcb"}, cost);
        DocQueryColumns::show(g, {"gl_dj", "gl_je", "gl_tax", "gl_taxdj", "gl_taxje", "gl_zje"}, price);
        DocQueryColumns::show(g, {"gl_lr", "lrl"}, both);
        Comm::ApplyNumberFormats(
            g, {"gl_cbj", "gl_dj", "gl_zcb", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje", "gl_lr"}, {"gl_sl"});
    }
    for (DataGrid* g : {cxGrid2, cxGrid3}) {
        DocQueryColumns::show(g, {"zje"}, price);
        DocQueryColumns::show(g, {"lr", "lrl"}, both);
        Comm::ApplyNumberFormats(g, {"zje", "lr"}, {"sl"});
    }
    // The purchase amount counts as cost and the sales amount as price. The completion rate stays
    // visible to everyone because it is made of quantities alone.
    DataGrid* suppliers = pageGrid(SupplierTab);
    DocQueryColumns::show(suppliers, {"jhje"}, cost);
    DocQueryColumns::show(suppliers, {"xsje"}, price);
    DocQueryColumns::show(suppliers, {"xslr", "lrl"}, both);
    Comm::ApplyNumberFormats(suppliers, {"jhje", "xsje", "xslr"}, {"jhsl", "xssl"});
    Comm::ApplyNumberFormats(pageGrid(MemberTab), {"dj", "zje"}, {"sl"});
    showTabButtons();
}

// Shows the buttons that have something to act on in the current tab: the member tab names no
// document to view, and filter and analysis belong to the first tab.
void TF_Spxstj::showTabButtons() {
    const int tab = currentPage();
    const auto shown = [this](const char* name, bool on) {
        // A button that cannot be found by name is passed over, so a missing one does no harm.
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) b->setVisible(on);
    };
    shown("btn_Search1", tab == SalesTab);
    shown("btn_Fx", tab == SalesTab);
    shown("btn_Ck", tab != MemberTab);
}

// Gathers the conditions shared by the lines, the goods totals and the class totals, all on the
// ledger under the alias gl. The goods class is left to the callers, because it needs the goods
// table.
ReportSearch TF_Spxstj::salesSearch() const {
    ReportSearch s = pageSearch(SalesTab);
    s.period(QStringLiteral("gl.gl_kdrq"));
    // On sales rows ghs_sn and ghs_name hold the customer, while on purchase rows the supplier
    // statement reads ghs_sn as the supplier. That is why the customer text is matched against
    // them here.
    s.keyword({QStringLiteral("gl.ghs_sn"), QStringLiteral("gl.ghs_name")}, s.texts.value(0));
    // An empty goods text matches every row: no condition to test on each of them.
    s.keyword({QStringLiteral("gl.g_sn"), QStringLiteral("gl.g_jm"), QStringLiteral("gl.g_name"),
               QStringLiteral("gl.gg_name")},
              s.texts.value(1));
    const QString warehouse = pageWarehouse(SalesTab)->currentText();
    if (!warehouse.isEmpty() && warehouse != spxstj::kAllWarehouses)
        s.where(QStringLiteral("gl.ck_name = ?"), {warehouse});
    // Set by a choice on the member tab, and matched exactly on the customer's code, in addition
    // to the free text above.
    if (!Comm::argKhSn.isEmpty()) s.where(QStringLiteral("gl.ghs_sn = ?"), {Comm::argKhSn});
    if (!filterWarehouse.isEmpty()) s.where(QStringLiteral("gl.ck_name = ?"), {filterWarehouse});
    if (!filterHandler.isEmpty()) s.where(QStringLiteral("gl.u_name = ?"), {filterHandler});
    // The two texts are the filter dialog's entries. With neither chosen no condition is added,
    // and sales and returns both count.
    if (filterKind == QStringLiteral("销售单")) s.where(QStringLiteral("gl.gl_flag = 'xs'"));
    if (filterKind == QStringLiteral("退货单")) s.where(QStringLiteral("gl.gl_flag = 'xt'"));
    return s;
}

// ListWindow runs what the spec describes: the other two tabs and the ledger lines. The goods,
// class and chart pages hang in cxPage outside the spec, so their statements are run here.
void TF_Spxstj::searchPage(int index) {
    if (index != SalesTab || cxPage->currentIndex() == LinesPage) return ListWindow::searchPage(index);
    const ReportSearch s = salesSearch();
    // The class condition goes into a list of its own, because it tests the goods table under g
    // while the others test the ledger under gl; SalesFilter takes the two with separate
    // parameters.
    ReportSearch goods = s;
    goods.conditions.clear();
    goods.params.clear();
    goods.classPrefix(QStringLiteral("g.gc_sn"));
    const ReportSets::SalesFilter filter{s.conditions, s.params, goods.conditions, goods.params};
    if (cxPage->currentIndex() == GoodsPage) {
        const ReportSets::Dataset set = ReportSets::Q_Sptj2(filter, ReportSets::MarginOver::Total);
        Q_Sptj2->setQuery(set.sql, set.params);
        Q_Sptj2->open();
        return;
    }
    // The class page and the chart share this query, so the chart shows the same figures as the
    // class grid.
    const ReportSets::Dataset set = ReportSets::Q_Sptj3(filter, ReportSets::MarginOver::Total);
    Q_Sptj3->setQuery(set.sql, set.params);
    Q_Sptj3->open();
    // Drawn after open because the chart reads its rows from the model.
    if (cxPage->currentIndex() == ChartPage) setChartValue();
}

// Draws from the rows already loaded in Q_Sptj3 without a query, so switching between bars and pie
// is immediate.
void TF_Spxstj::setChartValue() {
    ReportChart::Draw(chart(), rBzt->isChecked() ? ReportChart::Kind::Pie : ReportChart::Kind::Bar,
                      Q_Sptj3->allRows(), QStringLiteral("gcname"), QStringLiteral("zje"),
                      QStringLiteral("销售额(元)"), ReportChart::PieMarks::LabelPercent);
    chart()->legend()->setVisible(false);
    const QString day = QStringLiteral("yyyy-MM-dd");
    chart()->setTitle(QStringLiteral("分类销售额(") + pageFrom(SalesTab)->date().toString(day) +
                      QStringLiteral("至") + pageTo(SalesTab)->date().toString(day) +
                      QStringLiteral(") 统计仓库：") + pageWarehouse(SalesTab)->currentText());
}

// Sales and customer returns alone are printed. The supplier's lines also list purchases, and for
// their numbers this returns without doing anything.
void TF_Spxstj::prinDj(const QString& number) {
    if (!number.startsWith(QLatin1String("XS")) && !number.startsWith(QLatin1String("XT"))) return;
    DocPrint::PrintSavedDocument(number);
}

void TF_Spxstj::btnViewClick() {
    if (currentPage() == SalesTab) {
        // Of the inner pages just the lines carry a document number, so the totals and the chart
        // have nothing to open.
        if (cxPage->currentIndex() != LinesPage || pageGrid(SalesTab)->rowCount() == 0) return;
        // With no current row the grid's -1 becomes 0, the first row; the test above makes sure
        // that row exists.
        const int row = std::max(0, pageGrid(SalesTab)->currentRow());
        return prinDj(pageModel(SalesTab)->text(row, QStringLiteral("gl_djh")));
    }
    if (currentPage() == SupplierTab && pageLinesGrid(SupplierTab)->rowCount() > 0) {
        const int row = std::max(0, pageLinesGrid(SupplierTab)->currentRow());
        prinDj(pageLinesModel(SupplierTab)->text(row, QStringLiteral("gl_djh")));
    }
}

// Finds the goods on the visible inner page for the button and for double clicks. The two grids
// name the goods differently, g_name in the ledger lines and gname in the totals, hence the
// separate field.
void TF_Spxstj::btn_FxClick() {
    if (currentPage() != SalesTab) return;
    DataGrid* grid = nullptr;
    const SqlRowModel* model = nullptr;
    QString nameField;
    if (cxPage->currentIndex() == LinesPage) {
        grid = pageGrid(SalesTab);
        model = pageModel(SalesTab);
        nameField = QStringLiteral("g_name");
    } else if (cxPage->currentIndex() == GoodsPage) {
        grid = cxGrid2;
        model = Q_Sptj2;
        nameField = QStringLiteral("gname");
    } else {
        return;
    }
    if (grid->rowCount() == 0) return;
    const int row = std::max(0, grid->currentRow());
    analyse(model->text(row, QStringLiteral("g_sn")), model->text(row, nameField));
}

// The goods code goes to the dialog through the shared Comm::argGoodsSn and so has to be set
// before Show; the name is written straight into the dialog's box.
void TF_Spxstj::analyse(const QString& goodsSn, const QString& goodsName) {
    if (goodsSn.isEmpty() || goodsSn == QLatin1String("00000000")) return;
    Comm::argGoodsSn = goodsSn;
    TF_Spxstj_Fx* fx = F_Spxstj_Fx();
    fx->spmc->setText(goodsName);
    Modal::Show(*fx);
}

// Comm::argFlag is the dialog's answer. It is emptied first so that an old value does not pass for
// a confirmation; if it is still empty afterwards, the filters stay as they were.
void TF_Spxstj::btn_Search1Click() {
    Comm::argFlag.clear();
    TF_Spxstj_Cx* dialog = F_Spxstj_Cx();
    Modal::Show(*dialog);
    if (Comm::argFlag.isEmpty()) return;
    Comm::argFlag.clear();
    // Turns an "all" entry into an empty string, which salesSearch takes as no condition. The text
    // is compared whole, so it must match the dialog's entry.
    const auto chosen = [](const QString& text, const char* all) {
        return text == QString::fromUtf8(all) ? QString() : text;
    };
    filterWarehouse = chosen(dialog->comCk->currentText(), "所有仓库");
    filterKind = chosen(dialog->comDj->currentText(), "所有单据");
    filterHandler = chosen(dialog->comJbr->currentText(), "所有员工");
    // Carries the dialog's warehouse over to the page's box, so that both conditions in
    // salesSearch ask for the same one. Loading holds back the box's own search, leaving the
    // single one at the end.
    setLoading(true);
    const int item = pageWarehouse(SalesTab)->findText(dialog->comCk->currentText());
    if (item >= 0) pageWarehouse(SalesTab)->setCurrentIndex(item);
    setLoading(false);
    searchPage(SalesTab);
}

// No flag is tested here as it is for the filter dialog: whatever the dialog returns once closed
// is used, and an empty zone or type lifts that condition.
void TF_Spxstj::btnGjcxClick() {
    TF_Spxstj_Ghs* dialog = F_Spxstj_Ghs();
    Modal::Show(*dialog);
    zone = dialog->zone();
    supplierType = dialog->supplierType();
    searchPage(SupplierTab);
}

// Decides what export and print work on. The chart page has no grid and gives null, which both
// callers must allow for; the supplier tab gives the upper list.
DataGrid* TF_Spxstj::visibleGrid() const {
    if (currentPage() != SalesTab) return pageGrid(currentPage());
    switch (cxPage->currentIndex()) {
        case LinesPage:
            return pageGrid(SalesTab);
        case GoodsPage:
            return cxGrid2;
        case ClassPage:
            return cxGrid3;
        default:
            return nullptr;
    }
}

void TF_Spxstj::exportVisible() {
    if (DataGrid* grid = visibleGrid()) ExportGridToXlsx(*grid);
}

// Fills the report from the visible grid and returns false, leaving the report untouched, when
// there is no grid or no row. It does not test the operator's rights, so a caller has to do that
// first.
bool TF_Spxstj::prepareVisibleReport(Report& report) const {
    const DataGrid* grid = visibleGrid();
    if (!grid || grid->totalRowCount() == 0) return false;
    using Field = ListReport::Field;
    const QString n = ListReport::kRowNumber;
    // The totals are taken as the text of the grid's footer, so paper and screen agree in value
    // and format. The field must be one that the grid sums.
    const auto sum = [grid](const char* label, const char* field) {
        return QString::fromUtf8(label) + grid->footerText(QString::fromLatin1(field));
    };
    // The names in brackets are filled from `vars` at the end. [ckName] is set for the first tab
    // alone, so the warehouse line may not be used in the headers of the others.
    const QString period = QStringLiteral("统计日期：[date1] 至 [date2]");
    const QString warehouse = QStringLiteral("统计仓库：[ckName]");
    const QString count = QStringLiteral("共[Line#]条记录");
    ListReport::Data d;
    using O = ListReport::Data::Orientation;
    if (currentPage() == SalesTab) {
        if (cxPage->currentIndex() == LinesPage) {
            d = ListReport::FromFields(*grid, QStringLiteral("销售统计报表"), {period, warehouse},
                                       {{QStringLiteral("序号"), n},
                                        {QStringLiteral("单据号"), QStringLiteral("gl_djh")},
                                        {QStringLiteral("开单日期"), QStringLiteral("gl_kdrq")},
                                        {QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                                        {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                                        {QStringLiteral("单位"), QStringLiteral("dw_name")},
                                        Field{QStringLiteral("单价"), QStringLiteral("gl_dj"), true},
                                        Field{QStringLiteral("数量"), QStringLiteral("gl_sl"), true},
                                        Field{QStringLiteral("总金额"), QStringLiteral("gl_zje"), true},
                                        Field{QStringLiteral("毛利"), QStringLiteral("gl_lr"), true},
                                        Field{QStringLiteral("毛利率"), QStringLiteral("lrl"), true},
                                        {QStringLiteral("经办人"), QStringLiteral("u_name")},
                                        {QStringLiteral("仓库名称"), QStringLiteral("ck_name")},
                                        {QStringLiteral("客户名称"), QStringLiteral("ghs_name")}});
            // Fourteen columns need the wide side of the paper; the goods and class totals, with
            // seven and six, are printed upright.
            d.orientation = O::Landscape;
            d.footerLines = {count, sum("总数量：", "gl_sl"), sum("总销售额：", "gl_zje"),
                             sum("总毛利：", "gl_lr")};
        } else if (cxPage->currentIndex() == GoodsPage) {
            d = ListReport::FromFields(*grid, QStringLiteral("销售商品汇总表"), {period, warehouse},
                                       {{QStringLiteral("序号"), n},
                                        {QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                                        {QStringLiteral("商品名称"), QStringLiteral("gname")},
                                        Field{QStringLiteral("数量"), QStringLiteral("sl"), true},
                                        Field{QStringLiteral("总金额"), QStringLiteral("zje"), true},
                                        Field{QStringLiteral("毛利"), QStringLiteral("lr"), true},
                                        {QStringLiteral("供货商"), QStringLiteral("ghsname")}});
            d.orientation = O::Portrait;
            d.footerLines = {count, sum("总数量：", "sl"), sum("总销售额：", "zje"), sum("毛利：", "lr")};
        } else {
            // This branch is the class page: on the chart page visibleGrid has already given null
            // and the function has returned.
            d = ListReport::FromFields(*grid, QStringLiteral("销售商品分类统计表"), {period, warehouse},
                                       {{QStringLiteral("序号"), n},
                                        {QStringLiteral("类别名称"), QStringLiteral("gcname")},
                                        Field{QStringLiteral("销售数量"), QStringLiteral("sl"), true},
                                        Field{QStringLiteral("总销售额"), QStringLiteral("zje"), true},
                                        Field{QStringLiteral("毛利"), QStringLiteral("lr"), true},
                                        Field{QStringLiteral("毛利率"), QStringLiteral("lrl"), true}});
            d.orientation = O::Portrait;
            d.footerLines = {sum("总数量：", "sl"), sum("总销售额：", "zje"), sum("总毛利：", "lr")};
        }
    } else if (currentPage() == SupplierTab) {
        d = ListReport::FromFields(*grid, QStringLiteral("供货商商品销售毛利统计报表"), {period},
                                   {{QStringLiteral("供货商名称"), QStringLiteral("ghs_name")},
                                    Field{QStringLiteral("采购数量"), QStringLiteral("jhsl"), true},
                                    Field{QStringLiteral("采购金额"), QStringLiteral("jhje"), true},
                                    Field{QStringLiteral("销售数量"), QStringLiteral("xssl"), true},
                                    Field{QStringLiteral("销售金额"), QStringLiteral("xsje"), true},
                                    Field{QStringLiteral("销售完成比率(%)"), QStringLiteral("xswcl"), true},
                                    Field{QStringLiteral("销售毛利"), QStringLiteral("xslr"), true},
                                    Field{QStringLiteral("毛利率(%)"), QStringLiteral("lrl"), true}});
        d.orientation = O::Landscape;
        d.footerLines = {count, sum("总采购额：", "jhje"), sum("总销售额：", "xsje"),
                         sum("总销售毛利：", "xslr")};
    } else {
        // The loop below rewrites cells by position, counted from 0: 6 is the price, 7 the
        // discount rate and 9 the amount. A column added or moved in this list means changing
        // those numbers too.
        d = ListReport::FromFields(*grid, QStringLiteral("会员消费情况表"), {period},
                                   {{QStringLiteral("消费日期"), QStringLiteral("xsrq")},
                                    {QStringLiteral("会员卡号"), QStringLiteral("hy_bh")},
                                    {QStringLiteral("会员姓名"), QStringLiteral("hy_name")},
                                    {QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                                    {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                                    {QStringLiteral("单位"), QStringLiteral("dw_name")},
                                    Field{QStringLiteral("单价"), QStringLiteral("dj"), true},
                                    Field{QStringLiteral("折扣率"), QStringLiteral("dzl"), true},
                                    Field{QStringLiteral("数量"), QStringLiteral("sl"), true},
                                    Field{QStringLiteral("总金额"), QStringLiteral("zje"), true},
                                    {QStringLiteral("操作员"), QStringLiteral("a_name")},
                                    {QStringLiteral("付款方式"), QStringLiteral("zffs")}});
        // Price, discount rate and amount with two decimals, whatever the grid's patterns.
        for (int r = 0; r < int(d.rows.size()); ++r)
            for (const auto& [column, field] : {std::pair{6, "dj"}, std::pair{7, "dzl"}, std::pair{9, "zje"}})
                d.rows[r][column] =
                    QString::number(grid->value(r, QString::fromLatin1(field)).toDouble(), 'f', 2);
        d.orientation = O::Landscape;
        d.footerLines = {count, sum("数量合计：", "sl"), sum("金额合计：", "zje")};
    }
    Comm::PrintVariables vars;
    // The dates come from the visible tab's own boxes, since each tab has its own period.
    const int tab = currentPage();
    vars.set(QStringLiteral("date1"), pageFrom(tab)->date().toString(QStringLiteral("yyyy-MM-dd")));
    vars.set(QStringLiteral("date2"), pageTo(tab)->date().toString(QStringLiteral("yyyy-MM-dd")));
    if (tab == SalesTab) vars.set(QStringLiteral("ckName"), pageWarehouse(SalesTab)->currentText().trimmed());
    ListReport::Fill(report, d, vars);
    return true;
}

void TF_Spxstj::printVisible() {
    // Rights are checked before the report is built, because nothing further down tests them.
    if (!spxstj::costAndPrice()) return;
    Report report;
    if (prepareVisibleReport(report)) report.preview(this);
}

#include "moc_Spxstj.cpp"
