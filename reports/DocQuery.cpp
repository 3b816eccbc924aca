/*
 * Implements a query window shared by several forms, which differ only in the DocQuerySetup they
 * pass in. buildSpec turns the setup into pages for documents, goods summary, detail and, if asked
 * for, a daily chart, and the constructor wires menus and signals onto the widgets the base made.
 * The pages take their conditions from filter(), which reads the controls of the documents page
 * and the adv fields left by the advanced query. Printing, audit cancelling, payment and returns
 * start from the document number of the current row. Batch printing and the hand-over to dialogs
 * run through flags and Comm arguments, so the order in which these are set and cleared matters.
 */
#include "reports/DocQuery.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/posting/CommCancel.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/QueryFilter.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/PrintDocument.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace docquery_parts {

// 245 up to a window 650 high, then half of what the rest leaves.
int lowerPanelHeight(int windowHeight) { return windowHeight <= 650 ? 245 : (windowHeight - 260) / 2; }

// Called while a report is being built, not in buildSpec, so the print time is that of the
// printout and not of the window's creation. The [date1] and [date2] marks are left in the text as
// they are.
QStringList headings() {
    return {
        QStringLiteral("查询日期：[date1] 至 [date2]"),
        QStringLiteral("打印日期：") + Comm::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
}

// The goods of the chart's picker: goods in use with their class.
const QString kPickerGoods = QStringLiteral(
    "SELECT a.id, a.g_sn, a.g_name, a.g_jm, a.dw_name, a.gg_name, a.color_name, a.g_bz, b.gc_name FROM "
    "jxc_goods a "
    "LEFT JOIN jxc_goodsclass b ON b.gc_sn = a.gc_sn WHERE a.g_jy = 0 ORDER BY a.id");

}  // namespace docquery_parts

using namespace docquery_parts;

namespace DocQueryColumns {

GridColumn money(const char* field, const char* caption) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), "0.00", 80);
}
GridColumn qty(const char* field, const char* caption) {
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), "0.##", 70);
}

// Copies the parts one after another, so the order of the arguments is the order of the columns in
// the grid.
std::vector<GridColumn> join(std::initializer_list<std::vector<GridColumn>> parts) {
    std::vector<GridColumn> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Only the captions vary between forms. The field names are fixed because btn_FukuanClick reads
// yfje, sfje, yhje and hkje by name, and the sums on yfje and sfje feed the footer lines of the
// documents report.
std::vector<GridColumn> documentAmounts(const char* due, const char* paid, const char* later) {
    return {money("yfje", due).sum(), money("sfje", paid).sum(), money("wfje", "欠款金额").sum(),
            money("hkje", later).sum(), money("yhje", "优惠金额").sum()};
}

std::vector<GridColumn> documentFacts(const char* sourceField, const char* noteCaption) {
    return {GridColumn::text("gtype", "单据类型", 70),
            GridColumn::text("checker", "审核人", 70),
            GridColumn::text("chkrq", "审核日期", 90),
            GridColumn::text("u_name", "经办人", 70),
            GridColumn::text("a_name", "操作员", 70),
            GridColumn::text(sourceField, "原始单号", 100),
            GridColumn::text("dnote", QString::fromUtf8(noteCaption), 160)};
}

// Tax rate and taxed unit price carry no sum, since adding up rates or prices gives no meaningful
// figure.
std::vector<GridColumn> taxFigures() {
    return {money("gl_je", "金额").sum(), GridColumn::number("gl_tax", "税率", "0.00", 50),
            money("gl_taxdj", "含税单价"), money("gl_taxje", "税额").sum(), money("gl_zje", "总金额").sum()};
}

std::vector<GridColumn> ledgerFigures() {
    return join({{money("gl_dj", "单价"), qty("gl_sl", "数量").sum()}, taxFigures()});
}

std::vector<GridColumn> goodsFacts() {
    return {GridColumn::text("dw_name", "单位", 50), GridColumn::text("gg_name", "规格型号"),
            GridColumn::text("color_name", "颜色", 60), GridColumn::text("gc_name", "商品类别", 90)};
}

void show(DataGrid* grid, const QStringList& fields, bool visible) {
    for (const QString& f : fields) grid->setColumnVisible(f, visible);
}

// Covers the upper grids of the first three pages and the two grids of goods or document lines.
// The chart page is left out: it exists only in some setups, and its grid is hidden.
void applyFormats(::DocQueryWindow& w, const QStringList& amounts, const QStringList& quantities) {
    for (DataGrid* g : {w.pageGrid(DocQueryWindow::Documents), w.pageLinesGrid(DocQueryWindow::Documents),
                        w.pageGrid(DocQueryWindow::Summary), w.pageLinesGrid(DocQueryWindow::Summary),
                        w.pageGrid(DocQueryWindow::Detail)})
        Comm::ApplyNumberFormats(g, amounts, quantities);
}

}  // namespace DocQueryColumns

// Runs before the ListWindow base and m_setup are constructed. Values needed at once therefore
// come from the setup parameter, while the lambdas hold self and read self->m_setup only when they
// are called later. Calling a member of self directly in here would touch an object that does not
// exist yet.
ListSpec DocQueryWindow::buildSpec(const DocQuerySetup& setup, DocQueryWindow* self) {
    // Splits a finished query into what the base expects: the parameters are appended to the
    // search and the text is returned. Captured by value below, since it is a local of this
    // function.
    const auto sql = [](const DBO::Query& q, ReportSearch& s) {
        s.params << q.params;
        return q.sql;
    };
    ReportPage docs;
    docs.note = setup.documentsNote;
    docs.name = QStringLiteral("TabSheet1");
    docs.title = QStringLiteral("单据表");
    docs.switchName = QStringLiteral("rDjb");
    docs.periodNames = {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu")};
    docs.queryName = QStringLiteral("btnSearch2");
    // The activation sets its own period: the first of last month to today.
    docs.periodOnActivation = false;
    docs.texts = {{QStringLiteral("tchkKey"), setup.keywordLabel, 150, true}};
    docs.combos = {{QStringLiteral("comSort"), QStringLiteral("日期排列："),
                    [](QComboBox* box) {
                        box->addItems({QStringLiteral("倒序"), QStringLiteral("顺序")});
                    },
                    true},
                   {QStringLiteral("comRq"), QString(),
                    [](QComboBox* box) {
                        box->addItems({QStringLiteral("开单日期"), QStringLiteral("审核日期")});
                    },
                    true}};
    docs.keyField = setup.numberField;
    docs.columns = setup.documentColumns;
    docs.statement = [self, sql](ReportSearch& s) {
        return sql(DocQueries::Documents(self->m_setup.side, self->filter()), s);
    };
    docs.lines.gridName = QStringLiteral("cxGrid3");
    docs.lines.columns = setup.lineColumns;
    // A window 600 high gives 245; one 700 high gives (700 - 260) / 2 = 220.
    docs.lines.height = lowerPanelHeight;
    docs.lines.statement = [self, sql](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString number = rows.text(row, self->m_setup.numberField);
        caption = QStringLiteral("单据详细信息：") + number + QStringLiteral("  ") +
                  rows.text(row, self->m_setup.partyNameField);
        // DocumentLines brings its own parameters. Any left in the search would come before them
        // and shift the positional binding.
        s.params.clear();
        return sql(DocQueries::DocumentLines(number), s);
    };
    docs.builtInReport = [self](const DataGrid& grid) {
        std::vector<ListReport::Field> fields;
        // The third value is true only for a field that has a grid column with a number pattern. A
        // field without a column is still passed on, with false.
        for (const auto& [caption, field] : self->m_setup.documentReportFields)
            fields.push_back({caption, field, grid.column(field) && !grid.column(field)->pattern.isEmpty()});
        ListReport::Data d = ListReport::FromFields(grid, self->m_setup.documentsTitle, headings(), fields);
        // The footer texts are taken from the grid, so the totals printed are the ones shown on
        // screen.
        d.footerLines = {
            self->m_setup.dueTotalLabel + grid.footerText(QStringLiteral("yfje")) + QStringLiteral("元"),
            self->m_setup.paidTotalLabel + grid.footerText(QStringLiteral("sfje")) + QStringLiteral("元")};
        return d;
    };

    ReportPage summary;
    summary.name = QStringLiteral("TabSheet2");
    summary.title = QStringLiteral("汇总表");
    summary.switchName = QStringLiteral("rHzb");
    // No period controls of its own: the statement gets its dates through filter() from the
    // documents page, as do the detail and the chart.
    summary.period = false;
    summary.keyField = QStringLiteral("g_sn");
    summary.columns = setup.summaryColumns;
    summary.statement = [self, sql](ReportSearch& s) {
        return sql(DocQueries::Summary(self->m_setup.side, self->filter()), s);
    };
    summary.lines.gridName = QStringLiteral("cxGrid1");
    summary.lines.columns = setup.goodsRowColumns;
    summary.lines.height = lowerPanelHeight;
    summary.lines.statement = [self, sql](const SqlRowModel& rows, int row, ReportSearch& s,
                                          QString& caption) {
        caption = QStringLiteral("单据详细信息：") + rows.text(row, QStringLiteral("g_name"));
        // GoodsRows applies the full filter again, so the rows below add up over the same
        // documents as the goods row above. Its parameters replace what the search held, for the
        // reason given at the document lines.
        s.params.clear();
        return sql(
            DocQueries::GoodsRows(self->m_setup.side, self->filter(), rows.text(row, QStringLiteral("g_sn"))),
            s);
    };
    summary.builtInReport = [self](const DataGrid& grid) {
        const std::vector<ListReport::Field> fields = {
            {QStringLiteral("商品编号"), QStringLiteral("g_sn")},
            {QStringLiteral("商品名称"), QStringLiteral("g_name")},
            {QStringLiteral("单位"), QStringLiteral("dw_name")},
            {QStringLiteral("数量"), QStringLiteral("sl"), true},
            {QStringLiteral("总金额"), QStringLiteral("zje"), true},
            {QStringLiteral("库存数量"), QStringLiteral("g_kc"), true},
            {QStringLiteral("规格型号"), QStringLiteral("gg_name")},
            {QStringLiteral("颜色"), QStringLiteral("color_name")}};
        ListReport::Data d = ListReport::FromFields(grid, self->m_setup.summaryTitle, headings(), fields);
        // One entry for each of the eight fields above, by position: the sums stand fourth, fifth
        // and sixth under sl, zje and g_kc. A field added or moved above has to be matched here.
        d.footer = {QStringLiteral("合计"),
                    QString(),
                    QString(),
                    grid.footerText(QStringLiteral("sl")),
                    grid.footerText(QStringLiteral("zje")),
                    grid.footerText(QStringLiteral("g_kc")),
                    QString(),
                    QString()};
        d.footerLines = {QStringLiteral("记录数：") + QString::number(grid.totalRowCount())};
        return d;
    };

    ReportPage detail;
    detail.name = QStringLiteral("TabSheet3");
    detail.title = QStringLiteral("明细表");
    detail.switchName = QStringLiteral("rMxb");
    detail.period = false;
    detail.columns = setup.detailColumns;
    detail.statement = [self, sql](ReportSearch& s) {
        return sql(DocQueries::Detail(self->m_setup.side, self->filter()), s);
    };
    detail.templateName = setup.detailTemplate;

    ListSpec l;
    l.className = setup.className;
    l.title = setup.title;
    l.size = QSize(1060, 680);
    l.sharedFilters = true;
    l.pageSwitch = true;
    // Four forms' switches beside the filters would leave the window wider than a 1280 screen.
    l.switchRow = setup.chart;
    // The positions have to agree with Documents, Summary, Detail and Chart, which the window uses
    // as page indexes. The chart is appended last, so a setup without it leaves the other indexes
    // unchanged.
    l.pages = {docs, summary, detail};
    if (setup.chart) {
        ReportPage chart;
        chart.name = QStringLiteral("TabSheet4");
        chart.title = QStringLiteral("日销售统计图");
        chart.switchName = QStringLiteral("rTjt");
        chart.period = false;
        chart.keyField = QStringLiteral("ls_xsrq");
        chart.columns = {GridColumn::text("ls_xsrq", "日期"),
                         GridColumn::number("xssl", "销售总数量", "0.##"),
                         GridColumn::number("xsje", "销售总金额", "0.00"),
                         GridColumn::number("xslr", "销售总毛利", "0.00")};
        chart.statement = [self, sql](ReportSearch& s) {
            return sql(DocQueries::DailyChart(self->filter()), s);
        };
        // The chart page refuses printing whatever right the form's own setup grants.
        chart.printRight = [] { return false; };
        l.pages.push_back(chart);
    }
    // Copied out of setup, because the right test runs long after this function's reference
    // parameter has ended.
    const QString module = setup.module;
    const auto right = [module](int position) { return Comm::HasRight(module, position); };
    const auto onDocuments = [self] { return self->currentPage() == Documents; };
    ListAction pay = ListAction::custom(
        QStringLiteral("btn_Fukuan"), setup.payButton, setup.payMenu, [self] { self->btn_FukuanClick(); },
        true);
    // Needs both a pay routine and a payShown test that says yes; an empty payShown counts as no.
    // btn_FukuanClick repeats the test, since the rule can change while the window is open.
    pay.allowed = [self] { return self->m_setup.pay && self->m_setup.payShown && self->m_setup.payShown(); };
    pay.menuEnabled = onDocuments;
    ListAction cancel = ListAction::custom(
        QStringLiteral("btn_UnChk"), QStringLiteral("取消审核"), QStringLiteral("取消审核(&X)"),
        [self] { self->btn_UnChkClick(); }, true);
    // Either of the two rights is enough to cancel single documents, while the bulk action further
    // down demands both.
    cancel.allowed = [right] { return right(10) || right(11); };
    cancel.menuEnabled = onDocuments;
    ListAction whole = ListAction::custom(
        QStringLiteral("btn_Zdth"), QStringLiteral("整单退货"), QStringLiteral("整单退货(&Y)"),
        [self] { self->btn_ZdthClick(); }, true);
    whole.allowed = [right] { return right(2); };
    whole.menuEnabled = onDocuments;
    ListAction all = ListAction::custom(QStringLiteral("btn_UnChkAll"), QStringLiteral("全部取消"), {},
                                        [self] { self->btn_UnChkAllClick(); });
    all.allowed = [right] { return right(10) && right(11); };
    ListAction print = ListAction::custom(QStringLiteral("btn_Prin"), QStringLiteral("打印"), {},
                                          [self] { self->btn_PrinClick(); });
    print.kind = ListAction::Kind::Print;
    print.allowed = setup.printRight;
    l.actions = {
        ListAction::custom(QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), {},
                           [self] { self->btn_ChaKanClick(); }),
        ListAction::custom(QStringLiteral("btn_ChaZhao"), QStringLiteral("高级查询"), {},
                           [self] { self->btn_ChaZhaoClick(); }),
        print, whole,
        ListAction::custom(QStringLiteral("btn_Export"), QStringLiteral("导出"), {},
                           [self] { self->btn_ExportClick(); }),
        // A drop-down: the button opens its menu of kinds.
        ListAction::custom(QStringLiteral("btn_Filter"), QStringLiteral("数据过滤"), {}, {}), cancel, pay,
        all,
        ListAction::custom(QStringLiteral("btn_Lxdy"), QStringLiteral("连续打印"), {},
                           [self] { self->btn_LxdyClick(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {})};
    return l;
}

// Bases are initialised before members, so buildSpec reads setup while it is intact and only then
// is it moved into m_setup. From here on m_setup has to be used, as the parameter has been emptied
// by the move.
DocQueryWindow::DocQueryWindow(DocQuerySetup setup, QWidget* parent)
    : ListWindow(buildSpec(setup, this), parent), m_setup(std::move(setup)) {
    // The grids keep the names the forms are known by.
    pageGrid(Documents)->setObjectName(QStringLiteral("cxGrid2"));
    pageGrid(Summary)->setObjectName(QStringLiteral("cxGrid4"));
    pageGrid(Detail)->setObjectName(QStringLiteral("cxGrid5"));
    for (const QString& f : m_setup.hiddenDocumentFields) pageGrid(Documents)->setColumnVisible(f, false);
    if (m_setup.chart) switchArea()->addStretch();
    for (int page : {Documents, Summary, Detail}) pageGrid(page)->setAutoWidth(false);
    pageLinesGrid(Documents)->setAutoWidth(false);
    pageLinesGrid(Summary)->setAutoWidth(false);

    m_kindMenu = new QMenu(this);
    // Three lists run in step: entry i of kinds, of names and of m_setup.kindMenu describe the
    // same menu item. Index 0 has an empty kind, which clears the kind filter and so lists all
    // kinds.
    const QStringList kinds{QString(), m_setup.receiptKind, m_setup.returnKind, QStringLiteral("qk")};
    const QStringList names{QStringLiteral("btnAllDJ"), QStringLiteral("btnJhd"), QStringLiteral("btnThd"),
                            QStringLiteral("btnRQk")};
    for (int i = 0; i < 4; ++i) {
        QAction* item = m_kindMenu->addAction(m_setup.kindMenu.value(i));
        item->setObjectName(names[i]);
        // A copy for the lambda; capturing kinds or i by reference would leave it dangling once
        // the constructor returns.
        const QString kind = kinds[i];
        Guarded::connect(item, &QAction::triggered, this, [this, kind] { chooseKind(kind); });
    }
    // The button was declared in buildSpec without a handler, so without this menu a click on it
    // would do nothing.
    if (QPushButton* b = button(QStringLiteral("btn_Filter"))) b->setMenu(m_kindMenu);

    pageText(Documents)->setObjectName(QStringLiteral("tchkKey"));
    Guarded::connect(pageText(Documents), &QLineEdit::returnPressed, this, &DocQueryWindow::btnSearch2Click);
    // The loading test keeps changes made by code from starting a search; only a choice made
    // outside a setLoading pair does.
    for (int c : {0, 1})
        Guarded::connect(pageCombo(Documents, c), &QComboBox::currentIndexChanged, this, [this] {
            if (!loading()) btnSearch2Click();
        });
    // Double clicks on the documents, the goods' rows and the detail show the document.
    for (DataGrid* g : {pageGrid(Documents), pageLinesGrid(Summary), pageGrid(Detail)})
        Guarded::connect(g, &DataGrid::rowActivated, this, &DocQueryWindow::btn_ChaKanClick);
    Guarded::connect(this, &ListWindow::pageSearched, this, &DocQueryWindow::pageSearchedHere);
    // m_linesMenu is created and its signal connected together, so returnFromLinesMenu cannot run
    // without the menu.
    if (m_setup.returnFromLines) {
        m_linesMenu = new QMenu(this);
        QAction* item = m_linesMenu->addAction(QStringLiteral("退货(&Z)"));
        item->setObjectName(QStringLiteral("btnRTh"));
        Guarded::connect(item, &QAction::triggered, this, &DocQueryWindow::btn_ZdthClick);
        Guarded::connect(pageLinesGrid(Documents), &DataGrid::menuRequested, this,
                         &DocQueryWindow::returnFromLinesMenu);
    }
    colourCells();
    // Called only with a chart setup, because the Chart page is not in the spec otherwise. Code
    // reachable without a chart tests goodsPicker or m_chart first.
    if (m_setup.chart) buildChart();
}

DocQueryWindow::~DocQueryWindow() = default;

// Returns null when no button of that name was created, for example for an action that is not
// allowed, so callers test the pointer.
QPushButton* DocQueryWindow::button(const QString& name) const { return findChild<QPushButton*>(name); }

// Installs a rule that is asked for each cell. The field names are copied into the lambda, and the
// row's other values are read from the model at that moment, so the colours follow a reload
// without further work.
void DocQueryWindow::colourCells() {
    const QString mark = m_setup.markField, receipt = m_setup.receiptType;
    SqlRowModel* m = pageModel(Documents);
    m->setTextColour([m, mark, receipt](int row, const QString& field) {
        // A receipt returned whole reads red in its type; paid later blue; still owing red.
        if (field == QLatin1String("gtype"))
            return m->text(row, mark) == QLatin1String("1") && m->text(row, field) == receipt
                       ? QColor(Qt::red)
                       : QColor();
        if (field == QLatin1String("hkje"))
            return m->value(row, field).toDouble() != 0 ? QColor(Qt::blue) : QColor();
        if (field == QLatin1String("wfje"))
            return m->value(row, field).toDouble() != 0 ? QColor(Qt::red) : QColor();
        return QColor();
    });
}

// Reads the documents page even when another page is current, which is what makes its controls
// shared filters. Built afresh on each call, so a statement sees the present state of the controls
// and the adv fields.
DocQueries::Filter DocQueryWindow::filter() const {
    const ReportSearch s = pageSearch(Documents);
    DocQueries::Filter f;
    f.from = s.from;
    // The purchase query compares its end with the bare day, the sales query with the day's end.
    f.end = m_setup.side == DocQueries::Side::Purchase ? s.end.left(10) : s.end;
    f.kind = docKindFilter;
    f.keyword = s.texts.value(0);
    f.warehouseKey = advWarehouseKey;
    f.operatorName = advOperatorName;
    f.classPrefix = advGoodsClassKey;
    // The combo positions carry the meaning: index 1 is the audit date here and ascending order
    // below, as listed by addItems in buildSpec. Reordering those items would silently swap the
    // choices.
    f.byAuditDate = pageCombo(Documents, 1)->currentIndex() == 1;
    f.ascending = pageCombo(Documents, 0)->currentIndex() == 1;
    f.binding = true;
    return f;
}

// Resets the leftovers of the last use, sets the period and only then lets the base activate, so
// the base finds the new dates and the cleared filters.
void DocQueryWindow::FormActivate() {
    // A window activated again after each printed document of a batch keeps everything.
    if (batchPrinting == QLatin1String("1")) return;
    Comm::argReturnOf.clear();
    printDirect.clear();
    if (m_setup.clearsKindOnActivation) docKindFilter.clear();
    if (m_setup.clearsAdvancedOnActivation) {
        advWarehouseKey.clear();
        advOperatorName.clear();
        advGoodsClassKey.clear();
    }
    const QDate today = Comm::Clock::today();
    // Both dates change inside one loading pair, so handlers that test loading() do not react to a
    // half-changed period.
    setLoading(true);
    // Going to day 1 before stepping back avoids month-end clipping: from 31 March it gives 1
    // March and then 1 February. In January the step lands on 1 December of the year before.
    pageFrom(Documents)->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    pageTo(Documents)->setDate(today);
    setLoading(false);
    ListWindow::FormActivate();
}

void DocQueryWindow::activated() {
    if (m_setup.chart) {
        setLoading(true);
        // Index 1 is the total quantity, which setChartValue maps to xssl. The loading pair keeps
        // these two settings from drawing the chart.
        comNr->setCurrentIndex(1);
        rZxt->setChecked(true);
        setLoading(false);
    }
    if (QPushButton* pay = button(QStringLiteral("btn_Fukuan")))
        pay->setVisible(m_setup.pay && m_setup.payShown && m_setup.payShown());
    pageGrid(Documents)->setColumnVisible(m_setup.payColumn, m_setup.payShown && m_setup.payShown());
    // Runs after the general column settings, so a form's own rules have the last word on what is
    // visible.
    if (m_setup.columnRules) m_setup.columnRules(*this);
    pageGrid(Documents)->setFocus();
}

// Searches only the page in front; a filter changed here reaches another page when that page is
// searched.
void DocQueryWindow::btnSearch2Click() { searchPage(currentPage()); }

// The kind is stored and not just passed on, so later searches keep it until another kind is
// chosen or an activation clears it.
void DocQueryWindow::chooseKind(const QString& kind) {
    docKindFilter = kind;
    btnSearch2Click();
}

// After a search of the chart page the drawing starts again from the figures of all goods: the
// rows are copied out of the model, the goods box is emptied and the picker gets its source anew.
// Clearing the box does not open the picker, because QLineEdit sends textEdited only for typing by
// the user.
void DocQueryWindow::pageSearchedHere(int index) {
    if (index == Chart) {
        m_chartRows = pageModel(Chart)->allRows();
        tTjtKey->clear();
        goodsPicker->setSource(
            kPickerGoods, {},
            {GridColumn::text("g_sn", "商品编号", 90), GridColumn::text("g_name", "商品名称", 150),
             GridColumn::text("gc_name", "商品类别", 90), GridColumn::text("dw_name", "单位", 50),
             GridColumn::text("gg_name", "规格型号", 80), GridColumn::text("color_name", "颜色", 60),
             GridColumn::text("g_bz", "备注", 100)},
            {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
        setChartValue();
    }
}

// ---- the chart ----

void DocQueryWindow::buildChart() {
    QWidget* host = pageWidget(Chart);
    QVBoxLayout* column = pageLayout(Chart);
    pageGrid(Chart)->setObjectName(QStringLiteral("cxGridChart"));
    pageGrid(Chart)->hide();
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计商品："), host));
    tTjtKey = new QLineEdit(host);
    tTjtKey->setObjectName(QStringLiteral("tTjtKey"));
    tTjtKey->setMinimumWidth(160);
    bar->addWidget(tTjtKey);
    auto* more = new QToolButton(host);
    more->setObjectName(QStringLiteral("btnGoods"));
    more->setText(QStringLiteral("…"));
    bar->addWidget(more);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("显示内容："), host));
    comNr = new QComboBox(host);
    comNr->setObjectName(QStringLiteral("comNr"));
    comNr->addItems(
        {QStringLiteral("销售总金额"), QStringLiteral("销售总数量"), QStringLiteral("销售总毛利")});
    bar->addWidget(comNr);
    rZxt = new QRadioButton(QStringLiteral("以柱形图显示"), host);
    rZxt->setObjectName(QStringLiteral("rZxt"));
    rQxt = new QRadioButton(QStringLiteral("以曲线图显示"), host);
    rQxt->setObjectName(QStringLiteral("rQxt"));
    // Checked before the toggled signals are connected further down, so the first setting draws
    // nothing.
    rZxt->setChecked(true);
    bar->addWidget(rZxt);
    bar->addWidget(rQxt);
    bar->addStretch();
    column->insertLayout(0, bar);
    m_chart = new QChart;
    m_chartView = new QChartView(m_chart, host);
    m_chartView->setObjectName(QStringLiteral("DBChart_Tjh"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    column->addWidget(m_chartView, 1);

    // A child of the window and not of the chart page, which is why its position is always mapped
    // from the text box to this.
    goodsPicker = new QuickPicker(this);
    goodsPicker->setObjectName(QStringLiteral("RzPanel_Goods"));
    goodsPicker->resize(620, 300);
    // A header click orders the goods in the statement itself: the class by the joined class.
    auto* model = static_cast<SqlRowModel*>(goodsPicker->grid->model());
    model->setKeyField(QStringLiteral("id"));
    // Adds the table alias used in kPickerGoods: gc_name becomes b.gc_name, while g_name becomes
    // a.g_name. A new column from another joined table would need its own case here.
    model->setStatementSort([](const QString& field) {
        return (field == QLatin1String("gc_name") ? QStringLiteral("b.") : QStringLiteral("a.")) + field;
    });
    const auto showPicker = [this](const QString& text) {
        goodsPicker->move(tTjtKey->mapTo(this, QPoint(0, tTjtKey->height())));
        goodsPicker->search(text.trimmed());
    };
    Guarded::connect(tTjtKey, &QLineEdit::textEdited, this, showPicker);
    Guarded::connect(more, &QToolButton::clicked, this, &DocQueryWindow::btnGoodsClick);
    Guarded::connect(goodsPicker, &QuickPicker::picked, this, &DocQueryWindow::showGoodsChart);
    Guarded::connect(comNr, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading()) setChartValue();
    });
    for (QRadioButton* r : {rZxt, rQxt})
        Guarded::connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Switching between the two radio buttons sends toggled twice, once with false and
            // once with true; testing on makes it a single redraw.
            if (on && !loading()) setChartValue();
        });
}

// Opens the list as it stands, whereas typing in the box also narrows it by the text. raise() puts
// it above the chart, which shares the same parent area.
void DocQueryWindow::btnGoodsClick() {
    goodsPicker->move(tTjtKey->mapTo(this, QPoint(0, tTjtKey->height())));
    goodsPicker->show();
    goodsPicker->raise();
}

// Redraws from m_chartRows without touching the database, so a change of figure or chart type is
// cheap and keeps the goods chosen.
void DocQueryWindow::setChartValue() {
    if (!m_chart) return;
    // In the order of the items in comNr: amount, quantity, profit. The clamp below turns the -1
    // of a combo without a selection into 0, so the amount is drawn.
    static const char* const values[] = {"xsje", "xssl", "xslr"};
    const int i = std::clamp(comNr->currentIndex(), 0, 2);
    ReportChart::Draw(m_chart, rQxt->isChecked() ? ReportChart::Kind::Line : ReportChart::Kind::Bar,
                      m_chartRows, QStringLiteral("ls_xsrq"), QString::fromLatin1(values[i]),
                      comNr->currentText());
}

// Replaces the chart's rows by those of one article for the same period. Of the filter only the
// two dates are passed on; kind, keyword and the advanced conditions do not reach this chart. The
// next search of the chart page brings back the figures of all goods.
void DocQueryWindow::showGoodsChart(int pickerRow) {
    tTjtKey->setText(goodsPicker->grid->value(pickerRow, QStringLiteral("g_name")).toString());
    const DocQueries::Filter f = filter();
    const DBO::Query q = DocQueries::GoodsChart(
        goodsPicker->grid->value(pickerRow, QStringLiteral("g_sn")).toString(), f.from, f.end.left(10));
    m_chartRows = DBO::OpenSelectSql(q.sql, q.params);
    setChartValue();
}

// The goods picker gets the key first, and only a key it does not use goes on to the window.
void DocQueryWindow::onSaveKey() {
    if (goodsPicker && goodsPicker->handleSave()) return;
    ListWindow::onSaveKey();
}

void DocQueryWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is offered to the picker before the window; when the picker takes it, the event is
    // accepted and the base class never sees the key.
    if (event->key() == Qt::Key_Escape && goodsPicker && goodsPicker->handleExit()) {
        event->accept();
        return;
    }
    ListWindow::keyPressEvent(event);
}

// ---- viewing and printing ----

QStringList DocQueryWindow::shownNumbers() const {
    // The documents as listed: one cancelled or changed elsewhere since is still asked for, and refused.
    const SqlRowModel* m = pageModel(Documents);
    QStringList out;
    for (int r = 0, n = m->totalRowCount(); r < n; ++r) out << m->text(r, m_setup.numberField);
    return out;
}

// Finds the document number the user is looking at, page by page. The summary lists goods above,
// so there the number comes from the rows below; the chart has none. An empty result means nothing
// to act on, and callers stop at it.
QString DocQueryWindow::visibleNumber() const {
    switch (currentPage()) {
        case Documents: {
            const DataGrid* g = pageGrid(Documents);
            if (g->rowCount() == 0) return {};
            // currentRow() is -1 without a current row; max(0, -1) then takes the first row, which
            // exists because the empty grid has already returned.
            return g->value(std::max(0, g->currentRow()), m_setup.numberField).toString();
        }
        case Summary: {
            const DataGrid* g = pageLinesGrid(Summary);
            if (g->rowCount() == 0) return {};
            return g->value(std::max(0, g->currentRow()), QStringLiteral("gl_djh")).toString();
        }
        case Detail: {
            const DataGrid* g = pageGrid(Detail);
            if (g->rowCount() == 0) return {};
            return g->value(std::max(0, g->currentRow()), QStringLiteral("gl_djh")).toString();
        }
        default:
            return {};
    }
}

// Shared by viewing and batch printing. Returns false if the document could not be prepared or
// printed; a preview leaves the result true. printDirect is read once at the start and cleared
// before returning, so it holds for one document only.
bool DocQueryWindow::showDocument(const QString& number) {
    Report report;
    // A batch asks no template and previews nothing.
    const bool direct = printDirect == QLatin1String("1");
    bool done = DocPrint::PrepareSavedDocument(report, number, batchPrinting != QLatin1String("1"));
    if (done) {
        if (direct)
            done = report.print(1, false, this);
        else
            report.preview(this);
    }
    printDirect.clear();
    report.closeLines();
    return done;
}

void DocQueryWindow::btn_ChaKanClick() {
    const QString number = visibleNumber();
    if (number.isEmpty()) return;
    showDocument(number);
}

void DocQueryWindow::btn_LxdyClick() {
    if (currentPage() != Documents) return Prompt::Info(QStringLiteral("连续打印只能在“单据表”进行。"));
    if (pageGrid(Documents)->totalRowCount() == 0) return;
    if (!Prompt::Ask(
            QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
        return;
    // Taken before the loop as a plain list, so the batch does not depend on what happens to the
    // grid while it prints.
    const QStringList numbers = shownNumbers();
    // Cleared however the batch ends, so the window activates normally again.
    struct BatchEnd {
        DocQueryWindow* w;
        ~BatchEnd() {
            w->batchPrinting.clear();
            w->printDirect.clear();
        }
    } end{this};
    // While this is set, FormActivate returns at once, which keeps the period, the filters and the
    // list as they are between two printed documents.
    batchPrinting = QStringLiteral("1");
    for (const QString& number : numbers) {
        // Set anew in each round, because showDocument clears it; set once before the loop, the
        // second document would open as a preview.
        printDirect = QStringLiteral("1");
        // A printer that fails has said why; the rest of the batch would fail alike.
        if (!showDocument(number)) break;
    }
}

void DocQueryWindow::btn_PrinClick() {
    // Tested again here in addition to the button's own condition. A setup without a printRight
    // function lets the print through.
    if (m_setup.printRight && !m_setup.printRight()) return;
    printList();
}

// Returns null on the detail and chart pages, which have no pair of grids to choose from.
QMenu* DocQueryWindow::exportMenu() {
    const int page = currentPage();
    if (page != Documents && page != Summary) return nullptr;
    if (!m_exportMenu) m_exportMenu = new QMenu(this);
    // The menu object is reused but its actions are made anew, since captions and grids depend on
    // the page. Clearing it also removes the old actions with their connections, so one click
    // exports once.
    m_exportMenu->clear();
    // exportMenus holds two captions per page: entries 0 and 1 for the documents, 2 and 3 for the
    // summary.
    const int first = page == Documents ? 0 : 2;
    DataGrid* upper = pageGrid(page);
    DataGrid* lower = pageLinesGrid(page);
    QAction* a = m_exportMenu->addAction(m_setup.exportMenus.value(first));
    a->setObjectName(QStringLiteral("itemExport1"));
    Guarded::connect(a, &QAction::triggered, this, [upper] {
        if (upper->totalRowCount() > 0) ExportGridToXlsx(*upper);
    });
    QAction* b = m_exportMenu->addAction(m_setup.exportMenus.value(first + 1));
    b->setObjectName(QStringLiteral("itemExport2"));
    Guarded::connect(b, &QAction::triggered, this, [lower] {
        if (lower->totalRowCount() > 0) ExportGridToXlsx(*lower);
    });
    return m_exportMenu;
}

// The detail page has one grid and exports it directly; the documents and summary pages show the
// menu under the button, or at the mouse if the button is missing.
void DocQueryWindow::btn_ExportClick() {
    if (currentPage() == Detail) {
        if (pageGrid(Detail)->totalRowCount() > 0) ExportGridToXlsx(*pageGrid(Detail));
        return;
    }
    QMenu* menu = exportMenu();
    if (!menu) return;
    QPushButton* b = button(QStringLiteral("btn_Export"));
    menu->popup(b ? b->mapToGlobal(QPoint(0, b->height())) : QCursor::pos());
}

// ---- the advanced query ----

void DocQueryWindow::btn_ChaZhaoClick() {
    if (currentPage() == Chart || !m_setup.filterDialog) return;
    QueryFilterDialog* dialog = m_setup.filterDialog();
    // Hands the dialog its caller and starts argContext empty, so the "1" tested after the dialog
    // can only have been set while it was open. The guard stays in scope to the end, and
    // argGoodsSn is read below before it goes.
    Comm::ArgGuard args{{Comm::argCaller, m_setup.filterCaller},
                        {Comm::argGoodsSn, QString()},
                        {Comm::argContext, QString()}};
    Modal::Show(*dialog);
    if (Comm::argContext != QLatin1String("1")) return;
    Comm::argContext.clear();
    const DocQueryCriteria c = dialog->criteria();
    setLoading(true);
    pageFrom(Documents)->setDate(c.from);
    pageTo(Documents)->setDate(c.to);
    // The partner goes into the visible keyword box and reaches filter() from there, while
    // warehouse, operator and goods class have no control on the page and are kept in the adv
    // fields.
    pageText(Documents)->setText(c.party);
    setLoading(false);
    // "-1" is the dialog's answer for no particular warehouse and becomes an empty key.
    advWarehouseKey = c.warehouseKey == QLatin1String("-1") ? QString() : c.warehouseKey;
    advOperatorName = c.operatorName;
    advGoodsClassKey = Comm::argGoodsSn;
    btnSearch2Click();
}

// ---- pay or collect ----

void DocQueryWindow::btn_FukuanClick() {
    if (!m_setup.pay || !m_setup.payShown || !m_setup.payShown()) return;
    if (currentPage() != Documents) return Prompt::Info(m_setup.payOnlyText);
    DataGrid* g = pageGrid(Documents);
    if (g->rowCount() == 0) return;
    // As in visibleNumber, no current row means the first one.
    const int row = std::max(0, g->currentRow());
    const QString number = g->value(row, m_setup.numberField).toString();
    const auto num = [g, row](const char* f) { return g->value(row, QString::fromLatin1(f)).toDouble(); };
    const double due = num("yfje"), paid = num("sfje"), discount = num("yhje"), later = num("hkje");
    bool owes;
    // Return, with negative amounts: due -100 and paid -60 give -60 > -100, still open; -40 later
    // makes both sides equal and closes it. Purchase receipt: due 100, paid 70, discount 10, later
    // 20 give 100 < 100, so nothing is owed. Sales compare absolute values, so a due of -50 with
    // nothing paid also counts as open.
    if (!number.startsWith(m_setup.receiptPrefix))
        owes = paid + later > due;  // a return: the partner still has money to get back
    else if (m_setup.side == DocQueries::Side::Purchase)
        owes = paid + discount + later < due;
    else
        owes = std::abs(due) > std::abs(discount + paid + later);
    if (!owes) return Prompt::Info(m_setup.payNotNeeded);
    // An empty answer from the pay routine leaves the list as it is; any other reloads it to show
    // the new amounts.
    if (!m_setup.pay(number).isEmpty()) pageModel(Documents)->open();
}

// ---- cancelling audits ----

void DocQueryWindow::btn_UnChkClick() {
    if (currentPage() != Documents) return Prompt::Info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    QPushButton* b = button(QStringLiteral("btn_UnChk"));
    // Also reachable from a menu, so a disabled button is respected here as well; a missing button
    // does not block.
    if (pageGrid(Documents)->rowCount() == 0 || (b && !b->isEnabled())) return;
    const QString number = visibleNumber();
    // The routine is chosen by the document number, and an empty one means this number has none.
    const Comm::CancelRoutine cancel = Comm::CancelRoutineFor(number);
    if (!cancel) return;
    Comm::cancelAuditResult.clear();
    // The list is searched again only after a successful cancel, so a refusal leaves the grid and
    // its current row alone.
    if (cancel(number).done()) searchPage(Documents);
}

// Cancels the listed documents one by one and reports how many went through. A refused document
// does not stop the loop, so with five listed and two refused the message gives 5 documents and 3
// cancelled.
void DocQueryWindow::btn_UnChkAllClick() {
    QPushButton* b = button(QStringLiteral("btn_UnChkAll"));
    if (b && !b->isEnabled()) return;
    if (currentPage() != Documents) return Prompt::Info(QStringLiteral("取消审核只能在单据表进行！"));
    if (pageGrid(Documents)->totalRowCount() == 0) return;
    if (!Prompt::Ask(QStringLiteral(
            "您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
            "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！")))
        return;
    const QStringList numbers = shownNumbers();
    int done = 0;
    {
        // The routines skip their own question; each document is its own transaction.
        Comm::ArgGuard bulk(Comm::argContext, Comm::kBulkCancelContext);
        for (const QString& number : numbers) {
            const Comm::CancelRoutine cancel = Comm::CancelRoutineFor(number);
            Comm::cancelAuditResult.clear();
            if (cancel && cancel(number).done()) ++done;
        }
    }
    Comm::argContext.clear();
    // Searched again even if nothing was cancelled.
    searchPage(Documents);
    Prompt::Info(QStringLiteral("取消审核完成，共 ") + QString::number(numbers.size()) +
                 QStringLiteral(" 个单据，") + QStringLiteral("\r\n\r\n") + QStringLiteral("取消审核 ") +
                 QString::number(done) + QStringLiteral(" 个单据，") + QStringLiteral("\r\n\r\n") +
                 QStringLiteral("如果有未取消审核的单据，") + QStringLiteral("\r\n\r\n") +
                 QStringLiteral("请单独取消审核！"));
}

// ---- the whole-document return ----

void DocQueryWindow::returnFromLinesMenu(const QPoint& at) {
    // The entry is enabled or disabled each time the menu opens, because the rows below change
    // with the current document.
    m_linesMenu->actions().first()->setEnabled(pageLinesGrid(Documents)->rowCount() > 0);
    m_linesMenu->popup(at);
}

void DocQueryWindow::btn_ZdthClick() {
    if (currentPage() == Chart) return Prompt::Info(QStringLiteral("整单退货不能在统计图界面完成！"));
    // Also reached from the pop-ups and keys: the right is tested here, not only by the button.
    if (!Comm::HasRight(m_setup.module, 2))
        return Prompt::Info(QStringLiteral("您没有权限进行整单退货操作！"));
    const QString number = visibleNumber();
    if (number.isEmpty() || !m_setup.returnWhole) return;
    // Read before returnWhole runs, since that call may change the mode and the window it was
    // opened from would no longer be known.
    const bool fromReturnWindow = Comm::argMode == m_setup.returnMode;
    if (!m_setup.returnWhole(number)) return;
    // Opened from the return window: back to it, filled.
    if (fromReturnWindow) reject();
}

#include "moc_DocQuery.cpp"
