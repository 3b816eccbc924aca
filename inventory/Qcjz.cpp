/*
 * Enters the opening stock of a warehouse from two lists: goods on the left, marked when the
 * chosen warehouse already stocks them, and the stocked goods with quantity and cost on the right.
 * FormActivate fills the warehouse combo and class tree with m_loading set, then loads both lists.
 * Later changes of warehouse, tab or class rerun the queries concerned, while the search boxes
 * just filter the grids. Adding, changing, batch entry and deletion are left to separate dialogs,
 * and the lists are reloaded from what those dialogs report.
 */
#include "inventory/Qcjz.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/posting/OpeningStock.h"
#include "core/state/CommArgs.h"
#include "inventory/Qcjz_Add.h"
#include "inventory/Qcjz_Dele.h"
#include "inventory/Qcjz_Pl.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "masterdata/MasterData.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// Both search boxes use these fields, so the goods query and the stock query must each keep
// selecting them, even where the grid hides the column.
const QStringList kSearchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                   QStringLiteral("g_sptm"), QStringLiteral("gg_name")};

// A header click orders the statement itself by the column ("order by a." + column); the columns looked
// up per goods are ordered by the wrapper.
QString goodsOrder(const QString& field) {
    // The two marks are computed by subqueries and are no columns of jxc_goods, so a prefix "a."
    // would name a column that does not exist.
    if (field == QLatin1String("gsn") || field == QLatin1String("ggsn")) return {};
    if (field == QLatin1String("kc_sl") || field == QLatin1String("kc_cbj"))
        return QStringLiteral("k.") + field;
    if (field == QLatin1String("gc_name")) return QStringLiteral("c.gc_name");
    return QStringLiteral("a.") + field;
}

// The marker names the column whose non-empty value colours a row: "gsn" in the two goods lists,
// "ggsn" in the stock list.
SqlRowModel* listModel(QObject* parent, const char* marker) {
    auto* model = new SqlRowModel(parent);
    model->setGridMode(true);
    model->setKeyField(QStringLiteral("id"));
    model->setStatementSort(goodsOrder);
    // Goods stocked in the warehouse (goods lists) or with business there (stock list) show coloured.
    const QString field = QString::fromLatin1(marker);
    const QColor colour = field == QLatin1String("gsn") ? QColor(Qt::red) : QColor(0, 128, 0);
    // The queries turn a missing match into '', which gives an invalid colour here, so the row
    // gets none of its own.
    model->setTextColour([model, field, colour](int row, const QString&) {
        return model->value(row, field).toString().isEmpty() ? QColor() : colour;
    });
    return model;
}

// Both goods tabs share these columns because openGoods selects the same fields for either. Hidden
// columns serve the search, the marks and the follow-up actions.
DataGrid* goodsGrid(FormBuilder& ui, const char* name, SqlRowModel* model) {
    auto* grid = ui.make<DataGrid>(name);
    grid->setColumns({GridColumn::text("g_sn", "商品编号", 100).count("商品合计："),
                      GridColumn::text("g_name", "商品名称", 160), GridColumn::text("dw_name", "单位", 50),
                      GridColumn::text("gg_name", "规格", 80), GridColumn::text("color_name", "颜色", 60),
                      GridColumn::hidden("gsn"), GridColumn::hidden("g_jm"), GridColumn::hidden("g_sptm"),
                      GridColumn::hidden("g_jj"), GridColumn::hidden("gc_sn"), GridColumn::hidden("id")});
    grid->setModel(model);
    return grid;
}

}  // namespace

// Signals are connected at the end, once the widgets exist, so building the combo, the tabs and
// the tree starts no query.
TF_Qcjz::TF_Qcjz(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Qcjz"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    resize(1200, 680);
    FormBuilder ui(this);

    FormBuilder left = ui.column(1);
    FormBuilder goodsBox = left.group("gbGoods", QStringLiteral("未建账商品信息"), 1);
    FormBar goodsBar = goodsBox.bar();
    tGoods = goodsBox.make<QLineEdit>("tGoods");
    tGoods->setMinimumWidth(160);
    KeyFilter::Install(tGoods);
    goodsBar.pair(QStringLiteral("商品编号或名称："), tGoods);
    goodsBar.stretch();
    pageControl = goodsBox.tabs("pageControl");
    FormBuilder all = goodsBox.page(pageControl, "TabSheet1", QStringLiteral("商品信息清单"));
    Q_Goods1 = listModel(this, "gsn");
    cxGrid1 = goodsGrid(all, "cxGrid1", Q_Goods1);
    all.add(cxGrid1, 1);
    FormBuilder byClass = goodsBox.page(pageControl, "TabSheet2", QStringLiteral("商品分类表"));
    FormBuilder treeColumn = byClass.column();
    tvClass = new GoodsClassTree(treeColumn.form());
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setBelowRootOnly(true);
    tvClass->setMinimumWidth(150);
    treeColumn.add(tvClass, 1);
    FormBuilder classGoods = byClass.column(1);
    Q_Goods2 = listModel(this, "gsn");
    cxGrid2 = goodsGrid(classGoods, "cxGrid2", Q_Goods2);
    classGoods.add(cxGrid2, 1);

    FormBuilder right = ui.column(1);
    FormBuilder stockBox = right.group("gbStock", QStringLiteral("库存商品"), 1);
    // The group builder hands back no widget, so the box is found by its object name. The name
    // must match the one given above, since resizeEvent uses the pointer unchecked.
    gbStock = findChild<QGroupBox*>(QStringLiteral("gbStock"));
    FormBar stockBar = stockBox.bar();
    comCkxx = stockBox.make<QComboBox>("comCkxx");
    comCkxx->setMinimumWidth(120);
    stockBar.pair(QStringLiteral("仓库："), comCkxx);
    tKcsp = stockBox.make<QLineEdit>("tKcsp");
    tKcsp->setMinimumWidth(120);
    KeyFilter::Install(tKcsp);
    stockBar.pair(QStringLiteral("商品相关信息："), tKcsp);
    btnSearch = stockBar.button("btnSearch", QStringLiteral("商品查询(F4)"));
    stockBar.stretch();
    Q_Kcsp = listModel(this, "ggsn");
    cxGrid3 = stockBox.make<DataGrid>("cxGrid3");
    cxGrid3->setColumns({GridColumn::text("g_sn", "商品编号", 90).count("记录数："),
                         GridColumn::text("g_name", "商品名称", 140), GridColumn::text("gc_name", "类别", 70),
                         GridColumn::text("dw_name", "单位", 45), GridColumn::text("gg_name", "规格型号", 70),
                         GridColumn::text("color_name", "颜色", 50),
                         GridColumn::number("kc_sl", "库存数量", "0.##", 70),
                         GridColumn::number("kc_cbj", "成本价", "0.00", 70), GridColumn::hidden("ggsn"),
                         GridColumn::hidden("gc_sn"), GridColumn::hidden("g_jm"),
                         GridColumn::hidden("g_sptm"), GridColumn::hidden("id")});
    cxGrid3->setModel(Q_Kcsp);
    // Several selected rows matter to deletion alone; changing a quantity works on the current
    // row.
    cxGrid3->setMultiSelect(true);
    stockBox.add(cxGrid3, 1);
    auto* hint = new QLabel(QStringLiteral("文字为绿色的商品，表示已经发生过业务。"), stockBox.form());
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setStyleSheet(QStringLiteral("color: green"));
    stockBox.add(hint);

    btnAdd = ui.button("btnAdd", QStringLiteral("增加到仓库(F2)"));
    btnModi = ui.button("btnModi", QStringLiteral("修改数量或成本价(F3)"));
    btnPl = ui.button("btnPl", QStringLiteral("批量建账"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));

    stockMenu = new QMenu(this);
    stockMenu->setObjectName(QStringLiteral("stockMenu"));
    actModi = FormBuilder::menuItem(stockMenu, QStringLiteral("修改数量或成本价(&W)"), this,
                                    [this] { btnModiClick(); });
    actDele = FormBuilder::menuItem(stockMenu, QStringLiteral("删除所选商品(&Y)"), this,
                                    [this] { deleteSelectedClick(); });
    stockMenu->addSeparator();
    // Clearing the text does not touch the grid, since tKcsp acts on Enter or the search button,
    // so the filter is removed separately.
    actAll = FormBuilder::menuItem(stockMenu, QStringLiteral("显示所有商品(&Z)"), this, [this] {
        tKcsp->clear();
        cxGrid3->clearFilter();
    });
    actClass = FormBuilder::menuItem(stockMenu, QStringLiteral("显示该类别商品(&X)"), this, [this] {
        tKcsp->clear();
        const int row = cxGrid3->currentRow();
        if (row < 0) return;
        // Matching by prefix takes in subordinate codes: from a row of class "01", goods of class
        // "0102" are shown too.
        cxGrid3->setFilter(
            GridFilter::startsWith(QStringLiteral("gc_sn"), Q_Kcsp->text(row, QStringLiteral("gc_sn"))));
    });

    // Both lists depend on the warehouse: the left one for its marks, the right one for its rows
    // and figures.
    Guarded::connect(comCkxx, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading) return;
        openGoods();
        openStock();
    });
    // openGoods loads the visible tab only, so the other list has to be queried when its tab comes
    // forward.
    Guarded::connect(pageControl, &QTabWidget::currentChanged, this, [this] {
        if (!m_loading) openGoods();
    });
    Guarded::connect(tvClass, &GoodsClassTree::classChosen, this, [this] {
        if (!m_loading) openGoods();
    });
    // The goods box filters with every change of its text, while the stock box waits for Enter or
    // the button.
    Guarded::connect(tGoods, &QLineEdit::textChanged, this, &TF_Qcjz::goodsSearch);
    Guarded::connect(btnSearch, &QPushButton::clicked, this, &TF_Qcjz::btnSearchClick);
    Guarded::connect(tKcsp, &QLineEdit::returnPressed, this, &TF_Qcjz::btnSearchClick);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, &TF_Qcjz::btnAddClick);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &TF_Qcjz::btnModiClick);
    Guarded::connect(btnPl, &QPushButton::clicked, this, &TF_Qcjz::btnPlClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, &TF_Qcjz::btnAddClick);
    Guarded::connect(cxGrid2, &DataGrid::rowActivated, this, &TF_Qcjz::btnAddClick);
    Guarded::connect(cxGrid3, &DataGrid::rowActivated, this, &TF_Qcjz::btnModiClick);
    Guarded::connect(cxGrid3, &DataGrid::menuRequested, this, &TF_Qcjz::showStockMenu);
}

void TF_Qcjz::FormActivate() {
    // Filling the combo and setting tab and class would otherwise fire the handlers and query the
    // lists several times with half-set choices.
    m_loading = true;
    Comm::FillKeyedCombo(comCkxx, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                         QStringLiteral("ck_sn"), QStringLiteral("id"), QString());
    if (comCkxx->count() == 0) {
        // This path returns before the normal reset further down, so the flag has to be dropped
        // here too.
        m_loading = false;
        Prompt::Info(QStringLiteral("没有仓库信息，需要先添加仓库信息！"));
        // The workbench closes as soon as it shows; the warehouse list comes instead.
        QMetaObject::invokeMethod(
            this,
            [this] {
                reject();
                Openers::Show(MasterData::Names::TF_Ckgl);
            },
            Qt::QueuedConnection);
        return;
    }
    comCkxx->setCurrentIndex(0);
    tvClass->reloadQuietly();
    tvClass->selectFirstLeafQuietly();
    pageControl->setCurrentIndex(0);
    // goodsSearch does not look at m_loading, so clearing a filled box runs it at once; with an
    // empty text it merely removes the filter of the active grid.
    tGoods->clear();
    tKcsp->clear();
    m_loading = false;
    // The changes above were kept silent, so both lists are loaded explicitly, once each.
    openGoods();
    openStock();
    Comm::ApplyAmountFormatColumn(cxGrid3, QStringLiteral("kc_cbj"));
    Comm::ApplyQtyFormatColumn(cxGrid3, QStringLiteral("kc_sl"));
}

// With no warehouse chosen the index is -1 and the result is an empty string instead of a key
// lookup.
QString TF_Qcjz::warehouseSn() const {
    return comCkxx->currentIndex() < 0 ? QString() : Comm::CxComboKey(comCkxx, comCkxx->currentIndex());
}

QString TF_Qcjz::warehouseName() const { return comCkxx->currentText(); }

// Index 1 is the class tab. This choice and the one in activeGoods must agree, because a row
// number from the grid is used to read the model.
DataGrid* TF_Qcjz::activeGoodsGrid() const { return pageControl->currentIndex() == 1 ? cxGrid2 : cxGrid1; }

SqlRowModel* TF_Qcjz::activeGoods() const { return pageControl->currentIndex() == 1 ? Q_Goods2 : Q_Goods1; }

void TF_Qcjz::openGoods() {
    // The marks are looked up goods by goods, as a page needs them: the server would otherwise read the
    // warehouse's every stock row into a table to test an EXISTS, however few goods a page shows.
    DBO::Params params{warehouseSn()};
    QString sql = QStringLiteral(
        "SELECT a.g_sn, a.g_name, a.dw_name, a.gg_name, a.color_name, a.g_jm, a.g_sptm, a.g_jj, a.gc_sn, "
        "a.id, "
        "COALESCE((SELECT k.g_sn FROM jxc_kcsp k WHERE k.g_sn = a.g_sn AND k.ck_sn = ? LIMIT 1), '') AS gsn "
        "FROM jxc_goods a WHERE a.g_jy = 0 AND a.g_sn <> '00000000'");
    // The class must match exactly here, so goods filed under a subordinate code are not listed,
    // unlike in the stock list's class filter.
    const bool byClass = pageControl->currentIndex() == 1;
    if (byClass) {
        sql += QStringLiteral(" AND a.gc_sn = ?");
        params << tvClass->currentCode();
    }
    SqlRowModel* model = activeGoods();
    // The order clause goes on last because the class condition may still have been added to the
    // WHERE part.
    model->setQuery(sql + QStringLiteral(" ORDER BY a.g_sn"), params);
    model->open();
    // The search text outlives a tab change, while the other grid may still carry an older filter,
    // so the text is applied again after each load.
    goodsSearch();
}

void TF_Qcjz::openStock() {
    // Read from the goods in class order, each goods' stock row looked up: the first page comes from the
    // front of the goods' class index instead of sorting every stocked goods.
    const QString stock =
        QStringLiteral("(SELECT %1 FROM jxc_kcsp k WHERE k.g_sn = a.g_sn AND k.ck_sn = ? LIMIT 1)");
    // The warehouse is bound four times, in this order: quantity, cost, the business mark and the
    // EXISTS test. The mark ggsn is filled when jxc_goodslist has a row for the goods in this
    // warehouse with a non-empty gl_djh. EXISTS limits the list to goods that have a stock row
    // there, even one with quantity zero.
    Q_Kcsp->setQuery(
        QStringLiteral(
            "SELECT a.g_sn, a.g_name, a.gc_sn, (SELECT c.gc_name FROM jxc_goodsclass c WHERE c.gc_sn = "
            "a.gc_sn LIMIT 1) AS gc_name, a.dw_name, a.gg_name, a.color_name, a.g_jm, a.g_sptm, ") +
            stock.arg(QStringLiteral("k.kc_sl")) + QStringLiteral(" AS kc_sl, ") +
            stock.arg(QStringLiteral("k.kc_cbj")) +
            QStringLiteral(
                " AS kc_cbj, a.id, COALESCE((SELECT l.g_sn FROM jxc_goodslist l WHERE l.g_sn = a.g_sn "
                "AND l.ck_sn = ? AND COALESCE(l.gl_djh, '') <> '' LIMIT 1), '') AS ggsn "
                "FROM jxc_goods a WHERE a.g_jy = 0 AND a.g_sn <> '00000000' AND EXISTS (SELECT 1 FROM "
                "jxc_kcsp s WHERE s.g_sn = a.g_sn AND s.ck_sn = ?) ORDER BY a.gc_sn, a.id"),
        {warehouseSn(), warehouseSn(), warehouseSn(), warehouseSn()});
    Q_Kcsp->open();
    // Applies the search text to the new rows. After a class filter from the menu the box is
    // empty, so a reload ends that filter.
    btnSearchClick();
}

void TF_Qcjz::goodsSearch() {
    // The text is trimmed and put in capitals before matching, so " ab1 " searches for "AB1";
    // blanks alone count as no search and show the whole list.
    const QString key = tGoods->text().trimmed().toUpper();
    DataGrid* grid = activeGoodsGrid();
    if (key.isEmpty())
        grid->clearFilter();
    else
        grid->setFilter(GridFilter::anyOf(kSearchFields, Comm::SanitizeInput(key)));
}

// Runs from the button, from Enter and at the end of openStock, so it must cope with an empty box.
void TF_Qcjz::btnSearchClick() {
    const QString key = tKcsp->text().trimmed().toUpper();
    if (key.isEmpty())
        cxGrid3->clearFilter();
    else
        cxGrid3->setFilter(GridFilter::anyOf(kSearchFields, Comm::SanitizeInput(key)));
}

void TF_Qcjz::btnAddClick() {
    DataGrid* grid = activeGoodsGrid();
    SqlRowModel* model = activeGoods();
    const int row = grid->currentRow();
    if (row < 0 || grid->rowCount() == 0) return;
    const QString gSn = model->text(row, QStringLiteral("g_sn"));
    // The database is asked instead of the gsn mark, which dates from the last load and may miss a
    // stock row created since.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ?"),
                       {gSn, warehouseSn()})) {
        Prompt::Info(QStringLiteral("当前仓库中已存在该商品，不能重复建账！"));
        return;
    }
    TF_Qcjz_Add* add = F_Qcjz_Add();
    // The flag tells the shared dialog which job it has: "1" for a new entry, "2" for the change
    // made in btnModiClick.
    add->btnFlag = QStringLiteral("1");
    add->setGoods(gSn, model->text(row, QStringLiteral("g_name")),
                  model->text(row, QStringLiteral("dw_name")), warehouseSn(), warehouseName());
    // A new entry starts with quantity 0 and the goods' g_jj as the proposed cost.
    add->setFigures(0, model->value(row, QStringLiteral("g_jj")).toDouble());
    if (Modal::Show(*add) != QDialog::Accepted) return;
    // Opening again runs the query already set, which brings the new mark. The cursor then goes
    // back by goods number, as row numbers need not survive a reload.
    model->open();
    activeGoodsGrid()->locate(QStringLiteral("g_sn"), gSn);
    openStock();
}

void TF_Qcjz::btnModiClick() {
    const int row = cxGrid3->currentRow();
    if (row < 0 || cxGrid3->rowCount() == 0) return;
    const QString gSn = Q_Kcsp->text(row, QStringLiteral("g_sn"));
    // Opening figures are frozen once the goods has had business in this warehouse. The check is
    // made afresh at this point, so a green mark that has not been loaded yet does not matter.
    if (Comm::HasStockBusiness(gSn, warehouseSn())) {
        Prompt::Info(QStringLiteral("该商品发生过业务，不能修改建账信息！"));
        return;
    }
    TF_Qcjz_Add* add = F_Qcjz_Add();
    add->btnFlag = QStringLiteral("2");
    add->setGoods(gSn, Q_Kcsp->text(row, QStringLiteral("g_name")),
                  Q_Kcsp->text(row, QStringLiteral("dw_name")), warehouseSn(), warehouseName());
    // The figures before the change are handed over separately from the editable ones, so the
    // dialog holds old and new values side by side.
    add->oldSl = Q_Kcsp->value(row, QStringLiteral("kc_sl")).toDouble();
    add->OldCbj = Q_Kcsp->value(row, QStringLiteral("kc_cbj")).toDouble();
    add->setFigures(add->oldSl, add->OldCbj);
    if (Modal::Show(*add) != QDialog::Accepted) return;
    openStock();
    cxGrid3->locate(QStringLiteral("g_sn"), gSn);
}

void TF_Qcjz::btnPlClick() {
    DataGrid* grid = activeGoodsGrid();
    const int row = grid->currentRow();
    if (row < 0 || grid->rowCount() == 0) return;
    int entered = 0;
    {
        // The goods number under the cursor reaches the batch dialog through the shared argument,
        // which must stay set while the dialog is shown. The block ends the guard before the lists
        // are reloaded.
        Comm::ArgGuard args(Comm::argGoodsSn, activeGoods()->text(row, QStringLiteral("g_sn")));
        TF_Qcjz_Pl* pl = F_Qcjz_Pl();
        pl->setWarehouse(warehouseSn(), warehouseName());
        Modal::Show(*pl);
        entered = pl->entered;
    }
    // With nothing entered both lists stay as they are, along with the operator's position in
    // them.
    if (entered == 0) return;
    openGoods();
    openStock();
}

void TF_Qcjz::deleteSelectedClick() {
    if (cxGrid3->rowCount() == 0) return;
    // Numbers and names are copied out of the model in selection order, so the dialog works on its
    // own list and not on grid rows.
    std::vector<TF_Qcjz_Dele::Row> rows;
    for (int r : cxGrid3->selectionOrder())
        rows.push_back({Q_Kcsp->text(r, QStringLiteral("g_sn")), Q_Kcsp->text(r, QStringLiteral("g_name"))});
    TF_Qcjz_Dele* dele = F_Qcjz_Dele();
    dele->setRows(warehouseSn(), rows);
    Modal::Show(*dele);
    // A run that deleted nothing still reloads the list; closing the dialog without a run does
    // not.
    if (dele->deleted > 0 || dele->ran) openStock();
}

void TF_Qcjz::showStockMenu(const QPoint& at) {
    // Changing and deleting need a row. The two show entries stay enabled, so a list emptied by a
    // filter can be shown whole again.
    const bool any = cxGrid3->rowCount() > 0;
    actModi->setEnabled(any);
    actDele->setEnabled(any);
    stockMenu->popup(at);
}

// The keys click the buttons instead of calling the handlers, so a disabled button blocks its key
// as well. Handled keys return at once and do not reach FormBase.
void TF_Qcjz::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F2:
            btnAdd->click();
            return;
        case Qt::Key_F3:
            btnModi->click();
            return;
        case Qt::Key_F4:
            btnSearch->click();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

void TF_Qcjz::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    const int w = event->size().width();
    // Up to a width of 1300 the stock box keeps 569 pixels; above that it takes half the window
    // plus 100, so 1400 gives 800. The goods side gets what is left.
    gbStock->setFixedWidth(w <= 1300 ? 569 : w / 2 + 100);
}

// The window object is kept between showings, which is why FormActivate resets the choices and
// search boxes each time.
TF_Qcjz* F_Qcjz() { return Kept<TF_Qcjz>::get(); }

#include "moc_Qcjz.cpp"
