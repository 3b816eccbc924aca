/*
 * Ranks the terminal's net sales by goods, by cashier and by goods class, one page each, as a grid
 * and as a bar or pie chart. phSpec supplies the pages with their grouped SQL; the constructor
 * then moves each page's grid into an inner tab next to a chart side and gives the third page a
 * class chooser. drawChart reads the page's rows when the chart tab opens or a chart setting
 * changes. The page numbers 0, 1 and 2 link the spec, m_charts and the class panel, so the order
 * of the pages matters.
 */
#include "frontdesk/Posxs_Ph.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frontdesk/PosReports.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "platform/GuardedConnect.h"

namespace {

// The terminal's sales and returns in the goods ledger; returns are negative, so sums are net.
ReportSearch& terminalLedger(ReportSearch& s) {
    // Goods sold 3 times and returned once, stored as 3 and -1, count as 2. The warehouse limit
    // goes to the ledger's own ck_sn, so the statements need no warehouse join.
    return s.where(QStringLiteral("gl.gl_flag IN ('xs', 'xt') AND gl.gl_fdmc = '99'"))
        .period(QStringLiteral("gl.gl_kdrq"))
        .bindingOf(QStringLiteral("gl.ck_sn"));
}

// The margin is worked out from the sums of the group, not averaged over its rows: a profit of 10
// on 100 and one of 150 on 300 make 160 on 400, or 40 percent, where the mean of the two rates
// would be 30. The aliases sl, zje, lr and lrl are the field names that rankColumns and drawChart
// rely on.
QString sums() {
    return QStringLiteral("SUM(gl.gl_sl) AS sl, SUM(gl.gl_zje) AS zje, SUM(gl.gl_lr) AS lr, %1 AS lrl")
        .arg(PosReports::MarginPercent(QStringLiteral("SUM(gl.gl_lr)"), QStringLiteral("SUM(gl.gl_zje)")));
}

std::vector<GridColumn> rankColumns(const char* key, const char* keyCaption, const char* name,
                                    const char* nameCaption, const QString& marginPattern) {
    using namespace PosReports;
    return {GridColumn::text(key, keyCaption, 100).count("记录数："),
            GridColumn::text(name, nameCaption, 200),
            Qty("sl", "销售数量", 90).sum(),
            Money("zje", "总销售额", 110).sum(),
            Money("lr", "毛利", 100).sum(),
            GridColumn::number("lrl", "毛利率(%)", marginPattern, 80)};
}

// Sets what the three pages have in common. The caller adds key field, columns and statement and
// may then override a setting, as the goods page does with resetOnShow.
ReportPage rankPage(const char* name, const char* title, const char* reportTitle) {
    using namespace PosReports;
    ReportPage p;
    p.name = QString::fromLatin1(name);
    p.title = QString::fromUtf8(title);
    p.reportTitle = QString::fromUtf8(reportTitle);
    p.monthEndsYesterday = true;
    // The printed ranking contains the profit, so it needs the stricter right, while the sales
    // total on screen needs the sale price right alone.
    p.printRight = SalePriceAndCost;
    p.columnRights = {{QStringLiteral("zje"), SalePrice},
                      {QStringLiteral("lr"), SalePriceAndCost},
                      {QStringLiteral("lrl"), SalePriceAndCost}};
    p.resetOnShow = true;
    return p;
}

ListSpec phSpec(TF_Posxs_Ph* self) {
    const QString margin = QStringLiteral("0.00;-0.00");
    ReportPage goods = rankPage("TabSheet1", "商品销售排行", "POS商品销售排行统计");
    goods.keyField = QStringLiteral("g_sn");
    goods.texts = {{QStringLiteral("tText"), QStringLiteral("商品名称："), 150}};
    goods.columns = rankColumns("g_sn", "商品编号", "gname", "商品名称", margin);
    // Turning back to the first page changes nothing.
    goods.resetOnShow = false;
    goods.searchOnShow = false;
    goods.statement = [](ReportSearch& s) -> QString {
        terminalLedger(s).contains(
            {QStringLiteral("gl.g_sn"), QStringLiteral("gl.g_name"), QStringLiteral("gl.g_jm")},
            s.texts.front());
        // Grouping is by number alone, so the name has to be an aggregate; MAX picks one where the
        // ledger rows of a number carry different names.
        return QStringLiteral("SELECT gl.g_sn, MAX(gl.g_name) AS gname, %1 FROM jxc_goodslist gl ")
                   .arg(sums()) +
               s.whereClause() + QStringLiteral(" GROUP BY gl.g_sn ORDER BY gl.g_sn");
    };
    ReportPage cashiers = rankPage("TabSheet2", "收银员销售排行", "POS收银员销售排行统计");
    cashiers.keyField = QStringLiteral("a_name");
    cashiers.cashierLabel = QStringLiteral("收银员名称：");
    cashiers.columns = rankColumns("a_sn", "操作员编号", "a_name", "操作员姓名", {});
    // A name without an operator row drops out.
    cashiers.statement = [](ReportSearch& s) -> QString {
        terminalLedger(s).contains({QStringLiteral("gl.a_name")}, s.cashier);
        // The ledger is matched to the operator by name, and the number is taken from the
        // operator's row. Rows are ranked by margin; the name settles ties, so equal margins keep
        // a fixed order.
        return QStringLiteral(
                   "SELECT MAX(a.a_sn) AS a_sn, gl.a_name, %1 FROM jxc_goodslist gl "
                   "JOIN jxc_admin a ON a.a_name = gl.a_name ")
                   .arg(sums()) +
               s.whereClause() + QStringLiteral(" GROUP BY gl.a_name ORDER BY lrl DESC, gl.a_name");
    };
    ReportPage classes = rankPage("TabSheet3", "商品类别销售排行", "POS商品类别销售排行统计");
    classes.keyField = QStringLiteral("gc_sn");
    classes.columns = rankColumns("gc_sn", "类别编号", "gcname", "类别名称", margin);
    // A parent class lists each of its sub-classes with sales as a row of its own.
    classes.statement = [self](ReportSearch& s) -> QString {
        // The code is read from the tree when a search runs, not when the page is described; at
        // that earlier time the tree does not exist yet. As a prefix, a chosen code 01 matches 01
        // itself and also 0102. ESCAPE lets the pattern carry a literal % or _.
        terminalLedger(s).where(QStringLiteral("k.gc_sn LIKE ? ESCAPE '\\'"),
                                {DBO::Dialect::PrefixParam(self->classTree()->currentCode())});
        return QStringLiteral(
                   "SELECT g.gc_sn, MAX(k.gc_name) AS gcname, %1 FROM jxc_goodslist gl "
                   "JOIN jxc_goods g ON g.g_sn = gl.g_sn JOIN jxc_goodsclass k ON k.gc_sn = g.gc_sn ")
                   .arg(sums()) +
               s.whereClause() + QStringLiteral(" GROUP BY g.gc_sn ORDER BY lrl DESC, g.gc_sn");
    };
    ListSpec l;
    l.className = QStringLiteral("TF_Posxs_Ph");
    l.title = QStringLiteral("POS 销售排行");
    l.size = QSize(900, 600);
    l.pages = {goods, cashiers, classes};
    l.actions = PosReports::Actions();
    return l;
}

}  // namespace

TF_Posxs_Ph* F_Posxs_Ph() { return Kept<TF_Posxs_Ph>::get(); }

TF_Posxs_Ph::TF_Posxs_Ph(QWidget* parent) : ListWindow(phSpec(this), parent) {
    buildClassPanel();
    // buildChart appends to m_charts, which is later read by page number, so these calls have to
    // run in page order. The label field is the name column of the page's statement.
    buildChart(0, QStringLiteral("gname"));
    buildChart(1, QStringLiteral("a_name"));
    buildChart(2, QStringLiteral("gcname"));
    auto* note = new QLabel(QStringLiteral("说明：查询显示的总金额不包括优惠金额"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    layout()->addWidget(note);
    // Turning to another page resets its chart side too.
    Guarded::connect(this, &ListWindow::pageShown, this, [this](int page) {
        // The first page is left out because it keeps its state when it is shown again, as its
        // resetOnShow says.
        if (page > 0) resetChart(page);
    });
}

void TF_Posxs_Ph::buildChart(int page, const QString& labelField) {
    ChartPart c;
    c.labelField = labelField;
    QWidget* host = pageWidget(page);
    const QString n = QString::number(page + 1);
    c.inner = new QTabWidget(host);
    c.inner->setObjectName(QStringLiteral("cxPage") + n);
    DataGrid* grid = pageGrid(page);
    // The tab widget takes the grid's place in the page layout before the grid becomes its first
    // tab, so the page keeps its arrangement.
    pageLayout(page)->replaceWidget(grid, c.inner);
    c.inner->addTab(grid, QStringLiteral("表格显示"));
    auto* chartSide = new QWidget(c.inner);
    auto* column = new QVBoxLayout(chartSide);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    bar->addWidget(new QLabel(QStringLiteral("显示内容："), chartSide));
    c.content = new QComboBox(chartSide);
    c.content->setObjectName(QStringLiteral("comContent") + n);
    // The order has to match the values array in drawChart: 0 is zje, 1 is sl, 2 is lr and 3 is
    // lrl.
    c.content->addItems({QStringLiteral("总销售额"), QStringLiteral("销售数量"), QStringLiteral("销售毛利"),
                         QStringLiteral("销售毛利率")});
    bar->addWidget(c.content);
    c.bar = new QRadioButton(QStringLiteral("柱状显示"), chartSide);
    c.bar->setObjectName(QStringLiteral("rbBar") + n);
    c.pie = new QRadioButton(QStringLiteral("饼状显示"), chartSide);
    c.pie->setObjectName(QStringLiteral("rbPie") + n);
    c.bar->setChecked(true);
    bar->addWidget(c.bar);
    bar->addWidget(c.pie);
    bar->addStretch();
    c.view = new QChartView(chartSide);
    c.view->setObjectName(QStringLiteral("Chart") + n);
    c.view->setRenderHint(QPainter::Antialiasing);
    column->addWidget(c.view, 1);
    c.inner->addTab(chartSide, QStringLiteral("图形显示"));
    // A copy is stored, so all the members of c have to be set before this line.
    m_charts.push_back(c);
    // clicked comes from the user alone; the setChecked in resetChart does not emit it and so
    // draws nothing.
    Guarded::connect(c.bar, &QRadioButton::clicked, this, [this, page] { drawChart(page); });
    Guarded::connect(c.pie, &QRadioButton::clicked, this, [this, page] { drawChart(page); });
    // Unlike clicked, this signal also fires when code changes the index, so the loading state
    // keeps resetChart from drawing.
    Guarded::connect(c.content, &QComboBox::currentIndexChanged, this, [this, page] {
        if (!loading()) drawChart(page);
    });
    // Tab 1 is the chart side. Going back to the grid, tab 0, needs no drawing.
    Guarded::connect(c.inner, &QTabWidget::currentChanged, this, [this, page](int index) {
        if (index == 1) drawChart(page);
    });
}

QChart* TF_Posxs_Ph::chart(int page) const { return m_charts.at(page).view->chart(); }

void TF_Posxs_Ph::drawChart(int page) {
    if (pageGrid(page)->totalRowCount() == 0) return;
    const ChartPart& c = m_charts.at(page);
    static const char* const values[] = {"zje", "sl", "lr", "lrl"};
    // A combo without a selection reports -1; max turns that into 0, so the array is read within
    // its bounds and the sales total is drawn.
    const int content = std::max(0, c.content->currentIndex());
    ReportChart::Draw(chart(page), c.pie->isChecked() ? ReportChart::Kind::Pie : ReportChart::Kind::Bar,
                      pageModel(page)->allRows(), c.labelField, QString::fromLatin1(values[content]),
                      c.content->currentText());
}

void TF_Posxs_Ph::resetChart(int page) {
    const ChartPart& c = m_charts.at(page);
    // Loading is switched on first, because resetting the combo would otherwise start a drawing.
    setLoading(true);
    c.content->setCurrentIndex(0);
    c.bar->setChecked(true);
    c.inner->setCurrentIndex(0);
    setLoading(false);
}

void TF_Posxs_Ph::buildClassPanel() {
    QWidget* host = pageWidget(2);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("类别名称："), host));
    m_class = new QLineEdit(host);
    m_class->setObjectName(QStringLiteral("tClass"));
    m_class->setReadOnly(true);
    // The field is read-only and serves as a button: eventFilter sees the mouse press on it and
    // opens the class panel.
    m_class->installEventFilter(this);
    row->addWidget(m_class);
    row->addStretch();
    // The class row goes in at position 1 and the panel later at 2, directly below it; the second
    // position counts on this row being there already.
    pageLayout(2)->insertLayout(1, row);
    m_classPanel = new QWidget(host);
    m_classPanel->setObjectName(QStringLiteral("pnlClass"));
    auto* panel = new QVBoxLayout(m_classPanel);
    m_tree = new GoodsClassTree(m_classPanel);
    m_tree->setObjectName(QStringLiteral("tvClass"));
    panel->addWidget(m_tree, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), m_classPanel);
    ok->setObjectName(QStringLiteral("btnClassOK"));
    auto* quit = new QPushButton(QStringLiteral("退出"), m_classPanel);
    quit->setObjectName(QStringLiteral("btnClassExit"));
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    panel->addLayout(buttons);
    pageLayout(2)->insertWidget(2, m_classPanel);
    m_classPanel->hide();
    Guarded::connect(ok, &QPushButton::clicked, this, &TF_Posxs_Ph::classChosen);
    Guarded::connect(quit, &QPushButton::clicked, m_classPanel, &QWidget::hide);
    Guarded::connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { classChosen(); });
}

bool TF_Posxs_Ph::eventFilter(QObject* watched, QEvent* event) {
    // The press opens the panel and is then handed on to the base filter, not swallowed here.
    if (watched == m_class && event->type() == QEvent::MouseButtonPress) showClassPanel();
    return ListWindow::eventFilter(watched, event);
}

void TF_Posxs_Ph::showClassPanel() { m_classPanel->show(); }

// The text field is for display only. The search started here takes the class from the tree, so
// the selection there decides which rows appear.
void TF_Posxs_Ph::classChosen() {
    m_class->setText(m_tree->currentName());
    m_classPanel->hide();
    searchPage(2);
}

void TF_Posxs_Ph::FormActivate() {
    setLoading(true);
    m_classPanel->hide();
    // The tree has to be filled before its root can be selected, and the root selected before its
    // name is copied into the field. The base class's activation runs last, when tree, field and
    // chart sides are back in their starting state.
    m_tree->reloadQuietly();
    m_tree->selectRoot();
    m_class->setText(m_tree->currentName());
    for (int page = 0; page < pageCount(); ++page) resetChart(page);
    setLoading(false);
    ListWindow::FormActivate();
}

void TF_Posxs_Ph::activated() {
    // lrl is not passed, as its pattern is given in rankColumns.
    for (int page = 0; page < pageCount(); ++page)
        PosReports::ApplyFormats(pageGrid(page), {QStringLiteral("zje"), QStringLiteral("lr")},
                                 {QStringLiteral("sl")});
}

#include "moc_Posxs_Ph.cpp"
