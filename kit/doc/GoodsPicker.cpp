/*
 * Runs a dialog with goods lists on the left and, on the right, a basket of chosen lines kept as
 * scratch rows in jxc_tempspxf. GoodsPickerConfig supplies the columns, statements and callbacks
 * that make it a particular picker. FormActivate() has to run at each opening: it takes the
 * warehouse, party and date from the target document, sets the scope that marks this basket's rows
 * and loads the list. Changes go to the scratch table first, and openBasket() then reads it back.
 * Confirming hands the rows to the target and clears the scope in one transaction.
 */
#include "kit/doc/GoodsPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/SqlRowModel.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// The basket panel has a fixed width. Its columns keep their designed widths, never narrower than their
// captions (a cut caption hides what the column holds): more than fit scroll sideways, fewer spread
// across the panel.
std::vector<GridColumn> basketGridColumns(const std::vector<DocColumn>& cols, const DataGrid* grid,
                                          const QString& countPrefix) {
    // Measured with the header's own font, so that the widths fit the captions as they are drawn.
    const QFontMetrics header = grid->view()->horizontalHeader()->fontMetrics();
    std::vector<GridColumn> out = DocGridColumns(cols);
    for (GridColumn& g : out) {
        // The 16 pixels leave room around the caption: one that measures 70 needs 86, so a
        // designed width of 60 grows to 86 while one of 120 stays.
        g.width = std::max(g.width, header.horizontalAdvance(g.caption) + 16);
        if (g.footer == GridColumn::Footer::Count) g.footerPrefix = countPrefix;
    }
    return out;
}

const QString kAskRepeat = QStringLiteral("该商品已添加，需要重复添加吗？");
const QString kQtyAboveZero = QStringLiteral("默认添加数量必须大于0！");
const QString kAskDeleteRow = QStringLiteral("您确定要删除当前选中的商品吗！");
const QString kAskDeleteAll = QStringLiteral("您确定要删除当前全部商品吗！");

// Negative stock is allowed unless the setting says "0" or "False".
bool negativeStockAllowed() {
    return Comm::csKc != QLatin1String("0") && Comm::csKc != QLatin1String("False");
}

// The search text as the filter takes it: trimmed, ASCII letters upper-cased, nothing else changed.
QString searchText(const QString& typed) {
    QString t = typed.trimmed();
    // Upper-casing stops at code 127, so " ab-é1 " becomes "AB-é1".
    for (QChar& c : t)
        if (c.unicode() < 128) c = c.toUpper();
    return t;
}

// Counting footers lose their prefix, then the first column alone takes firstFooter, either in
// front of its count or as plain text. With no columns or an empty firstFooter the second step is
// skipped.
std::vector<GridColumn> goodsGridColumns(const std::vector<DocColumn>& columns, const QString& firstFooter) {
    std::vector<GridColumn> out = DocGridColumns(columns);
    for (GridColumn& c : out)
        if (c.footer == GridColumn::Footer::Count) c.footerPrefix.clear();
    // A first column that counts keeps its count behind the label.
    if (!out.empty() && !firstFooter.isEmpty()) {
        if (out.front().footer == GridColumn::Footer::Count)
            out.front().footerPrefix = firstFooter;
        else
            out.front().footerText(firstFooter);
    }
    return out;
}

QPushButton* pickerButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A push button in a dialog is an auto-default button unless told otherwise and could take the
    // Enter key, which this dialog uses for searching and picking.
    b->setAutoDefault(false);
    return b;
}

// Key handlers run outside Qt's signal code too; an exception still reaches the application's handler.
template <typename F>
void pickerRun(F&& f) {
    // Only exceptions derived from std::exception are reported here; anything else passes through
    // to the caller.
    try {
        f();
    } catch (const std::exception& e) {
        Guarded::report(e);
    }
}

// Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter); both count.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

// Turns a field of the grid into the text to sort by. An entry in orderOf wins and is used as
// written; its key must be in lower case, because the lookup lowers the field name. Otherwise the
// checked field name is used behind the alias: alias "g" and field "g_name" give "g.g_name".
QString PickerList::orderExpr(const QString& field) const {
    const QString own = orderOf.value(field.toLower());
    if (!own.isEmpty()) return own;
    const QString column = DBO::CheckedIdentifier(field);
    return alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
}

// Builds the widgets and their wiring once. The basket and goods models stay without a statement
// until FormActivate(), which also decides which of the optional buttons and columns show.
GoodsPicker::GoodsPicker(GoodsPickerConfig config, QWidget* parent)
    : FormBase(parent), m_config(std::move(config)) {
    setObjectName(m_config.className);
    setWindowTitle(m_config.caption);
    resize(1080, 620);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    // ---- left: the goods lists ----
    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    left->setObjectName(QStringLiteral("gbGoods"));
    auto* lbox = new QVBoxLayout(left);
    auto* steps = new QGridLayout;
    const QStringList stepNames = {QStringLiteral("步骤一："), QStringLiteral("步骤二："),
                                   QStringLiteral("步骤三：")};
    // Stops at the shorter of the two lists: two guidance texts make two steps, and a fourth text
    // would not be shown.
    for (int i = 0; i < m_config.guidance.size() && i < stepNames.size(); ++i) {
        auto* name = new QLabel(stepNames[i], left);
        name->setStyleSheet(QStringLiteral("color: #1f4e9a; font-weight: bold;"));
        steps->addWidget(name, i, 0, Qt::AlignTop);
        auto* text = new QLabel(m_config.guidance[i], left);
        text->setWordWrap(true);
        steps->addWidget(text, i, 1);
    }
    btnNewGoods = pickerButton(left, "btnNewGoods", QStringLiteral("添加新商品"));
    // Puts the button beside the last guidance text. Two texts give row 1; with no text the
    // maximum turns -1 into row 0.
    steps->addWidget(btnNewGoods, std::max<int>(0, m_config.guidance.size() - 1), 2);
    btnNewGoods->setVisible(false);
    steps->setColumnStretch(1, 1);
    lbox->addLayout(steps);

    auto* searchRow = new QHBoxLayout;
    lblSearch = new QLabel(left);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    tkey = new QLineEdit(left);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey->setPlaceholderText(tkey->toolTip());
    KeyFilter::Install(tkey);  // before the picker watches the box: the filter's arrival is no key
    tkey->installEventFilter(this);
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(tkey, 1);
    lbox->addLayout(searchRow);
    if (!m_config.warehouseCaption.isEmpty()) {
        auto* ckRow = new QHBoxLayout;
        comCk = new QComboBox(left);
        comCk->setObjectName(QStringLiteral("comCk"));
        comCk->setMinimumWidth(140);
        ckRow->addWidget(new QLabel(m_config.warehouseCaption, left));
        ckRow->addWidget(comCk);
        ckRow->addStretch(1);
        // The layout holds the steps and the search row at this point, so index 2 - 1 = 1 puts the
        // warehouse row between them.
        lbox->insertLayout(lbox->count() - 1, ckRow);
        Guarded::connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
            // Filling the box changes its index as well. FormActivate() raises this flag
            // meanwhile, so that a half-filled box neither sets the warehouse nor starts a read.
            if (m_fillingWarehouses) return;
            pickCkSn = Comm::CxComboKey(comCk, comCk->currentIndex());
            loadGoods();
        });
    }
    if (!m_config.checks.empty()) {
        auto* checkRow = new QHBoxLayout;
        for (const auto& [name, caption] : m_config.checks) {
            auto* box = new QCheckBox(caption, left);
            box->setObjectName(name);
            // Kept by name so that the configuration's callbacks can find a box through check().
            m_checks.insert(name, box);
            checkRow->addWidget(box);
            Guarded::connect(box, &QCheckBox::toggled, this, [this] { loadGoods(); });
        }
        checkRow->addStretch(1);
        lbox->addLayout(checkRow);
    }

    cxPage = new QTabWidget(left);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGrid1 = new DataGrid(cxPage);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxPage->addTab(cxGrid1, QStringLiteral("商品清单"));
    auto* split = new QSplitter(cxPage);
    tree = new GoodsClassTree(split);
    tree->setBelowRootOnly(true);
    cxGrid2 = new DataGrid(split);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    // Beside the class tree the list keeps its columns' widths and scrolls rather than squeezing them.
    cxGrid2->setAutoWidth(false);
    split->addWidget(tree);
    split->addWidget(cxGrid2);
    split->setStretchFactor(1, 1);
    split->setSizes({120, 480});  // room for the goods codes beside the tree
    cxPage->addTab(split, QStringLiteral("商品列表"));
    lbox->addWidget(cxPage, 1);

    m_goods1 = new SqlRowModel(this);
    m_goods2 = new SqlRowModel(this);
    cxGrid1->setColumns(goodsGridColumns(m_config.goodsColumns, m_config.listFooter));
    cxGrid2->setColumns(goodsGridColumns(m_config.goodsColumns, m_config.classFooter));
    wireGoodsGrid(cxGrid1, m_goods1);
    wireGoodsGrid(cxGrid2, m_goods2);
    // The lambdas look at m_list1 and m_list2 when a sort happens, not now. loadGoods() therefore
    // only has to replace the list for the new sort rules to apply, and each model must stay with
    // its own tab's list.
    m_goods1->setStatementSort([this](const QString& f) { return m_list1.orderExpr(f); });
    m_goods2->setStatementSort([this](const QString& f) { return m_list2.orderExpr(f); });
    m_goods1->setSortedStatement([this](const QString& f, Qt::SortOrder o) {
        return m_list1.sortedSql ? m_list1.sortedSql(f, o) : QString();
    });
    m_goods2->setSortedStatement([this](const QString& f, Qt::SortOrder o) {
        return m_list2.sortedSql ? m_list2.sortedSql(f, o) : QString();
    });

    auto* addRow = new QHBoxLayout;
    btnSele = pickerButton(left, "btnSele", QStringLiteral("加入所选商品"));
    btnSele->setToolTip(m_config.addHint);
    btnZdrk = pickerButton(left, "btnZdrk", m_config.wholeCaption);
    // Stays hidden until showWholeAction() finds its conditions met.
    btnZdrk->setVisible(false);
    addRow->addWidget(btnZdrk);
    addRow->addStretch(1);
    addRow->addWidget(btnSele);
    lbox->addLayout(addRow);
    root->addWidget(left, 1);

    // ---- right: the basket ----
    basketPanel = new QGroupBox(QStringLiteral("所选商品"), this);
    basketPanel->setObjectName(QStringLiteral("gbBasket"));
    auto* rbox = new QVBoxLayout(basketPanel);
    cxGrid3 = new DataGrid(basketPanel);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    m_basket = new SqlRowModel(this);
    cxGrid3->setSqueezeToFit(false);
    cxGrid3->setColumns(basketGridColumns(m_config.basketColumns, cxGrid3, m_config.basketCount));
    cxGrid3->setModel(m_basket);
    // A cell edit is passed on by the row's id, since the row number is good only until the next
    // read of the basket. Exceptions are reported here and do not travel back into the model that
    // called the handler.
    m_basket->setEditHandler([this](int row, const QString& field, const QVariant& value) {
        try {
            setChange(m_basket->value(row, QStringLiteral("id")).toLongLong(), field, value.toString());
        } catch (const std::exception& e) {
            Guarded::report(e);
        }
        return true;
    });
    rbox->addWidget(cxGrid3, 1);
    auto* basketButtons = new QHBoxLayout;
    tsl = new NumberEdit(basketPanel);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaximumWidth(90);
    auto* qtyLabel = new QLabel(QStringLiteral("默认添加数量："), basketPanel);
    basketButtons->addWidget(qtyLabel);
    basketButtons->addWidget(tsl);
    // Where the box is hidden its value does not count either: defaultQty() then answers 1.
    qtyLabel->setVisible(m_config.defaultQuantity);
    tsl->setVisible(m_config.defaultQuantity);
    basketButtons->addStretch(1);
    btnModi = pickerButton(basketPanel, "btnModi", QStringLiteral("修改(F9)"));
    btnDele = pickerButton(basketPanel, "btnDele", QStringLiteral("删除(Del)"));
    basketButtons->addWidget(btnModi);
    basketButtons->addWidget(btnDele);
    rbox->addLayout(basketButtons);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    btnOK = pickerButton(basketPanel, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = pickerButton(basketPanel, "btnExit", QStringLiteral("取消(Esc)"));
    okRow->addWidget(btnOK);
    okRow->addWidget(btnExit);
    rbox->addLayout(okRow);
    root->addWidget(basketPanel);
    placeBasket();

    Guarded::connect(btnSele, &QPushButton::clicked, this, &GoodsPicker::btnSeleClick);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &GoodsPicker::modifyBasketRow);
    Guarded::connect(btnDele, &QPushButton::clicked, this, &GoodsPicker::deleteBasketRow);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &GoodsPicker::btnOKClick);
    // Goes through the overridden reject(), which asks about a filled basket before it closes.
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(btnNewGoods, &QPushButton::clicked, this, &GoodsPicker::newGoodsClick);
    Guarded::connect(btnZdrk, &QPushButton::clicked, this, &GoodsPicker::btnZdrkClick);
    Guarded::connect(cxGrid3, &DataGrid::rowActivated, this, [this] { modifyBasketRow(); });
    Guarded::connect(cxGrid3, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { basketMenu()->popup(at); });
    // Connected only after the pages are in place: adding the first page to a tab widget already
    // changes its current index and would start a read.
    Guarded::connect(cxPage, &QTabWidget::currentChanged, this, [this] { loadGoods(); });
    Guarded::connect(tree, &GoodsClassTree::classChosen, this, [this] {
        // The plain list does not depend on the class. A class chosen while it shows takes effect
        // when the class tab is opened, because the tab change calls loadGoods() too.
        if (cxPage->currentIndex() == 1) loadGoods();
    });
    Guarded::connect(tkey, &QLineEdit::textChanged, this, [this] {
        // The setting is read at each change of the text, so a new value works without building
        // the picker again. When searching waits for Enter, searchEnter() does it.
        if (!Comm::settings.pickerSearchesOnEnter()) hcjSx();
    });
}

GoodsPicker::~GoodsPicker() = default;

// Gives both goods lists the same paging, multiple selection, double-click and menu. The event
// filter goes on the inner view, which is the object eventFilter() compares with, so watching the
// DataGrid itself would not make Enter pick.
void GoodsPicker::wireGoodsGrid(DataGrid* grid, SqlRowModel* model) {
    model->setGridMode(true, m_config.pageSize);
    grid->setModel(model);
    grid->setMultiSelect(true);
    grid->view()->installEventFilter(this);
    Guarded::connect(grid, &DataGrid::rowActivated, this, &GoodsPicker::goodsDoubleClicked);
    Guarded::connect(grid, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { goodsMenu()->popup(at); });
}

// ---------------------------------------------------------------------------------------------
// Opening and lists

QString GoodsPicker::documentNumber() const { return m_target ? m_target->pickNumber() : QString(); }

// Puts the dialog back to its opening state, as one picker can be shown many times. The order
// matters: the target's values, the scope and the unchecked boxes come first, then the activated
// callback, which may change them, then the column rules that depend on the result, and the
// reading last.
void GoodsPicker::FormActivate() {
    // The last closing left this set, and reject() would then close a filled basket without
    // asking.
    m_closing = false;
    // Closed first, so dropping the filters reads nothing: the list is read once, below.
    for (SqlRowModel* m : {m_goods1, m_goods2}) {
        m->close();
        m->setFilter({});
    }
    lblSearch->setText(Comm::settings.pickerSearchesOnEnter()
                           ? QStringLiteral("输入商品编号或名称,回车查询：")
                           : QStringLiteral("输入商品编号或名称查询商品："));
    // A document kind handed over in argDocKind goes before the picker's own unit.
    kind = Comm::argDocKind.isEmpty() ? m_config.unit : Comm::argDocKind;
    m_pending = m_target && m_target->pickPending();
    pickCkSn = m_target ? m_target->pickWarehouse() : QString();
    if (comCk) {
        m_fillingWarehouses = true;
        Comm::FillDocumentWarehouseCombo(comCk);
        m_fillingWarehouses = false;
        // A picker with its own warehouse box takes the warehouse from the box, replacing the one
        // the target gave.
        pickCkSn = Comm::CxComboKey(comCk, comCk->currentIndex());
    }
    pickGhsSn = m_target ? m_target->pickParty() : QString();
    pickDate = m_target ? m_target->pickDate() : QString();
    // Scope and editable fields are copied from the configuration at each opening, so what the
    // activated callback changes in them lasts for this showing only.
    scope = m_config.scope;
    basketEditable = m_config.basketEditable;
    discountShown = Comm::IsOnForKind(Comm::csJhzk, m_config.rules.kindTag);
    repeatAnswer.clear();
    stockAnswer.clear();
    enterFromSearch.clear();
    searchForms.clear();

    // Going back to the first tab must not start a read. The blocker lasts until the method
    // returns, and loadGoods() asks for the tab index itself, so nothing is missed.
    const QSignalBlocker tabs(cxPage);
    cxPage->setCurrentIndex(0);
    m_treeRead = false;  // read when its tab shows: most openings never look at it
    for (QCheckBox* box : m_checks) {
        // Unchecking a box would otherwise call loadGoods() once for each box that was checked.
        const QSignalBlocker quiet(box);
        box->setEnabled(true);
        box->setChecked(false);
    }
    // Runs after the defaults above, which would overwrite its changes, and before the column
    // rules and the first read, which use them.
    if (m_config.activated) m_config.activated(*this);
    tsl->setVisible(m_config.defaultQuantity);
    Comm::ApplyQtyFormat(tsl);
    tsl->setValue(1);
    applyBasketEditable();
    ApplyDocColumnRules(cxGrid1, m_config.goodsColumns, m_config.rules);
    ApplyDocColumnRules(cxGrid2, m_config.goodsColumns, m_config.rules);
    // The basket's cells take edits by the opening's fields (the kind may have narrowed them).
    std::vector<DocColumn> basket = m_config.basketColumns;
    // The change is made on a copy, so m_config.basketColumns keeps its own flags for the next
    // opening.
    for (DocColumn& c : basket) c.editable = basketEditable.contains(c.field, Qt::CaseInsensitive);
    ApplyDocColumnRules(cxGrid3, basket, m_config.rules);
    // The pickers show their discount columns by the kind's rule of the opening (by default the kind's
    // setting, where an empty one counts as on), not by the document windows' one.
    for (const DocColumn& c : m_config.basketColumns)
        if (c.shown == ShownWhen::Discount) cxGrid3->setColumnVisible(c.field, discountShown);
    if (m_config.columnsShown) m_config.columnsShown(*this);

    {
        // Clearing the box would start a search through textChanged, and the list is read just
        // below in any case.
        const QSignalBlocker quiet(tkey);
        tkey->clear();
    }
    tkey->setFocus();
    loadGoods();
    // The basket starts empty. Scratch rows of this scope are left only by a showing that ended without
    // its close (a crash): looked for first, so an opening takes no write lock for nothing, and once the
    // basket has its columns an empty one is not read again.
    const bool leftOver = PickCopy::ScopeHasRows(scope);
    if (leftOver) PickCopy::ClearScope(scope);
    if (leftOver || m_basket->fields().isEmpty())
        openBasket();
    else
        showEmptyBasket();
    btnNewGoods->setVisible(bool(m_config.newGoods) && Comm::HasRight(QStringLiteral("qtcz"), 1));
}

// Tab 1 is the list beside the class tree. activeModel() makes the same test, so a row number of
// this grid can be used with that model.
DataGrid* GoodsPicker::activeGrid() const { return cxPage->currentIndex() == 1 ? cxGrid2 : cxGrid1; }
SqlRowModel* GoodsPicker::activeModel() const { return cxPage->currentIndex() == 1 ? m_goods2 : m_goods1; }

// Gives null for a name the configuration did not list, so a caller that is not sure of the name
// has to test the result.
QCheckBox* GoodsPicker::check(const QString& name) const { return m_checks.value(name); }

// Asks the configuration for the statement of the visible tab and reads it. The plain list passes
// no class at all, the class tab the code chosen in the tree. keepSort holds on to the order
// picked in the header, which a search wants; otherwise the list comes in its own order.
void GoodsPicker::loadGoods(bool keepSort) {
    if (!m_config.list) return;
    const bool classTab = cxPage->currentIndex() == 1;
    if (classTab && !m_treeRead) {
        // Set before the tree is read, so that a loadGoods() called during that read would not
        // begin it again. A leaf is chosen at once to give the first class list a code.
        m_treeRead = true;
        tree->reloadQuietly();
        tree->selectFirstLeafQuietly();
    }
    // The result is stored for its tab as well as used here, because a later click on a header
    // sorts by the stored one.
    const PickerList list =
        m_config.list(*this, classTab ? std::optional<QString>(tree->currentCode()) : std::nullopt);
    (classTab ? m_list2 : m_list1) = list;
    SqlRowModel* model = activeModel();
    // The grid shows its header sort by the header's indicator.
    const QHeaderView* header = activeGrid()->view()->horizontalHeader();
    // The header section's number serves as the index into the model's fields. A number outside
    // them gives an empty name and so counts as no sort.
    const QString sortField = keepSort && header->isSortIndicatorShown()
                                  ? model->fields().value(header->sortIndicatorSection())
                                  : QString();
    model->setCountWithFirstPage(list.sortsEveryRow);
    // Held in an optional so that, once made, it lasts through the open() below until the method
    // returns. A list that is already filtered goes without it.
    std::optional<DBO::PlansKept> kept;
    if (list.plansKept && model->filter().isEmpty()) kept.emplace();
    if (sortField.isEmpty()) {
        // One reset: the grid is not emptied first and laid out twice.
        model->open(list.sql, list.params);
        return;
    }
    // The order is set between giving the statement and opening it, so the rows are read once and
    // already sorted.
    model->setQuery(list.sql, list.params);
    model->sortBy(sortField, header->sortIndicatorOrder());
    model->open();
}

// Searches in one of two ways. Without searchInList the typed forms become a filter over
// searchFields on the visible grid only. With it the forms are left in searchForms for the list
// callback, and the statement is built and read anew, keeping the header's sort.
void GoodsPicker::hcjSx() {
    const QStringList forms = Comm::SearchForms(searchText(tkey->text()));
    if (!m_config.searchInList) {
        activeGrid()->setFilter(GridFilter::anyOf(m_config.searchFields, forms));
        return;
    }
    searchForms = forms;
    loadGoods(true);
}

// Enter in the search box either searches and stays there, or moves on to the list. In the second
// case the search is run only if typing has not already done it.
void GoodsPicker::searchEnter() {
    if (m_config.enterKeepsSearch) {
        hcjSx();
        return;
    }
    if (Comm::settings.pickerSearchesOnEnter()) hcjSx();
    // Set before the focus moves: the key is still down, and its release will arrive at the list.
    enterFromSearch = QStringLiteral("r");
    activeGrid()->view()->setFocus();
    // Gives the list a current row if it has none, so that the next Enter has something to pick.
    if (activeGrid()->currentRow() < 0 && activeGrid()->rowCount() > 0) activeGrid()->setCurrentRow(0);
}

// The search box acts on the key press, the lists on the release. Because of that split, one Enter
// reaches both, and enterFromSearch keeps the second half from picking.
bool GoodsPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tkey && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        searchEnter();
        return true;
    }
    if ((watched == cxGrid1->view() || watched == cxGrid2->view()) && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key held down sends repeated releases; counting them would add the same goods over and
        // over.
        if (key->isAutoRepeat()) return false;
        // The Enter that brought the focus here from the search box is not a pick.
        if (!enterFromSearch.isEmpty()) {
            // Dropped at the first release, whichever key it belongs to, so at most one is passed
            // over.
            enterFromSearch.clear();
            return false;
        }
        if (isEnter(key)) {
            pickerRun([this] { btnSeleClick(); });
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Adding

double GoodsPicker::defaultQty() const { return m_config.defaultQuantity ? tsl->value() : 1.0; }

// Looks in the basket first and then asks the target document. Without a target only the basket
// counts.
bool GoodsPicker::isRepeat(const QString& goodsSn) const {
    if (PickCopy::ScopeHasRows(scope, QStringLiteral("t.g_sn = ?"), {goodsSn})) return true;
    return m_target && m_target->pickHolds(goodsSn);
}

// Asks once and remembers the answer until the next add: "2" lets repeats in, "1" turns them away.
// If the second and fourth of five goods are repeats, the question comes at the second and a No
// returns false for both, while the other three return true. After a Yes even the lookup is
// skipped.
bool GoodsPicker::askRepeat(const QString& goodsSn) {
    if (!m_config.repeatQuestion || repeatAnswer == QLatin1String("2")) return true;
    if (!isRepeat(goodsSn)) return true;
    if (repeatAnswer == QLatin1String("1")) return false;
    const bool yes = Prompt::Ask(kAskRepeat);
    repeatAnswer = yes ? QStringLiteral("2") : QStringLiteral("1");
    return yes;
}

// A stock of 1 or more passes without a word, while 0.5, 0 or -2 needs an answer. Where negative
// stock is not allowed there is no choice: the notice appears once and later short goods are
// turned away silently. The answer is remembered like the one in askRepeat().
bool GoodsPicker::askStock(double stock) {
    if (stock >= 1 || stockAnswer == QLatin1String("2")) return true;
    if (stockAnswer == QLatin1String("1")) return false;
    if (!negativeStockAllowed()) {
        Prompt::Info(m_config.stockRefused);
        stockAnswer = QStringLiteral("1");
        return false;
    }
    const bool yes = Prompt::Ask(m_config.stockQuestion);
    stockAnswer = yes ? QStringLiteral("2") : QStringLiteral("1");
    return yes;
}

// Adds what is selected in the visible list. Several rows, or a picker without a line editor, go
// straight to addGoods; a single row opens the editor. The answers of the previous add are
// forgotten first, so each add asks afresh.
void GoodsPicker::btnSeleClick() {
    repeatAnswer.clear();
    stockAnswer.clear();
    DataGrid* grid = activeGrid();
    if (grid->rowCount() == 0) return;
    const std::vector<int> rows = grid->selectionOrder();
    if (rows.size() >= 2 || !m_config.editLine) {
        // Checked before the loop, so that a wrong quantity stops the add before its first row.
        if (m_config.defaultQuantity && defaultQty() <= 0) return Prompt::Info(kQtyAboveZero);
        for (int row : rows)
            if (m_config.addGoods) m_config.addGoods(*this, row);
        openBasket();
        Comm::argGoodsSn.clear();
        return;
    }
    // With nothing selected the current row stands in; -1 means that there is none.
    const int row = rows.empty() ? grid->currentRow() : rows.front();
    if (row < 0) return;
    const QString goods = activeModel()->text(row, m_config.pickField);
    // A configured singlePickCheck takes the place of the repeat question and is not an addition
    // to it. The question here is asked directly, since a single pick has no later rows that need
    // the answer.
    if (m_config.singlePickCheck) {
        if (!m_config.singlePickCheck(*this, row)) return;
    } else if (m_config.repeatQuestion && isRepeat(goods) && !Prompt::Ask(kAskRepeat)) {
        return;
    }
    const QString mode = editorMode(QStringLiteral("_add"));
    bool wrote = false;
    {
        // The braces end the guard's hold on the shared arguments before the basket is read again.
        Comm::ArgGuard args{{Comm::argMode, mode}, {Comm::argGoodsSn, goods}};
        // Id 0 stands for a new line; modifyBasketRow() passes the id of the row to change.
        wrote = m_config.editLine(this, mode, goods, 0);
    }
    if (wrote) openBasket();
    // Back to the search box, also after a cancelled editor, ready for the next goods.
    tkey->setFocus();
}

// Adds the current row at the default quantity without opening the editor, even if one is
// configured or more rows are selected.
void GoodsPicker::AutoSelect() {
    repeatAnswer.clear();
    stockAnswer.clear();
    if (m_config.defaultQuantity && defaultQty() <= 0) return Prompt::Info(kQtyAboveZero);
    DataGrid* grid = activeGrid();
    if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
    if (m_config.addGoods) m_config.addGoods(*this, grid->currentRow());
    openBasket();
    Comm::argGoodsSn.clear();
}

// The operator's setting decides whether a double click adds at once or does the same as the add
// button.
void GoodsPicker::goodsDoubleClicked() {
    if (Comm::settings.pickerDoubleClickPicks())
        AutoSelect();
    else
        btnSeleClick();
}

// ---------------------------------------------------------------------------------------------
// The basket

QString GoodsPicker::editorMode(const QString& suffix) const {
    // The picker's unit goes before the kind of the opening. With no unit, kind "A1" and suffix
    // "_add" give "A1_add".
    return (m_config.unit.isEmpty() ? kind : m_config.unit) + suffix;
}

void GoodsPicker::applyBasketEditable() {
    // Column by column: the basket is laid out again only where the opening changes a column.
    for (const DocColumn& c : m_config.basketColumns)
        cxGrid3->setColumnEditable(c.field, basketEditable.contains(c.field, Qt::CaseInsensitive));
}

// Builds the basket's statement without opening it. The parameters are only those
// scope.condition() fills in, so the configured pieces cannot bring placeholders of their own.
// basketMoreColumns follows g_sj directly and must start with a comma. The left join keeps lines
// whose goods are not in jxc_goods. For g_sj, a ts_dj of 20 and a ts_dzl of 0.9 give 18.
void GoodsPicker::setBasketQuery() {
    DBO::Params params;
    const QString where = scope.condition(params);
    m_basket->setQuery(
        QStringLiteral(
            "SELECT t.*, g.g_name, g.dw_name, g.gg_name, g.color_name, t.ts_dj * t.ts_dzl AS g_sj%4 "
            "FROM jxc_tempspxf t LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn %5 "
            "WHERE %1 AND %2 ORDER BY t.id %3")
            .arg(where, m_config.basketWhere.isEmpty() ? QStringLiteral("1 = 1") : m_config.basketWhere,
                 m_config.basketNewestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                 m_config.basketMoreColumns, m_config.basketJoins),
        params);
}

// Takes the place of openBasket() when the scope is known to have no rows. The model stays closed,
// which basketHasRows() treats as empty, and the callback and the button are still brought up to
// date.
void GoodsPicker::showEmptyBasket() {
    setBasketQuery();  // closed: no rows, the columns of the last read
    if (m_config.basketChanged) m_config.basketChanged(*this);
    showWholeAction();
}

// Reads the basket again and stays on the same line by its id, as row numbers shift with each add
// or delete. If that line is gone, or there was none, the first row becomes current.
void GoodsPicker::openBasket() {
    // Taken before the statement is set, because that closes the model and the current id would
    // then read as 0.
    const QString keep = QString::number(currentBasketId());
    setBasketQuery();
    m_basket->open();
    if (!cxGrid3->locate(QStringLiteral("id"), keep) && m_basket->rowCount() > 0) cxGrid3->setCurrentRow(0);
    if (m_config.basketChanged) m_config.basketChanged(*this);
    showWholeAction();
}

// Taking over a whole document is offered only while the basket is empty and the target has
// nothing pending, so this is called again after each read of the basket.
void GoodsPicker::showWholeAction() {
    btnZdrk->setVisible(!m_config.wholeCaption.isEmpty() && !m_pending && !basketHasRows() &&
                        (!m_config.wholeShown || m_config.wholeShown(*this)));
}

// Tests the conditions again at the click, since the wholeShown callback may answer differently by
// now. The basket is empty whenever the button shows, so the dialog can accept without
// copyBasket().
void GoodsPicker::btnZdrkClick() {
    showWholeAction();
    if (btnZdrk->isHidden() || !m_config.wholeDocument) return;
    DataGrid* grid = activeGrid();
    if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
    m_config.wholeDocument(*this, grid->currentRow());
    m_closing = true;
    accept();
}

bool GoodsPicker::basketHasRows() const { return m_basket->isOpen() && m_basket->rowCount() > 0; }

// Gives 0 when there is no current row or the basket is closed; callers take 0 as nothing to work
// on.
qint64 GoodsPicker::currentBasketId() const {
    const int row = cxGrid3->currentRow();
    return row >= 0 && m_basket->isOpen() ? m_basket->value(row, QStringLiteral("id")).toLongLong() : 0;
}

// Opens the editor on the current line. Unlike an add, the basket is read again whatever the
// editor returns, and the line is looked up by its id because its row may have moved.
void GoodsPicker::modifyBasketRow() {
    if (!basketHasRows() || !m_config.editLine) return;
    const qint64 id = currentBasketId();
    if (id == 0) return;
    const QString goods = m_basket->text(cxGrid3->currentRow(), m_config.basketPickField);
    const QString mode = editorMode(QStringLiteral("_modi"));
    {
        Comm::ArgGuard args{{Comm::argMode, mode}, {Comm::argGoodsSn, goods}};
        m_config.editLine(this, mode, goods, id);
    }
    openBasket();
    cxGrid3->locate(QStringLiteral("id"), QString::number(id));
    tkey->setFocus();
}

void GoodsPicker::deleteBasketRow() {
    if (!basketHasRows()) return;
    const qint64 id = currentBasketId();
    if (id == 0 || !Prompt::Ask(kAskDeleteRow)) return;
    // The operator's name stands beside the id, so the statement can only touch a row of the
    // operator who is signed in.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_tempspxf WHERE id = ? AND a_name = ?"),
                     {id, Comm::adminName});
    openBasket();
}

void GoodsPicker::deleteAllBasket() {
    if (!basketHasRows() || !Prompt::Ask(kAskDeleteAll)) return;
    // Clears by scope alone. Rows that basketWhere keeps out of the list go as well.
    PickCopy::ClearScope(scope);
    openBasket();
}

// Works out a basket line anew after one of its figures was typed over. The stored row is read,
// LineMath::Apply() puts in the typed figure and recalculates, the configuration may refuse, and
// the result is written back in one statement. Fields outside the table below are ignored, as is a
// row that no longer exists.
void GoodsPicker::setChange(qint64 id, const QString& field, const QString& typed) {
    static const QHash<QString, LineMath::Field> fields = {
        {QStringLiteral("ts_dj"), LineMath::Field::Price},
        {QStringLiteral("ts_sl"), LineMath::Field::Quantity},
        {QStringLiteral("ts_taxdj"), LineMath::Field::TaxPrice},
        {QStringLiteral("ts_dzl"), LineMath::Field::Discount}};
    const auto which = fields.constFind(field.toLower());
    if (which == fields.constEnd()) return;
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT t.* FROM jxc_tempspxf t WHERE t.id = ? AND t.a_name = ?"),
                           {id, Comm::adminName});
    if (r.isEmpty()) return;
    // Filled from the table and not from the grid, so the calculation starts from the stored
    // figures and not from what a cell happens to display.
    LineMath::Line l;
    l.dj = r.num(0, "ts_dj");
    l.sl = r.num(0, "ts_sl");
    l.tax = r.num(0, "ts_tax");
    l.taxdj = r.num(0, "ts_taxdj");
    l.dzl = r.num(0, "ts_dzl");
    l.je = r.num(0, "ts_je");
    l = LineMath::Apply(l, *which, typed);
    // The tax rate goes into the calculation but is not among the columns written.
    DBO::FieldValues values{{QStringLiteral("ts_dj"), l.dj},       {QStringLiteral("ts_sl"), l.sl},
                            {QStringLiteral("ts_taxdj"), l.taxdj}, {QStringLiteral("ts_dzl"), l.dzl},
                            {QStringLiteral("ts_je"), l.je},       {QStringLiteral("ts_zje"), l.zje},
                            {QStringLiteral("ts_taxje"), l.taxje}};
    if (m_config.basketEdited) {
        // Called before the UPDATE is built, so a refusal leaves the stored row as it was. Any
        // text returned is the refusal and is shown to the operator.
        const QString refused = m_config.basketEdited(*this, r, field.toLower(), l, values);
        if (!refused.isEmpty()) {
            openBasket();  // the cell shows the stored figure again
            cxGrid3->locate(QStringLiteral("id"), QString::number(id));
            return Prompt::Info(refused);
        }
    }
    QStringList sets;
    DBO::Params params;
    for (const auto& [column, value] : values) {
        sets << DBO::CheckedIdentifier(column) + QStringLiteral(" = ?");
        params << value;
    }
    // The id and the name come last because their placeholders stand behind those of the SET list.
    // The order of params must follow the order of the question marks.
    params << id << Comm::adminName;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_tempspxf SET %1 WHERE id = ? AND a_name = ?")
                         .arg(sets.join(QStringLiteral(", "))),
                     params);
    openBasket();
    cxGrid3->locate(QStringLiteral("id"), QString::number(id));
}

// ---------------------------------------------------------------------------------------------
// Confirm and close

void GoodsPicker::copyBasket() {
    if (!m_target) return;
    QString number;
    {
        // Copying the lines and clearing the scratch rows belong to one transaction. An exception
        // on the way skips both commit() and the call to picked().
        Comm::Transaction tx;
        // Done before the test for rows, so a basket holding only lines without goods counts as
        // empty and no number is requested for it.
        if (m_config.dropRowsWithoutGoods)
            PickCopy::ClearScope(scope, QStringLiteral("t.g_sn IS NULL OR t.g_sn = ''"));
        number = m_target->pickNumber();
        if (PickCopy::ScopeHasRows(scope)) {
            // Only a basket with lines asks for a number to put them under; otherwise the target's
            // present number is passed on. An empty answer here means that nothing is copied.
            number = m_target->numberForPickedLines();
            if (!number.isEmpty())
                m_target->copyPicked(number, scope,
                                     m_config.copyColumns ? m_config.copyColumns() : PickColumns{});
        }
        PickCopy::ClearScope(scope);
        tx.commit();
    }
    // The target is told after the transaction's block has ended, so that whatever it reads then
    // includes the copied lines.
    m_target->picked(number);
}

// If the copy throws, the lines below are not reached and the dialog stays open with its basket.
// The basket is read again before closing so that the grid agrees with the table.
void GoodsPicker::btnOKClick() {
    copyBasket();
    openBasket();
    m_closing = true;
    accept();
}

// Closing with lines in the basket asks first. Yes confirms and ends through accept(), No discards
// the scratch rows, and Cancel leaves the dialog open. An empty basket closes at once.
void GoodsPicker::reject() {
    if (!m_closing && basketHasRows()) {
        switch (Prompt::AskYesNoCancel(m_config.closeQuestion)) {
            case Prompt::Answer::Yes:
                btnOKClick();
                return;
            case Prompt::Answer::No:
                PickCopy::ClearScope(scope);
                break;
            case Prompt::Answer::Cancel:
                return;
        }
    }
    m_closing = true;
    FormBase::reject();
}

void GoodsPicker::done(int result) {
    // Closed however the dialog closes: a hidden picker keeps no pages of a long list.
    m_goods1->close();
    m_goods2->close();
    m_basket->close();
    FormBase::done(result);
}

// Clicks the button instead of calling btnOKClick(), so the guarded connection handles exceptions
// and a disabled button does nothing.
void GoodsPicker::onSaveKey() { btnOK->click(); }

// A key arrives here only if the focused widget left it alone, so Delete in the search box edits
// the text and does not remove a basket line. The actions run through pickerRun() because no
// guarded connection stands around them.
void GoodsPicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F8:
            pickerRun([this] { btnSeleClick(); });
            return;
        case Qt::Key_F9:
            pickerRun([this] { modifyBasketRow(); });
            return;
        case Qt::Key_Delete:
            pickerRun([this] { deleteBasketRow(); });
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

void GoodsPicker::placeBasket() {
    // Up to 1300 pixels the configured width holds. Beyond that the basket grows with the window:
    // 1400 gives 1400 / 2 - 100 = 600.
    basketPanel->setFixedWidth(width() <= 1300 ? m_config.basketWidth : width() / 2 - 100);
}

void GoodsPicker::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    placeBasket();
}

// Everything is read again whatever the callback did, because it returns nothing to go by.
void GoodsPicker::newGoodsClick() {
    if (!m_config.newGoods) return;
    m_config.newGoods(*this);
    reopenAll();
}

void GoodsPicker::reopenAll() {
    tree->reloadQuietly();
    for (SqlRowModel* m : {m_goods1, m_goods2})
        if (!m->sql().isEmpty()) m->open();
    openBasket();
}

// ---------------------------------------------------------------------------------------------
// Pop-ups

QMenu* GoodsPicker::goodsMenu() {
    if (!m_goodsMenu) {
        m_goodsMenu = new QMenu(this);
        m_goodsMenu->setObjectName(QStringLiteral("pmGoods"));
        Guarded::connect(m_goodsMenu->addAction(QStringLiteral("加入选中商品(&Z)")), &QAction::triggered,
                         this, &GoodsPicker::btnSeleClick);
    }
    return m_goodsMenu;
}

QMenu* GoodsPicker::basketMenu() {
    if (!m_basketMenu) {
        m_basketMenu = new QMenu(this);
        m_basketMenu->setObjectName(QStringLiteral("pmBasket"));
        Guarded::connect(m_basketMenu->addAction(QStringLiteral("修改(&X)")), &QAction::triggered, this,
                         &GoodsPicker::modifyBasketRow);
        Guarded::connect(m_basketMenu->addAction(QStringLiteral("删除(&Y)")), &QAction::triggered, this,
                         &GoodsPicker::deleteBasketRow);
        // Deleting the whole basket is offered only in this menu; it has no button or key of its
        // own.
        Guarded::connect(m_basketMenu->addAction(QStringLiteral("删除全部(&Z)")), &QAction::triggered, this,
                         &GoodsPicker::deleteAllBasket);
    }
    return m_basketMenu;
}

#include "moc_GoodsPicker.cpp"
