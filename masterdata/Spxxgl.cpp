/*
 * Runs the goods master list: a class tree beside a grid whose toolbar and menu add, change,
 * delete, disable, reclassify and print goods. spxxglSpec describes columns and actions to the
 * base ListWindow, and the actions call back into the window or open a dialog. The rows come from
 * loadGoods, which combines the disabled box, the class code in m_classCode and the search text. A
 * setting decides whether that text goes into the SQL on Enter or filters the loaded rows while
 * typing, and queryMode is asked wherever the two differ. Code that changes the class, the box or
 * the data must end in one reload.
 */
#include "masterdata/Spxxgl.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "core/state/CommState.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "kit/Pictures.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "masterdata/GoodsOps.h"
#include "masterdata/Spxxgl_Class.h"
#include "masterdata/Spxxgl_Dele.h"
#include "masterdata/Spxxgl_Import.h"
#include "masterdata/Spxxgl_JmModi.h"
#include "masterdata/Spxxgl_Move.h"
#include "masterdata/Spxxgl_Pfj.h"
#include "masterdata/Spxxgl_Zdkc.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberPattern.h"
#include "platform/Prompt.h"

namespace {

// Used in two ways: as field names for the grid filter and, prefixed with g., as SQL columns in
// loadGoods. An entry therefore has to be both a column of jxc_goods and a field of the loaded
// rows.
const QStringList kSpxxglSearchFields = {"g_sn", "g_name", "g_jm", "g_sptm", "gg_name", "color_name"};

// What the batch dialogs work on: the selected rows.
std::vector<MasterData::Goods> selectedGoods(const TF_Spxxgl& w) {
    // Copies id, number and name out of the model, so the dialogs keep their list even when a
    // refresh replaces the rows.
    std::vector<MasterData::Goods> goods;
    for (int row : w.grid()->selectedRows())
        goods.push_back({w.model()->text(row, QStringLiteral("id")).toInt(),
                         w.model()->text(row, QStringLiteral("g_sn")),
                         w.model()->text(row, QStringLiteral("g_name"))});
    return goods;
}

// Called while the base class is still being constructed, so w must only be stored here, in
// callbacks that run later. Calling a member or reading a widget through it at this point would
// touch an object that does not exist yet.
ListSpec spxxglSpec(TF_Spxxgl* w) {
    ListSpec s;
    s.className = QStringLiteral("TF_Spxxgl");
    s.title = QStringLiteral("商品信息管理");
    s.reportTitle = QStringLiteral("商品基本信息");
    s.gridMode = true;
    s.multiSelect = true;
    s.sidePanel = true;
    s.layoutName = QStringLiteral("spxxgl");
    s.searchLabel = QStringLiteral("输入商品相关信息查询商品(F6)：");
    s.searchFields = kSpxxglSearchFields;
    s.size = QSize(1000, 620);
    const QString money = QStringLiteral("￥,0.00;￥-,0.00");
    s.columns = {
        GridColumn::text("g_sn", "商品编号", 90).footerText(QStringLiteral("商品合计:")),
        GridColumn::text("g_name", "商品名称", 150).count({}),
        GridColumn::text("gc_name", "商品类别", 90),
        GridColumn::flag("g_jy", "禁用", 40),
        GridColumn::text("dw_name", "单位", 45),
        GridColumn::text("gg_name", "规格型号", 80),
        GridColumn::text("color_name", "颜色", 60),
        GridColumn::number("g_zdkc", "最低库存", "0.##", 70),
        GridColumn::number("g_kc", "当前库存", {}, 70),
        GridColumn::number("g_jj", "预设进价", money, 80),
        GridColumn::number("g_sj", "预设售价", money, 80),
        GridColumn::number("g_lsj", "零售价", {}, 70),
        GridColumn::flag("g_gdcbj", "销售成本价", 70),
        GridColumn::number("g_tc", "提成", "0.0000", 60),
        GridColumn::text("g_sptm", "商品条码", 110),
        GridColumn::text("g_jm", "名称简码", 70),
        GridColumn::text("g_sccs", "生产厂商", 100),
        GridColumn::text("g_bz", "备注", 100),
    };
    // Not shown, but needed in the rows: the batch dialogs and selectedIds read id, and the class
    // actions read gc_sn.
    for (const char* f : {"id", "g_tjsp", "g_scjj", "g_cbj", "g_cgpl", "g_xspl", "g_pjjj", "gc_cid", "gc_sn",
                          "ghs_sn", "fzkc"})
        s.columns.push_back(GridColumn::hidden(QString::fromLatin1(f)));
    // Only goods in use count towards the stock sum, even while disabled goods are shown: the
    // statement's kc_inuse holds their stock and 0 for disabled goods.
    s.columns[8].footer = GridColumn::Footer::Expr;
    // Index 8 is g_kc, counting from 0 at g_sn; a column inserted before it moves the footer to
    // the wrong field. The expression also needs loadGoods to keep selecting kc_inuse.
    s.columns[8].footerExpr = QStringLiteral("sum(q.kc_inuse)");
    using K = ListAction::Kind;
    // Wraps a member function without arguments into the plain callback an action takes, bound to
    // this window.
    auto on = [w](void (TF_Spxxgl::*f)()) { return [w, f] { (w->*f)(); }; };
    s.add = [w](ListWindow&) { w->addGoods(); };
    s.modify = [w](ListWindow&) { w->modifyGoods(); };
    s.actions = {
        ListAction::of(K::Add, "btnAdd2", "增加", "增加(&J)"),
        ListAction::of(K::Modify, "btnModi2", "修改", "修改(&L)", true),
        ListAction::custom("btnDele2", "删除", "删除(&M)", on(&TF_Spxxgl::deleteGoods), true),
        ListAction::of(K::Export, "btnExport2", "导出", {}, true),
        ListAction::custom("btnImport2", "导入", {},
                           [w] {
                               // Show returns once the import dialog has closed, so one refresh
                               // afterwards is enough. The batch dialogs below are given a refresh
                               // callback instead.
                               Modal::Show(*F_Spxxgl_Import());
                               w->refresh();
                           }),
        ListAction::of(K::Exit, "btnExit2", "退出", {}),
        ListAction::custom({}, {}, "复制(&N)", on(&TF_Spxxgl::copyGoods), true),
        ListAction::custom({}, {}, "粘贴(&P)", on(&TF_Spxxgl::pasteGoods)).onlyWhen([w] {
            // Paste depends on a goods having been copied before, so its condition is asked from
            // the window instead of being fixed when the list is described.
            return w->hasCopy();
        }),
        ListAction::custom({}, {}, "修改类别(&Q)", on(&TF_Spxxgl::changeClass), true),
        ListAction::custom(
            {}, {}, "批量删除(&R)",
            [w] {
                // The selection is handed over before the dialog is shown, because Show does not
                // return until it is closed.
                F_Spxxgl_Dele()->setGoods(selectedGoods(*w), [w] { w->refresh(); });
                Modal::Show(*F_Spxxgl_Dele());
            },
            true),
        ListAction::custom(
            {}, {}, "修改最低库存(&I)",
            [w] {
                F_Spxxgl_Zdkc()->setGoods(selectedGoods(*w), [w] { w->refresh(); });
                Modal::Show(*F_Spxxgl_Zdkc());
            },
            true),
        ListAction::custom({}, {}, "禁用(&S)", on(&TF_Spxxgl::toggleDisabled), true),
        ListAction::custom({}, {}, "批量禁用(&T)", on(&TF_Spxxgl::batchDisable), true),
        ListAction::custom(
            {}, {}, "修改简码(&U)",
            [w] {
                // Works on the focused goods only, unlike the batch dialogs, which take the whole
                // selection.
                F_Spxxgl_JmModi()->setGoods(w->currentText(QStringLiteral("id")).toInt(),
                                            w->currentText(QStringLiteral("g_name")),
                                            w->currentText(QStringLiteral("g_jm")), [w] { w->refresh(); });
                Modal::Show(*F_Spxxgl_JmModi());
            },
            true),
        ListAction::custom({}, {}, "显示该类别商品(&V)", on(&TF_Spxxgl::showFocusedClass), true),
        ListAction::custom(
            {}, {}, "批量定义零售价(&W)",
            [w] {
                // The focused row only supplies the class; what the dialog receives is the class
                // code and name, not the goods.
                F_Spxxgl_Pfj()->setClass(w->currentText(QStringLiteral("gc_sn")),
                                         w->currentText(QStringLiteral("gc_name")), [w] { w->refresh(); });
                Modal::Show(*F_Spxxgl_Pfj());
            },
            true),
        ListAction::custom(
            {}, {}, "预设进价作为销售成本价(&G)", [w] { w->setSaleCost(true); }, true),
        ListAction::custom(
            {}, {}, "取消预设进价作为销售成本价(&H)", [w] { w->setSaleCost(false); }, true),
        ListAction::custom(
            {}, {}, "打印被选择商品的标价签(&X)", [w] { w->printPriceLabels(false); }, true),
        ListAction::custom(
            {}, {}, "打印所有商品的标价签(&Y)", [w] { w->printPriceLabels(true); }, true),
        ListAction::custom({}, {}, "打印商品信息(&Z)", on(&TF_Spxxgl::printGoodsReport), true),
        ListAction::custom({}, {}, "查看图片(&D)", on(&TF_Spxxgl::viewPicture), true),
    };
    return s;
}

}  // namespace

// The base class builds the list from the description first; the body then adds the tree, the two
// boxes and the picture preview around it.
TF_Spxxgl::TF_Spxxgl(QWidget* parent) : ListWindow(spxxglSpec(this), parent) {
    auto* left = new QWidget(this);
    auto* box = new QVBoxLayout(left);
    box->setContentsMargins(0, 0, 0, 0);
    tree = new GoodsClassTree(left);
    tree->setMenu(GoodsClassTree::listMenu());
    box->addWidget(tree, 1);
    auto* checks = new QHBoxLayout;
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), left);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    checks->addWidget(chkDisp);
    chkPic = new QCheckBox(QStringLiteral("单击显示图片"), left);
    chkPic->setObjectName(QStringLiteral("chkPic"));
    checks->addWidget(chkPic);
    box->addLayout(checks);
    // The preview floats over the grid's lower right part, as large as a shelf photo needs.
    Image_Pic = new QLabel(this);
    Image_Pic->setObjectName(QStringLiteral("Image_Pic"));
    Image_Pic->setFrameShape(QFrame::Box);
    Image_Pic->setAlignment(Qt::AlignCenter);
    Image_Pic->setStyleSheet(QStringLiteral("background: white;"));
    Image_Pic->resize(240, 200);
    Image_Pic->hide();
    // A QLabel has no clicked signal, so the window watches its events and hides the preview on a
    // mouse press, see eventFilter.
    Image_Pic->installEventFilter(this);
    // Index 0 puts the tree panel to the left of what the base class already placed in the
    // splitter. The list thereby becomes index 1, which is the one that takes up extra width.
    splitter()->insertWidget(0, left);
    splitter()->setStretchFactor(1, 1);
    splitter()->setSizes({190, 810});
    grid()->setAutoWidth(false);  // eighteen columns: scroll rather than cut the codes short
    Guarded::connect(tree, &GoodsClassTree::classChosen, this, &TF_Spxxgl::classClick);
    // The goods rows carry the class name in gc_name, so a rename makes the loaded rows stale.
    Guarded::connect(tree, &GoodsClassTree::classRenamed, this, [this] { loadGoods(); });
    // The callback rebuilds the tree as well as the goods, since moving a class changes the tree
    // itself.
    Guarded::connect(tree, &GoodsClassTree::moveRequested, this, [this](int key) {
        F_Spxxgl_Move()->setSource(key, [this] { reloadClasses(); });
        Modal::Show(*F_Spxxgl_Move());
    });
    // toggled also fires when the box is set in code. afterDisable relies on this to get its
    // reload, so clicked would not do here.
    Guarded::connect(chkDisp, &QCheckBox::toggled, this, [this] { loadGoods(); });
    // Hides the preview whether the box was ticked or cleared. After ticking, a picture appears
    // with the next click on a row.
    Guarded::connect(chkPic, &QCheckBox::clicked, Image_Pic, &QWidget::hide);
    Guarded::connect(grid()->view(), &QAbstractItemView::clicked, this,
                     [this](const QModelIndex& index) { showPicture(index.row()); });
    // In query mode typing does nothing by itself and the search waits for Enter; otherwise each
    // keystroke filters the loaded rows.
    Guarded::connect(searchEdit(), &QLineEdit::textEdited, this, [this] {
        if (!queryMode()) quickSearch();
    });
}

// Read from the settings at each call and not remembered, so a changed setting takes effect
// without rebuilding the window.
bool TF_Spxxgl::queryMode() const { return Comm::settings.pickerSearchesOnEnter(); }

void TF_Spxxgl::activated() {
    // The label belongs to the base class and is found by its object name. The result is used
    // without a test, so the base must keep a label named lblSearch.
    findChild<QLabel*>(QStringLiteral("lblSearch"))
        ->setText(queryMode() ? QStringLiteral("输入商品相关信息,回车查询(F6)：")
                              : QStringLiteral("输入商品相关信息查询商品(F6)："));
    chkPic->setChecked(false);
    Image_Pic->hide();
    // Resets tree and class code without loading, so that the loadGoods below is the only read of
    // the goods on opening.
    selectRootQuietly();
    // Forgets a goods copied during an earlier opening of this kept window.
    m_copiedId = 0;
    loadGoods();
    // Stock is hidden only when operators are bound to a warehouse and the user is not an
    // administrator. With the binding off everybody sees it, and an administrator sees it either
    // way. This and the next settings are applied at every opening, since user and settings may
    // have changed.
    grid()->setColumnVisible(
        "g_kc", !(Comm::settings.operatorWarehouseBinding() && !Comm::session.isAdministrator()));
    grid()->setColumnVisible("g_jj", Comm::canSeeCost);
    grid()->setColumnVisible("g_lsj", Comm::settings.retailPriceOn());
    Comm::ApplyQtyFormatColumn(grid(), QStringLiteral("g_kc"));
    Comm::ApplyQtyFooterFormat(grid(), QStringLiteral("g_kc"));
}

// The goods of the statement: in query mode the search text or the class narrows it; in live-filter
// mode the class does and the text filters the loaded rows.
void TF_Spxxgl::loadGoods() {
    // WHERE 1 = 1 lets each later condition start with AND. fzkc is stock divided by g_zhxs, so 24
    // and 12 give 2; the CASE returns 0 for a zero divisor instead of dividing by it. %1 is
    // replaced below by the stock expression that the footer sums.
    QString sql = QStringLiteral(
        "SELECT g.id, g.g_sn, g.g_name, (SELECT c.gc_name FROM jxc_goodsclass c WHERE c.gc_sn = g.gc_sn) AS "
        "gc_name, g.g_jy, g.dw_name, g.gg_name, g.color_name, g.g_zdkc, g.g_kc, "
        "g.g_jj, g.g_sj, g.g_lsj, g.g_gdcbj, g.g_tc, g.g_sptm, g.g_jm, g.g_sccs, g.g_bz, g.g_tjsp, g.g_scjj, "
        "g.g_cbj, g.g_cgpl, g.g_xspl, g.g_pjjj, g.gc_cid, g.gc_sn, g.ghs_sn, g.g_zhxs, "
        "CASE WHEN g.g_zhxs = 0 THEN 0 ELSE g.g_kc / g.g_zhxs END AS fzkc, %1 AS kc_inuse "
        "FROM jxc_goods g WHERE 1 = 1");  // the class name read per shown row keeps the code order on its
                                          // index
    // Without disabled goods every row is in use, and the footer's pass over every goods tests nothing.
    sql = sql.arg(chkDisp->isChecked() ? QStringLiteral("CASE WHEN g.g_jy = 0 THEN g.g_kc ELSE 0 END")
                                       : QStringLiteral("g.g_kc"));
    // Values are bound by position, so each branch below must add its parameters in the same order
    // as it appends its question marks.
    DBO::Params params;
    // With the box cleared, the goods numbered kDiscountGoods is left out together with the
    // disabled ones; ticking it drops both conditions.
    if (!chkDisp->isChecked()) {
        sql += QStringLiteral(" AND g.g_jy = 0 AND g.g_sn <> ?");
        params << MasterData::kDiscountGoods;
    }
    const QStringList forms = Comm::SearchForms(searchText());
    // In query mode a non-empty text takes precedence and the class is ignored, so the search
    // covers all classes. The class applies when the text is empty or the live filter is in use.
    if (queryMode() && !forms.isEmpty()) {
        QStringList columns;
        for (const QString& f : kSpxxglSearchFields) columns << QStringLiteral("g.") + f;
        sql += QStringLiteral(" AND ") + DBO::Dialect::ContainsAnyCI(columns, forms, params);
    } else if (!m_classCode.isEmpty()) {
        // Compares the beginning of the code, so a class brings its subclasses along: 01 has
        // length 2 and matches 01 and 0102, but not 1001.
        sql += QStringLiteral(" AND substr(g.gc_sn, 1, ?) = ?");
        params << static_cast<int>(m_classCode.size()) << m_classCode;
    }
    sql += QStringLiteral(" ORDER BY g.g_sn");
    // The order is statement, filter, open. In query mode an empty filter is set on purpose, as
    // one left from live filtering would go on hiding rows the statement returns.
    model()->setQuery(sql, params);
    // The live filter is set before opening, so the rows, count and footer are read once.
    model()->setFilter(queryMode() ? GridFilter() : GridFilter::anyOf(kSpxxglSearchFields, forms));
    model()->open();
}

// In query mode the class is forgotten, so an empty search lists the goods of all classes again.
// In live mode the rows are already loaded and the base class only filters them.
void TF_Spxxgl::quickSearch() {
    if (queryMode()) {
        model()->setFilter(GridFilter());
        m_classCode.clear();
        loadGoods();
    } else {
        ListWindow::quickSearch();
    }
}

// The root chosen in code is not a class click: the caller reads the goods once afterwards.
void TF_Spxxgl::selectRootQuietly() {
    // Holds until the function returns. Without it, selecting the root could reach classClick,
    // which clears the search text and loads the goods a second time.
    const QSignalBlocker quiet(tree);
    tree->reload();
    tree->selectRoot();
    m_classCode.clear();
}

void TF_Spxxgl::reloadClasses() {
    selectRootQuietly();
    loadGoods();
}

// The search text is cleared first because in query mode it would win over the class just clicked.
// clear() does not emit textEdited, so no quick search starts in between. The key passed in is
// unused; the code is read from the tree.
void TF_Spxxgl::classClick(int) {
    searchEdit()->clear();
    model()->setFilter(GridFilter());
    m_classCode = tree->currentCode();
    loadGoods();
}

// Collected before a dialog or refresh, since row numbers lose their meaning once the list is
// reloaded while ids do not.
std::vector<int> TF_Spxxgl::selectedIds() const {
    std::vector<int> ids;
    for (int row : grid()->selectedRows()) ids.push_back(model()->text(row, QStringLiteral("id")).toInt());
    return ids;
}

// Deletes the focused goods, not the whole selection. The refusal is looked up before the
// question, so the user is not asked to confirm something that will be turned down, and its text
// is shown as the reason.
void TF_Spxxgl::deleteGoods() {
    const QString gsn = currentText(QStringLiteral("g_sn"));
    if (gsn.isEmpty()) return;
    const QString refusal = MasterData::GoodsDeleteRefusal(gsn);
    if (!refusal.isEmpty()) {
        Prompt::Info(refusal);
        return;
    }
    if (!Prompt::Ask(QStringLiteral("您确定要删除该商品信息吗！"))) return;
    MasterData::DeleteGoods(gsn);
    refresh();
}

// Makes sure the goods just changed stay visible: with the box cleared a disabled goods would
// vanish from the list. Either path reloads once, directly or through the toggled signal, so
// callers must not reload again.
void TF_Spxxgl::afterDisable() {
    if (chkDisp->isChecked())
        loadGoods();
    else
        chkDisp->setChecked(true);  // reloads
}

// The new state is the opposite of the one shown: g_jy of 1 enables the goods, any other value
// disables it.
void TF_Spxxgl::toggleDisabled() {
    const int row = currentRow();
    if (row < 0) return;
    MasterData::SetGoodsDisabled(model()->text(row, QStringLiteral("id")).toInt(),
                                 model()->text(row, QStringLiteral("g_jy")) != QLatin1String("1"));
    afterDisable();
}

// Flips the selection instead of setting one state, as the question warns: with three goods in use
// and one disabled selected, the three become disabled and the one comes back into use.
void TF_Spxxgl::batchDisable() {
    if (!Prompt::Ask(
            QStringLiteral("您的操作将禁用选中的所有商品，\n\n已禁用的商品将会解除禁用。\n\n确认吗？")))
        return;
    MasterData::FlipGoodsDisabled(selectedIds());
    afterDisable();
}

void TF_Spxxgl::setSaleCost(bool on) {
    if (!Prompt::Ask(on ? QStringLiteral("您的操作将选中的商品预设进价作为销售成本价，确定修改吗？")
                        : QStringLiteral("您的操作将取消选中的商品预设进价作为销售成本价，确定修改吗？")))
        return;
    // The number returned is what the message reports. The refresh comes before the message, so
    // the list behind it already shows the new flags.
    const int n = MasterData::SetSaleCostFromPurchase(selectedIds(), on);
    refresh();
    Prompt::Info((on ? QStringLiteral("成功设置：") : QStringLiteral("成功取消：")) + QString::number(n) +
                 QStringLiteral("  个商品预设进价作为销售成本价。"));
}

// The ids are fixed before the dialog opens, so the change hits the goods selected at that moment.
void TF_Spxxgl::changeClass() {
    const std::vector<int> ids = selectedIds();
    QString chosen;
    {
        // One shared argument carries both directions: the number of goods goes in, 3 for three
        // selected rows, and the chosen class code comes back. It is copied out while the guard is
        // still in scope, because the guard governs that variable only within this block.
        Comm::ArgGuard args(Comm::argGoodsSn, QString::number(ids.size()));
        Modal::Show(*F_Spxxgl_Class());
        chosen = Comm::argGoodsSn;
    }
    // Only an empty answer counts as no choice; anything else is used as the class code.
    if (chosen.isEmpty()) return;
    MasterData::ChangeGoodsClass(ids, chosen);
    refresh();
}

// Goods whose class code begins with the focused goods' class code: a plain "contains" would also
// show classes whose codes merely hold it inside.
void TF_Spxxgl::showFocusedClass() {
    // Taken before the search text and the filter are cleared, since that can change the rows and
    // with them the focused goods. An empty code would list all classes.
    const QString code = currentText(QStringLiteral("gc_sn"));
    searchEdit()->clear();
    model()->setFilter(GridFilter());
    m_classCode = code;
    loadGoods();
}

QString TF_Spxxgl::searchText() const { return searchEdit()->text().trimmed(); }

// Fills the report without showing it; printPriceLabels previews it. False means the template
// could not be loaded and the user has already been told, so the caller just stops.
bool TF_Spxxgl::preparePriceLabels(Report& report, bool all) {
    if (!report.loadTemplate(QStringLiteral("goodsprice.fr3"))) {
        Prompt::Info(report.error());
        return false;
    }
    MasterData::PriceLabelScope scope;
    // For all labels the scope is described by search text, class and the disabled box instead of
    // a list of ids. For a single label the id of the focused goods is enough.
    if (all) {
        scope.text = searchText();
        scope.classSn = tree->currentCode();
        scope.withDisabled = chkDisp->isChecked();
    } else {
        scope.goodsId = currentText(QStringLiteral("id")).toInt();
    }
    report.setLines(MasterData::PriceLabelRows(scope, Comm::companyShortName));
    return true;
}

void TF_Spxxgl::printPriceLabels(bool all) {
    // Printing all needs at least one row in the list; printing one also needs a current row,
    // because the scope takes its id.
    if (grid()->rowCount() == 0 || (!all && currentRow() < 0)) return;
    Report report;
    if (!preparePriceLabels(report, all)) return;
    report.preview(this);
}

// The Part's own columns rather than the grid's: the report keeps them whatever the layout shows.
void TF_Spxxgl::prepareGoodsReport(Report& report) {
    struct Col {
        const char* field;
        const char* caption;
    };
    static const Col cols[] = {{"g_sn", "商品编号"},   {"g_name", "商品名称"},  {"gc_name", "商品类别"},
                               {"dw_name", "单位"},    {"g_jj", "预设进价"},    {"g_sj", "预设售价"},
                               {"g_kc", "库存数量"},   {"gg_name", "规格型号"}, {"color_name", "颜色"},
                               {"g_sccs", "生产厂商"}, {"g_bz", "备注"}};
    ListReport::Data data;
    data.title = QStringLiteral("商品基本信息");
    data.headings = {QStringLiteral("商品类别：[goodsclass]")};
    // The flag is set for the running number and, below, for each column whose grid column has a
    // number pattern.
    data.columns.push_back({QStringLiteral("序号"), true});
    for (const Col& c : cols) {
        // column() may find nothing for a field, so the result is tested here and in the loop
        // below; such a field is printed as plain text.
        const GridColumn* g = grid()->column(QLatin1String(c.field));
        data.columns.push_back({QString::fromUtf8(c.caption), g && !g->pattern.isEmpty()});
    }
    const DBO::Rows rows = model()->allRows();
    double stock = 0;
    for (int r = 0; r < rows.count(); ++r) {
        QStringList line{QString::number(r + 1)};
        for (const Col& c : cols) {
            const QString field = QLatin1String(c.field);
            const GridColumn* g = grid()->column(field);
            // Numbers take the pattern of the grid column, so they look the same on paper as on
            // the screen; other values are printed as they are.
            line << (g && !g->pattern.isEmpty() ? NumberPattern::format(g->pattern, rows.num(r, field))
                                                : rows.text(r, field));
        }
        // Adds up the raw numbers, not the formatted texts, so rounding for display does not build
        // up in the total.
        stock += rows.num(r, QStringLiteral("g_kc"));
        data.rows.push_back(line);
    }
    const GridColumn* kc = grid()->column(QStringLiteral("g_kc"));
    // The total has to land under g_kc. That is column 7, counting the running number as 0, so the
    // two cells here are padded to seven before the stock is appended. Adding or moving a column
    // ahead of g_kc means changing that seven.
    data.footer = {QStringLiteral("合计"), QStringLiteral("商品数：%1").arg(rows.count())};
    while (data.footer.size() < 7) data.footer << QString();
    // The footer's own pattern comes first, then the column's. If neither exists, or the grid has
    // no such column, the total is written as a plain number.
    const QString kcPattern = !kc ? QString() : kc->footerPattern.isEmpty() ? kc->pattern : kc->footerPattern;
    data.footer << (kcPattern.isEmpty() ? Comm::NumText(stock) : NumberPattern::format(kcPattern, stock));
    Comm::PrintVariables vars;
    // Fills the [goodsclass] placeholder in the heading, so the two names must stay equal.
    vars.set(QStringLiteral("goodsclass"), tree->currentName());
    ListReport::Fill(report, data, vars);
}

void TF_Spxxgl::printGoodsReport() {
    if (grid()->rowCount() == 0) return;
    Report report;
    prepareGoodsReport(report);
    report.preview(this);
}

// Looks for a file named after the goods number with .jpg. No row, a missing file and an
// unreadable image all end as a null image, which hides the preview so that the picture of another
// goods does not stay up.
void TF_Spxxgl::showPicture(int row) {
    if (!chkPic->isChecked()) return;
    const QString file =
        row < 0 ? QString()
                : Pictures::PathOf(model()->text(row, QStringLiteral("g_sn")) + QStringLiteral(".jpg"));
    const QImage picture = file.isEmpty() || !QFileInfo::exists(file) ? QImage() : QImage(file);
    if (picture.isNull()) {
        Image_Pic->hide();
        return;
    }
    // The preview is moved into place before it is shown, to avoid a jump. It lies over the grid
    // without being part of the layout, so raise() is needed to bring it in front.
    Pictures::Show(Image_Pic, picture);
    placePreview();
    Image_Pic->show();
    Image_Pic->raise();
}

// In a window taller than 650 the preview follows the lower right corner: 1000 by 700 gives
// position 397, 410. At 650 or less a fixed place is used instead.
void TF_Spxxgl::placePreview() {
    if (height() > 650)
        Image_Pic->move(width() - 603, height() - 290);
    else
        Image_Pic->move(382, 309);
}

// The preview is in no layout, so nothing else moves it when the window changes size. It is placed
// even while hidden.
void TF_Spxxgl::resizeEvent(QResizeEvent* event) {
    ListWindow::resizeEvent(event);
    placePreview();
}

// The press hides the preview but is still passed on to the base class, which decides whether the
// event is consumed.
bool TF_Spxxgl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image_Pic && event->type() == QEvent::MouseButtonPress) Image_Pic->hide();
    return ListWindow::eventFilter(watched, event);
}

// F6 jumps to the search box and selects its text, so typing replaces the old search. The key
// stops here; all others go to the base class.
void TF_Spxxgl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F6) {
        searchEdit()->setFocus();
        searchEdit()->selectAll();
        return;
    }
    ListWindow::keyPressEvent(event);
}

// Returns the kept window, which is why activated resets the picture, the copied goods and the
// class choice.
TF_Spxxgl* F_Spxxgl() { return Kept<TF_Spxxgl>::get(); }

#include "moc_Spxxgl.cpp"
