#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "core/database/DBO.h"
#include "kit/ListSpec.h"
#include "kit/ReportSearch.h"
#include "platform/DataGrid.h"
#include "platform/FormBase.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimeEdit;
class QVBoxLayout;
class PeriodButton;
class QuickPicker;
class Report;
class SqlRowModel;

// The list window pattern written once: grid with footer, quick OR search, search dialog, button
// bar and right-click menu, editor hooks with a refresh after, layout item, export and print.
class ListWindow : public FormBase {
    Q_OBJECT
public:
    explicit ListWindow(ListSpec listSpec, QWidget* parent = nullptr);
    ~ListWindow() override;

    void FormActivate() override;

    DataGrid* grid() const { return m_grid; }
    SqlRowModel* model() const { return m_model; }
    QLineEdit* searchEdit() const { return m_key; }
    const ListSpec& listSpec() const { return m_spec; }
    int currentRow() const;
    QString currentText(const QString& field) const;

    // Re-reads the rows with the filter in force and returns to the row that was current.
    void refresh();
    // Re-reads the rows of the list's statement with new bound values (a period) and the quick search.
    void setParams(const DBO::Params& params);
    // Quick search: the trimmed, sanitised text in any search field; empty text shows every row.
    // A window whose search takes more than the text (a period) overrides it.
    virtual void quickSearch();
    // "全部": empties the search text and shows every row.
    void showAll();
    // The search dialog's filter (and order); empties the quick search text.
    void applySearch(const GridFilter& filter, const QString& sortField = {},
                     Qt::SortOrder order = Qt::AscendingOrder);
    // The search dialog's filter where an empty one means every row ("全部").
    void applySearchOrShowAll(const GridFilter& filter);
    void addRecord();
    void modifyRecord();
    void deleteRecord();
    // Asks for a file name and writes what the grid shows to an .xlsx file.
    void exportList();
    // Previews the built-in list report of what the grid shows.
    void printList();
    // ---- report windows ----
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_page; }
    void showPage(int index);
    DataGrid* pageGrid(int index) const;
    SqlRowModel* pageModel(int index) const;
    QWidget* pageWidget(int index) const;
    // The page's main column (filters, grid, note), where a window places its own parts.
    QVBoxLayout* pageLayout(int index) const;
    QDateEdit* pageFrom(int index) const;
    QDateEdit* pageTo(int index) const;
    PeriodButton* pagePeriod(int index) const;
    QComboBox* pageCashier(int index) const;
    QComboBox* pageStaff(int index) const;
    // Opened for one staff member (the staff list hands his name over): the page's staff box takes
    // him and the page searches; the name is spent either way.
    void takeHandedOverStaff(int index);
    QLineEdit* pageText(int index, int text = 0) const;
    QComboBox* pageCombo(int index, int combo = 0) const;
    QComboBox* pageWarehouse(int index) const;
    QLineEdit* pageClass(int index) const;
    QWidget* pageClassPanel(int index) const;
    QLineEdit* pageSupplier(int index) const;
    QuickPicker* pageSupplierPicker(int index) const;
    DataGrid* pageLinesGrid(int index) const;
    SqlRowModel* pageLinesModel(int index) const;
    QLabel* pageLinesCaption(int index) const;
    // Reads the lines of the page grid's current row again (closed without a row).
    void showPageLines(int index);
    QTimeEdit* pageFromTime(int index) const;
    QTimeEdit* pageToTime(int index) const;
    // The filters as the page's statement sees them.
    ReportSearch pageSearch(int index) const;
    // Runs the page's search with the filters in force; a window whose page shows one of several
    // grids of its own runs the shown one's instead.
    virtual void searchPage(int index);
    // Resets the page's period to the current month, its combos to their all-items and its texts.
    void resetPage(int index);
    // Previews the page's template with date1 and date2, or its built-in list.
    void printPage(int index);
    // The page's report as it would preview: false (after the message) when its template is missing.
    bool preparePageReport(int index, Report& report) const;
    QTabWidget* pageTabs() const { return m_tabs; }
    // ---- a plain list's period ----
    QDateEdit* periodFrom() const { return m_periodFrom; }
    QDateEdit* periodTo() const { return m_periodTo; }
    PeriodButton* periodButton() const { return m_period; }

    // The pop-up menu as it would show now (tests trigger its items).
    QMenu* buildMenu();
    void runAction(const ListAction& action);

signals:
    // A report page's rows were read again (a window redraws what follows them).
    void pageSearched(int index);
    void pageShown(int index);

protected:
    // Set while the activation fills the controls: their change events do not search.
    bool loading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }
    // The splitter left of the grid (sidePanel only): a window inserts its tree at index 0.
    QSplitter* splitter() const { return m_splitter; }
    // Window-specific steps of the activation (column rights and the like), after the rows are read.
    virtual void activated() {}
    // The row above the quick search where a window puts its own fields (a period).
    QBoxLayout* topArea() const { return m_top; }
    // Where the page switch stands: its own row under the filters (switchRow), else the top row.
    QBoxLayout* switchArea() const { return m_switchRow ? m_switchRow : m_top; }
    void onQueryKey() override;
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    // Lower line panels of a height of their own follow the window's height.
    void resizeEvent(QResizeEvent* event) override;
    // Reads the rows of a statement the window builds itself (no statement in its list settings), with the
    // quick search.
    void openStatement(const QString& sql, const DBO::Params& params);

private:
    struct Page;
    void buildPage(const ReportPage& config, QWidget* host);
    void buildPageFilters(Page& p, QBoxLayout* bar, int index);
    void buildPageParty(Page& p, QBoxLayout* bar, int index);
    void buildPageLines(Page& p, int index);
    void buildPageSwitch();
    void resetPageFilters(Page& p);
    // The period pair, its preset button and the captions, placed in `bar`; `names`: from, to, button.
    PeriodButton* addPeriodPair(QBoxLayout* bar, QWidget* host, const QString& label, QDateEdit*& from,
                                QDateEdit*& to, const QStringList& names);
    DBO::Params plainParams() const;
    // The page whose supplier picker or class panel shows (-1: none).
    int openPanelPage() const;
    // The page searches with the first page's filters.
    bool sharesFilters(int index) const;
    void pageTurned(int index);
    void activatePages();
    void applyPageRights(int index);
    // Each page shows its own commands (ListAction::page).
    void showPageCommands(int index);
    void applyRights();
    GridFilter quickFilter() const;
    QBoxLayout* m_top = nullptr;
    QBoxLayout* m_switchRow = nullptr;
    ListSpec m_spec;
    DataGrid* m_grid = nullptr;
    SqlRowModel* m_model = nullptr;
    QLineEdit* m_key = nullptr;
    QMenu* m_menu = nullptr;
    QSplitter* m_splitter = nullptr;
    std::vector<QPushButton*> m_buttons;  // by index in m_spec.actions (nullptr: pop-up only)
    std::vector<std::unique_ptr<Page>> m_pages;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_sharedBar = nullptr;
    int m_page = 0;
    bool m_loading = false;
    QDateEdit* m_periodFrom = nullptr;
    QDateEdit* m_periodTo = nullptr;
    PeriodButton* m_period = nullptr;
};
