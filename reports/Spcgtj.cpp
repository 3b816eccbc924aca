/*
 * Builds a purchase statistics window from one ListSpec of five pages and writes the SQL behind
 * each. A search calls the page's statement, which adds its conditions to the ReportSearch and
 * returns a select over purchase ('cj') and return ('ct') ledger rows. The filter and
 * Comm::argGhsSn are shared one-run inputs: btn_Search1Click fills the filter, common() reads both
 * and the pageSearched handler clears both, so they must be set right before searchPage. The chart
 * page draws the rows of the class statement instead of listing them. FormActivate resets the
 * inputs, and activated() applies column visibility and number formats.
 */
#include "reports/Spcgtj.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "reports/StatsFilter.h"

namespace {

// The two decimals are only a start value: applyColumnRules sets the formats of these money fields
// on activation. Captions are UTF-8 literals, hence fromUtf8, while field names are plain ASCII.
GridColumn spcgMoney(const char* field, const char* caption, int width = 80) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00"),
                              width);
}

// Runs before the ListWindow base is constructed, so self must not be used here, only captured.
// The lambdas read it later, when a search, a menu or a button calls them.
ListSpec spcgSpec(TF_Spcgtj* self) {
    ReportPage lines;
    lines.name = QStringLiteral("TabSheet1");
    lines.title = QStringLiteral("商品采购明细表");
    lines.periodLabel = QStringLiteral("采购时间：");
    lines.periodNames = {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu1")};
    lines.queryName = QStringLiteral("btnSearch1");
    lines.queryCaption = QStringLiteral("统计(F2)");
    lines.texts = {{QStringLiteral("tName"), QStringLiteral("商品名称或编号："), 150}};
    lines.classLabel = QStringLiteral("商品类别：");
    lines.columns = PurchaseLedgerColumns("合计数：");
    lines.statement = [self](ReportSearch& s) { return self->lines(s); };
    lines.reportTitle = QStringLiteral("商品采购统计");
    // A function rather than a stored bool, so a changed right counts without building the window
    // again. Goods and classes inherit it through their copy of lines.
    lines.printRight = [] { return Comm::canSeeCost; };

    // Each further page starts as a copy and replaces what differs. A setting made on lines above
    // this point therefore reaches the other pages too; one made below does not.
    ReportPage goods = lines;
    goods.name = QStringLiteral("TabSheet2");
    goods.title = QStringLiteral("商品采购汇总表");
    goods.keyField = QStringLiteral("g_sn");
    goods.columns = PurchaseGoodsColumns();
    goods.statement = [self](ReportSearch& s) { return self->goods(s); };
    goods.reportTitle = QStringLiteral("商品采购汇总表");

    ReportPage classes = lines;
    classes.name = QStringLiteral("TabSheet3");
    classes.title = QStringLiteral("商品采购分类统计表");
    classes.keyField = QStringLiteral("gc_sn");
    // The hidden gc_sn is carried for keyField, which identifies a row by class code while the
    // grid shows only the class name.
    classes.columns = {GridColumn::text("gcname", "类别名称", 160).count(QStringLiteral("记录数：")),
                       GridColumn::number("sl", "采购数量", {}, 80).sum(),
                       spcgMoney("je", "金额", 90).sum(),
                       spcgMoney("taxje", "税额", 90).sum(),
                       spcgMoney("zje", "总采购额", 100).sum(),
                       GridColumn::hidden("gc_sn")};
    classes.statement = [self](ReportSearch& s) { return self->classes(s); };
    classes.reportTitle = QStringLiteral("商品采购分类汇总表");

    // Same statement and columns as classes, so the drawing shows the very figures of the table.
    // The constructor hides this page's grid; setChartValue takes gcname and zje from its model.
    ReportPage chart = classes;
    chart.name = QStringLiteral("TabSheet4");
    chart.title = QStringLiteral("商品采购额分类图表显示");
    chart.printRight = [] { return false; };

    ReportPage prices = lines;
    prices.name = QStringLiteral("TabSheet5");
    prices.title = QStringLiteral("商品进货比价");
    prices.keyField = QStringLiteral("g_sn");
    // A row is one goods from one supplier, so goods bought from three suppliers fill three rows
    // and add 3 to the record count.
    prices.columns = {GridColumn::text("g_sn", "商品编号", 90).count(QStringLiteral("记录数：")),
                      GridColumn::text("gname", "商品名称", 140),
                      GridColumn::text("ghsname", "供货商名称", 140),
                      GridColumn::text("dwname", "单位", 45),
                      GridColumn::text("ggname", "规格型号", 80),
                      GridColumn::text("colorname", "颜色", 60),
                      spcgMoney("dj", "单价"),
                      GridColumn::hidden("ghs_sn")};
    prices.statement = [self](ReportSearch& s) { return self->prices(s); };
    prices.printRight = [] { return false; };

    ListSpec l;
    l.className = QStringLiteral("TF_Spcgtj");
    l.title = QStringLiteral("商品采购统计");
    l.size = QSize(1240, 660);
    // The position here is the page number used for grids, models and layouts, so the order must
    // match TF_Spcgtj::Page.
    l.pages = {lines, goods, classes, chart, prices};
    l.sharedFilters = true;
    ListAction exportRows =
        ListAction::custom(QStringLiteral("itemExport"), {}, QStringLiteral("导出为Excel(&E)"),
                           [self] { ExportGridToXlsx(*self->grid()); });
    // Depends on the enum's order: Lines, Goods and Classes (0 to 2) enable the entry, Chart (3)
    // and Prices (4) do not. Check this when a page is added.
    exportRows.menuEnabled = [self] { return self->currentPage() <= TF_Spcgtj::Classes; };
    l.actions = {
        ListAction::custom(QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {},
                           [self] { self->btn_ChaKanClick(); }),
        ListAction::custom(QStringLiteral("btn_Search1"), QStringLiteral("高级查找"), {},
                           [self] { self->btn_Search1Click(); }),
        ListAction::of(ListAction::Kind::Print, QStringLiteral("btn_Prin"), QStringLiteral("打印"), {}),
        ListAction::custom(QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                           [self] {
                               // The chart page's grid is hidden behind the drawing, so the button
                               // does nothing there.
                               if (self->currentPage() != TF_Spcgtj::Chart) ExportGridToXlsx(*self->grid());
                           }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
        exportRows,
    };
    return l;
}

// A type of its own gives Kept a separate instance to hold, with this report's caption and its
// three document choices.
class TF_Spcgtj_Cx : public StatsFilterDialog {
public:
    explicit TF_Spcgtj_Cx(QWidget* parent = nullptr)
        : StatsFilterDialog(PurchaseFilterSetup(QStringLiteral("TF_Spcgtj_Cx"), QStringLiteral("经 办 人："),
                                                {QStringLiteral("所有单据"), QStringLiteral("进货单"),
                                                 QStringLiteral("退货单")}),
                            parent) {}
};

}  // namespace

TF_Spcgtj* F_Spcgtj() { return Kept<TF_Spcgtj>::get(); }

StatsFilterDialog* TF_Spcgtj::filterDialog() { return Kept<TF_Spcgtj_Cx>::get(); }

// Finishes the chart page once the base has built all pages. The hidden grid keeps its model,
// which goes on receiving the rows that the chart draws.
TF_Spcgtj::TF_Spcgtj(QWidget* parent) : ListWindow(spcgSpec(this), parent) {
    QWidget* host = pageWidget(Chart);
    pageGrid(Chart)->hide();
    auto* choice = new QHBoxLayout;
    rZxt = new QRadioButton(QStringLiteral("柱状显示"), host);
    rZxt->setObjectName(QStringLiteral("rZxt"));
    rBzt = new QRadioButton(QStringLiteral("饼状显示"), host);
    rBzt->setObjectName(QStringLiteral("rBzt"));
    auto* group = new QButtonGroup(host);
    group->addButton(rZxt);
    group->addButton(rBzt);
    rZxt->setChecked(true);
    choice->addWidget(rZxt);
    choice->addWidget(rBzt);
    choice->addStretch();
    pageLayout(Chart)->insertLayout(0, choice);
    m_chart = new QChart;
    // The view takes ownership of the chart, so m_chart must not be deleted separately or used
    // after the view is gone.
    m_chartView = new QChartView(m_chart, host);
    m_chartView->setObjectName(QStringLiteral("DBChart1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    pageLayout(Chart)->addWidget(m_chartView, 1);
    // clicked is emitted for the user's clicks but not by setChecked, so preselecting the bars
    // here and in FormActivate draws nothing.
    Guarded::connect(rZxt, &QRadioButton::clicked, this, &TF_Spcgtj::setChartValue);
    Guarded::connect(rBzt, &QRadioButton::clicked, this, &TF_Spcgtj::setChartValue);
    // A filter of "高级查找" serves one run; the chart follows its rows.
    Guarded::connect(this, &ListWindow::pageSearched, this, [this](int page) {
        filter.clear();
        // This supplier outranks the filter's own supplier text in common(); left set, it would
        // narrow the following runs as well.
        Comm::argGhsSn.clear();
        if (page == Chart) setChartValue();
    });
    Guarded::connect(pageGrid(Lines), &DataGrid::rowActivated, this, [this] { btn_ChaKanClick(); });
}

// Both inputs are emptied before the base class runs, so a search started from its activation
// can't pick up a supplier or filter left from earlier.
void TF_Spcgtj::FormActivate() {
    Comm::argGhsSn.clear();
    filter.clear();
    rZxt->setChecked(true);
    ListWindow::FormActivate();
}

void TF_Spcgtj::activated() { applyColumnRules(); }

// Needs a FROM that provides the aliases a, g, c and h, as these conditions name them. Callers
// must run it before asking for whereClause(). lines and goods pass true for kinds; prices passes
// false and narrows gl_flag itself.
void TF_Spcgtj::common(ReportSearch& s, bool kinds) const {
    s.where(QStringLiteral("a.gl_flag IN ('cj', 'ct')"));
    s.classPrefix(QStringLiteral("g.gc_sn"));
    // An empty keyword matches every row, so it adds no condition.
    s.keyword({QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name"),
               QStringLiteral("a.gg_name")},
              s.texts.value(0));
    BareDatePeriod(s, QStringLiteral("a.gl_kdrq")).binding(QStringLiteral("c"));
    // A supplier from Comm::argGhsSn is matched by its exact code and wins; the typed text is
    // looked for in three columns only without one. COALESCE turns a NULL ghs_jm into an empty
    // text.
    if (!Comm::argGhsSn.isEmpty())
        s.where(QStringLiteral("a.ghs_sn = ?"), {Comm::argGhsSn});
    else if (!filter.supplierText.isEmpty())
        s.contains({QStringLiteral("a.ghs_sn"), QStringLiteral("COALESCE(h.ghs_jm, '')"),
                    QStringLiteral("a.ghs_name")},
                   filter.supplierText);
    filter.applyToLedger(s, kinds);
}

QString TF_Spcgtj::lines(ReportSearch& s) const {
    common(s, true);
    // The id breaks ties within one date, newest first, so rows of the same day keep a fixed order
    // between runs.
    return QStringLiteral("SELECT a.* ") + PurchaseLedgerFrom() + s.whereClause() +
           QStringLiteral(" ORDER BY a.gl_kdrq DESC, a.id DESC");
}

QString TF_Spcgtj::goods(ReportSearch& s) const {
    // PurchaseGoodsSql works from the search it is given, so the conditions have to be in s by
    // then.
    common(s, true);
    return PurchaseGoodsSql(s);
}

QString TF_Spcgtj::classes(ReportSearch& s) const {
    // Period, class and binding only.
    s.where(QStringLiteral("a.gl_flag IN ('cj', 'ct')")).classPrefix(QStringLiteral("g.gc_sn"));
    BareDatePeriod(s, QStringLiteral("a.gl_kdrq")).binding(QStringLiteral("c"));
    // The left join keeps goods whose class has no row in jxc_goodsclass. Grouping uses the full
    // class code, so a subclass gets a row of its own rather than being added to its parent.
    return PurchaseSummedSql(
        s,
        QStringLiteral("g.gc_sn, MAX(k.gc_name) AS gcname, SUM(a.gl_sl) AS sl, "
                       "SUM(a.gl_zje) AS zje, SUM(a.gl_je) AS je, SUM(a.gl_taxje) AS taxje"),
        QStringLiteral("LEFT JOIN jxc_goodsclass k ON k.gc_sn = g.gc_sn "),
        QStringLiteral(" GROUP BY g.gc_sn ORDER BY g.gc_sn"));
}

QString TF_Spcgtj::prices(ReportSearch& s) const {
    // common() admits 'cj' and 'ct'; the next condition cuts that down to 'cj', so the price on a
    // return never becomes the lowest price.
    common(s, false);
    s.where(QStringLiteral("a.gl_flag = 'cj'"))
        .where(QStringLiteral("g.g_jy = 0"))
        .where(QStringLiteral("a.g_sn <> '00000000'"));
    // Purchases from one supplier at 5.00 and 4.80 give one row with 4.80. Names are wrapped in
    // MAX because only the two codes are grouped. Sorting by dj within g_sn puts the cheapest
    // supplier of each goods first.
    return QStringLiteral(
               "SELECT a.g_sn, a.ghs_sn, MAX(a.g_name) AS gname, MAX(a.dw_name) AS dwname, "
               "MAX(a.gg_name) AS ggname, MAX(a.color_name) AS colorname, MAX(a.ghs_name) AS ghsname, "
               "MIN(a.gl_dj) AS dj ") +
           PurchaseLedgerFrom() + s.whereClause() +
           QStringLiteral(" GROUP BY a.g_sn, a.ghs_sn ORDER BY a.g_sn, dj, a.ghs_sn");
}

// Works on the line and goods pages only, as the class statement doesn't read the filter.
void TF_Spcgtj::btn_Search1Click() {
    if (currentPage() != Lines && currentPage() != Goods) return;
    // Cleared before the dialog opens, so a "1" found afterwards stems from this showing and not
    // from an earlier one. Anything else leaves the filter and the rows untouched.
    Comm::argFlag.clear();
    StatsFilterDialog* dialog = filterDialog();
    Modal::Show(*dialog);
    if (Comm::argFlag != QLatin1String("1")) return;
    Comm::argFlag.clear();
    // The values are copied out before the search, because common() reads the filter member and
    // not the dialog.
    filter.take(*dialog);
    searchPage(currentPage());
}

// Serves both the button and row activation in the line grid. The other pages hold sums without a
// document number, and without a current row there is nothing to open.
void TF_Spcgtj::btn_ChaKanClick() {
    if (currentPage() != Lines) return;
    const int row = pageGrid(Lines)->currentRow();
    if (row < 0) return;
    ShowPurchaseDocument(pageModel(Lines)->text(row, QStringLiteral("gl_djh")));
}

void TF_Spcgtj::setChartValue() {
    ReportChart::Draw(m_chart, rBzt->isChecked() ? ReportChart::Kind::Pie : ReportChart::Kind::Bar,
                      pageModel(Chart)->allRows(), QStringLiteral("gcname"), QStringLiteral("zje"),
                      QStringLiteral("采购额(元)"));
    m_chart->legend()->hide();
    // The dates come from page 0, as sharedFilters gives the pages one common period.
    m_chart->setTitle(QStringLiteral("分类采购额(") +
                      pageFrom(0)->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至") +
                      pageTo(0)->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(')'));
}

// Two switches decide the columns: the cost right governs unit price and total, the csHs setting
// for 'cj' governs the tax columns. Both are read anew on each activation.
void TF_Spcgtj::applyColumnRules() {
    const bool cost = Comm::canSeeCost;
    const bool tax = Comm::IsOnForKind(Comm::csHs, QStringLiteral("cj"));
    for (const char* f : {"gl_dj", "gl_zje"}) pageGrid(Lines)->setColumnVisible(QString::fromLatin1(f), cost);
    pageGrid(Goods)->setColumnVisible(QStringLiteral("zje"), cost);
    pageGrid(Classes)->setColumnVisible(QStringLiteral("zje"), cost);
    for (const char* f : {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"})
        pageGrid(Lines)->setColumnVisible(QString::fromLatin1(f), tax);
    for (Page p : {Goods, Classes})
        for (const char* f : {"je", "taxje"}) pageGrid(p)->setColumnVisible(QString::fromLatin1(f), tax);
    Comm::ApplyNumberFormats(pageGrid(Lines), {"gl_dj", "gl_je", "gl_taxdj", "gl_taxje", "gl_zje"},
                             {"gl_sl"});
    for (Page p : {Goods, Classes}) Comm::ApplyNumberFormats(pageGrid(p), {"je", "taxje", "zje"}, {"sl"});
    Comm::ApplyNumberFormats(pageGrid(Prices), {"dj"}, {});
}

#include "moc_Spcgtj.cpp"
