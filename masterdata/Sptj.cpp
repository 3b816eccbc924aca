/*
 * Runs the price-change window: one tab lists goods with their per-customer prices and opens the
 * price editor, the other searches the price-change log. Every way of narrowing the goods list
 * goes through applyFilter and is followed by buildDetail, which recomputes the lower grid for the
 * focused goods. The tabs are linked by m_fromGoods: showGoodsLog sets it and fills the search box
 * before switching, and tabChanged uses it up when it starts the log search. The window is kept
 * between openings, so FormActivate has to put the tab, the class choice and the lists back to a
 * starting state.
 */
#include "masterdata/Sptj.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/GoodsClassTree.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "masterdata/GoodsOps.h"
#include "masterdata/PriceRules.h"
#include "masterdata/Spxxgl_Tj.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"

namespace {

// The year comes first and the parts are zero-padded, so comparing two such texts gives the same
// order as comparing the days. The log search relies on that for its range bounds.
const QString kLogDay = QStringLiteral("yyyy-MM-dd");

// Auto-default is turned off because Enter in a dialog can otherwise press a button. Enter in
// tgkey is meant to start the log search and nothing else.
QPushButton* barButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The field names must match the columns selected by the Q_Sptj statement in the constructor; a
// column renamed there has to be renamed here too.
std::vector<GridColumn> goodsColumns() {
    // The two patterns differ only in where the minus sign stands for negative amounts: after the
    // currency sign in price, before it in special.
    const QString price = QStringLiteral("￥,0.00;￥-,0.00");
    const QString special = QStringLiteral("￥,0.00;-￥,0.00");
    std::vector<GridColumn> c = {
        GridColumn::text("g_sn", "商品编码", 80).footerText(QStringLiteral("商品合计:")),
        GridColumn::text("g_name", "商品名称", 130).count({}),
        GridColumn::text("gc_name", "商品类别", 80),
        GridColumn::text("dw_name", "单位", 45),
        GridColumn::number("g_jj", "预设进价", price, 75),
        GridColumn::number("g_sj", "预设售价", price, 75),
        GridColumn::text("gg_name", "规格型号", 75),
        GridColumn::text("color_name", "颜色", 55),
        GridColumn::number("g_zdkc", "最低库存", "0.##", 65),
        GridColumn::flag("g_tjsp", "特价商品", 70),
        GridColumn::flag("g_dxdz", "单项打折", 60),
        GridColumn::number("g_hyj", "会员价", special, 70),
        GridColumn::number("g_tj", "特价", special, 70),
        GridColumn::flag("g_tjqx", "特价期限", 60),
        GridColumn::text("g_ks", "开始日期", 130),
        GridColumn::text("g_js", "结束日期", 130),
        GridColumn::flag("g_jy", "禁用", 40),
        GridColumn::text("g_sptm", "商品条码", 100),
        GridColumn::number("g_dzll", "销售折扣", QStringLiteral("0.00;-0.00"), 65),
        GridColumn::text("g_bz", "备注", 100),
    };
    // Carried without being shown. applyFilter matches on gc_sn, g_jm and color_jm, so these
    // fields have to stay although no visible column needs them.
    for (const char* f : {"id", "g_jm", "gc_sn", "color_jm"})
        c.push_back(GridColumn::hidden(QString::fromLatin1(f)));
    return c;
}

}  // namespace

TF_Sptj::TF_Sptj(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Sptj"));
    setWindowTitle(QStringLiteral("商品调价"));
    resize(1000, 640);
    auto* main = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    main->addWidget(tabs);

    // ---- 调价管理 ----
    auto* page1 = new QWidget(tabs);
    auto* split = new QSplitter(page1);
    auto* left = new QWidget(split);
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("类别名称："), left));
    tClass = new QLineEdit(left);
    tClass->setObjectName(QStringLiteral("tClass"));
    classRow->addWidget(tClass);
    leftBox->addLayout(classRow);
    tree = new GoodsClassTree(left);
    tree->setHeaderLabel(QStringLiteral("商品类别"));
    tree->setHeaderHidden(false);
    leftBox->addWidget(tree, 1);

    auto* right = new QWidget(split);
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询(F6)："), right));
    tkey = new QLineEdit(right);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey->setMinimumWidth(300);
    searchRow->addWidget(tkey, 1);
    QPushButton* btnTj = barButton(right, "btnTj", QStringLiteral("商品调价(F2)"));
    QPushButton* btnExit = barButton(right, "btnExit", QStringLiteral("退出(Esc)"));
    searchRow->addWidget(btnTj);
    searchRow->addWidget(btnExit);
    rightBox->addLayout(searchRow);
    rightBox->addWidget(new QLabel(QStringLiteral("商品列表"), right));
    Q_Sptj = new SqlRowModel(this);
    // The statement is set once; later changes only replace the filter and reopen the model. The
    // LEFT JOIN keeps goods whose class code has no class row, with an empty class name. The goods
    // numbered kDiscountGoods is left out through the bound parameter.
    Q_Sptj->setQuery(
        QStringLiteral(
            "SELECT g.id, g.g_sn, g.g_name, c.gc_name, g.dw_name, g.g_jj, g.g_sj, g.gg_name, "
            "g.color_name, g.g_zdkc, g.g_tjsp, g.g_dxdz, g.g_hyj, g.g_tj, g.g_tjqx, g.g_ks, g.g_js, g.g_jy, "
            "g.g_sptm, g.g_dzll, g.g_bz, g.g_jm, g.gc_sn, g.color_jm "
            "FROM jxc_goods g LEFT JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn "
            "WHERE g.g_sn <> ? AND g.g_jy = 0 ORDER BY g.id"),
        {MasterData::kDiscountGoods});
    gridGoods = new DataGrid(right);
    gridGoods->setObjectName(QStringLiteral("cxGrid1"));
    gridGoods->setColumns(goodsColumns());
    gridGoods->setModel(Q_Sptj);
    gridGoods->setAutoWidth(false);
    rightBox->addWidget(gridGoods, 1);
    rightBox->addWidget(new QLabel(QStringLiteral("商品售价明细"), right));
    // Has no statement yet: buildDetail sets it when there is a focused goods.
    Q_Sptjmx = new SqlRowModel(this);
    gridDetail = new DataGrid(right);
    gridDetail->setObjectName(QStringLiteral("cxGrid2"));
    gridDetail->setColumns({
        GridColumn::hidden("id"),
        GridColumn::text("hl_name", "顾客分类", 100),
        GridColumn::text("g_name", "商品名称", 140),
        GridColumn::number("sp_sj", "零售单价", QStringLiteral("￥,0.00;-￥,0.00"), 80),
        GridColumn::number("sp_dzll", "商品折扣", QStringLiteral("0.00;0.00"), 70),
        GridColumn::number("sp_zk", "顾客折扣", QStringLiteral("0.00;0.00"), 70),
        GridColumn::number("sp_dxdz", "单项折扣", {}, 70),
        GridColumn::number("sp_zzzk", "最终折扣", QStringLiteral("0.00;0.00"), 70),
        GridColumn::text("sp_tjsp", "特价商品", 70),
        GridColumn::number("sp_tj", "顾客特价", QStringLiteral("￥,0.00;-￥,0.00"), 80),
        GridColumn::number("sp_zzdj", "最终单价", QStringLiteral("￥,0.00;-￥,0.00"), 80),
    });
    gridDetail->setModel(Q_Sptjmx);
    gridDetail->setFixedHeight(120);
    rightBox->addWidget(gridDetail);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 770});
    auto* page1Box = new QVBoxLayout(page1);
    page1Box->addWidget(split);
    tabs->addTab(page1, QStringLiteral("调价管理"));

    popup = new QMenu(this);
    actLog = popup->addAction(QStringLiteral("该商品调价记录(&X)"));
    actSpecial = popup->addAction(QStringLiteral("只显示特价商品(&Y)"));
    actSpecial->setCheckable(true);
    actDisabled = popup->addAction(QStringLiteral("只显示禁用商品(&Z)"));
    actDisabled->setCheckable(true);

    // ---- 调价查询 ----
    auto* page2 = new QWidget(tabs);
    auto* box2 = new QVBoxLayout(page2);
    auto* bar = new QHBoxLayout;
    QPushButton* btnExit2 = barButton(page2, "btnExit2", QStringLiteral("退出"));
    QPushButton* btnPrint = barButton(page2, "btnPrint", QStringLiteral("打印"));
    QPushButton* btnExport = barButton(page2, "btnExport", QStringLiteral("导出"));
    bar->addWidget(btnExit2);
    bar->addWidget(btnPrint);
    bar->addWidget(btnExport);
    bar->addStretch();
    box2->addLayout(bar);
    auto* query = new QHBoxLayout;
    query->addWidget(new QLabel(QStringLiteral("查询日期："), page2));
    tdate1 = new QDateEdit(page2);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(page2);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    period = new PeriodButton(tdate1, tdate2, page2);
    query->addWidget(tdate1);
    query->addWidget(new QLabel(QStringLiteral("至"), page2));
    query->addWidget(tdate2);
    query->addWidget(period);
    query->addSpacing(12);
    query->addWidget(new QLabel(QStringLiteral("商品名称或编号："), page2));
    tgkey = new QLineEdit(page2);
    tgkey->setObjectName(QStringLiteral("tgkey"));
    tgkey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    query->addWidget(tgkey, 1);
    QPushButton* btnSearch = barButton(page2, "btnSearch", QStringLiteral("查询(F2)"));
    query->addWidget(btnSearch);
    box2->addLayout(query);
    // Stays without a statement until btnSearchClick builds one from the dates and the search
    // text, which first happens when the log tab is opened.
    Q_Sptjcx = new SqlRowModel(this);
    gridLog = new DataGrid(page2);
    gridLog->setObjectName(QStringLiteral("cxGrid3"));
    gridLog->setColumns({
        GridColumn::hidden("id"),
        GridColumn::text("tj_rq", "调价时间", 90),
        GridColumn::text("g_sn", "商品编号", 90),
        GridColumn::text("g_name", "商品名称", 150),
        GridColumn::text("tj_nr", "调价内容", 560),
    });
    gridLog->setModel(Q_Sptjcx);
    box2->addWidget(gridLog, 1);
    tabs->addTab(page2, QStringLiteral("调价查询"));

    // The class code is stored before filtering because applyFilter reads m_classCode, not the
    // tree. buildDetail is called directly since the row number can stay the same, say 0, while
    // another goods has moved onto it.
    Guarded::connect(tree, &GoodsClassTree::classChosen, this, [this] {
        m_classCode = tree->currentCode();
        applyFilter();
        buildDetail();
    });
    Guarded::connect(tClass, &QLineEdit::textEdited, this, &TF_Sptj::classNameEdited);
    // textEdited fires for typing only, not for text set in code, so each keystroke narrows the
    // list but a programmatic change would not.
    Guarded::connect(tkey, &QLineEdit::textEdited, this, [this] {
        applyFilter();
        buildDetail();
    });
    Guarded::connect(btnTj, &QPushButton::clicked, this, &TF_Sptj::btnTjClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(btnExit2, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(gridGoods, &DataGrid::rowActivated, this, [this] { btnTjClick(); });
    Guarded::connect(gridGoods, &DataGrid::currentRowChanged, this, [this] { buildDetail(); });
    // The log entry needs a focused goods to take the name from, so it is greyed out on an empty
    // list. The toggles stay usable there, otherwise a filter that hides everything could not be
    // switched off from the menu.
    Guarded::connect(gridGoods, &DataGrid::menuRequested, this, [this](const QPoint& at) {
        actLog->setEnabled(gridGoods->rowCount() > 0);
        popup->popup(at);
    });
    Guarded::connect(actLog, &QAction::triggered, this, &TF_Sptj::showGoodsLog);
    // The two toggles exclude each other.
    Guarded::connect(actSpecial, &QAction::triggered, this, [this] {
        // Only switching one toggle on clears the other; switching it off leaves both off.
        // setChecked does not emit triggered, so the other handler does not run and the list is
        // filtered once.
        if (actSpecial->isChecked()) actDisabled->setChecked(false);
        applyFilter();
        buildDetail();
    });
    Guarded::connect(actDisabled, &QAction::triggered, this, [this] {
        if (actDisabled->isChecked()) actSpecial->setChecked(false);
        applyFilter();
        buildDetail();
    });
    // Connected after both pages were added, so building the tabs does not reach tabChanged.
    Guarded::connect(tabs, &QTabWidget::currentChanged, this, &TF_Sptj::tabChanged);
    Guarded::connect(period, &PeriodButton::chosen, this, &TF_Sptj::btnSearchClick);
    Guarded::connect(btnSearch, &QPushButton::clicked, this, &TF_Sptj::btnSearchClick);
    Guarded::connect(tgkey, &QLineEdit::returnPressed, this, &TF_Sptj::btnSearchClick);
    Guarded::connect(btnPrint, &QPushButton::clicked, this, &TF_Sptj::btnPrintClick);
    Guarded::connect(btnExport, &QPushButton::clicked, this, &TF_Sptj::btnExportClick);
}

// The text in tkey and the two toggles are not reset here, so what was left in them still narrows
// the list that loadGoods opens.
void TF_Sptj::FormActivate() {
    m_fromGoods = false;
    {
        // Silences only the currentChanged signal of the tab widget, so tabChanged is not called;
        // the page itself still switches. The inner scope ends the blocking before the lists are
        // loaded.
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(0);
    }
    tree->reload();
    tree->selectRoot();
    // Must come before loadGoods, because an empty code is what makes applyFilter leave out the
    // class condition.
    m_classCode.clear();
    loadGoods();
    buildDetail();
}

// The goods in use; the filters narrow them on the grid.
void TF_Sptj::loadGoods() { applyFilter(); }

// Class, typed key and the two toggles narrow the loaded goods together.
void TF_Sptj::applyFilter() {
    // Builds the filter afresh each time, so a condition that no longer applies simply is not
    // added. With class code 01 and key ab, a row must satisfy the class condition and also the
    // key condition over the six listed fields.
    GridFilter f;
    f.join = GridFilter::Join::And;
    if (!m_classCode.isEmpty()) f.conditions.push_back({{QStringLiteral("gc_sn")}, m_classCode, true});
    const QString key = tkey->text().trimmed();
    if (!key.isEmpty())
        f.conditions.push_back({{"g_jm", "g_name", "g_sn", "gg_name", "g_sptm", "color_jm"}, key, false});
    // Flags hold 0 or 1, so "contains 1" is "not 0".
    if (actSpecial->isChecked())
        f.conditions.push_back({{QStringLiteral("g_tjsp")}, QStringLiteral("1"), false});
    if (actDisabled->isChecked())
        f.conditions.push_back({{QStringLiteral("g_jy")}, QStringLiteral("1"), false});
    // Set before open so the rows read and the footer refreshed below already reflect the new
    // filter.
    Q_Sptj->setFilter(f);
    Q_Sptj->open();
    gridGoods->refreshFooter();
    // Gives focusedGoods something to return when rows exist but none is current. An existing
    // current row is left alone.
    if (gridGoods->rowCount() > 0 && gridGoods->currentRow() < 0) gridGoods->setCurrentRow(0);
}

// Runs on each keystroke and only acts on a hit. A true result has to mean that the tree has a
// current item, since it is used at once. The goods list is not filtered here; that follows from
// classChosen.
void TF_Sptj::classNameEdited() {
    if (tree->findClass(tClass->text())) tree->currentItem()->setExpanded(true);
}

// Returns an empty string when there is no current row. The row count is tested as well, so a row
// number left over from a fuller list is not used on an empty grid. buildDetail and btnTjClick
// both take the empty string as "no goods".
QString TF_Sptj::focusedGoods() const {
    const int row = gridGoods->currentRow();
    return row < 0 || gridGoods->rowCount() == 0 ? QString() : gridGoods->value(row, "g_sn").toString();
}

// Works in two steps: the price rows for the goods are first computed into the table jxc_sptjtmp,
// then read back into the lower grid. Opening the model before the rebuild would show the previous
// goods.
void TF_Sptj::buildDetail() {
    const QString gsn = focusedGoods();
    if (gsn.isEmpty()) {
        // With no goods focused, an empty set of rows is passed on for this user and the model is
        // closed, so the lower grid does not go on showing the prices of the goods focused before.
        MasterData::WriteSalePriceRows(Comm::adminName, {});
        Q_Sptjmx->close();
        return;
    }
    MasterData::RebuildSalePriceTable(Comm::adminName, gsn);
    // Several users share the work table, so the rows are picked by a_name. It must be the same
    // user name that was given to the rebuild above.
    Q_Sptjmx->setQuery(
        QStringLiteral("SELECT id, hl_name, g_name, sp_sj, sp_dzll, sp_zk, sp_dxdz, sp_zzzk, sp_tjsp, "
                       "sp_tj, sp_zzdj FROM jxc_sptjtmp WHERE a_name = ? ORDER BY id"),
        {Comm::adminName});
    Q_Sptjmx->open();
}

// The goods number is taken before the editor opens and used again afterwards, because reopening
// the list can put a different goods on the current row.
void TF_Sptj::btnTjClick() {
    const QString gsn = focusedGoods();
    if (gsn.isEmpty()) return;
    {
        // Hands the goods number to the editor through a shared argument. The inner block keeps
        // the guard alive for as long as the modal editor runs and ends it before the list is
        // reloaded.
        Comm::ArgGuard args(Comm::argGoodsSn, gsn);
        TF_Spxxgl_Tj* editor = F_Spxxgl_Tj();
        // Number and name are locked so that only the chosen goods can be repriced from here. They
        // are unlocked after the dialog closes because the editor object outlives it, and its next
        // use would otherwise find them disabled.
        editor->g_sn->setEnabled(false);
        editor->g_name->setEnabled(false);
        Modal::Show(*editor);
        editor->g_sn->setEnabled(true);
        editor->g_name->setEnabled(true);
    }
    // Reads the goods again to bring in the edited prices; the current filter stays in force.
    Q_Sptj->open();
    gridGoods->refreshFooter();
    // The goods can be missing after the edit, for instance when it no longer passes the filter.
    // The first row is then taken, and on an empty list buildDetail clears the lower grid.
    if (!gridGoods->locate("g_sn", gsn) && gridGoods->rowCount() > 0) gridGoods->setCurrentRow(0);
    buildDetail();
}

void TF_Sptj::showGoodsLog() {
    const int row = gridGoods->currentRow();
    if (row < 0 || gridGoods->rowCount() == 0) return;
    // Must be set before the tab changes: setCurrentIndex calls tabChanged at once, and without
    // the flag that would wipe the goods name put into tgkey.
    m_fromGoods = true;
    tgkey->setText(gridGoods->value(row, "g_name").toString());
    tabs->setCurrentIndex(1);
}

// Acts only on entering the log tab. A plain click on the tab starts with an empty search box,
// while a switch made by showGoodsLog keeps the name. The flag is then dropped so that the next
// plain visit starts empty again.
void TF_Sptj::tabChanged(int index) {
    if (index != 1) return;
    if (!m_fromGoods) tgkey->clear();
    m_fromGoods = false;
    // Each visit goes back to the current month, replacing a range chosen earlier, and then
    // searches straight away.
    const Period::Range r = Period::Of(Period::Preset::ThisMonth, Comm::Clock::today());
    tdate1->setDate(r.from);
    tdate2->setDate(r.to);
    btnSearchClick();
}

void TF_Sptj::btnSearchClick() {
    QString sql = QStringLiteral(
        "SELECT t.id, t.tj_rq, t.g_sn, g.g_name, t.tj_nr FROM jxc_sptjb t "
        "LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE t.tj_rq >= ? AND t.tj_rq <= ?");
    // The end bound reaches to the last second of the day. With the 31st as end day, a change made
    // at 14:05 on the 31st is included; the bare day text would sort before it and lose the whole
    // last day.
    DBO::Params params{tdate1->date().toString(kLogDay),
                       tdate2->date().toString(kLogDay) + QStringLiteral(" 23:59:59")};
    // An empty search adds no condition. Otherwise params is passed along to receive the search
    // values, which must follow the two dates because the question marks are filled in order.
    if (const QStringList forms = Comm::SearchForms(tgkey->text()); !forms.isEmpty())
        sql += QStringLiteral(" AND ") +
               DBO::Dialect::ContainsAnyCI(
                   {QStringLiteral("t.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")}, forms,
                   params);
    // The sort is appended last because the WHERE part may have grown above. Descending id puts
    // the latest entries on top.
    Q_Sptjcx->setQuery(sql + QStringLiteral(" ORDER BY t.id DESC"), params);
    Q_Sptjcx->open();
}

ListReport::Data TF_Sptj::logReport() const {
    // [date1] and [date2] are placeholders; btnPrintClick supplies their values under exactly
    // these names.
    ListReport::Data data = ListReport::FromGrid(*gridLog, QStringLiteral("商品调价查询"),
                                                 {QStringLiteral("查询日期：[date1] 至 [date2]")});
    // One footer cell per column, all blank except the first, which holds the record count: 12
    // rows give 记录数：12. Without columns the list is empty and first() must not be called, hence
    // the test.
    data.footer = QStringList(static_cast<int>(data.columns.size()), QString());
    if (!data.footer.isEmpty())
        data.footer.first() = QStringLiteral("记录数：") + QString::number(data.rows.size());
    return data;
}

void TF_Sptj::btnPrintClick() {
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("date1"), tdate1->date().toString(kLogDay));
    vars.set(QStringLiteral("date2"), tdate2->date().toString(kLogDay));
    ListReport::Preview(logReport(), vars);
}

void TF_Sptj::btnExportClick() { ExportGridToXlsx(*gridLog); }

// The same key serves both pages, as the F2 in the captions of btnTj and btnSearch shows, so the
// visible tab decides between editing a price and searching the log.
void TF_Sptj::onQueryKey() {
    if (tabs->currentIndex() == 0)
        btnTjClick();
    else
        btnSearchClick();
}

// F6 is taken only on the goods tab, where tkey is visible; on the log tab it goes to the base
// class like other keys. Selecting the text lets the next typing replace the old search.
void TF_Sptj::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F6 && tabs->currentIndex() == 0) {
        tkey->setFocus();
        tkey->selectAll();
        return;
    }
    FormBase::keyPressEvent(event);
}

// The price grid gets more room in a taller window: a height of 650 still gives 120, 651 gives
// 200. The constructor's size of 640 fits the 120 it sets at first.
void TF_Sptj::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    gridDetail->setFixedHeight(height() <= 650 ? 120 : 200);
}

// Hands out the kept window instead of building a new one per call, so its fields survive from one
// opening to the next.
TF_Sptj* F_Sptj() { return Kept<TF_Sptj>::get(); }

#include "moc_Sptj.cpp"
