/*
 * Ranks goods and customers by net sales on four tabs and lists slow-moving goods on a fifth. The
 * functions in spxsph write each tab's SQL and printed report, and spxsphSpec ties them to the
 * pages of the window. The constructor then adds what the generic pages lack: a goods picker, two
 * chart pages, a class tree and a goods information row. Picks, tab changes, warehouse and class
 * choices end in searchPage, which also redraws a chart that is in view. Code that sets fields
 * itself raises the loading flag first, so the change handlers don't start searches or drawings of
 * their own.
 */
#include "reports/Spxsph.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "reports/DocQuery.h"

namespace spxsph {

using namespace DocQueryColumns;

// Profit needs both rights, since it gives away the cost: sales of 100 with a profit of 30 reveal
// a cost of 70. Used as a callback, it is evaluated when asked and not once at construction.
bool costAndPrice() { return Comm::canSeeCost && Comm::canSeeSalePrice; }
bool salePrice() { return Comm::canSeeSalePrice; }

// Takes SQL expressions, not values, and their text goes into the statement. Pass only column
// expressions written in the code; typed text belongs in the parameters.
QString margin(const QString& profit, const QString& divisor) {
    return DBO::Dialect::MarginRate(profit, divisor);
}

// %1 stands for the table alias with its dot, or for nothing, and one arg() call replaces all
// three places. No sign is applied here, so the sums are net only because return rows are stored
// with negative figures.
const QString kNet = QStringLiteral("SUM(%1gl_sl) AS xssl, SUM(%1gl_zje) AS xsje, SUM(%1gl_lr) AS xslr");

// The alias is passed with its dot, as in "a.", or empty where the select has just one table.
QStringList goodsColumns(const QString& alias) {
    return {alias + QStringLiteral("g_sn"), alias + QStringLiteral("g_jm"), alias + QStringLiteral("g_name"),
            alias + QStringLiteral("gg_name")};
}

// Per goods: the period's net sales of the chosen warehouse (all for "-1") ranked by quantity, of the
// goods in use that match the goods text.
QString goodsRanking(ReportSearch& s, bool byClass, const QString& classSn) {
    // The two copies keep the conditions of the inner ledger select apart from those of the outer
    // goods select, while both still carry the period, texts and warehouse of s. They are emptied
    // so that neither takes over conditions already collected in s.
    ReportSearch sales = s;
    sales.conditions.clear();
    sales.params.clear();
    sales.where(QStringLiteral("gl_flag IN ('xs', 'xt')")).period(QStringLiteral("gl_kdrq"));
    if (s.warehouseKey != QLatin1String("-1")) sales.where(QStringLiteral("ck_sn = ?"), {s.warehouseKey});
    ReportSearch goods = s;
    goods.conditions.clear();
    goods.params.clear();
    goods.where(QStringLiteral("a.g_jy = 0 AND a.g_sn <> '00000000'"))
        .keyword(goodsColumns(QStringLiteral("a.")), s.texts.value(0));
    // The class code acts as a prefix, so choosing 01 also takes goods of class 0102. An empty
    // code adds no condition and ranks all classes.
    if (byClass && !classSn.isEmpty())
        goods.where(QStringLiteral("a.gc_sn LIKE ? ESCAPE '\\'"), {DBO::Dialect::PrefixParam(classSn)});
    // Parameters are bound by position: the ledger conditions stand in the subselect and come
    // first in the text, so their values must come first too.
    s.params = sales.params;
    s.params << goods.params;
    // One arg() call fills all markers, so inserted text isn't searched for markers again. The
    // inner join on t leaves out goods without a sales row in the period, while the left join
    // keeps goods without a known class.
    return QStringLiteral(
               "SELECT a.g_sn, a.g_name, %1a.g_kc, t.xssl, t.xsje, t.xslr, %2 AS lrl FROM (SELECT g_sn, %3 "
               "FROM "
               "jxc_goodslist %4 GROUP BY g_sn) t JOIN jxc_goods a ON a.g_sn = t.g_sn %5")
               .arg(
                   byClass ? QStringLiteral("c.gc_name, ") : QString(),
                   margin(QStringLiteral("t.xslr"), QStringLiteral("t.xsje")), kNet.arg(QString()),
                   sales.whereClause(),
                   byClass ? QStringLiteral("LEFT JOIN jxc_goodsclass c ON c.gc_sn = a.gc_sn ") : QString()) +
           goods.whereClause() + QStringLiteral(" ORDER BY t.xssl DESC, a.g_sn");
}

// Sales rows of bound warehouses in the period, over ledger rows `a` joined with warehouse `b`.
ReportSearch& boundSales(ReportSearch& s) {
    // Changes s itself and returns it for chaining. These conditions come first, so their
    // parameters precede those the caller adds; the caller's FROM must provide the aliases a and
    // b.
    return s.where(QStringLiteral("a.gl_flag IN ('xs', 'xt')"))
        .binding(QStringLiteral("b"))
        .period(QStringLiteral("a.gl_kdrq"));
}

QString customersOfGoods(ReportSearch& s) {
    const QString text = s.texts.value(0);
    // Number and name must match exactly, the specification only in part. btnOkClick puts the full
    // goods name in the box, which the second comparison finds. The text is bound three times,
    // once per placeholder.
    boundSales(s).where(QStringLiteral("(a.g_sn = ? OR a.g_name = ? OR %1)")
                            .arg(DBO::Dialect::ContainsCI(QStringLiteral("a.gg_name"))),
                        {text, text, DBO::Dialect::ContainsParam(text)});
    // Grouping is by customer name, which is also the page's keyField, so rows with the same
    // ghs_name share one line whatever their ghs_sn.
    return QStringLiteral(
               "SELECT a.ghs_name AS khname, %1, %2 AS lrl FROM jxc_goodslist a JOIN jxc_ckxx b ON b.ck_sn = "
               "a.ck_sn ")
               .arg(kNet.arg(QStringLiteral("a.")),
                    margin(QStringLiteral("SUM(a.gl_lr)"), QStringLiteral("SUM(a.gl_zje)"))) +
           s.whereClause() + QStringLiteral(" GROUP BY a.ghs_name ORDER BY SUM(a.gl_sl) DESC, a.ghs_name");
}

// One row per goods and customer: grouped by both, never by their joined texts, so no two pairs meet.
QString goodsPerCustomer(ReportSearch& s) {
    // The keyword search matches goods more loosely than customersOfGoods does, because this tab
    // ranks many goods at once.
    boundSales(s).keyword(goodsColumns(QStringLiteral("a.")), s.texts.value(0));
    // Only the two codes are grouped, so the names go through MAX to give one value per group,
    // even if a name differs between ledger rows.
    return QStringLiteral(
               "SELECT a.g_sn AS gsn, MAX(a.g_name) AS gname, MAX(a.ghs_name) AS khname, %1, %2 AS lrl "
               "FROM jxc_goodslist a JOIN jxc_ckxx b ON b.ck_sn = a.ck_sn ")
               .arg(kNet.arg(QStringLiteral("a.")),
                    margin(QStringLiteral("SUM(a.gl_lr)"), QStringLiteral("SUM(a.gl_zje)"))) +
           s.whereClause() +
           QStringLiteral(" GROUP BY a.g_sn, a.ghs_sn ORDER BY SUM(a.gl_sl) DESC, a.g_sn, MAX(a.ghs_name)");
}

// Goods both bought and sold in the period, slowest first: net sales in percent of the net purchases
// and the current stock. Purchases and sales come from one pass over the period's rows.
QString slowMovers(ReportSearch& s) {
    // The conditions belong to the subselect alone, so they are collected in an emptied copy and
    // only its parameters go back to s.
    ReportSearch rows = s;
    rows.conditions.clear();
    rows.params.clear();
    rows.where(QStringLiteral("gl_flag IN ('cj', 'ct', 'xs', 'xt')"))
        .period(QStringLiteral("gl_kdrq"))
        .keyword(goodsColumns(QString()), s.texts.value(0));
    if (s.warehouseKey != QLatin1String("-1")) rows.where(QStringLiteral("ck_sn = ?"), {s.warehouseKey});
    s.params = rows.params;
    // Both tests are pasted into the statement twice, which works because they hold no
    // placeholders; a "?" in them would shift the bound parameters.
    const QString bought = QStringLiteral("gl_flag IN ('cj', 'ct')");
    const QString sold = QStringLiteral("gl_flag IN ('xs', 'xt')");
    // HAVING counts rows instead of testing sums, so goods whose purchases and returns cancel out
    // still qualify. With 100 bought, 60 in stock and 40 sold, the ratio is 40 of 160, or 25
    // percent, and the lowest ratio comes first.
    return QStringLiteral(
               "SELECT a.g_sn, a.g_name, t.cgsl, t.xssl, a.g_kc, %1 AS zzbl FROM (SELECT g_sn, "
               "SUM(CASE WHEN %2 THEN gl_sl ELSE 0 END) AS cgsl, SUM(CASE WHEN %3 THEN gl_sl ELSE 0 END) AS "
               "xssl "
               "FROM jxc_goodslist %4 GROUP BY g_sn HAVING SUM(CASE WHEN %2 THEN 1 ELSE 0 END) > 0 AND "
               "SUM(CASE WHEN %3 THEN 1 ELSE 0 END) > 0) t JOIN jxc_goods a ON a.g_sn = t.g_sn "
               "WHERE a.g_jy = 0 AND a.g_sn <> '00000000' ORDER BY zzbl, a.g_sn")
        .arg(margin(QStringLiteral("t.xssl"), QStringLiteral("t.cgsl + a.g_kc")), bought, sold,
             rows.whereClause());
}

// activated() doesn't reformat the rate columns, so the two decimals given here stay in force.
GridColumn rate(const char* field, const char* caption) {
    return GridColumn::number(field, caption, "0.00", 80);
}

// The built-in report of a tab: its title and headings, the columns, "合计" and the sums.
ListReport::Data tabReport(const DataGrid& grid, const QString& title, const QStringList& headings,
                           const std::vector<ListReport::Field>& fields, const QStringList& sums) {
    ListReport::Data d = ListReport::FromFields(
        grid, title, QStringList{QStringLiteral("统计日期：[date1] 至 [date2]")} + headings, fields);
    // The footer is built anew in field order, one cell per field. Fields not listed in sums get
    // an empty cell, which keeps the totals under their columns.
    d.footer.clear();
    for (const ListReport::Field& f : fields)
        d.footer << (sums.contains(f.field) ? grid.footerText(f.field) : QString());
    // Overwrites the first cell, so fields must not be empty and the first one must not be a
    // summed column.
    d.footer.first() = QStringLiteral("合计");
    return d;
}

// The settings the five tabs have in common. Tabs without a warehouse box are the two customer
// rankings, whose statements go through boundSales and its warehouse binding instead.
ReportPage rankingTab(const char* name, const char* title, bool warehouse) {
    ReportPage p;
    p.name = QString::fromLatin1(name);
    p.title = QString::fromUtf8(title);
    p.texts = {{QStringLiteral("tGoods"), QStringLiteral("商品："), 140}};
    if (warehouse) p.warehouseLabel = QStringLiteral("仓库：");
    // startTab does the resetting and searching for the tabs after the first, so the base is told
    // to leave both alone. Turning these on would add a second query beside the one from startTab.
    p.resetOnShow = false;
    p.searchOnShow = false;
    p.printRight = costAndPrice;
    return p;
}

// Called while the base is still to be constructed, so self may be captured but not used yet. The
// statements and reports reach the window's widgets later, when they run.
ListSpec spxsphSpec(TF_Spxsph* self) {
    using F = ListReport::Field;
    // Reads the box at the moment of printing, so the heading names the warehouse then selected on
    // that tab.
    const auto warehouseHeading = [self](int tab) {
        return QStringLiteral("统计仓库：") + self->pageWarehouse(tab)->currentText();
    };
    ReportPage goods = rankingTab("TabSheet1", "商品基本排行", true);
    goods.keyField = QStringLiteral("g_sn");
    goods.columns = {GridColumn::text("g_sn", "商品编号", 90).count("品种合计："),
                     GridColumn::text("g_name", "商品名称", 160),
                     qty("g_kc", "当前库存量").sum(),
                     qty("xssl", "销售数量").sum(),
                     money("xsje", "总销售额").sum(),
                     money("xslr", "毛利").sum(),
                     rate("lrl", "毛利率(%)")};
    // Sales amounts need the sale price right, while profit and margin need the cost right as
    // well. The next three tabs copy this list, so a change here reaches them too.
    goods.columnRights = {{QStringLiteral("xsje"), salePrice},
                          {QStringLiteral("xslr"), costAndPrice},
                          {QStringLiteral("lrl"), costAndPrice}};
    goods.statement = [](ReportSearch& s) { return goodsRanking(s, false, {}); };
    goods.builtInReport = [warehouseHeading](const DataGrid& grid) {
        return tabReport(grid, QStringLiteral("商品销售排行统计"), {warehouseHeading(TF_Spxsph::GoodsTab)},
                         {{QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                          {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                          F{QStringLiteral("销售数量"), QStringLiteral("xssl"), true},
                          F{QStringLiteral("总销售金额"), QStringLiteral("xsje"), true},
                          F{QStringLiteral("毛利"), QStringLiteral("xslr"), true},
                          F{QStringLiteral("总毛利率(%)"), QStringLiteral("lrl"), true}},
                         {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")});
    };

    ReportPage classes = rankingTab("TabSheet2", "商品分类排行", true);
    classes.keyField = QStringLiteral("g_sn");
    // The first column's footer holds the label and the second holds the count, so the number
    // appears beside its caption rather than in the same cell.
    classes.columns = {GridColumn::text("g_sn", "商品编号", 90).footerText("品种合计："),
                       GridColumn::text("g_name", "商品名称", 150).count({}),
                       GridColumn::text("gc_name", "商品分类", 90),
                       qty("xssl", "销售数量").sum(),
                       money("xsje", "总销售额").sum(),
                       qty("g_kc", "当前库存量").sum(),
                       money("xslr", "毛利").sum(),
                       rate("lrl", "毛利率(%)")};
    classes.columnRights = goods.columnRights;
    // The tree is created after the pages, so a statement asked for before that finds a null
    // pointer and ranks all classes.
    classes.statement = [self](ReportSearch& s) {
        return goodsRanking(s, true, self->DBTreeView ? self->DBTreeView->currentCode() : QString());
    };
    classes.builtInReport = [warehouseHeading](const DataGrid& grid) {
        return tabReport(grid, QStringLiteral("商品销售统计排行"), {warehouseHeading(TF_Spxsph::ClassTab)},
                         {{QStringLiteral("序号"), ListReport::kRowNumber},
                          {QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                          {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                          {QStringLiteral("商品分类"), QStringLiteral("gc_name")},
                          F{QStringLiteral("销售数量"), QStringLiteral("xssl"), true},
                          F{QStringLiteral("总销售金额"), QStringLiteral("xsje"), true},
                          F{QStringLiteral("毛利"), QStringLiteral("xslr"), true},
                          F{QStringLiteral("总毛利率(%)"), QStringLiteral("lrl"), true}},
                         {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")});
    };

    ReportPage customers = rankingTab("TabSheet3", "商品明细排行", false);
    customers.keyField = QStringLiteral("khname");
    customers.columns = {GridColumn::text("khname", "客户名称", 160).count("合计："),
                         qty("xssl", "销售数量").sum(), money("xsje", "销售金额").sum(),
                         money("xslr", "毛利").sum(), rate("lrl", "毛利率(%)")};
    customers.columnRights = goods.columnRights;
    customers.statement = customersOfGoods;
    // The headings come from the labels that btnOkClick fills, not from the text box, so they
    // describe the goods last picked on this tab.
    customers.builtInReport = [self](const DataGrid& grid) {
        return tabReport(grid, QStringLiteral("按客户名称统计"),
                         {QStringLiteral("商品编号：") + self->lblGsn->text() +
                              QStringLiteral("  商品名称：") + self->lblGname->text(),
                          QStringLiteral("单位：") + self->lblDw->text() + QStringLiteral("  规格型号：") +
                              self->lblGg->text()},
                         {{QStringLiteral("客户名称"), QStringLiteral("khname")},
                          F{QStringLiteral("销售数量"), QStringLiteral("xssl"), true},
                          F{QStringLiteral("销售金额"), QStringLiteral("xsje"), true},
                          F{QStringLiteral("毛利"), QStringLiteral("xslr"), true},
                          F{QStringLiteral("毛利率(%)"), QStringLiteral("lrl"), true}},
                         {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")});
    };

    ReportPage perCustomer = rankingTab("TabSheet4", "商品销售客户排行", false);
    // A row is one pair of goods and customer, so gsn repeats: goods sold to four customers take
    // four rows, and the count in the footer counts those rows.
    perCustomer.keyField = QStringLiteral("gsn");
    perCustomer.columns = {GridColumn::text("gsn", "商品编号", 90).footerText("品种合计："),
                           GridColumn::text("gname", "商品名称", 150).count({}),
                           GridColumn::text("khname", "客户名称", 140),
                           qty("xssl", "销售数量").sum(),
                           money("xsje", "销售金额").sum(),
                           money("xslr", "销售毛利").sum(),
                           rate("lrl", "毛利率(%)")};
    perCustomer.columnRights = goods.columnRights;
    perCustomer.statement = goodsPerCustomer;
    perCustomer.builtInReport = [](const DataGrid& grid) {
        return tabReport(grid, QStringLiteral("商品销售客户排行统计"), {},
                         {{QStringLiteral("商品编号"), QStringLiteral("gsn")},
                          {QStringLiteral("商品名称"), QStringLiteral("gname")},
                          {QStringLiteral("客户名称"), QStringLiteral("khname")},
                          F{QStringLiteral("销售数量"), QStringLiteral("xssl"), true},
                          F{QStringLiteral("销售金额"), QStringLiteral("xsje"), true},
                          F{QStringLiteral("毛利"), QStringLiteral("xslr"), true},
                          F{QStringLiteral("总毛利率(%)"), QStringLiteral("lrl"), true}},
                         {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")});
    };

    ReportPage slow = rankingTab("TabSheet5", "滞销商品排行", true);
    slow.keyField = QStringLiteral("g_sn");
    // This tab shows quantities and a ratio but no amounts, so the price and cost rights set by
    // rankingTab are dropped.
    slow.printRight = nullptr;
    slow.columns = {GridColumn::text("g_sn", "商品编号", 90).count("品种合计："),
                    GridColumn::text("g_name", "商品名称", 160),
                    qty("cgsl", "采购数量").sum(),
                    qty("xssl", "销售数量").sum(),
                    qty("g_kc", "当前库存量").sum(),
                    rate("zzbl", "周转比率")};
    slow.statement = slowMovers;
    slow.builtInReport = [warehouseHeading](const DataGrid& grid) {
        return tabReport(grid, QStringLiteral("商品销售排行统计"), {warehouseHeading(TF_Spxsph::SlowTab)},
                         {{QStringLiteral("商品编号"), QStringLiteral("g_sn")},
                          {QStringLiteral("商品名称"), QStringLiteral("g_name")},
                          F{QStringLiteral("采购数量"), QStringLiteral("cgsl"), true},
                          F{QStringLiteral("销售数量"), QStringLiteral("xssl"), true},
                          F{QStringLiteral("当前库存"), QStringLiteral("g_kc"), true},
                          F{QStringLiteral("周转比率(%)"), QStringLiteral("zzbl"), true}},
                         {QStringLiteral("cgsl"), QStringLiteral("xssl"), QStringLiteral("g_kc")});
    };

    ListSpec l;
    l.className = QStringLiteral("TF_Spxsph");
    l.title = QStringLiteral("商品销售排行");
    l.size = QSize(1000, 640);
    // The position is the tab number behind GoodsTab, ClassTab, CustomerTab, GoodsCustomerTab and
    // SlowTab. Reordering the list without the enum would attach charts, tree and labels to the
    // wrong tabs.
    l.pages = {goods, classes, customers, perCustomer, slow};
    l.actions = {
        ListAction::of(ListAction::Kind::Print, QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}),
        ListAction::of(ListAction::Kind::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"), {}),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {})};
    return l;
}

}  // namespace spxsph

TF_Spxsph* F_Spxsph() { return Kept<TF_Spxsph>::get(); }

TF_Spxsph::TF_Spxsph(QWidget* parent) : ListWindow(spxsph::spxsphSpec(this), parent) {
    // Every tab's goods box has the picker's button beside it; the names follow the tabs.
    for (int tab = 0; tab < pageCount(); ++tab) {
        // Numbering starts at 1 in the object names, so tab 0 gets tGoods1 and btnGoodsSele1.
        QLineEdit* box = pageText(tab);
        box->setObjectName(QStringLiteral("tGoods%1").arg(tab + 1));
        // Expects the search bar as the first item of the page layout. The tree and the goods row
        // are later inserted at index 1, which leaves the bar in its place.
        auto* bar = qobject_cast<QBoxLayout*>(pageLayout(tab)->itemAt(0)->layout());
        auto* more = new QToolButton(pageWidget(tab));
        more->setObjectName(QStringLiteral("btnGoodsSele%1").arg(tab + 1));
        more->setText(QStringLiteral("…"));
        bar->insertWidget(bar->indexOf(box) + 1, more);
        // textEdited reports typing only. When btnOkClick writes the chosen name with setText, the
        // picker therefore doesn't open again.
        Guarded::connect(box, &QLineEdit::textEdited, this, &TF_Spxsph::goodsFilter);
        Guarded::connect(more, &QToolButton::clicked, this, &TF_Spxsph::btnGoodsSeleClick);
    }
    // The other two tabs have no warehouse box. The loading test keeps changes made by code from
    // starting a query each.
    for (int tab : {GoodsTab, ClassTab, SlowTab})
        Guarded::connect(pageWarehouse(tab), &QComboBox::currentIndexChanged, this, [this, tab] {
            if (!loading()) searchPage(tab);
        });
    goodsPicker = new QuickPicker(this);
    goodsPicker->setObjectName(QStringLiteral("pnlGoods"));
    goodsPicker->setPaged(true);
    goodsPicker->resize(640, 280);
    // Offers goods under the same two conditions as the rankings, so a pick can't name goods they
    // would leave out. g_jm has no column in the list but is selected because the picker searches
    // in it.
    goodsPicker->setSource(
        QStringLiteral(
            "SELECT a.g_sn, a.g_name, a.g_jm, c.gc_name, a.dw_name, a.gg_name, a.color_name, a.g_bz "
            "FROM jxc_goods a LEFT JOIN jxc_goodsclass c ON c.gc_sn = a.gc_sn "
            "WHERE a.g_jy = 0 AND a.g_sn <> '00000000' ORDER BY a.g_sn"),
        {},
        {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
         GridColumn::text(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 80),
         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
         GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
         GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
         GridColumn::text(QStringLiteral("g_bz"), QStringLiteral("备注"), 100)},
        {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
         QStringLiteral("gg_name")});
    goodsPicker->hide();
    Guarded::connect(goodsPicker, &QuickPicker::picked, this, [this] { btnOkClick(); });
    cxPage1 = addChartPage(GoodsTab, comNr, m_chart1);
    cxPage4 = addChartPage(GoodsCustomerTab, comNr4, m_chart4);
    buildClassTree();
    buildGoodsInfo();
    // Connected last, because startTab uses the picker, the chart pages and the labels created
    // above.
    Guarded::connect(this, &ListWindow::pageShown, this, &TF_Spxsph::startTab);
}

// Moves a tab's grid into a two-page widget with the table first and the chart second. content and
// view are references to the window's members and are set before their signals are connected, so
// the handlers find them ready.
QTabWidget* TF_Spxsph::addChartPage(int tab, QComboBox*& content, QChartView*& view) {
    const QString n = QString::number(tab + 1);
    auto* pages = new QTabWidget(pageWidget(tab));
    pages->setObjectName(QStringLiteral("cxPage") + n);
    DataGrid* grid = pageGrid(tab);
    // The new widget takes over the grid's place in the layout before the grid itself becomes its
    // first page, so the search bar above stays where it is.
    pageLayout(tab)->replaceWidget(grid, pages);
    pages->addTab(grid, QStringLiteral("表格显示"));
    auto* side = new QWidget(pages);
    auto* column = new QVBoxLayout(side);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("显示内容："), side));
    content = new QComboBox(side);
    content->setObjectName(tab == GoodsTab ? QStringLiteral("comNr") : QStringLiteral("comNr4"));
    // The order must match the values arrays in setTab1Chart and setTab4Chart, which turn the
    // index into a field name.
    content->addItems({QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售毛利")});
    bar->addWidget(content);
    // Only the goods ranking can switch between bars and pie; the customer ranking is drawn as a
    // pie, so rZxt and rBzt exist once.
    if (tab == GoodsTab) {
        rZxt = new QRadioButton(QStringLiteral("柱状显示"), side);
        rZxt->setObjectName(QStringLiteral("rZxt"));
        rZxt->setChecked(true);
        rBzt = new QRadioButton(QStringLiteral("饼状显示"), side);
        rBzt->setObjectName(QStringLiteral("rBzt"));
        bar->addWidget(rZxt);
        bar->addWidget(rBzt);
        Guarded::connect(rZxt, &QRadioButton::clicked, this, &TF_Spxsph::setTab1Chart);
        Guarded::connect(rBzt, &QRadioButton::clicked, this, &TF_Spxsph::setTab1Chart);
    }
    bar->addStretch();
    column->addLayout(bar);
    view = new QChartView(side);
    view->setObjectName(QStringLiteral("DBChart") + n);
    view->setRenderHint(QPainter::Antialiasing);
    column->addWidget(view, 1);
    pages->addTab(side, QStringLiteral("图表显示"));
    // Connected after addItems, whose first entry already changes the current index, so filling
    // the box draws nothing.
    Guarded::connect(content, &QComboBox::currentIndexChanged, this, [this, tab] {
        if (loading()) return;
        tab == GoodsTab ? setTab1Chart() : setTab4Chart();
    });
    Guarded::connect(pages, &QTabWidget::currentChanged, this, [this, tab](int page) {
        // Page 1 is the chart. Going back to the table needs no work, as the grid shows the
        // model's rows itself.
        if (loading() || page != 1) return;
        if (tab == GoodsTab) {
            // The chart page opens on bars of the amounts.
            setLoading(true);
            // setChecked doesn't emit clicked, and the box's handler returns while loading is set,
            // so the chart is drawn once, by the call after the flag is lowered.
            rZxt->setChecked(true);
            comNr->setCurrentIndex(0);
            setLoading(false);
            setTab1Chart();
        } else {
            setTab4Chart();
        }
    });
    return pages;
}

// Rearranges the class tab so that a tree of fixed width stands left of the grid, which gets the
// remaining width.
void TF_Spxsph::buildClassTree() {
    DataGrid* grid = pageGrid(ClassTab);
    auto* both = new QHBoxLayout;
    auto* classes = new QGroupBox(QStringLiteral("商品类别"), pageWidget(ClassTab));
    classes->setObjectName(QStringLiteral("grpClass"));
    auto* left = new QVBoxLayout(classes);
    DBTreeView = new GoodsClassTree(classes);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    left->addWidget(DBTreeView);
    classes->setFixedWidth(200);
    auto* ranking = new QGroupBox(QStringLiteral("商品排行"), pageWidget(ClassTab));
    ranking->setObjectName(QStringLiteral("grpRanking"));
    auto* right = new QVBoxLayout(ranking);
    // The grid is taken out of the page layout before it goes into the group box, so that just one
    // layout manages it.
    pageLayout(ClassTab)->removeWidget(grid);
    right->addWidget(grid);
    both->addWidget(classes);
    both->addWidget(ranking, 1);
    // Index 1 is right below the search bar, and the stretch of 1 gives this row the spare height.
    pageLayout(ClassTab)->insertLayout(1, both, 1);
    Guarded::connect(DBTreeView, &GoodsClassTree::classChosen, this, [this] {
        if (!loading()) searchPage(ClassTab);
    });
}

// Adds the row naming the goods whose customers are listed. btnOkClick fills the four labels;
// FormActivate and a search with an empty box clear them.
void TF_Spxsph::buildGoodsInfo() {
    auto* info = new QGroupBox(QStringLiteral("商品信息"), pageWidget(CustomerTab));
    info->setObjectName(QStringLiteral("grpGoods"));
    auto* row = new QHBoxLayout(info);
    // Adds a caption and an empty value label and returns the value label for the caller to keep.
    // The minimum width holds its space while it is empty.
    const auto label = [info, row](const char* caption, const char* name) {
        row->addWidget(new QLabel(QString::fromUtf8(caption), info));
        auto* value = new QLabel(info);
        value->setObjectName(QString::fromLatin1(name));
        value->setMinimumWidth(100);
        row->addWidget(value);
        return value;
    };
    lblGsn = label("商品编号：", "lblGsn");
    lblGname = label("商品名称：", "lblGname");
    lblDw = label("单位：", "lblDw");
    lblGg = label("规格型号：", "lblGg");
    row->addStretch();
    pageLayout(CustomerTab)->insertWidget(1, info);
}

// Any tab other than GoodsTab yields the second chart, so pass only GoodsTab or GoodsCustomerTab.
// Neither view was given a chart; QChartView creates its own.
QChart* TF_Spxsph::chart(int tab) const { return (tab == GoodsTab ? m_chart1 : m_chart4)->chart(); }

// Restores the opening state without side effects: selecting the root and switching chart pages
// would otherwise trigger searches and drawings. The flag is lowered before the base activation so
// that the handlers work again from there on.
void TF_Spxsph::FormActivate() {
    setLoading(true);
    goodsPicker->hide();
    DBTreeView->reloadQuietly();
    DBTreeView->selectRoot();
    cxPage1->setCurrentIndex(0);
    cxPage4->setCurrentIndex(0);
    for (QLabel* l : {lblGsn, lblGname, lblDw, lblGg}) l->clear();
    setLoading(false);
    ListWindow::FormActivate();
}

void TF_Spxsph::activated() {
    // One list of fields serves all five grids, though each has only some of them; cgsl, for
    // instance, is found on the slow-goods tab alone.
    for (int tab = 0; tab < pageCount(); ++tab)
        Comm::ApplyNumberFormats(pageGrid(tab), {"xsje", "xslr"}, {"g_kc", "xssl", "cgsl"});
}

void TF_Spxsph::onSaveKey() {}  // F5 has no binding here: the picker's "确定(F5)" is clicked

// Gives a tab a fresh start each time it is shown: period from the first of the month to today, no
// goods text, the table in front. The first tab is left as it stands, so its entries survive a
// visit to another tab.
void TF_Spxsph::startTab(int tab) {
    if (tab == GoodsTab) return;
    // Covers the fields set below, so that cxPage4's handler doesn't draw rows from the previous
    // search.
    setLoading(true);
    const QDate today = Comm::Clock::today();
    pageFrom(tab)->setDate(QDate(today.year(), today.month(), 1));
    pageTo(tab)->setDate(today);
    pageText(tab)->clear();
    if (tab == GoodsCustomerTab) cxPage4->setCurrentIndex(0);
    setLoading(false);
    // The customers' tab analyses the goods the list stands on.
    if (tab == CustomerTab) return btnOkClick();
    // Runs after the flag is lowered and the fields are set, so one query covers all changes.
    searchPage(tab);
}

// Overrides the base so that each route to a search follows the same two rules: the customer tab
// needs goods to analyse, and a visible chart must follow the new rows.
void TF_Spxsph::searchPage(int index) {
    // A box holding only spaces counts as empty. Without this stop, the "contains" test in
    // customersOfGoods would match every specification and list the customers of all goods.
    if (index == CustomerTab && pageText(CustomerTab)->text().trimmed().isEmpty()) {
        for (QLabel* l : {lblGsn, lblGname, lblDw, lblGg}) l->clear();
        return;
    }
    ListWindow::searchPage(index);
    // The model has its new rows only after the base search, so drawing comes last. A hidden chart
    // is skipped, as it is drawn when its page is opened.
    if (index == GoodsTab && cxPage1->currentIndex() == 1) setTab1Chart();
    if (index == GoodsCustomerTab && cxPage4->currentIndex() == 1) setTab4Chart();
}

// Follows the typing in the current tab's box. The one picker serves five tabs, so it is moved
// under that box on each call and raised above the page's widgets.
void TF_Spxsph::goodsFilter(const QString& text) {
    QLineEdit* box = pageText(currentPage());
    goodsPicker->move(box->mapTo(this, QPoint(0, box->height())));
    goodsPicker->raise();
    goodsPicker->search(text.trimmed());
}

// Opens the list without searching, so it still stands on the rows and the current row it had
// before.
void TF_Spxsph::btnGoodsSeleClick() {
    QLineEdit* box = pageText(currentPage());
    goodsPicker->move(box->mapTo(this, QPoint(0, box->height())));
    goodsPicker->raise();
    goodsPicker->show();
}

// Takes the picker's current row into the current tab and searches. It is reached by a pick and
// from startTab, which relies on the customer tab already being the current page.
void TF_Spxsph::btnOkClick() {
    goodsPicker->hide();
    DataGrid* list = goodsPicker->grid;
    if (list->rowCount() == 0) {
        // Nothing opened yet: the list of every goods, standing on the first.
        goodsPicker->search(QString());
        // The search brings the picker up, which isn't wanted when the list is loaded only to find
        // a first row.
        goodsPicker->hide();
    }
    // Still empty after the full search means there are no goods to offer, so box, labels and rows
    // stay as they are.
    if (list->rowCount() == 0) return;
    // currentRow is -1 when no row is chosen, and max turns that into the first row.
    const int row = std::max(0, list->currentRow());
    const auto text = [list, row](const char* field) {
        return list->value(row, QString::fromLatin1(field)).toString();
    };
    const int tab = currentPage();
    if (tab == CustomerTab) {
        // The labels are set before the search because the printed report reads them. The other
        // tabs have no such row.
        lblGsn->setText(text("g_sn"));
        lblGname->setText(text("g_name"));
        lblDw->setText(text("dw_name"));
        lblGg->setText(text("gg_name"));
    }
    pageText(tab)->setText(text("g_name"));
    searchPage(tab);
}

void TF_Spxsph::setTab1Chart() {
    // Matches the entries of comNr by position: index 1, the sales quantity, draws xssl. An index
    // of -1, with nothing selected, falls back to the amounts.
    static const char* const values[] = {"xsje", "xssl", "xslr"};
    const int item = std::max(0, comNr->currentIndex());
    ReportChart::Draw(chart(GoodsTab), rBzt->isChecked() ? ReportChart::Kind::Pie : ReportChart::Kind::Bar,
                      pageModel(GoodsTab)->allRows(), QStringLiteral("g_name"),
                      QString::fromLatin1(values[item]), comNr->currentText(),
                      ReportChart::PieMarks::Percent);
}

// Draws a pie in every case, with one slice per row labelled by goods name, so goods sold to
// several customers appear once for each of them.
void TF_Spxsph::setTab4Chart() {
    static const char* const values[] = {"xsje", "xssl", "xslr"};
    const int item = std::max(0, comNr4->currentIndex());
    ReportChart::Draw(chart(GoodsCustomerTab), ReportChart::Kind::Pie, pageModel(GoodsCustomerTab)->allRows(),
                      QStringLiteral("gname"), QString::fromLatin1(values[item]), comNr4->currentText(),
                      ReportChart::PieMarks::Percent);
}

#include "moc_Spxsph.cpp"
