/*
 * Runs a three-tab stock window in which each tab pairs its filters with a SqlRowModel and a
 * DataGrid. On the first two tabs the filters are turned into a statement by StockQueries and the
 * model is reopened; the goods tab loads its list once and then narrows it inside the grid.
 * FormActivate resets the filters and runs the stock query, while the other two tabs load when
 * they are turned to. m_settingFilters holds back the live queries during such resets, and
 * btnCx1Click lowers it again. The find dialog hands its conditions over through m_find together
 * with Comm::argExtra.
 */
#include "inventory/Kccx.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kccx_Cx.h"
#include "inventory/Kccx_Hd.h"
#include "inventory/Kccx_Jj.h"
#include "inventory/StockQueries.h"
#include "kit/ClassPanel.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Doubles as a marker: btnCx1Click compares the class box with this exact text to decide whether a
// class limits the query.
const QString kAllClasses = QStringLiteral("所有类别");

// A goods list read a page at a time; header sorts re-run the statement ordered by the column's own name
// (every shown field is a column of the statement's outer select). `countFirst` brings the count and the
// footer with the first page, where reading the rows in order costs as much as counting them.
SqlRowModel* goodsListModel(QObject* parent, bool countFirst) {
    auto* model = new SqlRowModel(parent);
    model->setKeyField(QStringLiteral("g_sn"));
    model->setGridMode(true);
    model->setCountWithFirstPage(countFirst);
    model->setStatementSort([](const QString& field) { return field; });
    return model;
}

// The warehouses a bound operator may see, "所有仓库" first when `withAll`; every warehouse otherwise.
void fillWarehouses(QComboBox* box, bool withAll) {
    const QString all = withAll ? QStringLiteral("所有仓库") : QString();
    // The administrator role sees every warehouse even when operators are bound to theirs.
    if (!Comm::settings.operatorWarehouseBinding() || Comm::roleSn == Comm::kAdminRoleSn) {
        Comm::FillWarehouseCombo(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                 QStringLiteral("ck_sn"), QStringLiteral("id"), {}, all);
        return;
    }
    // The operator's number goes in as a bound parameter and not as part of the condition's text.
    Comm::FillWarehouseCombo(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                             QStringLiteral("ck_sn"), QStringLiteral("id"),
                             QStringLiteral("WHERE ") + Comm::OperatorListCondition(), all,
                             {Comm::OperatorListParam(Comm::adminSn)});
}

}  // namespace

// The order of the pages matters: pageChanged, onQueryKey and keyPressEvent address them by index,
// 0 for stock, 1 for history and 2 for goods.
TF_Kccx::TF_Kccx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kccx"));
    setWindowTitle(QStringLiteral("当前库存查询"));
    resize(1100, 680);
    FormBuilder ui(this);
    pageControl = ui.tabs("pageControl");
    FormBuilder stock = ui.page(pageControl, "TabSheet1", QStringLiteral("库存变动情况"));
    buildStockTab(stock);
    FormBuilder history = ui.page(pageControl, "TabSheet2", QStringLiteral("历史库存查询"));
    buildHistoryTab(history);
    FormBuilder goods = ui.page(pageControl, "TabSheet3", QStringLiteral("商品信息查询"));
    buildGoodsTab(goods);
    // Connected once the pages exist, because a QTabWidget already reports a current page when its
    // first one is added.
    Guarded::connect(pageControl, &QTabWidget::currentChanged, this, &TF_Kccx::pageChanged);
}

void TF_Kccx::buildStockTab(FormBuilder& ui) {
    FormBar search = ui.bar();
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(120);
    search.pair(QStringLiteral("仓库："), comCk);
    tsplb = ui.make<QLineEdit>("tsplb");
    tsplb->setMinimumWidth(110);
    search.pair(QStringLiteral("商品类别："), tsplb);
    tkey = ui.make<QLineEdit>("tkey");
    tkey->setMinimumWidth(160);
    KeyFilter::Install(tkey);
    search.pair(QStringLiteral("商品编号名称或规格："), tkey);
    btnCx1 = search.button("btnCx1", QStringLiteral("查询(F2)"));
    cbZero = search.add(ui.make<QCheckBox>("cbZero"));
    cbZero->setText(QStringLiteral("不显示库存为零的商品"));
    cbJy = search.add(ui.make<QCheckBox>("cbJy"));
    cbJy->setText(QStringLiteral("显示禁用商品"));
    search.stretch();

    FormBar buttons = ui.bar();
    btnAll = buttons.button("btnAll", QStringLiteral("全部"));
    btn_Cz = buttons.button("btn_Cz", QStringLiteral("查找"));
    btnPrint = buttons.button("btnPrint", QStringLiteral("打印"));
    btnExport = buttons.button("btnExport", QStringLiteral("导出"));
    btn_Ckmx = buttons.button("btn_Ckmx", QStringLiteral("查看明细"));
    btn_Kchd = buttons.button("btn_Kchd", QStringLiteral("库存核对"));
    btn_Xgjj = buttons.button("btn_Xgjj", QStringLiteral("修改均价"));
    btnExit = buttons.button("btnExit", QStringLiteral("退出"));
    buttons.stretch();
    auto* hint = ui.make<QLabel>("lblHint");
    hint->setText(QStringLiteral("红色代表当前库存小于最低库存"));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    buttons.add(hint);

    Q_Kccx1 = goodsListModel(this, false);
    // Strictly below the minimum: with g_zdkc 5, a stock of 4 is coloured and a stock of 5 is not.
    // A goods with no minimum counts as 0, so only negative stock colours it.
    Q_Kccx1->setRowColour([this](int row) {
        return Q_Kccx1->value(row, QStringLiteral("kcsl")).toDouble() <
                       Q_Kccx1->value(row, QStringLiteral("g_zdkc")).toDouble()
                   ? QColor(255, 170, 170)
                   : QColor();
    });
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    // The names must match the columns of the statement StockQueries::StockList returns. g_zdkc
    // stays hidden and serves the row colour above. applyRights decides later which of the cost
    // and price columns show.
    cxGrid1->setColumns(
        {GridColumn::text("g_sn", "商品编号", 100).footerText("合计："),
         GridColumn::text("g_name", "商品名称", 160).count(""), GridColumn::text("gc_name", "商品类别", 80),
         GridColumn::number("kcsl", "当前库存", "0.##", 70).sum(),
         GridColumn::number("kczsl", "帐面库存", "0.##", 70).sum(),
         GridColumn::number("xssl", "销售总数", "0.##", 70).sum(),
         GridColumn::number("g_scjj", "上次进价", "0.00", 70),
         GridColumn::number("cbjj", "成本均价", "0.00", 70),
         GridColumn::number("g_sj", "预设售价", "0.00", 70),
         GridColumn::number("xszje", "售价总值", "0.00", 80).sum(),
         GridColumn::number("kczje", "库存总值", "0.00", 80).sum(), GridColumn::text("dw_name", "单位", 45),
         GridColumn::text("gg_name", "规格型号", 80), GridColumn::text("color_name", "颜色", 50),
         GridColumn::flag("g_jy", "禁用", 40), GridColumn::text("g_bz", "备注", 100),
         GridColumn::hidden("g_sccs"), GridColumn::hidden("g_zdkc")});
    cxGrid1->setModel(Q_Kccx1);
    ui.add(cxGrid1, 1);

    // Needs tsplb, so it is created after the search bar.
    classPanel = new ClassPanel(this, tsplb);
    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    // This item is kept in a member because applyRights and showMenu switch it; the copy and
    // export items are never switched and need no member.
    itemDetail = FormBuilder::menuItem(popMenu, QStringLiteral("查看该商品变动情况(&X)"), this,
                                       [this] { btn_CkmxClick(); });
    FormBuilder::menuItem(popMenu, QStringLiteral("复制商品名称(&Y)"), this,
                          [this] { QApplication::clipboard()->setText(currentGoods("g_name")); });
    FormBuilder::menuItem(popMenu, QStringLiteral("复制商品编号(&Z)"), this,
                          [this] { QApplication::clipboard()->setText(currentGoods("g_sn")); });
    FormBuilder::menuItem(popMenu, QStringLiteral("导出为Excel(&E)"), this,
                          [this] { ExportGridToXlsx(*cxGrid1); });
    itemAverage =
        FormBuilder::menuItem(popMenu, QStringLiteral("修改成本均价(&W)"), this, [this] { btn_XgjjClick(); });
    popMenu->addSeparator();
    // The layout name "kccx" has to be the one FormActivate passes to LoadGridLayout, otherwise a
    // saved layout would not be found again.
    itemLayout = FormBuilder::menuItem(popMenu, Comm::LayoutMenuCaption(), this,
                                       [this] { Comm::LayoutMenuChosen(QStringLiteral("kccx"), cxGrid1); });

    Guarded::connect(btnCx1, &QPushButton::clicked, this, &TF_Kccx::btnCx1Click);
    Guarded::connect(tkey, &QLineEdit::returnPressed, this, &TF_Kccx::btnCx1Click);
    // The warehouse and the two check boxes query as soon as they change, except while code is
    // setting them. The search text waits for Enter or the button.
    const auto live = [this] {
        if (!m_settingFilters) btnCx1Click();
    };
    Guarded::connect(comCk, &QComboBox::currentIndexChanged, this, live);
    Guarded::connect(cbZero, &QCheckBox::toggled, this, live);
    Guarded::connect(cbJy, &QCheckBox::toggled, this, live);
    Guarded::connect(classPanel, &ClassPanel::taken, this, &TF_Kccx::btnCx1Click);
    Guarded::connect(btnAll, &QPushButton::clicked, this, &TF_Kccx::btnAllClick);
    Guarded::connect(btn_Cz, &QPushButton::clicked, this, &TF_Kccx::btn_CzClick);
    Guarded::connect(btnPrint, &QPushButton::clicked, this, &TF_Kccx::btnPrintClick);
    Guarded::connect(btnExport, &QPushButton::clicked, this, [this] { ExportGridToXlsx(*cxGrid1); });
    Guarded::connect(btn_Ckmx, &QPushButton::clicked, this, &TF_Kccx::btn_CkmxClick);
    // Activating a row bypasses the button, so its disabled state does not stop this path;
    // btn_CkmxClick therefore checks the button and the right itself.
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, &TF_Kccx::btn_CkmxClick);
    Guarded::connect(btn_Kchd, &QPushButton::clicked, this, &TF_Kccx::btn_KchdClick);
    Guarded::connect(btn_Xgjj, &QPushButton::clicked, this, &TF_Kccx::btn_XgjjClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The items are brought up to date before the menu appears, as rows and rights decide what can
    // be chosen.
    Guarded::connect(cxGrid1, &DataGrid::menuRequested, this, [this](const QPoint& at) {
        showMenu();
        popMenu->popup(at);
    });
}

void TF_Kccx::buildHistoryTab(FormBuilder& ui) {
    FormBar search = ui.bar();
    tdate1 = ui.make<QDateEdit>("tdate1");
    tdate1->setCalendarPopup(true);
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    search.pair(QStringLiteral("截止时间："), tdate1);
    tName = ui.make<QLineEdit>("tName");
    tName->setMinimumWidth(150);
    KeyFilter::Install(tName);
    search.pair(QStringLiteral("商品名称或编号："), tName);
    comCk2 = ui.make<QComboBox>("comCk2");
    comCk2->setMinimumWidth(120);
    search.pair(QStringLiteral("仓库："), comCk2);
    tsplb2 = ui.make<QLineEdit>("tsplb2");
    tsplb2->setMinimumWidth(110);
    search.pair(QStringLiteral("商品类别："), tsplb2);
    btnSearch1 = search.button("btnSearch1", QStringLiteral("查询(F2)"));
    btnExport2 = search.button("btnExport2", QStringLiteral("导出"));
    btnExit2 = search.button("btnExit2", QStringLiteral("退出"));
    search.stretch();

    // The only one of the three lists that fetches its count and footer together with the first
    // page.
    Q_Lskc = goodsListModel(this, true);
    cxGrid2 = ui.make<DataGrid>("cxGrid2");
    cxGrid2->setColumns(
        {GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
         GridColumn::text("g_name", "商品名称", 180), GridColumn::text("gc_name", "商品类别", 90),
         GridColumn::text("dw_name", "单位", 50), GridColumn::text("gg_name", "规格型号", 90),
         GridColumn::text("color_name", "颜色", 60), GridColumn::number("gl_pjjj", "商品均价", "0.00", 80),
         GridColumn::number("gl_kc", "库存数量", "0.##", 80).sum(),
         GridColumn::number("gl_kczje", "库存总值", "0.00", 90).sum()});
    cxGrid2->setModel(Q_Lskc);
    ui.add(cxGrid2, 1);
    classPanel2 = new ClassPanel(this, tsplb2, QStringLiteral("2"));

    Guarded::connect(btnSearch1, &QPushButton::clicked, this, &TF_Kccx::btnSearch1Click);
    Guarded::connect(tName, &QLineEdit::returnPressed, this, &TF_Kccx::btnSearch1Click);
    // FormActivate refills this box too; without the flag that would run the history query before
    // its tab is opened.
    Guarded::connect(comCk2, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_settingFilters) btnSearch1Click();
    });
    Guarded::connect(classPanel2, &ClassPanel::taken, this, &TF_Kccx::btnSearch1Click);
    Guarded::connect(btnExport2, &QPushButton::clicked, this, [this] { ExportGridToXlsx(*cxGrid2); });
    Guarded::connect(btnExit2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kccx::buildGoodsTab(FormBuilder& ui) {
    FormBuilder left = ui.column();
    FormBuilder classBox = left.group("gbClass", QStringLiteral("类别信息"), 1);
    tlb = classBox.make<QLineEdit>("tlb");
    KeyFilter::Install(tlb);
    classBox.row(QStringLiteral("类别名称："), tlb);
    tvClass = new GoodsClassTree(classBox.form());
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setMinimumWidth(200);
    classBox.add(tvClass, 1);
    FormBuilder right = ui.column(1);
    FormBar search = right.bar();
    tbm = right.make<QLineEdit>("tbm");
    tbm->setMinimumWidth(200);
    KeyFilter::Install(tbm);
    search.pair(QStringLiteral("商品信息查询(F6)："), tbm);
    search.add(new QLabel(QStringLiteral("(输入商品编码、名称、拼音简码查询)"), right.form()));
    cbJy3 = search.add(right.make<QCheckBox>("cbJy3"));
    cbJy3->setText(QStringLiteral("显示禁用商品"));
    search.stretch();
    Q_Goods = goodsListModel(this, false);
    cxGrid3 = right.make<DataGrid>("cxGrid3");
    // gc_sn and g_jm are not shown but are needed here: filterGoods matches on the first,
    // goodsFilter on the second among others.
    cxGrid3->setColumns(
        {GridColumn::text("g_sn", "商品编号", 100).count("商品合计："),
         GridColumn::text("g_name", "商品名称", 180), GridColumn::text("gc_name", "所属分类", 90),
         GridColumn::text("dw_name", "单位", 50), GridColumn::text("gg_name", "规格型号", 90),
         GridColumn::text("color_name", "颜色", 60), GridColumn::number("g_jj", "预设进价", "0.00", 80),
         GridColumn::number("g_sj", "预设售价", "0.00", 80), GridColumn::flag("g_jy", "禁用", 40),
         GridColumn::text("g_bz", "备注", 120), GridColumn::hidden("gc_sn"), GridColumn::hidden("g_jm")});
    cxGrid3->setModel(Q_Goods);
    right.add(cxGrid3, 1);

    Guarded::connect(tvClass, &GoodsClassTree::classChosen, this, &TF_Kccx::filterGoods);
    Guarded::connect(tbm, &QLineEdit::textChanged, this, &TF_Kccx::goodsFilter);
    // Disabled goods are left out by the statement itself, so this box reloads the list, whereas
    // class and search text only filter the rows in the grid.
    Guarded::connect(cbJy3, &QCheckBox::toggled, this, [this] {
        if (!m_settingFilters) setGoodsValue();
    });
    // An emptied box leaves the chosen class as it is instead of searching for nothing.
    Guarded::connect(tlb, &QLineEdit::textChanged, this, [this] {
        const QString text = tlb->text().trimmed();
        if (!text.isEmpty()) tvClass->findClass(text);
    });
}

// Brings every filter of the first two tabs back to its start, then queries and applies the
// rights. The goods tab is reset in pageChanged when it is opened.
void TF_Kccx::FormActivate() {
    Comm::argExtra.clear();
    // Stays up until btnCx1Click below lowers it. Otherwise refilling the boxes and clearing the
    // checks would each start a query on half-reset filters.
    m_settingFilters = true;
    pageControl->setCurrentIndex(0);
    fillWarehouses(comCk, true);
    fillWarehouses(comCk2, false);
    // An empty list gives index -1, which warehouseKey turns into an empty key.
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
    comCk2->setCurrentIndex(comCk2->count() > 0 ? 0 : -1);
    classPanel->reset();
    classPanel2->reset();
    tsplb->setText(kAllClasses);
    tsplb2->setText(kAllClasses);
    tkey->clear();
    tName->clear();
    cbZero->setChecked(false);
    cbJy->setChecked(false);
    tdate1->setDate(Comm::Clock::today());
    // With this and the cleared argExtra, conditions left from an earlier find cannot slip into
    // the first query.
    m_find = false;
    Comm::LoadGridLayout(QStringLiteral("kccx"), cxGrid1);
    Comm::ApplyNumberFormats(cxGrid1, {"g_scjj", "cbjj", "g_sj", "xszje", "kczje"},
                             {"kcsl", "kczsl", "xssl"});
    Comm::ApplyNumberFormats(cxGrid2, {"gl_pjjj", "gl_kczje"}, {"gl_kc"});
    Comm::ApplyNumberFormats(cxGrid3, {"g_jj", "g_sj"}, {});
    btnCx1Click();
    // Comes after LoadGridLayout so that the rights have the last word on cost and price columns,
    // whatever the stored layout says about them.
    applyRights();
    tkey->setFocus();
}

// Two separate tests govern the detail button: it is visible only if the statistics window is
// registered, and enabled only with the operator's right.
void TF_Kccx::applyRights() {
    const bool detail = Openers::IsRegistered(WindowNames::TF_Jxctj);
    btn_Ckmx->setVisible(detail);
    itemDetail->setVisible(detail);
    btn_Ckmx->setEnabled(Comm::HasRight(QStringLiteral("tjgl"), 12));
    btn_Kchd->setEnabled(Comm::HasRight(QStringLiteral("kcgl"), 16));
    const bool average = Comm::HasRight(QStringLiteral("kcgl"), 17);
    btn_Xgjj->setEnabled(average);
    itemAverage->setEnabled(average);
    // The printout receives whole rows from the model, including columns hidden in the grid, so it
    // takes both the cost and the sale price right.
    btnPrint->setEnabled(Comm::canSeeCost && Comm::canSeeSalePrice);
    for (const char* f : {"g_scjj", "cbjj", "kczje"})
        cxGrid1->setColumnVisible(QString::fromLatin1(f), Comm::canSeeCost);
    for (const char* f : {"g_sj", "xszje"})
        cxGrid1->setColumnVisible(QString::fromLatin1(f), Comm::canSeeSalePrice);
    // The checked quantity has a column of its own only when StockQueries works with kc_zsl; with
    // another column it is hidden.
    cxGrid1->setColumnVisible(QStringLiteral("kczsl"),
                              StockQueries::CheckedQuantityColumn() == QLatin1String("kc_zsl"));
    cxGrid1->setColumnVisible(QStringLiteral("xssl"), true);
    cxGrid2->setColumnVisible(QStringLiteral("gl_pjjj"), Comm::canSeeCost);
    cxGrid2->setColumnVisible(QStringLiteral("gl_kczje"), Comm::canSeeCost);
    cxGrid3->setColumnVisible(QStringLiteral("g_jj"), Comm::canSeeCost);
    cxGrid3->setColumnVisible(QStringLiteral("g_sj"), Comm::canSeeSalePrice);
}

// Empty when nothing is selected. The "all" entry yields KeyedCombo::kAllKey, which callers have
// to tell apart from a real warehouse.
QString TF_Kccx::warehouseKey() const {
    return comCk->currentIndex() < 0 ? QString() : KeyedCombo::currentKey(comCk);
}

// Empty without rows or a current row; the callers use that as the sign that no goods is chosen.
QString TF_Kccx::currentGoods(const char* field) const {
    if (cxGrid1->rowCount() == 0 || cxGrid1->currentRow() < 0) return {};
    return Q_Kccx1->text(cxGrid1->currentRow(), QString::fromLatin1(field));
}

// Collects the filters into a StockFilter, reruns list and totals from that same filter so that
// the footer fits the rows, and then ends any one-time state.
void TF_Kccx::btnCx1Click() {
    StockQueries::StockFilter f;
    const QString key = warehouseKey();
    // No selection and "all warehouses" both leave the warehouse condition unset.
    if (!key.isEmpty() && key != KeyedCombo::kAllKey) f.warehouse = key;
    // The text decides and not the tree, because btnAllClick resets only the text; the tree may
    // still point at the class chosen before.
    if (tsplb->text() != kAllClasses) f.classCode = classPanel->tree()->currentCode();
    f.key = Comm::SanitizeInput(tkey->text().trimmed());
    f.hideZero = cbZero->isChecked();
    f.showDisabled = cbJy->isChecked();
    // Both marks are needed: m_find says btn_CzClick started this query, "1" says the dialog was
    // confirmed. Its fields are read here, while the supplier's number comes from argGhsSn.
    if (m_find && Comm::argExtra == QLatin1String("1")) {
        TF_Kccx_Cx* cx = F_Kccx_Cx();
        f.supplierGiven = !cx->tGhs->text().isEmpty();
        f.supplierSn = Comm::argGhsSn;
        f.quantityOperator = cx->comKc->currentText();
        f.quantity = cx->tkc->value();
    }
    const DBO::Query q = StockQueries::StockList(f);
    Q_Kccx1->setQuery(q.sql, q.params);
    const DBO::Query totals = StockQueries::StockTotals(f);
    // StockTotals may return no statement; then none is set.
    if (!totals.sql.isEmpty()) Q_Kccx1->setTotalsStatement(totals.sql, totals.params);
    Q_Kccx1->open();
    if (cxGrid1->rowCount() > 0) cxGrid1->setCurrentRow(0);
    // The find conditions hold for one query. If the operator then ticks a check box, the list is
    // rebuilt from the visible filters alone.
    Comm::argExtra.clear();
    m_find = false;
    m_settingFilters = false;
}

void TF_Kccx::btnAllClick() {
    // Keeps the change of warehouse from querying while the old class and search text are still in
    // place; btnCx1Click lowers the flag after the single query.
    m_settingFilters = true;
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
    // The two check boxes are not touched, so hiding zero stock and showing disabled goods carry
    // over.
    tsplb->setText(kAllClasses);
    tkey->clear();
    btn_Kchd->setEnabled(Comm::HasRight(QStringLiteral("kcgl"), 16));
    btnCx1Click();
}

void TF_Kccx::btn_CzClick() {
    // Cleared first so that a "1" left from earlier cannot pass for a confirmation when the dialog
    // is cancelled.
    Comm::argExtra.clear();
    TF_Kccx_Cx* cx = F_Kccx_Cx();
    Modal::Show(*cx);
    if (Comm::argExtra != QLatin1String("1")) return;
    // Without the flag, selecting the warehouse would run btnCx1Click at once. That clears
    // argExtra, and the query below would then skip the dialog's conditions.
    m_settingFilters = true;
    KeyedCombo::selectKey(comCk, KeyedCombo::currentKey(cx->comCk));
    m_find = true;
    btnCx1Click();
}

void TF_Kccx::btn_CkmxClick() {
    if (!btn_Ckmx->isEnabled() || !btn_Ckmx->isVisible() || !Comm::HasRight(QStringLiteral("tjgl"), 12))
        return;
    const QString goods = currentGoods("g_sn");
    if (goods.isEmpty()) return;
    QWidget* detail = Openers::Window(WindowNames::TF_Jxctj);
    if (!detail) return;
    detail->setWindowTitle(QStringLiteral("商品库存明细表(") + currentGoods("g_name") + QLatin1Char(')'));
    // The goods number reaches the window through this global, so the guard has to be set before
    // Show and stay in scope across it.
    Comm::ArgGuard args(Comm::argDetailGoodsSn, goods);
    Openers::Show(WindowNames::TF_Jxctj);
}

void TF_Kccx::btn_KchdClick() {
    if (!Comm::HasRight(QStringLiteral("kcgl"), 16)) return;
    Modal::Show(*F_kccx_Hd());
}

// Hands the current row's goods and average cost to the dialog along with the chosen warehouse,
// then reloads the list and returns to the same goods.
void TF_Kccx::btn_XgjjClick() {
    if (!Comm::HasRight(QStringLiteral("kcgl"), 17)) return;
    const QString goods = currentGoods("g_sn");
    if (goods.isEmpty()) return;
    TF_Kccx_Jj* jj = F_Kccx_Jj();
    jj->setGoods(goods, currentGoods("g_name"), comCk->currentText(),
                 comCk->currentIndex() < 0 ? KeyedCombo::kAllKey : warehouseKey(),
                 Q_Kccx1->value(cxGrid1->currentRow(), QStringLiteral("cbjj")).toDouble());
    Modal::Show(*jj);
    // Reopens the statement already set instead of calling btnCx1Click, so the conditions of a
    // find stay in force; btnCx1Click would drop them.
    Q_Kccx1->open();
    cxGrid1->locate(QStringLiteral("g_sn"), goods);
}

bool TF_Kccx::fillReport(Report& report) const {
    if (!report.loadTemplate(QStringLiteral("kccx.fr3"))) return false;
    report.setVariable(QStringLiteral("ckName"), comCk->currentText());
    // The grid reads a page at a time, so the report asks the model for all rows and not just
    // those read so far.
    report.setLines(Q_Kccx1->allRows());
    return true;
}

void TF_Kccx::btnPrintClick() {
    // The same two rights that enable the button in applyRights.
    if (!Comm::canSeeCost || !Comm::canSeeSalePrice) return;
    Report report;
    if (!fillReport(report)) return Prompt::Info(report.error());
    report.preview(this);
}

// Asks for the balances at the chosen date, passed as text such as 2024-03-31. Without a selected
// warehouse the key is empty. The class code is taken straight from the panel, which FormActivate
// resets together with its text.
void TF_Kccx::btnSearch1Click() {
    const QString warehouse = comCk2->currentIndex() < 0 ? QString() : KeyedCombo::currentKey(comCk2);
    const DBO::Query q = StockQueries::History(
        warehouse, tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), classPanel2->tree()->currentCode(),
        Comm::SanitizeInput(tName->text().trimmed()));
    Q_Lskc->setQuery(q.sql, q.params);
    Q_Lskc->open();
}

// The left join keeps goods whose class has no row of its own, with an empty class name. The goods
// numbered 00000000 is left out in every case.
void TF_Kccx::setGoodsValue() {
    QString sql = QStringLiteral(
        "SELECT g.*, gc.gc_name FROM jxc_goods g LEFT JOIN jxc_goodsclass gc ON gc.gc_sn = g.gc_sn WHERE "
        "g.g_sn <> "
        "'00000000'");
    // A null g_jy counts as 0, so goods never marked either way are listed as enabled.
    if (!cbJy3->isChecked()) sql += QStringLiteral(" AND COALESCE(g.g_jy, 0) = 0");
    Q_Goods->setQuery(sql + QStringLiteral(" ORDER BY g.g_sn"));
    Q_Goods->open();
}

// Matches by prefix, so with code 01 a goods in class 0101 stays listed as well. An empty code
// lifts the filter.
void TF_Kccx::filterGoods() {
    const QString code = tvClass->currentCode();
    if (code.isEmpty())
        cxGrid3->clearFilter();
    else
        cxGrid3->setFilter(GridFilter::startsWith(QStringLiteral("gc_sn"), code));
}

// Works on each change of the text: it is trimmed and upper-cased, so " ab" is looked for as "AB",
// and a hit in one of the four columns is enough. Blank text lifts the filter.
void TF_Kccx::goodsFilter() {
    const QString text = tbm->text().trimmed().toUpper();
    if (text.isEmpty())
        cxGrid3->clearFilter();
    else
        cxGrid3->setFilter(GridFilter::anyOf({QStringLiteral("g_jm"), QStringLiteral("g_name"),
                                              QStringLiteral("g_sn"), QStringLiteral("gg_name")},
                                             text));
}

// Turning back to the stock tab changes nothing there; its last list stays.
void TF_Kccx::pageChanged(int index) {
    if (index == 1) {
        // Only the search text is emptied; date, warehouse and class keep what was set on the last
        // visit.
        tName->clear();
        btnSearch1Click();
    } else if (index == 2) {
        // Unticking cbJy3 would otherwise load the goods list once more, besides the load below.
        m_settingFilters = true;
        tlb->clear();
        tbm->clear();
        cbJy3->setChecked(false);
        // The tree is read anew before its root is selected, so classes changed since the last
        // visit are there.
        tvClass->reloadQuietly();
        setGoodsValue();
        tvClass->selectRoot();
        m_settingFilters = false;
    }
}

// Ties each item to its button's enabled state, so the rights set in applyRights hold for the menu
// too, and adds the need for at least one row.
void TF_Kccx::showMenu() {
    const bool rows = cxGrid1->rowCount() > 0;
    itemDetail->setEnabled(rows && btn_Ckmx->isEnabled());
    itemAverage->setEnabled(rows && btn_Xgjj->isEnabled());
    itemLayout->setText(Comm::LayoutMenuCaption());
}

// The goods tab has no query to run, so the key does nothing there.
void TF_Kccx::onQueryKey() {
    if (pageControl->currentIndex() == 0)
        btnCx1Click();
    else if (pageControl->currentIndex() == 1)
        btnSearch1Click();
}

void TF_Kccx::keyPressEvent(QKeyEvent* event) {
    // Escape first closes an open class panel. Passed on to the base class it could close the
    // whole window instead.
    if (event->key() == Qt::Key_Escape && (classPanel->isVisible() || classPanel2->isVisible())) {
        classPanel->hide();
        classPanel2->hide();
        event->accept();
        return;
    }
    // On the other tabs F6 goes on to the base class.
    if (event->key() == Qt::Key_F6 && pageControl->currentIndex() == 2) {
        tbm->setFocus();
        event->accept();
        return;
    }
    FormBase::keyPressEvent(event);
}

TF_Kccx* F_Kccx() { return Kept<TF_Kccx>::get(); }

#include "moc_Kccx.cpp"
