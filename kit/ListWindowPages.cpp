// The report pages of a list window: period, cashier, staff and text filters over a grid each, with
// their search, rights, export and print.
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommState.h"
#include "kit/ClassPanel.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/ListWindow.h"
#include "kit/ListWindowPage.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

namespace {
const QString kReportDay = QStringLiteral("yyyy-MM-dd");
const QString kTime = QStringLiteral("HH:mm:ss");

// Page 0 keeps the plain names; later pages add their number, so every control has its own name.
QString pageName(const QString& name, int index) {
    // The suffix counts from one, so index 1 turns "dateFrom" into "dateFrom2".
    return index == 0 ? name : name + QString::number(index + 1);
}
QString pageName(const char* name, int index) { return pageName(QString::fromLatin1(name), index); }
}  // namespace

namespace {
// A page that searches with the shared strip: filter fields of its own would show and do nothing.
ReportPage withoutFilters(ReportPage page) {
    // The build functions leave a control out when its label is empty or its list has no entries,
    // so blanking these settings is enough to drop the fields.
    page.period = false;
    page.cashierLabel.clear();
    page.staffLabel.clear();
    page.texts.clear();
    page.combos.clear();
    page.warehouseLabel.clear();
    page.classLabel.clear();
    // This label and the party's own must both go, because buildPageParty falls back to the
    // supplier label when the party label is empty.
    page.supplierLabel.clear();
    page.party.label.clear();
    return page;
}
}  // namespace

// Builds one page into host and appends it to m_pages. The index is the number of pages built
// before, so the order of calls fixes the page numbers. The page joins m_pages at the very end;
// until then nothing that looks it up by index, such as pageSearch or sharesFilters, may run for
// it.
void ListWindow::buildPage(const ReportPage& given, QWidget* host) {
    const int index = int(m_pages.size());
    const ReportPage config =
        m_spec.sharedFilters && index > 0 && !given.ownFilters ? withoutFilters(given) : given;
    auto page = std::make_unique<Page>();
    Page& p = *page;
    // From here on the helpers read p.config, which is the stripped copy for a page under shared
    // filters, not the configuration the caller passed.
    p.config = config;
    p.widget = host;
    if (!config.name.isEmpty()) host->setObjectName(config.name);
    p.layout = new QVBoxLayout(host);
    p.layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    // Shared filters stand above the pages, in a strip a page with filters of its own hides.
    if (m_spec.sharedFilters && index == 0) {
        m_sharedBar = new QWidget(this);
        m_sharedBar->setObjectName(QStringLiteral("sharedFilters"));
        // Installing the layout on the strip first matters: the controls below are created with
        // host as parent, and adding them to this layout moves them under the strip. They
        // therefore stay visible when the first page itself is hidden.
        m_sharedBar->setLayout(bar);
        bar->setContentsMargins(0, 0, 0, 0);
        m_top->addWidget(m_sharedBar, 1);
    } else {
        p.layout->addLayout(bar);
    }
    auto caption = [&](const QString& text) { bar->addWidget(new QLabel(text, host)); };
    // Shared filters search the page that is showing.
    const auto target = [this, index] { return sharesFilters(index) ? m_page : index; };
    const auto runSearch = [this, target] {
        // A period chosen while the pages are being reset or activated must not start a search of
        // half-filled filters.
        if (!m_loading) searchPage(target());
    };
    if (config.period) {
        // Given names count when there are exactly three, in the order start date, end date,
        // button. Any other number falls back to the numbered defaults, since addPeriodPair reads
        // three entries.
        p.period = addPeriodPair(bar, host, config.periodLabel, p.from, p.to,
                                 config.periodNames.size() == 3
                                     ? config.periodNames
                                     : QStringList{pageName("dateFrom", index), pageName("dateTo", index),
                                                   pageName("btnPeriod", index)});
        p.period->setMonthEndsYesterday(config.monthEndsYesterday);
        if (config.periodTimes) {
            // A time after each date.
            p.fromTime = new QTimeEdit(host);
            p.fromTime->setObjectName(pageName("timeFrom", index));
            p.fromTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            // Each position is looked up just before its insertion, because the first time field
            // shifts what follows. The bar holds label 0, start date 1, separator 2, end date 3:
            // the first time goes in at 2, the end date moves to 4, and its time goes in at 5.
            bar->insertWidget(bar->indexOf(p.from) + 1, p.fromTime);
            p.toTime = new QTimeEdit(host);
            p.toTime->setObjectName(pageName("timeTo", index));
            p.toTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            bar->insertWidget(bar->indexOf(p.to) + 1, p.toTime);
        }
        Guarded::connect(p.period, &PeriodButton::chosen, this, runSearch);
    }
    if (!config.cashierLabel.isEmpty()) {
        caption(config.cashierLabel);
        p.cashier = new QComboBox(host);
        p.cashier->setObjectName(pageName("comCashier", index));
        p.cashier->setMinimumWidth(110);
        bar->addWidget(p.cashier);
    }
    if (!config.staffLabel.isEmpty()) {
        caption(config.staffLabel);
        p.staff = new QComboBox(host);
        p.staff->setObjectName(pageName("comStaff", index));
        p.staff->setMinimumWidth(110);
        bar->addWidget(p.staff);
    }
    // The party field is built either here, ahead of the text fields, or at the end of
    // buildPageFilters, by the same flag, so it appears once.
    if (config.party.beforeTexts) buildPageParty(p, bar, index);
    for (const ReportText& t : config.texts) {
        caption(t.label);
        auto* edit = new QLineEdit(host);
        edit->setObjectName(t.name);
        edit->setMinimumWidth(t.width);
        KeyFilter::Install(edit);
        bar->addWidget(edit);
        p.texts.push_back(edit);
    }
    for (const ReportCombo& c : config.combos) {
        caption(c.label);
        auto* box = new QComboBox(host);
        box->setObjectName(c.name);
        box->setMinimumWidth(110);
        bar->addWidget(box);
        p.combos.push_back(box);
    }
    buildPageFilters(p, bar, index);
    // Under shared filters the first page's button searches whichever page shows: one button only.
    if (!m_spec.sharedFilters || index == 0 || config.ownFilters) {
        auto* query = new QPushButton(config.queryCaption, host);
        query->setObjectName(config.queryName.isEmpty() ? pageName("btnQuery", index) : config.queryName);
        // In a dialog Qt makes push buttons auto-default, and Enter in a filter field could then
        // press this one.
        query->setAutoDefault(false);
        Guarded::connect(query, &QPushButton::clicked, this, [this, target] { searchPage(target()); });
        bar->addWidget(query);
    }
    bar->addStretch();

    // The window is the model's parent, not the page widget, so the model does not go away with
    // the page's widgets.
    p.model = new SqlRowModel(this);
    p.model->setGridMode(true);
    p.model->setKeyField(config.keyField);
    p.grid = new DataGrid(host);
    p.grid->setObjectName(QStringLiteral("cxGrid%1").arg(index + 1));
    p.grid->setColumns(config.columns);
    p.grid->setModel(p.model);
    p.layout->addWidget(p.grid, 1);
    if (!config.note.isEmpty()) {
        auto* note = new QLabel(config.note, host);
        note->setObjectName(pageName("lblNote", index));
        p.layout->addWidget(note);
    }
    Guarded::connect(p.grid, &DataGrid::menuRequested, this,
                     [this](const QPoint& at) { buildMenu()->popup(at); });
    Guarded::connect(p.grid, &DataGrid::rowActivated, this, [this] {
        if (m_spec.modify) modifyRecord();
    });
    // Comes after the grid is in the layout, so that the lines panel stands below it, and needs
    // p.grid for its connections.
    if (config.lines.statement) buildPageLines(p, index);
    m_pages.push_back(std::move(page));
}

// Hands the two date fields back through the references and returns the button. The names list
// must hold at least three entries. The caller connects the button's signal; nothing is searched
// from here.
PeriodButton* ListWindow::addPeriodPair(QBoxLayout* bar, QWidget* host, const QString& label,
                                        QDateEdit*& from, QDateEdit*& to, const QStringList& names) {
    bar->addWidget(new QLabel(label, host));
    from = new QDateEdit(host);
    from->setObjectName(names.at(0));
    to = new QDateEdit(host);
    to->setObjectName(names.at(1));
    // Takes both date fields, so they have to exist before it; their places in the bar are decided
    // separately below.
    auto* period = new PeriodButton(from, to, host);
    period->setObjectName(names.at(2));
    bar->addWidget(from);
    bar->addWidget(new QLabel(QStringLiteral("至"), host));
    bar->addWidget(to);
    bar->addWidget(period);
    return period;
}

void ListWindow::buildPageFilters(Page& p, QBoxLayout* bar, int index) {
    const ReportPage& config = p.config;
    QWidget* host = p.widget;
    const auto target = [this, index] { return sharesFilters(index) ? m_page : index; };
    if (!config.warehouseLabel.isEmpty()) {
        bar->addWidget(new QLabel(config.warehouseLabel, host));
        p.warehouse = new QComboBox(host);
        p.warehouse->setObjectName(pageName("comCk", index));
        p.warehouse->setMinimumWidth(110);
        bar->addWidget(p.warehouse);
    }
    if (!config.classLabel.isEmpty()) {
        bar->addWidget(new QLabel(config.classLabel, host));
        p.classField = new QLineEdit(host);
        p.classField->setObjectName(pageName("tsplb", index));
        p.classField->setMinimumWidth(120);
        p.classField->setPlaceholderText(QStringLiteral("所有类别"));
        bar->addWidget(p.classField);
        // The panel floats over the grid below the field, as a drop-down does.
        p.classPanel =
            new ClassPanel(this, p.classField, index == 0 ? QString() : QString::number(index + 1));
        p.classTree = p.classPanel->tree();
        Guarded::connect(p.classPanel, &ClassPanel::taken, this, [this, target] { searchPage(target()); });
    }
    if (!config.party.beforeTexts) buildPageParty(p, bar, index);
}

void ListWindow::buildPageParty(Page& p, QBoxLayout* bar, int index) {
    const ReportPage& config = p.config;
    QWidget* host = p.widget;
    const auto target = [this, index] { return sharesFilters(index) ? m_page : index; };
    // A copy, because the label may be filled in here and because the picked handler below keeps
    // it by value beyond this call.
    ReportParty party = config.party;
    if (party.label.isEmpty()) party.label = config.supplierLabel;
    if (!party.label.isEmpty()) {
        // The slot is a variable outside the page. Pages that name none share Comm::argGhsSn, so a
        // pick on one of them also changes the code the others search by.
        QString* slot = party.slot ? party.slot : &Comm::argGhsSn;
        bar->addWidget(new QLabel(party.label, host));
        p.supplier = new QLineEdit(host);
        // Names a page gives its party field keep as given; the defaults take the page's number.
        const ReportParty defaults;
        const auto partName = [index](const QString& name, const QString& fallback) {
            // A name equal to the default gets the page number even if the page spelled it out; a
            // different name is used unchanged. On page index 1 the default field name ends in
            // "2".
            return name == fallback ? pageName(name, index) : name;
        };
        p.supplier->setObjectName(partName(party.field, defaults.field));
        p.supplier->setMinimumWidth(140);
        KeyFilter::Install(p.supplier);
        bar->addWidget(p.supplier);
        auto* more = new QToolButton(host);
        more->setObjectName(partName(party.button, defaults.button));
        more->setText(QStringLiteral("…"));
        bar->addWidget(more);
        p.picker = new QuickPicker(this);
        p.picker->setObjectName(partName(party.panel, defaults.panel));
        // A party with a source of its own has its picker set up by resetPageFilters, again at
        // each reset.
        if (!party.source)
            p.picker->setSource(
                QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id"), {},
                {GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
                 GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
                 GridColumn::text(QStringLiteral("ghs_jm"), QStringLiteral("简码"), 70)},
                {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")});
        p.picker->resize(360, 260);
        // The page lives on the heap behind a unique_ptr, so this address stays valid when m_pages
        // grows or the pointer is moved into it.
        Page* page = &p;
        const auto showPicker = [this, page](const QString& text) {
            // The picker is a child of the window, so the field's lower left corner is converted
            // to window coordinates before the move.
            page->picker->move(page->supplier->mapTo(this, QPoint(0, page->supplier->height())));
            page->picker->search(text.trimmed());
        };
        // textEdited reports typing only. Setting the text after a pick, or clearing it in a
        // reset, does not open the picker again.
        Guarded::connect(p.supplier, &QLineEdit::textEdited, this, showPicker);
        Guarded::connect(more, &QToolButton::clicked, this, [showPicker] { showPicker(QString()); });
        Guarded::connect(p.picker, &QuickPicker::picked, this, [this, page, target, party, slot](int row) {
            *slot = page->picker->grid->value(row, party.snField).toString();
            // Both the slot and the text must be in place before the search: pageSearch takes the
            // code from the slot, but ignores it while the field is blank.
            page->supplier->setText(page->picker->grid->value(row, party.nameField).toString());
            searchPage(target());
        });
    }
}

// Adds a second grid under the main one that shows the details of its current row. The connections
// carry the index, not the page, and showPageLines looks the page up when they fire, by which time
// it is in m_pages.
void ListWindow::buildPageLines(Page& p, int index) {
    const ReportLines& lines = p.config.lines;
    p.linesPanel = new QWidget(p.widget);
    auto* column = new QVBoxLayout(p.linesPanel);
    column->setContentsMargins(0, 0, 0, 0);
    p.linesCaption = new QLabel(p.linesPanel);
    p.linesCaption->setObjectName(lines.gridName + QStringLiteral("_caption"));
    column->addWidget(p.linesCaption);
    p.linesModel = new SqlRowModel(this);
    p.linesGrid = new DataGrid(p.linesPanel);
    p.linesGrid->setObjectName(lines.gridName);
    p.linesGrid->setColumns(lines.columns);
    p.linesGrid->setModel(p.linesModel);
    column->addWidget(p.linesGrid, 1);
    // Without a height rule the panel has the same stretch as the main grid and the two divide the
    // page. With one it gets no stretch, and resizeEvent recomputes its fixed height from the
    // window's height.
    p.layout->addWidget(p.linesPanel, lines.height ? 0 : 1);
    if (lines.height) p.linesPanel->setFixedHeight(lines.height(height()));
    // Clicks and the arrow and page keys move the current row; the lines follow it.
    Guarded::connect(p.grid, &DataGrid::currentRowChanged, this, [this, index] { showPageLines(index); });
    // New rows can arrive without the current row number changing, so a finished search refreshes
    // the lines too. The signal serves every page, hence the index test.
    Guarded::connect(this, &ListWindow::pageSearched, this, [this, index](int searched) {
        if (searched == index) showPageLines(index);
    });
}

void ListWindow::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    for (const auto& page : m_pages)
        if (page->linesPanel && page->config.lines.height)
            page->linesPanel->setFixedHeight(page->config.lines.height(event->size().height()));
}

// Reloads the detail lines for the current row of a page, and does nothing on a page built without
// them.
void ListWindow::showPageLines(int index) {
    Page& p = *m_pages.at(index);
    if (!p.linesModel) return;
    // With no rows there is nothing for the statement to read, so the old caption and lines are
    // removed instead of being left beside an empty grid.
    if (p.grid->rowCount() == 0) {
        p.linesCaption->clear();
        p.linesModel->close();
        return;
    }
    // A negative current row means none is selected yet; max(0, -1) gives 0, so the first row's
    // lines show.
    const int row = std::max(0, p.grid->currentRow());
    ReportSearch search = pageSearch(index);
    QString caption;
    // The statement also fills the caption and can add to search.params, so it has to run before
    // either is read.
    const QString sql = p.config.lines.statement(*p.model, row, search, caption);
    p.linesCaption->setText(caption);
    p.linesModel->setQuery(sql, search.params);
    p.linesModel->open();
}

// Puts a radio button for each page in the switch area, in place of the tab bar. The pages must
// all be built before, since the loop covers those present now.
void ListWindow::buildPageSwitch() {
    // One group of their own: auto-exclusivity searches the parent's children, and a chart page's own
    // radios there would leave two switches checked at once.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < pageCount(); ++i) {
        Page& p = *m_pages[i];
        p.switchButton = new QRadioButton(p.config.title, this);
        p.switchButton->setObjectName(p.config.switchName);
        group->addButton(p.switchButton);
        switchArea()->addWidget(p.switchButton);
        // clicked comes from the user and not from setChecked, so showPage can tick the button
        // without being called back.
        Guarded::connect(p.switchButton, &QRadioButton::clicked, this, [this, i] { showPage(i); });
    }
    // A row of its own ends with the window's option boxes, which bring their own stretch.
    if (!m_switchRow) m_top->addStretch();
    m_tabs->tabBar()->hide();
}

// Returns the first page whose picker or class panel is open, or -1 when none is.
int ListWindow::openPanelPage() const {
    for (int i = 0; i < pageCount(); ++i) {
        const Page& p = *m_pages[i];
        if ((p.picker && p.picker->isVisible()) || (p.classPanel && p.classPanel->isVisible())) return i;
    }
    return -1;
}

// Second half of resetPage, for the fields built by buildPageFilters and buildPageParty. Selecting
// index 0 in a box that stayed empty leaves -1, which pageSearch treats as no warehouse condition.
void ListWindow::resetPageFilters(Page& p) {
    if (p.warehouse) {
        if (p.config.allWarehousesWhenBound)
            Comm::FillOperatorWarehouseComboWithAll(p.warehouse);
        else
            Comm::FillOperatorWarehouseCombo(p.warehouse);
        p.warehouse->setCurrentIndex(0);
    }
    if (p.classPanel) p.classPanel->reset();
    if (p.supplier) {
        if (!p.config.party.keepText) p.supplier->clear();
        p.picker->hide();
        const ReportParty& party = p.config.party;
        if (party.source) party.source(*p.picker);
        // Runs on every reset, so also when a page with resetOnShow is turned to, despite the
        // setting's name.
        if (party.clearSlotOnActivation) (party.slot ? *party.slot : Comm::argGhsSn).clear();
    }
}

// These accessors throw std::out_of_range for a page index that does not exist. For a control the
// page was configured without they return null, which the caller has to test.
DataGrid* ListWindow::pageGrid(int index) const { return m_pages.at(index)->grid; }
SqlRowModel* ListWindow::pageModel(int index) const { return m_pages.at(index)->model; }
QWidget* ListWindow::pageWidget(int index) const { return m_pages.at(index)->widget; }
QVBoxLayout* ListWindow::pageLayout(int index) const { return m_pages.at(index)->layout; }
QDateEdit* ListWindow::pageFrom(int index) const { return m_pages.at(index)->from; }
QDateEdit* ListWindow::pageTo(int index) const { return m_pages.at(index)->to; }
PeriodButton* ListWindow::pagePeriod(int index) const { return m_pages.at(index)->period; }
QComboBox* ListWindow::pageCashier(int index) const { return m_pages.at(index)->cashier; }
QComboBox* ListWindow::pageStaff(int index) const { return m_pages.at(index)->staff; }

// Selects the staff name left in Comm::argExtra and searches if that changes the choice. An
// unknown name leaves the page as it is. The slot is emptied either way, so one handover works
// once. Call it after the box is filled, on a page that has one.
void ListWindow::takeHandedOverStaff(int index) {
    if (!Comm::argExtra.isEmpty()) {
        const int at = pageStaff(index)->findText(Comm::argExtra);
        if (at >= 0 && at != pageStaff(index)->currentIndex()) {
            pageStaff(index)->setCurrentIndex(at);
            searchPage(index);
        }
    }
    Comm::argExtra.clear();
}
QLineEdit* ListWindow::pageText(int index, int text) const { return m_pages.at(index)->texts.at(text); }
QComboBox* ListWindow::pageCombo(int index, int combo) const { return m_pages.at(index)->combos.at(combo); }
QTimeEdit* ListWindow::pageFromTime(int index) const { return m_pages.at(index)->fromTime; }
QTimeEdit* ListWindow::pageToTime(int index) const { return m_pages.at(index)->toTime; }
QComboBox* ListWindow::pageWarehouse(int index) const { return m_pages.at(index)->warehouse; }
QLineEdit* ListWindow::pageClass(int index) const { return m_pages.at(index)->classField; }
QWidget* ListWindow::pageClassPanel(int index) const { return m_pages.at(index)->classPanel; }
QLineEdit* ListWindow::pageSupplier(int index) const { return m_pages.at(index)->supplier; }
QuickPicker* ListWindow::pageSupplierPicker(int index) const { return m_pages.at(index)->picker; }
DataGrid* ListWindow::pageLinesGrid(int index) const { return m_pages.at(index)->linesGrid; }
SqlRowModel* ListWindow::pageLinesModel(int index) const { return m_pages.at(index)->linesModel; }
QLabel* ListWindow::pageLinesCaption(int index) const { return m_pages.at(index)->linesCaption; }

void ListWindow::showPage(int index) {
    if (m_tabs && m_tabs->currentIndex() != index) {
        m_tabs->setCurrentIndex(index);  // reaches here again through the tab's signal
        return;
    }
    // The page number, grid and model change together, so code working on the window's current
    // grid matches the page on show. Shared filters read m_page to decide what to search.
    m_page = index;
    if (m_sharedBar) m_sharedBar->setVisible(!m_pages.at(index)->config.ownFilters);
    m_grid = m_pages.at(index)->grid;
    m_model = m_pages.at(index)->model;
    if (QRadioButton* b = m_pages.at(index)->switchButton) b->setChecked(true);
    showPageCommands(index);
    applyPageRights(index);
}

// An action with a negative page belongs to no single page and keeps its visibility. m_buttons
// runs parallel to m_spec.actions, with null where an action has no button.
void ListWindow::showPageCommands(int index) {
    for (size_t i = 0; i < m_spec.actions.size(); ++i)
        if (m_buttons[i] && m_spec.actions[i].page >= 0)
            m_buttons[i]->setVisible(m_spec.actions[i].page == index);
}

bool ListWindow::sharesFilters(int index) const {
    return m_spec.sharedFilters && !m_pages.at(index)->config.ownFilters;
}

// Collects the filter values into a ReportSearch without touching the database. Fields the page
// lacks leave their members at the defaults.
ReportSearch ListWindow::pageSearch(int index) const {
    // Pages under shared filters search with the first page's.
    const Page& p = *m_pages.at(sharesFilters(index) ? 0 : index);
    ReportSearch s;
    if (p.from) {
        if (p.fromTime) {
            s.from =
                p.from->date().toString(kReportDay) + QLatin1Char(' ') + p.fromTime->time().toString(kTime);
            s.end = p.to->date().toString(kReportDay) + QLatin1Char(' ') + p.toTime->time().toString(kTime);
        } else {
            s.from = p.from->date().toString(kReportDay);
            // The end day counts whole: with the same date in both fields, the range runs from
            // that bare date to its 23:59:59.
            s.end = p.to->date().toString(kReportDay) + QStringLiteral(" 23:59:59");
        }
    }
    // The entry for all cashiers is recognised by its text and gives no condition. A cashier is
    // passed on by shown name, a staff member by key.
    if (p.cashier && p.cashier->currentText() != p.config.cashierAll) s.cashier = p.cashier->currentText();
    if (p.staff && p.staff->currentIndex() >= 0)
        s.staffKey = Comm::CxComboKey(p.staff, p.staff->currentIndex());
    // Blank texts are added as well, so s.texts[i] stays in step with config.texts[i]; the keys
    // below follow the same rule.
    for (const QLineEdit* t : p.texts) s.texts << Comm::SanitizeInput(t->text().trimmed());
    for (const QComboBox* c : p.combos) s.keys << Comm::CxComboKey(c, c->currentIndex());
    if (p.warehouse && p.warehouse->currentIndex() >= 0)
        s.warehouseKey = Comm::CxComboKey(p.warehouse, p.warehouse->currentIndex());
    // The tree's current class counts, as the panel left it; a class it cannot read is no condition.
    if (p.classTree) s.classSn = p.classTree->currentCode();
    // The slot decides, never the typed text; a cleared field shows every party.
    if (p.supplier && !p.supplier->text().trimmed().isEmpty()) {
        s.partySn = p.config.party.slot ? *p.config.party.slot : Comm::argGhsSn;
        // Filled only when the party's code comes from the supplier slot; a party of another kind
        // leaves supplierSn alone and is found in partySn.
        if (!p.config.party.slot || p.config.party.slot == &Comm::argGhsSn) s.supplierSn = s.partySn;
    }
    return s;
}

// Runs the page's own statement and model, with filters from whichever page pageSearch picks. The
// signal goes out after the model is opened, because the detail lines are rebuilt from its rows.
void ListWindow::searchPage(int index) {
    Page& p = *m_pages.at(index);
    ReportSearch s = pageSearch(index);
    // Kept as a separate step: the statement may add to s.params, and within one call C++ does not
    // promise that it would run before the params are read.
    const QString sql = p.config.statement(s);
    p.model->setQuery(sql, s.params);
    p.model->open();
    emit pageSearched(index);
}

void ListWindow::resetPage(int index) {
    Page& p = *m_pages.at(index);
    // The old value is put back at the end rather than false, because activatePages calls this
    // with loading already on and needs it to stay on for the remaining pages.
    const bool wasLoading = m_loading;
    m_loading = true;
    if (p.from) {
        const QDate today = Comm::Clock::today();
        p.from->setDate(QDate(today.year(), today.month(), 1));
        p.to->setDate(today);
        if (p.fromTime) {
            p.fromTime->setTime(QTime(0, 0, 0));
            p.toTime->setTime(QTime(23, 59, 59));
        }
    }
    if (p.cashier) {
        Comm::FillOperatorCombo(p.cashier, p.config.cashierAll);
        p.cashier->setCurrentIndex(0);
    }
    if (p.staff) {
        Comm::FillStaffCombo(p.staff, p.config.staffFlag, p.config.staffAll);
        p.staff->setCurrentIndex(0);
    }
    for (size_t i = 0; i < p.combos.size(); ++i) {
        // A box that keeps its choice is filled the first time, while it is empty, and later left
        // alone with both its list and its selection.
        if (p.config.combos[i].keepsChoice && p.combos[i]->count() > 0) continue;
        p.config.combos[i].fill(p.combos[i]);
        p.combos[i]->setCurrentIndex(0);
    }
    for (size_t i = 0; i < p.texts.size(); ++i)
        if (!p.config.texts[i].keep) p.texts[i]->clear();
    resetPageFilters(p);
    m_loading = wasLoading;
}

// Resets all pages and then searches the first one alone. Loading stays on until just before that
// search, so signals raised by the resets and the page change start none of their own.
void ListWindow::activatePages() {
    m_loading = true;
    for (int i = 0; i < pageCount(); ++i) {
        Page& p = *m_pages[i];
        // The dates must be read before resetPage, which sets them to the first of the month and
        // today. Just the dates are carried over; time fields still go back to 00:00:00 and
        // 23:59:59.
        const bool keep = p.from && !p.config.periodOnActivation;
        const QDate from = keep ? p.from->date() : QDate(), to = keep ? p.to->date() : QDate();
        resetPage(i);
        if (keep) {
            p.from->setDate(from);
            p.to->setDate(to);
        }
        if (!p.config.layoutName.isEmpty()) Comm::LoadGridLayout(p.config.layoutName, p.grid);
    }
    // Follows the loading of the layouts, so for the first page the column rights are applied
    // after its stored layout.
    showPage(0);
    m_loading = false;
    searchPage(0);
}

// The rules are asked again at each page change. The print button needs both the action's own
// permission and the page's print right; an empty rule counts as granted.
void ListWindow::applyPageRights(int index) {
    const Page& p = *m_pages.at(index);
    for (const auto& [field, rule] : p.config.columnRights) p.grid->setColumnVisible(field, rule());
    for (size_t i = 0; i < m_spec.actions.size(); ++i) {
        const ListAction& a = m_spec.actions[i];
        if (a.kind == ListAction::Kind::Print && m_buttons[i])
            m_buttons[i]->setEnabled((!a.allowed || a.allowed()) &&
                                     (!p.config.printRight || p.config.printRight()));
    }
}

// Fills the report from the first source that applies: the page's built-in report, then a plain
// list of the grid if no template is named, then the template. It returns false only when the
// template cannot be loaded.
bool ListWindow::preparePageReport(int index, Report& report) const {
    const Page& p = *m_pages.at(index);
    // A page under shared filters has no date fields itself, so the printed period comes from the
    // first page, as its search does.
    const Page& filters = *m_pages.at(sharesFilters(index) ? 0 : index);
    Comm::PrintVariables vars;
    if (filters.from) {
        vars.set(QStringLiteral("date1"), filters.from->date().toString(kReportDay));
        vars.set(QStringLiteral("date2"), filters.to->date().toString(kReportDay));
    }
    if (p.config.builtInReport) {
        ListReport::Fill(report, p.config.builtInReport(*p.grid), vars);
        return true;
    }
    if (p.config.templateName.isEmpty()) {
        const QStringList headings{QStringLiteral("查询日期：[date1] 至 [date2]")};
        const QString title = p.config.reportTitle.isEmpty() ? windowTitle() : p.config.reportTitle;
        // The period heading is left out when there are no date fields, since date1 and date2 then
        // have no values to put in it.
        ListReport::Fill(report,
                         ListReport::FromGrid(*p.grid, title, filters.from ? headings : QStringList()), vars);
        return true;
    }
    // A missing template is refused with the engine's message naming the file; nothing is shown.
    if (!report.loadTemplate(p.config.templateName)) {
        Prompt::Info(report.error());
        return false;
    }
    for (const QString& name : vars.names()) report.setVariable(name, vars.value(name));
    // The template gets its lines from the model's rows, whereas the two branches above work from
    // the grid.
    report.setLines(p.model->allRows());
    return true;
}

void ListWindow::printPage(int index) {
    const Page& p = *m_pages.at(index);
    // Tested here as well as on the button, so a call that does not come from the button obeys the
    // same right.
    if (p.config.printRight && !p.config.printRight()) return;
    if (p.grid->totalRowCount() == 0) return;
    Report report;
    if (preparePageReport(index, report)) report.preview(this);
}

// showPage comes first so that m_page and the current grid are right for what follows. The reset
// precedes the search, which then reads the fresh filters. During activation it stops after
// showPage, and pageShown is not sent.
void ListWindow::pageTurned(int index) {
    showPage(index);
    if (m_loading) return;
    if (m_pages.at(index)->config.resetOnShow) resetPage(index);
    if (m_pages.at(index)->config.searchOnShow) searchPage(index);
    emit pageShown(index);
}
