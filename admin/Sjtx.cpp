/*
 * Shows three kinds of reminders on tabbed pages, each with its own search, grid and model.
 * FormActivate resets the fields, fills the goods and low-stock grids, sets the counts and picks
 * the page to open on, while the member balances are read when their page is turned to or
 * searched. Adding, changing and deleting a reminder end in reloadReminders, which also settles
 * the current row. The page and warehouse signals check m_quiet, so that changes made by the code
 * itself start no searches. Closing the window in done writes the start-up choice back.
 */
#include "admin/Sjtx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/Sjtxgl_Add.h"
#include "admin/Sjtxgl_Modi.h"
#include "core/database/DBO.h"
#include "core/posting/CommReminders.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

TF_Sjtx* F_Sjtx() { return Kept<TF_Sjtx>::get(); }

namespace {

// Form of the two dates handed to the reminder report.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// Shared by the reminder grid and the low-stock grid, so that goods look the same on both. Each
// grid puts a hidden id in front, which moves g_sn from index 0 to index 1.
std::vector<GridColumn> goodsColumns() {
    return {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
            GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
            GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
            GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色"), 60)};
}

// One page: its rows of fields on top, the grid, and its buttons at the bottom right.
struct SjtxPage {
    QWidget* page;
    QVBoxLayout* layout;
    QHBoxLayout* buttons;
};

// The button row is handed back without being placed, because it belongs below the grid. The
// caller adds its search row, then the grid, then buttons; adding them in another order changes
// the page.
SjtxPage sjtxPage(QTabWidget* tabs, const char* name) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    return {page, layout, buttons};
}

QPushButton* sjtxButton(QWidget* page, QHBoxLayout* bar, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default on, Enter in a keyword field could press one of the dialog's buttons
    // besides starting the search through returnPressed.
    b->setAutoDefault(false);
    b->setMinimumWidth(72);
    bar->addWidget(b);
    return b;
}

QLineEdit* sjtxKeyword(QWidget* page, const char* name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    e->setPlaceholderText(QStringLiteral("回车键开始查询"));
    e->setMinimumWidth(200);
    return e;
}

}  // namespace

TF_Sjtx::TF_Sjtx(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Sjtx"));
    setWindowTitle(QStringLiteral("今日事件提醒"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    outer->addWidget(cxPage, 1);
    // One menu serves all pages; buildMenu empties and refills it for the page that asks.
    m_menu = new QMenu(this);

    // ---- Goods reminders ----
    {
        SjtxPage p = sjtxPage(cxPage, "cxTab2");
        cxTab2 = p.page;
        auto* top = new QHBoxLayout;
        tdate21 = new QDateEdit(cxTab2);
        tdate21->setObjectName(QStringLiteral("tdate21"));
        tdate22 = new QDateEdit(cxTab2);
        tdate22->setObjectName(QStringLiteral("tdate22"));
        period = new PeriodButton(tdate21, tdate22, cxTab2);
        tname2 = sjtxKeyword(cxTab2, "tname2");
        auto* search = new QPushButton(QStringLiteral("查询(F2)"), cxTab2);
        search->setObjectName(QStringLiteral("btnSearch2"));
        search->setAutoDefault(false);
        top->addWidget(new QLabel(QStringLiteral("提醒时间："), cxTab2));
        top->addWidget(tdate21);
        top->addWidget(new QLabel(QStringLiteral("至"), cxTab2));
        top->addWidget(tdate22);
        top->addWidget(period);
        top->addSpacing(16);
        top->addWidget(new QLabel(QStringLiteral("输入商品或事件信息进行查询："), cxTab2));
        top->addWidget(tname2, 1);
        top->addWidget(search);
        p.layout->addLayout(top);
        cxGrid2 = new DataGrid(cxTab2);
        cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
        // The id is hidden but needed: change and delete find their record by it, and
        // reloadReminders finds the row again by it.
        std::vector<GridColumn> cols = {GridColumn::hidden(QStringLiteral("id"))};
        for (GridColumn& c : goodsColumns()) cols.push_back(c);
        cols.push_back(GridColumn::text(QStringLiteral("tx_sj"), QStringLiteral("提醒时间"), 110));
        cols.push_back(GridColumn::text(QStringLiteral("txdx"), QStringLiteral("提醒对象"), 80));
        cols.push_back(GridColumn::text(QStringLiteral("tx_note"), QStringLiteral("提醒内容"), 220));
        cxGrid2->setColumns(cols);
        // Starts without fields, which are known only after a read; reloadReminders then puts a
        // filled model in its place.
        Q_Sjtx3 = new MemoryRowModel({}, {}, this);
        cxGrid2->setModel(Q_Sjtx3);
        p.layout->addWidget(cxGrid2, 1);
        auto* add = sjtxButton(cxTab2, p.buttons, "btn_Add", QStringLiteral("增加"));
        auto* modi = sjtxButton(cxTab2, p.buttons, "btnModi2", QStringLiteral("修改"));
        auto* dele = sjtxButton(cxTab2, p.buttons, "btn_Dele", QStringLiteral("删除"));
        auto* exportButton = sjtxButton(cxTab2, p.buttons, "btn_Export1", QStringLiteral("导出"));
        auto* print = sjtxButton(cxTab2, p.buttons, "btn_Prin1", QStringLiteral("打印"));
        auto* exit = sjtxButton(cxTab2, p.buttons, "btn_Exit2", QStringLiteral("退出"));
        p.layout->addLayout(p.buttons);
        Guarded::connect(search, &QPushButton::clicked, this, &TF_Sjtx::btnSearch2Click);
        Guarded::connect(tname2, &QLineEdit::returnPressed, this, &TF_Sjtx::btnSearch2Click);
        // Choosing a period searches at once. Editing a date field by hand does not; that waits
        // for the button, Enter in the keyword field or the query key.
        Guarded::connect(period, &PeriodButton::chosen, this, &TF_Sjtx::btnSearch2Click);
        Guarded::connect(add, &QPushButton::clicked, this, &TF_Sjtx::btn_AddClick);
        Guarded::connect(modi, &QPushButton::clicked, this, &TF_Sjtx::btnModi2Click);
        // The activated row number is dropped, since btnModi2Click works on the current row of the
        // grid.
        Guarded::connect(cxGrid2, &DataGrid::rowActivated, this, [this](int) { btnModi2Click(); });
        Guarded::connect(dele, &QPushButton::clicked, this, &TF_Sjtx::btn_DeleClick);
        Guarded::connect(exportButton, &QPushButton::clicked, this, &TF_Sjtx::btn_Export1Click);
        Guarded::connect(print, &QPushButton::clicked, this, &TF_Sjtx::btn_Prin1Click);
        Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
        cxPage->addTab(cxTab2, QStringLiteral("商品事件提醒"));
    }

    // ---- Low stock ----
    {
        SjtxPage p = sjtxPage(cxPage, "cxTab3");
        cxTab3 = p.page;
        auto* top = new QHBoxLayout;
        tkey = sjtxKeyword(cxTab3, "tkey");
        // Takes away the hint that sjtxKeyword sets; the label beside the field already says what
        // to type.
        tkey->setPlaceholderText({});
        comCk = new QComboBox(cxTab3);
        comCk->setObjectName(QStringLiteral("comCk"));
        comCk->setMinimumWidth(140);
        auto* search = new QPushButton(QStringLiteral("查询(F2)"), cxTab3);
        search->setObjectName(QStringLiteral("btnSearch3"));
        search->setAutoDefault(false);
        top->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), cxTab3));
        top->addWidget(tkey, 1);
        top->addSpacing(16);
        top->addWidget(new QLabel(QStringLiteral("当前仓库："), cxTab3));
        top->addWidget(comCk);
        top->addWidget(search);
        p.layout->addLayout(top);
        cxGrid3 = new DataGrid(cxTab3);
        cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
        std::vector<GridColumn> cols = {GridColumn::hidden(QStringLiteral("id"))};
        for (GridColumn& c : goodsColumns()) cols.push_back(c);
        // Index 1 is g_sn, because the hidden id stands at 0. A column put in front of it would
        // move the count to the wrong place.
        cols[1].count(QStringLiteral("商品合计："));
        cols.push_back(GridColumn::number(QStringLiteral("kc"), QStringLiteral("当前库存"), {}, 80));
        cols.push_back(GridColumn::number(QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), {}, 80));
        cxGrid3->setColumns(cols);
        Q_Sjtx2 = new SqlRowModel(this);
        cxGrid3->setModel(Q_Sjtx2);
        p.layout->addWidget(cxGrid3, 1);
        auto* exportButton = sjtxButton(cxTab3, p.buttons, "btn_Export3", QStringLiteral("导出"));
        auto* print = sjtxButton(cxTab3, p.buttons, "btn_Prin3", QStringLiteral("打印"));
        auto* exit = sjtxButton(cxTab3, p.buttons, "btn_Exit3", QStringLiteral("退出"));
        p.layout->addLayout(p.buttons);
        Guarded::connect(search, &QPushButton::clicked, this, &TF_Sjtx::btnSearch3Click);
        Guarded::connect(tkey, &QLineEdit::returnPressed, this, &TF_Sjtx::btnSearch3Click);
        // Filling the combo also changes its index. Without the m_quiet test, each refill would
        // run a search of its own besides the one the caller starts.
        Guarded::connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_quiet) btnSearch3Click();
        });
        // The export buttons of all three pages share this handler, which asks shownGrid for the
        // page in front.
        Guarded::connect(exportButton, &QPushButton::clicked, this, &TF_Sjtx::btn_Export1Click);
        Guarded::connect(print, &QPushButton::clicked, this, &TF_Sjtx::btn_Prin3Click);
        Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
        cxPage->addTab(cxTab3, QStringLiteral("商品库存量报警"));
    }

    // ---- Open member balances ----
    {
        SjtxPage p = sjtxPage(cxPage, "cxTab1");
        cxTab1 = p.page;
        auto* top = new QHBoxLayout;
        tKhName = sjtxKeyword(cxTab1, "tKhName");
        auto* search = new QPushButton(QStringLiteral("查询(F2)"), cxTab1);
        search->setObjectName(QStringLiteral("btnSearch1"));
        search->setAutoDefault(false);
        top->addWidget(new QLabel(QStringLiteral("会员编号/名称/手机："), cxTab1));
        top->addWidget(tKhName, 1);
        top->addWidget(search);
        p.layout->addLayout(top);
        cxGrid1 = new DataGrid(cxTab1);
        cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
        cxGrid1->setColumns({
            GridColumn::hidden(QStringLiteral("id")),
            GridColumn::text(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 120)
                .count(QStringLiteral("记录数：")),
            GridColumn::text(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
            GridColumn::text(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 150),
            GridColumn::number(QStringLiteral("k_ljje"), QStringLiteral("欠款金额"), QStringLiteral("0.00"),
                               90),
            GridColumn::text(QStringLiteral("k_fkfs"), QStringLiteral("收款方式"), 80),
            GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
            GridColumn::text(QStringLiteral("k_djtxt"), QStringLiteral("单据类型"), 80),
            GridColumn::text(QStringLiteral("k_note"), QStringLiteral("备注"), 120),
        });
        Q_Sjtx1 = new SqlRowModel(this);
        cxGrid1->setModel(Q_Sjtx1);
        p.layout->addWidget(cxGrid1, 1);
        auto* exportButton = sjtxButton(cxTab1, p.buttons, "btn_Export2", QStringLiteral("导出"));
        auto* exit = sjtxButton(cxTab1, p.buttons, "btn_Exit1", QStringLiteral("退出"));
        p.layout->addLayout(p.buttons);
        Guarded::connect(search, &QPushButton::clicked, this, &TF_Sjtx::btnSearch1Click);
        Guarded::connect(tKhName, &QLineEdit::returnPressed, this, &TF_Sjtx::btnSearch1Click);
        Guarded::connect(exportButton, &QPushButton::clicked, this, &TF_Sjtx::btn_Export1Click);
        Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);
        cxPage->addTab(cxTab1, QStringLiteral("我方收款提醒"));
    }

    for (DataGrid* g : {cxGrid1, cxGrid2, cxGrid3}) {
        // The parent of each grid is its tab page, which is how buildMenu learns whose items to
        // offer. Wrapping a grid in another widget would break this link.
        Guarded::connect(g, &DataGrid::menuRequested, this,
                         [this, g](const QPoint& at) { buildMenu(g->parentWidget())->popup(at); });
    }

    // ---- Foot ----
    auto* foot = new QHBoxLayout;
    // Adds a caption and an empty value label to the foot and returns the label, so that the count
    // can be written later.
    const auto count = [this, foot](const QString& caption, const char* name) {
        foot->addWidget(new QLabel(caption, this));
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(60);
        foot->addWidget(l);
        foot->addSpacing(12);
        return l;
    };
    sptx = count(QStringLiteral("商品提醒："), "sptx");
    kctx = count(QStringLiteral("库存提醒："), "kctx");
    qktx = count(QStringLiteral("欠款提醒："), "qktx");
    foot->addStretch();
    chkTc = new QCheckBox(QStringLiteral("程序启动时不再弹出本窗口"), this);
    chkTc->setObjectName(QStringLiteral("chkTc"));
    foot->addWidget(chkTc);
    outer->addLayout(foot);
    resize(900, 560);

    // Connected after the tabs are in place, because adding the first tab to a QTabWidget already
    // emits currentChanged and would start a search on a half-built window.
    Guarded::connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!m_quiet) cxPageChange();
    });
}

void TF_Sjtx::FormActivate() {
    // Held until the end, since the warehouse refill and the page changes below would otherwise
    // set off searches through their signals.
    m_quiet = true;
    // Reads the row with the lowest id. The box is ticked only for the text 1, the value done
    // writes for a ticked box.
    chkTc->setChecked(DBO::QueryValue(QStringLiteral("SELECT t_sjtx FROM jxc_txdisp ORDER BY id LIMIT 1")) ==
                      QLatin1String("1"));
    // Has to come before btnSearch3Click, which takes its warehouse from the combo.
    fillWarehouses();
    tname2->clear();
    tkey->clear();
    tKhName->clear();
    tdate21->setDate(Comm::Clock::today());
    tdate22->setDate(Comm::Clock::today());
    // The number formats are set again at each opening, before the searches fill the grids.
    Comm::ApplyQtyFormatColumn(cxGrid3, QStringLiteral("kc"));
    Comm::ApplyQtyFormatColumn(cxGrid3, QStringLiteral("g_zdkc"));
    Comm::ApplyAmountFormatColumn(cxGrid1, QStringLiteral("k_ljje"));
    // Both searches run before the counts and the choice of page, as these are taken from the row
    // counts of the grids.
    btnSearch2Click();
    btnSearch3Click();
    sptx->setText(QStringLiteral("0 条"));
    kctx->setText(QStringLiteral("0 条"));
    // The balances are not searched here, so their count stays blank until btnSearch1Click has
    // run.
    qktx->clear();
    // Without this right the balances page has no visible tab. The index is looked up from the
    // widget, so the order of the tabs may change.
    cxPage->setTabVisible(cxPage->indexOf(cxTab1), Comm::HasRight(QStringLiteral("wlzk"), 3));
    // Low stock shows when it has rows; due reminders win, and show when neither has any.
    cxPage->setCurrentWidget(cxTab2);
    if (cxGrid3->rowCount() > 0) {
        kctx->setText(QStringLiteral("%1 条").arg(cxGrid3->rowCount()));
        cxPage->setCurrentWidget(cxTab3);
    }
    // Tested last so that it overrides the low-stock page. With 3 goods low and 2 reminders due,
    // the foot shows 3 条 and 2 条 and the reminders open; with 3 and 0, the low-stock page opens.
    if (cxGrid2->rowCount() > 0) {
        sptx->setText(QStringLiteral("%1 条").arg(cxGrid2->rowCount()));
        cxPage->setCurrentWidget(cxTab2);
    }
    m_quiet = false;
}

// Reached only when m_quiet is off, so the page choice in FormActivate does not search twice. The
// fields of the page are reset first, or a keyword left from an earlier visit would narrow the new
// search.
void TF_Sjtx::cxPageChange() {
    QWidget* page = cxPage->currentWidget();
    if (page == cxTab1) {
        tKhName->clear();
        btnSearch1Click();
    } else if (page == cxTab2) {
        tdate21->setDate(Comm::Clock::today());
        tdate22->setDate(Comm::Clock::today());
        tname2->clear();
        btnSearch2Click();
    } else if (page == cxTab3) {
        // The refill must not search through the combo's signal here, as tkey still holds the old
        // keyword; the one search follows after it is cleared.
        m_quiet = true;
        fillWarehouses();
        m_quiet = false;
        tkey->clear();
        btnSearch3Click();
    }
}

void TF_Sjtx::fillWarehouses() {
    // The caller's value is kept and put back rather than set to false. FormActivate is still
    // quiet when this returns and would otherwise lose its guard halfway.
    const bool quiet = m_quiet;
    m_quiet = true;
    Comm::FillOperatorWarehouseCombo(comCk);
    // Stands on the first warehouse, or on -1 when the operator has none, a case btnSearch3Click
    // tests for.
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
    m_quiet = quiet;
}

void TF_Sjtx::btnSearch1Click() {
    const DBO::Query q = Comm::OpenBalancesQuery(tKhName->text().trimmed());
    Q_Sjtx1->setQuery(q.sql, q.params);
    Q_Sjtx1->open();
    // This count follows every balance search, so a keyword lowers it. The other two counts are
    // written by FormActivate alone.
    qktx->setText(QStringLiteral("%1 条").arg(cxGrid1->rowCount()));
}

void TF_Sjtx::btnSearch2Click() { reloadReminders(0); }

// Reads the due reminders again and settles the current row. With keepId 42 the grid returns to
// that reminder if it is still listed, otherwise to the first row; 0 asks for the first row at
// once. An empty list leaves no row to stand on.
void TF_Sjtx::reloadReminders(int keepId) {
    const DBO::Rows rows =
        Comm::DueReminders(tname2->text().trimmed(), tdate21->date(), tdate22->date(), Comm::Clock::today());
    if (Q_Sjtx3->fields() != rows.fields) {
        // The model takes its fields once, from the first read.
        auto* model = new MemoryRowModel(rows.fields, rows.data, this);
        // The grid moves to the new model before the old one is deleted, so that it never points
        // at a destroyed model.
        cxGrid2->setModel(model);
        delete Q_Sjtx3;
        Q_Sjtx3 = model;
    } else {
        // With the same fields only the rows are exchanged, and the grid keeps its model.
        Q_Sjtx3->setRows(rows.data);
    }
    // The list stands on the row it was on, else on its first, as the user expects for 修改 and 删除.
    if ((keepId <= 0 || !cxGrid2->locate(QStringLiteral("id"), QString::number(keepId))) &&
        cxGrid2->rowCount() > 0)
        cxGrid2->setCurrentRow(0);
}

void TF_Sjtx::btnSearch3Click() {
    Q_Sjtx2->close();
    if (comCk->count() == 0 || comCk->currentIndex() < 0) {
        // Without a warehouse there is no key to search by. An open query with no rows empties the
        // grid and makes rowCount 0, so FormActivate does not turn to this page.
        Q_Sjtx2->setQuery(QStringLiteral("SELECT NULL AS id WHERE 1 = 0"));
        Q_Sjtx2->open();
        return;
    }
    const DBO::Query q = Comm::LowStockQuery(KeyedCombo::currentKey(comCk), tkey->text().trimmed());
    Q_Sjtx2->setQuery(q.sql, q.params);
    Q_Sjtx2->open();
}

// The query key does the same as the search button of the page in front, and keeps the typed
// keyword, unlike turning to a page.
void TF_Sjtx::onQueryKey() {
    QWidget* page = cxPage->currentWidget();
    if (page == cxTab1)
        btnSearch1Click();
    else if (page == cxTab2)
        btnSearch2Click();
    else
        btnSearch3Click();
}

void TF_Sjtx::btn_AddClick() {
    const int row = cxGrid2->currentRow();
    // Taken before the dialog opens. No current row gives 0, which reloadReminders reads as the
    // first row.
    const int keep = row >= 0 ? cxGrid2->value(row, QStringLiteral("id")).toInt() : 0;
    Modal::Show(*F_Sjtxgl_Add());
    // Runs whether or not the dialog saved. The grid returns to the row it was on before, not to
    // the new reminder.
    reloadReminders(keep);
}

void TF_Sjtx::btnModi2Click() {
    const int r = cxGrid2->currentRow();
    // Either test ends the call quietly, so a double click or menu item on an empty grid opens
    // nothing.
    if (cxGrid2->rowCount() == 0 || r < 0) return;
    const auto text = [this, r](const char* field) {
        return cxGrid2->value(r, QString::fromLatin1(field)).toString();
    };
    TF_Sjtxgl_Modi* modi = F_Sjtxgl_Modi();
    // The values go in by position, so their order has to match the members of row. They are set
    // before the dialog is shown, which works from them.
    modi->row = {text("id").toInt(),    text("g_sn"),  text("g_name"), text("tx_note"),
                 text("tx_fs").toInt(), text("tx_sj"), text("txdx")};
    Modal::Show(*modi);
    // The id does not depend on what was edited, so the same reminder is found again, unless its
    // new time takes it out of the period searched.
    reloadReminders(modi->row.id);
}

void TF_Sjtx::btn_DeleClick() {
    const int r = cxGrid2->currentRow();
    if (cxGrid2->rowCount() == 0 || r < 0) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除该提醒信息吗！"))) return;
    // Deletes by the id of the current row, so exactly the reminder the user was asked about goes.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_tx WHERE id = ?"),
                     {cxGrid2->value(r, QStringLiteral("id")).toInt()});
    // The deleted row cannot be found again, so the grid is sent to its first row.
    reloadReminders(0);
}

// Whatever is neither the balances nor the reminders page counts as low stock, as in onQueryKey. A
// fourth page would need its own case in both.
DataGrid* TF_Sjtx::shownGrid() const {
    QWidget* page = cxPage->currentWidget();
    return page == cxTab1 ? cxGrid1 : page == cxTab2 ? cxGrid2 : cxGrid3;
}

void TF_Sjtx::btn_Export1Click() {
    DataGrid* grid = shownGrid();
    // An empty grid is skipped without a message.
    if (grid->rowCount() > 0) ExportGridToXlsx(*grid);
}

bool TF_Sjtx::loadRemindersReport(Report& report) {
    if (cxGrid2->rowCount() == 0) return false;
    if (!report.loadTemplate(QStringLiteral("sjtxsp.fr3"))) {
        Prompt::Info(report.error());
        return false;
    }
    report.setVariable(QStringLiteral("date1"), tdate21->date().toString(kDay));
    report.setVariable(QStringLiteral("date2"), tdate22->date().toString(kDay));
    DBO::Rows lines;
    lines.fields = Q_Sjtx3->fields();
    // Copies the rows out of the model in field order, so the report prints what was last read
    // without going back to the database.
    for (int r = 0; r < Q_Sjtx3->rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < lines.fields.size(); ++c) row << Q_Sjtx3->value(r, c);
        lines.data.push_back(row);
    }
    report.setLines(lines);
    return true;
}

bool TF_Sjtx::loadLowStockReport(Report& report) {
    if (cxGrid3->rowCount() == 0) return false;
    if (!report.loadTemplate(QStringLiteral("sjtxkc.fr3"))) {
        Prompt::Info(report.error());
        return false;
    }
    report.setVariable(QStringLiteral("ckName"), comCk->currentText());
    // Unlike the reminders report, this one is given the SQL and parameters last set by
    // btnSearch3Click instead of copied rows, so keyword and warehouse carry over to the print.
    DBO::Query q{Q_Sjtx2->sql(), Q_Sjtx2->params(), {}};
    report.setLines(q);
    return true;
}

void TF_Sjtx::btn_Prin1Click() {
    Report report;
    if (loadRemindersReport(report)) report.preview(this);
}

void TF_Sjtx::btn_Prin3Click() {
    Report report;
    if (loadLowStockReport(report)) report.preview(this);
}

QMenu* TF_Sjtx::buildMenu(QWidget* page) {
    // QMenu::clear deletes the actions the menu owns, and their connections go with them. Items
    // therefore do not pile up from one call to the next.
    m_menu->clear();
    const auto item = [this](const QString& caption, void (TF_Sjtx::*handler)()) {
        QAction* a = m_menu->addAction(caption);
        Guarded::connect(a, &QAction::triggered, this, handler);
    };
    // The balances page matches neither branch and gets a menu without items.
    if (page == cxTab2) {
        item(QStringLiteral("增加(&W)"), &TF_Sjtx::btn_AddClick);
        item(QStringLiteral("修改(&X)"), &TF_Sjtx::btnModi2Click);
        item(QStringLiteral("删除(&Y)"), &TF_Sjtx::btn_DeleClick);
        item(QStringLiteral("导出到Excel(&E)"), &TF_Sjtx::btn_Export1Click);
        item(QStringLiteral("打印(&Z)"), &TF_Sjtx::btn_Prin1Click);
    } else if (page == cxTab3) {
        item(QStringLiteral("导出到Excel(&E)"), &TF_Sjtx::btn_Export1Click);
        item(QStringLiteral("打印(&Z)"), &TF_Sjtx::btn_Prin3Click);
    }
    return m_menu;
}

// accept() and reject() of a QDialog both end in done, so the choice is stored however the window
// is closed.
void TF_Sjtx::done(int result) {
    // There is no WHERE, so every row of jxc_txdisp gets the value, including the one FormActivate
    // reads.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_txdisp SET t_sjtx = ?"),
                     {chkTc->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    FormBase::done(result);
}

#include "moc_Sjtx.cpp"
