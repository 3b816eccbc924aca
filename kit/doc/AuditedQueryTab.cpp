/*
 * Searches audited documents and shows them in one or more switchable views, each a grid with an
 * optional list of lines below. AuditedQuerySetup supplies the SQL builders, captions, rights and
 * callbacks; this class supplies the controls and the flow. The owner calls enter(), which resets
 * the filters and runs search(); search() fills the current view's grid, and a row change there
 * leads to showLines(). Viewing and cancelling both get their document from number(). m_view says
 * which view all of this applies to.
 */
#include "kit/doc/AuditedQueryTab.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/state/CommClock.h"
#include "kit/CommCombos.h"
#include "kit/DetailList.h"
#include "kit/GridExport.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/Prompt.h"

namespace {
const QString kQueryDay = QStringLiteral("yyyy-MM-dd");
}  // namespace

// The widgets of one view, at the same index as its entry in m_setup.views. The radio is null when
// there is a single view, and lines is null when the view has no lines statement.
struct AuditedQueryTab::View {
    QRadioButton* radio = nullptr;
    DataGrid* grid = nullptr;
    SqlRowModel* model = nullptr;
    DetailList* lines = nullptr;
};

AuditedQueryTab::AuditedQueryTab(AuditedQuerySetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup)) {
    // Refers to the member, since the parameter has been moved from.
    const AuditedQuerySetup& s = m_setup;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);

    // The search line: period, text, views, query.
    auto* top = new QHBoxLayout;
    m_top = top;
    column->addLayout(top);
    top->addWidget(new QLabel(s.periodLabel, this));
    m_from = new QDateEdit(this);
    m_from->setObjectName(objectName("tdate1"));
    m_to = new QDateEdit(this);
    m_to->setObjectName(objectName("tdate2"));
    m_period = new PeriodButton(m_from, m_to, this);
    m_period->setObjectName(objectName("btnPeriod"));
    top->addWidget(m_from);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(m_to);
    top->addWidget(m_period);
    if (!s.warehouseLabel.isEmpty()) {
        top->addSpacing(8);
        top->addWidget(new QLabel(s.warehouseLabel, this));
        m_warehouse = new QComboBox(this);
        m_warehouse->setObjectName(objectName("comCk"));
        m_warehouse->setMinimumWidth(100);
        top->addWidget(m_warehouse);
    }
    // Remembers the slot in front of the key fields for addSearchControl. The period part makes 5
    // layout items, and the warehouse part 3 more, so the slot is 5 or 8.
    m_controlsAt = top->count();
    if (!s.keyLabel.isEmpty()) {
        top->addSpacing(8);
        m_keyLabel = new QLabel(s.keyLabel, this);
        m_keyLabel->setObjectName(objectName("lblQueryKey"));
        top->addWidget(m_keyLabel);
        m_key = new QLineEdit(this);
        m_key->setObjectName(objectName("tkey"));
        m_key->setMaxLength(50);
        m_key->setMinimumWidth(120);
        KeyFilter::Install(m_key);
        top->addWidget(m_key);
        Guarded::connect(m_key, &QLineEdit::returnPressed, this, &AuditedQueryTab::search);
    }
    if (!s.key2Label.isEmpty()) {
        m_key2Label = new QLabel(s.key2Label, this);
        m_key2Label->setObjectName(objectName("lblQueryKey2"));
        top->addWidget(m_key2Label);
        m_key2 = new QLineEdit(this);
        // Differs from the first key's "tkey" only in the capital K; object names are
        // case-sensitive, so both can be looked up.
        m_key2->setObjectName(objectName("tKey"));
        m_key2->setMaxLength(50);
        m_key2->setMinimumWidth(100);
        KeyFilter::Install(m_key2);
        top->addWidget(m_key2);
        Guarded::connect(m_key2, &QLineEdit::returnPressed, this, &AuditedQueryTab::search);
    }
    auto* radios = new QButtonGroup(this);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(objectName("stackViews"));
    if (s.views.size() > 1) top->addSpacing(8);
    for (int i = 0; i < int(s.views.size()); ++i) {
        const AuditedQueryView& config = s.views[size_t(i)];
        auto* v = new View;
        m_views.push_back(v);
        if (s.views.size() > 1) {
            v->radio = new QRadioButton(config.title, this);
            v->radio->setObjectName(config.name + s.nameSuffix);
            radios->addButton(v->radio, i);
            top->addWidget(v->radio);
        }
        auto* split = new QSplitter(Qt::Vertical, m_stack);
        split->setObjectName(config.gridName + QStringLiteral("_split"));
        v->model = new SqlRowModel(this);
        v->model->setKeyField(config.keyField);
        // Years of documents: a view reads the page it shows, its count and sums follow.
        v->model->setGridMode(true);
        v->grid = new DataGrid(split);
        v->grid->setObjectName(config.gridName);
        v->grid->setColumns(config.columns);
        v->grid->setModel(v->model);
        split->addWidget(v->grid);
        if (config.lines) {
            v->lines = new DetailList(config.linesGridName, config.lineColumns, split);
            split->addWidget(v->lines);
            // Clicks and the arrow and page keys move the row; its lines follow.
            Guarded::connect(v->grid, &DataGrid::currentRowChanged, this, [this, i] { showLines(i); });
            Guarded::connect(v->lines->grid(), &DataGrid::rowActivated, this, [this, i] {
                // Only a view without a numberField takes its number from the lines; elsewhere
                // activating a line does nothing.
                if (m_setup.views[size_t(i)].numberField.isEmpty()) viewDocument();
            });
        }
        split->setStretchFactor(0, 1);
        split->setStretchFactor(1, 1);
        m_stack->addWidget(split);
        Guarded::connect(v->grid, &DataGrid::rowActivated, this, &AuditedQueryTab::viewDocument);
    }
    // idClicked reports user clicks only, so checking a radio from code, here or in showView, does
    // not start a search.
    if (!m_views.empty() && m_views.front()->radio) m_views.front()->radio->setChecked(true);
    Guarded::connect(radios, &QButtonGroup::idClicked, this, [this](int id) {
        // A click on the view already shown keeps its filters and rows.
        if (id == m_view) return;
        // Filters chosen for one view would quietly narrow another's, unless the window keeps them.
        if (!m_setup.filtersAcrossViews) m_filters.clear();
        showView(id);
        search();
    });
    m_search = new QPushButton(s.queryCaption, this);
    m_search->setObjectName(objectName("btnQuery"));
    m_search->setAutoDefault(false);
    top->addSpacing(8);
    top->addWidget(m_search);
    top->addStretch();

    auto* bar = new QHBoxLayout;
    m_bar = bar;
    column->addLayout(bar);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(objectName(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    m_viewButton = button("btnQueryView", s.viewCaption);
    if (s.advanced) m_advanced = button("btnCx", s.advancedCaption);
    m_exit = button("btnQueryExit", s.exitCaption);
    m_export = button("btnQueryExport", s.exportCaption);
    m_print = button("btnQueryPrint", s.printCaption);
    if (s.cancel) m_cancel = button("btnUnCheck", s.cancelCaption);
    for (const AuditedQuerySetup::Action& a : s.actions) {
        // The temporary Latin-1 bytes live until the end of this statement, which is long enough
        // for the button to take its name.
        QPushButton* b = button(a.name.toLatin1().constData(), a.caption);
        // The index is captured before push_back, so it equals the action's place in
        // m_setup.actions: the third button captures 2. The two lists must keep the same order, as
        // applyRights relies on it too.
        Guarded::connect(b, &QPushButton::clicked, this, [this, b, i = m_actions.size()] {
            if (b->isEnabled()) m_setup.actions[i].run();
        });
        m_actions.push_back(b);
    }
    // The three buttons exist in either case and are only hidden, so other code can use them
    // without a null test.
    for (QPushButton* b : {m_viewButton, m_exit, m_print}) b->setVisible(s.viewPrintExit);
    // Must stay the last item of the bar, because addButton inserts just in front of it.
    bar->addStretch();
    column->addWidget(m_stack, 1);

    Guarded::connect(m_search, &QPushButton::clicked, this, &AuditedQueryTab::search);
    Guarded::connect(m_period, &PeriodButton::chosen, this, &AuditedQueryTab::search);
    Guarded::connect(m_viewButton, &QPushButton::clicked, this, &AuditedQueryTab::viewDocument);
    if (m_advanced) Guarded::connect(m_advanced, &QPushButton::clicked, this, &AuditedQueryTab::runAdvanced);
    Guarded::connect(m_exit, &QPushButton::clicked, this, [this] { emit exitRequested(); });
    Guarded::connect(m_export, &QPushButton::clicked, this, &AuditedQueryTab::exportList);
    Guarded::connect(m_print, &QPushButton::clicked, this, &AuditedQueryTab::printList);
    if (m_cancel) Guarded::connect(m_cancel, &QPushButton::clicked, this, &AuditedQueryTab::cancelAudit);
    const QDate today = Comm::Clock::today();
    // From the first of the month to today: opened on the 15th, the period covers days 1 to 15.
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
}

QString AuditedQueryTab::objectName(const char* stem) const {
    return QString::fromLatin1(stem) + m_setup.nameSuffix;
}

// at() throws on an index outside the views, a negative one included, since the cast makes it
// huge.
DataGrid* AuditedQueryTab::grid(int view) const { return m_views.at(size_t(view))->grid; }
SqlRowModel* AuditedQueryTab::model(int view) const { return m_views.at(size_t(view))->model; }
DetailList* AuditedQueryTab::lines(int view) const { return m_views.at(size_t(view))->lines; }

// Brings the tab to its starting state. The filters are cleared and the warehouses filled before
// the entered callback, so what that callback sets remains in force for the search at the end.
void AuditedQueryTab::enter() {
    const QDate today = Comm::Clock::today();
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    m_filters.clear();
    if (m_warehouse) Comm::FillOperatorWarehouseCombo(m_warehouse);
    showView(0);
    if (m_setup.entered) m_setup.entered();
    applyRights();
    search();
}

// A right without a callback counts as granted. Rights are read when this runs, so a change shows
// only after the next call.
void AuditedQueryTab::applyRights() {
    if (m_cancel) m_cancel->setEnabled(!m_setup.cancelRight || m_setup.cancelRight());
    m_print->setEnabled(!m_setup.printRight || m_setup.printRight());
    for (size_t i = 0; i < m_actions.size(); ++i)
        m_actions[i]->setEnabled(!m_setup.actions[i].right || m_setup.actions[i].right());
}

// Adds a button without connecting it or listing it in m_actions; the caller wires it, and
// applyRights does not touch it.
QPushButton* AuditedQueryTab::addButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName(name.toLatin1().constData()));
    b->setAutoDefault(false);
    m_bar->insertWidget(m_bar->count() - 1, b);  // before the stretch
    return b;
}

// Switches the display only and runs no query. An index outside the views is ignored.
void AuditedQueryTab::showView(int index) {
    if (index < 0 || index >= int(m_views.size())) return;
    m_view = index;
    if (View* v = m_views[size_t(index)]; v->radio) v->radio->setChecked(true);
    m_stack->setCurrentIndex(index);
    if (m_keyLabel) {
        const QString own = m_setup.views[size_t(index)].keyLabel;
        // A view's own key caption wins over the common one; an empty one falls back, so the label
        // is also restored on switching back.
        m_keyLabel->setText(own.isEmpty() ? m_setup.keyLabel : own);
    }
    if (m_key2) {
        const bool shown = m_setup.views[size_t(index)].usesKey2;
        m_key2Label->setVisible(shown);
        m_key2->setVisible(shown);
    }
}

void AuditedQueryTab::addSearchControl(QWidget* control) {
    control->setParent(this);
    // The slot moves on with each insert, so controls appear in the order they were added: from
    // slot 8, the first lands at 8 and the next at 9.
    m_top->insertWidget(m_controlsAt++, control);
}

// Gives a view new columns and report texts. The models are closed before the columns change, so
// old rows are not shown under new headings, and the view stays empty until the next search. Its
// statement is not replaced.
void AuditedQueryTab::retitleView(int view, std::vector<GridColumn> columns,
                                  std::vector<GridColumn> lineColumns, const QString& reportTitle,
                                  std::vector<ListReport::Field> reportFields) {
    AuditedQueryView& config = m_setup.views.at(size_t(view));
    View* v = m_views[size_t(view)];
    config.columns = std::move(columns);
    config.lineColumns = std::move(lineColumns);
    config.reportTitle = reportTitle;
    config.reportFields = std::move(reportFields);
    v->model->close();
    v->grid->setColumns(config.columns);
    if (v->lines) {
        v->lines->close();
        v->lines->grid()->setColumns(config.lineColumns);
    }
}

void AuditedQueryTab::setFilters(std::vector<std::pair<QString, QString>> filters) {
    // Replaces the whole set and takes effect at the next search, which the caller starts.
    m_filters = std::move(filters);
}

// Collects the search conditions from the controls as they stand now. search() and showLines()
// both start from it, so a document and its lines are narrowed alike.
ReportSearch AuditedQueryTab::filtersInForce() const {
    ReportSearch s;
    s.from = m_from->date().toString(kQueryDay);
    // Adds the last second, so that documents made during the final day are included.
    s.end = m_to->date().toString(kQueryDay) + QStringLiteral(" 23:59:59");
    if (m_key) s.texts << Comm::SanitizeInput(m_key->text().trimmed());
    // A view without the goods filter does not narrow by what it hides.
    if (m_key2) {
        // The texts are told apart by position: the first key is item 0 and the second item 1.
        // With no first key field, an empty item holds its place, and a hidden second key
        // contributes an empty one.
        if (s.texts.isEmpty()) s.texts << QString();
        s.texts << (m_setup.views[size_t(m_view)].usesKey2 ? Comm::SanitizeInput(m_key2->text().trimmed())
                                                           : QString());
    }
    if (m_warehouse && m_warehouse->currentIndex() >= 0)
        s.warehouseKey = KeyedCombo::key(m_warehouse, m_warehouse->currentIndex());
    for (const auto& [column, key] : m_filters)
        if (!key.isEmpty()) s.where(column + QStringLiteral(" = ?"), {key});
    return s;
}

// Runs the current view's statement and moves to the first row. Listeners of searched() find both
// the rows and the lines already loaded.
void AuditedQueryTab::search() {
    const AuditedQueryView& config = m_setup.views.at(size_t(m_view));
    View* v = m_views[size_t(m_view)];
    ReportSearch s = filtersInForce();
    const QString sql = config.statement(s);
    // Moving to the first row reads its lines (the grid may do it as the rows arrive); where the row
    // does not move, read them here.
    const int linesRead = m_linesRead;
    v->model->setQuery(sql, s.params);
    v->model->open();
    if (v->grid->rowCount() > 0) v->grid->setCurrentRow(0);
    if (m_linesRead == linesRead) showLines(m_view);
    emit searched();
}

void AuditedQueryTab::showLines(int view) {
    const AuditedQueryView& config = m_setup.views.at(size_t(view));
    View* v = m_views[size_t(view)];
    // Returns before counting; for a view without lines the second call from search() therefore
    // does nothing.
    if (!v->lines) return;
    ++m_linesRead;
    const int row = v->grid->currentRow();
    // The grid can report a row while the model is closed or holds fewer rows; the lines are then
    // emptied so that they never belong to another document.
    if (row < 0 || !v->model->isOpen() || row >= v->model->rowCount()) {
        v->lines->close();
        return;
    }
    ReportSearch s = filtersInForce();
    QString caption;
    // Also fills in the caption, so it has to run before the list is opened.
    const QString sql = config.lines(*v->model, row, s, caption);
    v->lines->open(caption, sql, s.params);
    // Where the number comes from the lines, this gives number() a row to read without a click.
    if (v->lines->grid()->rowCount() > 0) v->lines->grid()->setCurrentRow(0);
}

// Finds the document meant by the cursor: from the grid's row if the view names a numberField,
// otherwise from the current line. An empty result means there is none, and the callers then do
// nothing.
QString AuditedQueryTab::number() const {
    const AuditedQueryView& config = m_setup.views.at(size_t(m_view));
    const View* v = m_views[size_t(m_view)];
    if (!config.numberField.isEmpty()) {
        const int row = v->grid->currentRow();
        if (row < 0 || !v->model->isOpen() || row >= v->model->rowCount()) return {};
        return v->model->text(row, config.numberField);
    }
    if (!v->lines) return {};
    const int row = v->lines->grid()->currentRow();
    SqlRowModel* lines = v->lines->model();
    if (row < 0 || !lines->isOpen() || row >= lines->rowCount()) return {};
    return lines->text(row, config.linesNumberField);
}

void AuditedQueryTab::viewDocument() {
    const QString n = number();
    if (n.isEmpty() || !m_setup.view) return;
    m_setup.view(n);
}

void AuditedQueryTab::runAdvanced() {
    if (!m_setup.advanced) return;
    // The callback's true asks for a new search; false leaves the list as it is.
    if (m_setup.advanced()) search();
}

void AuditedQueryTab::exportList() {
    const DataGrid* g = m_views[size_t(m_view)]->grid;
    if (g->rowCount() == 0) return;
    ExportGridToXlsx(*g);
}

// Fills the report from the current view and answers false, leaving the report untouched, if the
// list is empty. A view without report fields of its own prints the grid's columns.
bool AuditedQueryTab::prepareReport(Report& report) const {
    const DataGrid* g = m_views[size_t(m_view)]->grid;
    if (g->totalRowCount() == 0) return false;
    const AuditedQueryView& config = m_setup.views[size_t(m_view)];
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("bTitle"), config.reportTitle);
    vars.set(QStringLiteral("date1"), m_from->date().toString(kQueryDay));
    vars.set(QStringLiteral("date2"), m_to->date().toString(kQueryDay));
    // The bracketed names must match the variables set above.
    const QStringList headings{m_setup.periodLabel + QStringLiteral("[date1] 至 [date2]")};
    ListReport::Fill(report,
                     config.reportFields.empty()
                         ? ListReport::FromGrid(*g, config.reportTitle, headings)
                         : ListReport::FromFields(*g, config.reportTitle, headings, config.reportFields),
                     vars);
    return true;
}

void AuditedQueryTab::printList() {
    // Asked again here, since the button's state dates from the last applyRights call.
    if (m_setup.printRight && !m_setup.printRight()) return;
    Report report;
    if (prepareReport(report)) report.preview(this);
}

// Cancels the audit of the current document. A view that does not allow it shows the configured
// message instead, and if the callback does not report done, the list is left unread so the cursor
// keeps its place.
void AuditedQueryTab::cancelAudit() {
    if (!m_setup.cancel || (m_cancel && !m_cancel->isEnabled())) return;
    if (!m_setup.views.at(size_t(m_view)).cancels) return Prompt::Info(m_setup.cancelElsewhere);
    const QString n = number();
    if (n.isEmpty()) return;
    if (!m_setup.cancel(n).done()) return;
    // The document left the audited list: the rows and the lines of the row now current.
    search();
}

#include "moc_AuditedQueryTab.cpp"
