/*
 * Shows stock cost per month and warehouse as a table and as a bar chart. Both pages use the same
 * statement and the same filters, but each has its own model, so a search on one does not fill the
 * other. statement() combines the month range with the chosen warehouse, and the chart is redrawn
 * whenever its page has been searched. Printing and exporting work from the table page whichever
 * tab shows.
 */
#include "reports/Kccb.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QComboBox>

#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/MonthRange.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "reports/StockCost.h"

namespace kccb {

// Must equal the text of the combo's all-item letter for letter, since statement() recognises
// "all" by comparing with it.
const QString kAllWarehouses = QStringLiteral("所有仓库");

GridColumn money(const char* field, const char* caption) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.00"),
                              90);
}

// sl and zje have no footer sum: they are stock standings, and adding several months together
// would count the same goods more than once. The purchase and sales figures are amounts per month
// and can be added.
std::vector<GridColumn> columns() {
    return {GridColumn::text("js_rq", "结算月份", 80).footerText(QStringLiteral("记录数：")),
            GridColumn::text("ckname", "仓库名称", 100).count({}),
            GridColumn::number("sl", "库存数量", {}, 80),
            money("zje", "库存总成本"),
            GridColumn::number("cgsl", "进货数量", {}, 80).sum(),
            money("cgje", "进货总金额").sum(),
            money("cgje3", "进货金额").sum(),
            money("cgtaxje3", "进货税额").sum(),
            GridColumn::number("xssl", "销售数量", {}, 80).sum(),
            money("xsje", "销售总金额").sum(),
            money("xsje3", "销售金额").sum(),
            money("xstaxje3", "销售税额").sum(),
            money("xslr", "销售毛利").sum(),
            GridColumn::hidden("xscb")};
}

ListSpec kccbSpec(TF_Kccb* self) {
    ReportPage table;
    table.name = QStringLiteral("TabSheet1");
    table.title = QStringLiteral("表格显示");
    // The usual date period is switched off because the constructor puts a month range into the
    // shared filter row.
    table.period = false;
    table.warehouseLabel = QStringLiteral("仓库名称：");
    table.queryName = QStringLiteral("btnSearch1");
    table.keyField = QStringLiteral("js_rq");
    table.columns = columns();
    table.statement = [self](ReportSearch& s) { return self->statement(s); };
    // Copied after the table page is complete, so the chart page gets the same columns, statement
    // and filter settings and differs only in name and title.
    ReportPage chart = table;
    chart.name = QStringLiteral("TabSheet2");
    chart.title = QStringLiteral("图形显示");

    ListSpec l;
    l.className = QStringLiteral("TF_Kccb");
    l.title = QStringLiteral("库存成本统计");
    l.size = QSize(1100, 600);
    l.pages = {table, chart};
    l.sharedFilters = true;
    ListAction print = ListAction::custom(QStringLiteral("btnPrin1"), QStringLiteral("打印"), {},
                                          [self] { self->btnPrin1Click(); });
    print.allowed = [] { return Comm::canSeeCost; };
    l.actions = {
        print,
        ListAction::custom(QStringLiteral("btnExport1"), QStringLiteral("导出"), {},
                           [self] {
                               if (self->pageGrid(TF_Kccb::Table)->totalRowCount() > 0)
                                   ExportGridToXlsx(*self->pageGrid(TF_Kccb::Table));
                           }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace kccb

TF_Kccb* F_Kccb() { return Kept<TF_Kccb>::get(); }

TF_Kccb::TF_Kccb(QWidget* parent) : ListWindow(kccb::kccbSpec(this), parent) {
    // Looked up by object name among the widgets the base constructor has built, so it depends on
    // l.sharedFilters being set in the spec.
    auto* shared = findChild<QWidget*>(QStringLiteral("sharedFilters"));
    m_months = std::make_unique<MonthRange>(shared, qobject_cast<QBoxLayout*>(shared->layout()), 0);
    // Only the grid is hidden. The page's model still runs the query and supplies the rows that
    // drawChart() reads.
    pageGrid(Chart)->hide();
    m_chart = new QChart;
    // The view takes ownership of the chart, and the page widget owns the view, so neither is
    // deleted by hand.
    m_chartView = new QChartView(m_chart, pageWidget(Chart));
    m_chartView->setObjectName(QStringLiteral("DBChart_Kccbtj"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    pageLayout(Chart)->addWidget(m_chartView, 1);
    Guarded::connect(this, &ListWindow::pageSearched, this, [this](int page) {
        if (page == Chart) drawChart();
    });
}

// Defined here, where MonthRange is a complete type, as a std::unique_ptr needs that to delete
// what it holds.
TF_Kccb::~TF_Kccb() = default;

void TF_Kccb::FormActivate() {
    // Comes before the base activation, so that a search started there already finds a valid month
    // range.
    m_months->setThisYear();
    ListWindow::FormActivate();
}

// Rights and the tax setting are applied to both grids on each activation. The purchase tax split
// needs both: with the cost right but tax off, cgje shows while cgje3 and cgtaxje3 stay hidden.
// The purchase quantity cgsl is tied to the cost right as well, the stock quantity sl is not.
void TF_Kccb::activated() {
    const bool cost = Comm::canSeeCost;
    const bool tax = Comm::settings.taxIncludedOn();
    for (int p : {Table, Chart}) {
        DataGrid* g = pageGrid(p);
        Comm::ApplyNumberFormats(g, {"zje", "cgje", "cgje3", "cgtaxje3", "xsje", "xsje3", "xstaxje3", "xslr"},
                                 {"sl", "cgsl", "xssl"});
        for (const char* f : {"zje", "cgsl", "cgje", "xslr"})
            g->setColumnVisible(QString::fromLatin1(f), cost);
        for (const char* f : {"cgje3", "cgtaxje3"}) g->setColumnVisible(QString::fromLatin1(f), cost && tax);
        for (const char* f : {"xsje3", "xstaxje3"}) g->setColumnVisible(QString::fromLatin1(f), tax);
    }
}

QString TF_Kccb::statement(ReportSearch& s) const {
    // The combo's text decides: any warehouse but the all-item is one warehouse.
    const QString name = pageWarehouse(Table)->currentText();
    StockCostScope scope;
    scope.fromMonth = m_months->fromMonth();
    scope.toMonth = m_months->toMonth();
    scope.warehouseName = name;
    // For the all-item the key keeps its default value, and only the name is passed on.
    if (name != kccb::kAllWarehouses) scope.warehouseKey = s.warehouseKey;
    return StockCostMonthsSql(scope, s.params);
}

// Draws one value, zje, over the months in js_rq. The rows come from the chart page's own model,
// while the warehouse in the title comes from the shared combo on the table page.
void TF_Kccb::drawChart() {
    ReportChart::Draw(m_chart, ReportChart::Kind::Bar, pageModel(Chart)->allRows(), QStringLiteral("js_rq"),
                      QStringLiteral("zje"),
                      pageWarehouse(Table)->currentText() + QStringLiteral("库存成本"));
}

// When the chart tab is open, the table may never have been searched. Its query is run first in
// that case, so the printout does not come out empty merely because the tab was not visited. On
// the table tab an empty result is printed as it is.
void TF_Kccb::btnPrin1Click() {
    if (!Comm::canSeeCost) return;
    // The table's rows whichever tab shows, as many as there are.
    if (pageModel(Table)->totalRowCount() == 0 && currentPage() == Chart) searchPage(Table);
    Report report;
    ListReport::Fill(report,
                     ListReport::FromGrid(*pageGrid(Table), QStringLiteral("库存成本统计"),
                                          {QStringLiteral("统计月份：") + m_months->fromText() +
                                           QStringLiteral(" 至 ") + m_months->toText()}),
                     {});
    report.preview(this);
}

#include "moc_Kccb.cpp"
