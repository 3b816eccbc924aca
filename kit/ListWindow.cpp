/*
 * Drives a list window from its ListSpec: the constructor builds the controls once, and
 * FormActivate refills them and reads the rows. A spec with pages gets report pages in place of
 * the single grid, and m_grid and m_model then start as the first page's. Buttons and pop-up items
 * both end in runAction, which checks rights and rows before it calls the matching method.
 * Searches on a plain list come down to a filter on the model, or to reading the statement again
 * when a period is part of it.
 */
#include "kit/ListWindow.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include "core/database/CommSanitize.h"
#include "core/state/CommClock.h"
#include "kit/ClassPanel.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/GridExport.h"
#include "kit/ListWindowPage.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/ListReport.h"
#include "platform/AppPaths.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

// The argument has been moved from by the time the body runs, so everything below reads m_spec.
ListWindow::ListWindow(ListSpec listSpec, QWidget* parent) : FormBase(parent), m_spec(std::move(listSpec)) {
    setObjectName(m_spec.className);
    setWindowTitle(m_spec.title);
    resize(m_spec.size);

    FormBuilder ui(this);
    m_top = new QHBoxLayout;
    ui.add(m_top);
    if (m_spec.switchRow) {
        m_switchRow = new QHBoxLayout;
        ui.add(m_switchRow);
    }
    if (!m_spec.periodLabel.isEmpty()) {
        m_period = addPeriodPair(m_top, this, m_spec.periodLabel, m_periodFrom, m_periodTo,
                                 {m_spec.periodFromName, m_spec.periodToName, QStringLiteral("btnPeriod")});
        m_top->addStretch();
        Guarded::connect(m_period, &PeriodButton::chosen, this, &ListWindow::quickSearch);
    }
    if (!m_spec.searchLabel.isEmpty()) {
        auto* bar = new QHBoxLayout;
        auto* label = new QLabel(m_spec.searchLabel, this);
        label->setObjectName(QStringLiteral("lblSearch"));
        bar->addWidget(label);
        m_key = ui.make<QLineEdit>("tkey");
        m_key->setObjectName(m_spec.searchName);
        bar->addWidget(m_key, 1);
        auto* query = ui.make<QPushButton>("btnQuery");
        query->setText(QStringLiteral("查询(F2)"));
        query->setAutoDefault(false);
        Guarded::connect(query, &QPushButton::clicked, this, &ListWindow::quickSearch);
        Guarded::connect(m_key, &QLineEdit::returnPressed, this, &ListWindow::quickSearch);
        bar->addWidget(query);
        ui.add(bar);
    }
    for (const ListAction& a : m_spec.actions) {
        QPushButton* b = nullptr;
        if (!a.button.isEmpty()) {
            b = ui.button(a.name.toLatin1().constData(), a.button);
            // The click handler keeps a pointer into m_spec.actions. Adding or removing actions
            // after construction could move the elements and leave it dangling.
            const ListAction* action = &a;
            Guarded::connect(b, &QPushButton::clicked, this, [this, action] { runAction(*action); });
        }
        // A pop-up-only command stores a null button, so that m_buttons[i] still belongs to
        // actions[i]; applyRights and buildMenu index by that.
        m_buttons.push_back(b);
    }

    if (!m_spec.pages.empty()) {
        // A report window: one page in place of the grid, or several on tabs.
        if (m_spec.pages.size() == 1) {
            auto* host = new QWidget(this);
            ui.add(host, 1);
            buildPage(m_spec.pages.front(), host);
        } else {
            m_tabs = ui.tabs("PageControl1");
            for (const ReportPage& page : m_spec.pages) {
                auto* host = new QWidget(m_tabs);
                m_tabs->addTab(host, page.title);
                buildPage(page, host);
            }
            // Connected after the tabs are in, because QTabWidget emits currentChanged when its
            // first tab is added and pageTurned would run in the middle of building.
            Guarded::connect(m_tabs, &QTabWidget::currentChanged, this, &ListWindow::pageTurned);
            if (m_spec.pageSwitch) buildPageSwitch();
        }
        // The shared members must point at a page before commands are used, since runAction and
        // buildMenu ask m_grid for its rows. The return below skips the plain grid's set-up.
        m_grid = m_pages.front()->grid;
        m_model = m_pages.front()->model;
        m_menu = new QMenu(this);
        showPageCommands(0);
        return;
    }
    m_model = new SqlRowModel(this);
    m_model->setGridMode(m_spec.gridMode);
    m_model->setKeyField(m_spec.keyField);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_grid->setColumns(m_spec.columns);
    m_grid->setModel(m_model);
    m_grid->setMultiSelect(m_spec.multiSelect);
    if (m_spec.sidePanel) {
        m_splitter = new QSplitter(this);
        m_splitter->addWidget(m_grid);
        ui.add(m_splitter, 1);
    } else {
        ui.add(m_grid, 1);
    }

    m_menu = new QMenu(this);
    // Activating a row opens the editor only where the spec supplies one; otherwise it does
    // nothing.
    Guarded::connect(m_grid, &DataGrid::rowActivated, this, [this] {
        if (m_spec.modify) modifyRecord();
    });
    Guarded::connect(m_grid, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { buildMenu()->popup(at); });
}

// Defined here because the unique_ptr members need the complete Page type, which the header only
// declares.
ListWindow::~ListWindow() = default;

// Activation runs again on a kept window, so search text, period and filter are reset each time.
// The period is set before plainParams() reads it, and activated() comes last, when the rights are
// applied and any rows of the spec's own statement are read.
void ListWindow::FormActivate() {
    if (!m_pages.empty()) {
        applyRights();
        activatePages();
        activated();
        return;
    }
    if (m_key) m_key->clear();
    if (!m_spec.layoutName.isEmpty()) Comm::LoadGridLayout(m_spec.layoutName, m_grid);
    if (m_period) {
        const Period::Range r = Period::Of(Period::Preset::ThisMonth, Comm::Clock::today());
        m_periodFrom->setDate(r.from);
        m_periodTo->setDate(r.to);
    }
    // A window that builds its statement in activated() reads its rows there, once.
    if (m_spec.sql.isEmpty()) m_model->close();
    m_model->setFilter(GridFilter());
    if (!m_spec.sql.isEmpty()) {  // empty: the window builds its statement in activated()
        m_model->setQuery(m_spec.sql, plainParams());
        m_model->open();
    }
    applyRights();
    activated();
}

// Rights are asked again at each activation; a command without a rule stays enabled. runAction
// repeats the check, so a right lost in between still stops the command.
void ListWindow::applyRights() {
    for (size_t i = 0; i < m_spec.actions.size(); ++i)
        if (m_buttons[i]) m_buttons[i]->setEnabled(!m_spec.actions[i].allowed || m_spec.actions[i].allowed());
}

int ListWindow::currentRow() const { return m_grid->currentRow(); }

QString ListWindow::currentText(const QString& field) const {
    const int row = currentRow();
    return row < 0 ? QString() : m_model->text(row, field);
}

// The key is taken before the model is reopened, while the current row still exists. Without a
// current row it is empty and no row is looked for.
void ListWindow::refresh() {
    const QString key = currentText(m_spec.keyField);
    m_model->open();
    if (!key.isEmpty()) m_grid->locate(m_spec.keyField, key);
}

GridFilter ListWindow::quickFilter() const {
    return GridFilter::anyOf(m_spec.searchFields, Comm::SearchForms(m_key ? m_key->text() : QString()));
}

void ListWindow::quickSearch() {
    // A period is part of the statement: the rows are read again.
    if (m_period) return openStatement(m_spec.sql, plainParams());
    m_model->setFilter(quickFilter());
}

// The bounds come first because the statement's first two values are the period. A To date of 31
// March ends in "-03-31 23:59:59", so records from later that day are included; the spec's own
// params follow.
DBO::Params ListWindow::plainParams() const {
    if (!m_period) return m_spec.params;
    DBO::Params p{m_periodFrom->date().toString(QStringLiteral("yyyy-MM-dd")),
                  m_periodTo->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
    p << m_spec.params;
    return p;
}

// The values are stored as well as used, so a later activation or period search binds the new ones
// too.
void ListWindow::setParams(const DBO::Params& params) {
    m_spec.params = params;
    openStatement(m_spec.sql, plainParams());
}

// The filter is set before the model opens, so the rows are read with the quick search already in
// force.
void ListWindow::openStatement(const QString& sql, const DBO::Params& params) {
    m_model->setQuery(sql, params);
    m_model->setFilter(quickFilter());
    m_model->open();
}

// The text is emptied first because quickSearch builds its filter from it. A period still limits
// the rows, and a window that overrides quickSearch has its own version run here.
void ListWindow::showAll() {
    if (m_key) m_key->clear();
    m_model->clearSort();
    quickSearch();
}

// Replaces the filter in force and does not add to it, which is why the quick search text is
// emptied: it would no longer describe the rows shown. An empty sort field drops an earlier order.
void ListWindow::applySearch(const GridFilter& filter, const QString& sortField, Qt::SortOrder order) {
    if (m_key) m_key->clear();
    if (sortField.isEmpty())
        m_model->clearSort();
    else
        m_model->sortBy(sortField, order);
    m_model->setFilter(filter);
}

void ListWindow::applySearchOrShowAll(const GridFilter& filter) {
    if (filter.isEmpty())
        showAll();
    else
        applySearch(filter);
}

// The hook returns nothing, so the list is read again whether or not the editor saved.
void ListWindow::addRecord() {
    if (!m_spec.add) return;
    m_spec.add(*this);
    refresh();
}

void ListWindow::modifyRecord() {
    if (!m_spec.modify || m_grid->rowCount() == 0 || currentRow() < 0) return;
    m_spec.modify(*this);
    refresh();
}

void ListWindow::deleteRecord() {
    if (!m_spec.remove || m_grid->rowCount() == 0 || currentRow() < 0) return;
    // Reads again only when a row was deleted; its key is gone, so there is nothing to return to
    // as refresh() does.
    if (m_spec.remove(*this, currentRow())) m_model->open();
}

void ListWindow::exportList() { ExportGridToXlsx(*m_grid); }

void ListWindow::printList() {
    // Report pages have their own templates and rights, so printing goes by the shown page.
    if (!m_pages.empty()) return printPage(m_page);
    if (m_grid->rowCount() == 0) return;
    ListReport::Preview(
        ListReport::FromGrid(*m_grid, m_spec.reportTitle.isEmpty() ? m_spec.title : m_spec.reportTitle));
}

// Refused commands return silently. Rights come before the row check, and both cover buttons as
// well as pop-up items.
void ListWindow::runAction(const ListAction& a) {
    if (a.allowed && !a.allowed()) return;
    if (a.needsRows && m_grid->rowCount() == 0) return;
    switch (a.kind) {
        case ListAction::Kind::Add:
            return addRecord();
        case ListAction::Kind::Modify:
            return modifyRecord();
        case ListAction::Kind::Delete:
            return deleteRecord();
        case ListAction::Kind::Search:
            if (m_spec.search) m_spec.search(*this);
            return;
        case ListAction::Kind::All:
            return showAll();
        case ListAction::Kind::Print:
            return printList();
        case ListAction::Kind::Export:
            return exportList();
        case ListAction::Kind::Exit:
            reject();
            return;
        case ListAction::Kind::Custom:
            if (a.run) a.run();
            return;
    }
}

QMenu* ListWindow::buildMenu() {
    // The one menu is refilled for each pop-up; clearing it deletes the items it owns along with
    // their connections.
    m_menu->clear();
    const bool rows = m_grid->rowCount() > 0;
    // Must loop by reference: the button index below comes from the element's address, and the
    // handler keeps that address.
    for (const ListAction& a : m_spec.actions) {
        if (a.menu.isEmpty() || (a.menuShown && !a.menuShown()) || (a.page >= 0 && a.page != m_page))
            continue;
        // A command whose button the window hides is not offered in the pop-up either.
        const size_t index = static_cast<size_t>(&a - m_spec.actions.data());
        // isHidden() is true only for a button hidden explicitly, while isVisible() would also be
        // false whenever the window itself is not showing.
        if (m_buttons[index] && m_buttons[index]->isHidden()) continue;
        QAction* item = m_menu->addAction(a.menuText && rows ? a.menuText() : a.menu);
        // On an empty list an item with a menuEnabled rule is disabled even if needsRows is false,
        // and the rule is not called, as it may read the current row.
        item->setEnabled((!a.needsRows || rows) && (!a.allowed || a.allowed()) &&
                         (!a.menuEnabled || (rows && a.menuEnabled())));
        if (a.checked) {
            item->setCheckable(true);
            item->setChecked(rows && a.checked());
        }
        const ListAction* action = &a;
        Guarded::connect(item, &QAction::triggered, this, [this, action] { runAction(*action); });
    }
    // A report page keeps the layout of its own grid, offered while it has rows.
    const QString layout = m_pages.empty() ? m_spec.layoutName : m_pages.at(m_page)->config.layoutName;
    // A plain list offers the layout item even when empty; a report page needs rows. The name is
    // copied into the handler, while m_grid is read when the item is chosen.
    if (!layout.isEmpty() && (m_pages.empty() || rows)) {
        m_menu->addSeparator();
        QAction* item = m_menu->addAction(Comm::LayoutMenuCaption());
        item->setObjectName(QStringLiteral("itemLayout"));
        Guarded::connect(item, &QAction::triggered, this,
                         [this, layout] { Comm::LayoutMenuChosen(layout, m_grid); });
    }
    return m_menu;
}

void ListWindow::onQueryKey() {
    if (!m_pages.empty()) return searchPage(m_page);
    // F2 does nothing on a plain list that has neither a search field nor a period.
    if (m_key || m_period) quickSearch();
}

void ListWindow::onSaveKey() {
    // F5 takes the supplier the open picker stands on.
    const int open = openPanelPage();
    // When no picker is open, or the picker does not take the key, F5 falls through to the base
    // window's handling.
    if (open >= 0 && m_pages.at(open)->picker && m_pages.at(open)->picker->handleSave()) return;
    FormBase::onSaveKey();
}

void ListWindow::keyPressEvent(QKeyEvent* event) {
    // Esc closes an open picker or class panel before the window.
    const int open = openPanelPage();
    // The event is accepted and not passed on, so one Esc closes the panel and a second one
    // reaches the window.
    if (event->key() == Qt::Key_Escape && open >= 0) {
        Page& p = *m_pages.at(open);
        if (p.picker) p.picker->handleExit();
        if (p.classPanel) p.classPanel->hide();
        event->accept();
        return;
    }
    FormBase::keyPressEvent(event);
}

#include "moc_ListWindow.cpp"
