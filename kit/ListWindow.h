#pragma once
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/DBO.h"
#include "kit/report/ListReport.h"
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
class ListWindow;

// Asks for a file name, suggesting the window's caption and the day in the program home, and writes
// what the grid shows to an .xlsx file (every window's "导出").
void ExportGridToXlsx(const DataGrid& grid);

// One command of a list window: a button, a pop-up item, or both.
struct ListAction {
    enum class Kind { Add, Modify, Delete, Search, All, Print, Export, Exit, Custom };
    Kind kind = Kind::Custom;
    QString name;                   // object name of the button ("btn_Add")
    QString button;                 // caption on the button bar; empty: pop-up only
    QString menu;                   // caption in the pop-up; empty: button only
    std::function<void()> run;      // Custom only; the others run the list's own behaviour
    bool needsRows = false;         // does nothing (and is disabled in the pop-up) on an empty list
    std::function<bool()> allowed;  // rights, checked on activation; empty: always
    std::function<bool()> checked;  // a check item of the pop-up, ticked when this holds; empty: plain
    // The pop-up item as the current row makes it: its caption (empty function: `menu`) and whether it
    // is enabled besides the rules above (a pending row's modify); both asked each time it pops up.
    std::function<QString()> menuText;
    std::function<bool()> menuEnabled;
    // Whether the pop-up offers the item at all (the grid of one page of several); empty: always.
    std::function<bool()> menuShown;
    // A report window's page whose button bar and pop-up hold the command alone; -1: every page.
    int page = -1;

    static ListAction of(Kind kind, const QString& name, const QString& button, const QString& menu,
                         bool needsRows = false);
    static ListAction custom(const QString& name, const QString& button, const QString& menu,
                             std::function<void()> run, bool needsRows = false);
    ListAction& onlyWhen(std::function<bool()> rule);
    ListAction& onPage(int index);
};

// The filters of a report page at one search, and the conditions its statement collects from them.
// Every value is bound; the period's end carries " 23:59:59" so a sale timed on the last day counts.
struct ReportSearch {
    QString from;                                 // "yyyy-MM-dd"
    QString end;                                  // "yyyy-MM-dd 23:59:59"
    QString cashier;                              // the cashier combo's text; empty for its all-item
    QString staffKey = QStringLiteral("-1");      // the staff combo's key; "-1" for its all-item
    QStringList texts;                            // the text boxes, trimmed and sanitised, in page order
    QStringList keys;                             // the keys of the page's own combos, in page order
    QString warehouseKey = QStringLiteral("-1");  // the warehouse box's key; "-1" for "所有仓库"
    QString classSn;                              // the chosen class's gc_sn; empty for "所有类别"
    QString supplierSn;                           // the picked supplier while its field shows a name
    QString partySn;                              // the picked party (any kind) while its field shows text
    QStringList conditions;
    DBO::Params params;

    ReportSearch& where(const QString& condition, const DBO::Params& values = {});
    // column >= from AND column <= end.
    ReportSearch& period(const QString& column);
    // A bound operator sees only rows of warehouses whose operator list holds him: `warehouse` is the
    // alias of the joined jxc_ckxx.
    ReportSearch& binding(const QString& warehouse);
    // The same for a search that does not join the warehouse: `column` holds the warehouse number.
    ReportSearch& bindingOf(const QString& column);
    // Any of the columns contains the text (LIKE between % signs), added even when the text is empty.
    ReportSearch& contains(const QStringList& columns, const QString& text);
    // The keyword: nothing for an empty text, else any of the columns contains it (equals it when exact).
    ReportSearch& keyword(const QStringList& columns, const QString& text, bool exact = false);
    // The chosen warehouse alone, or with "所有仓库" the operator's bound warehouses; `joined` is the
    // alias of a joined jxc_ckxx, empty when the search does not join it.
    ReportSearch& warehouse(const QString& column, const QString& joined = {});
    // Goods whose class number begins with the chosen class's.
    ReportSearch& classPrefix(const QString& column);
    // The picked supplier's rows.
    ReportSearch& supplier(const QString& column);
    // A month column ("yyyy-MM") within the months of the period's bounds.
    ReportSearch& months(const QString& column);
    QString fromMonth() const { return from.left(7); }
    QString endMonth() const { return end.left(7); }
    // "WHERE a AND b ..." (empty without conditions).
    QString whereClause() const;
};

// A text box of a report page.
struct ReportText {
    QString name;  // object name
    QString label;
    int width = 160;
    bool keep = false;  // the activation keeps its text
};

// The party field of a page with its picker panel. The picker writes the picked party's number to
// the slot, and while the field shows text the page searches by the slot, never by the typed text.
struct ReportParty {
    QString label;  // "供货商：", "客户名称："; empty: none
    QString field = QStringLiteral("tghs");
    QString button = QStringLiteral("btnGhs");
    QString panel = QStringLiteral("pnlGhs");
    QString* slot = nullptr;  // nullptr: Comm::argGhsSn
    QString snField = QStringLiteral("ghs_sn");
    QString nameField = QStringLiteral("ghs_name");
    // The picker's rows, set at every activation; empty: the suppliers not disabled, set once.
    std::function<void(QuickPicker&)> source;
    bool clearSlotOnActivation = false;
    bool keepText = false;     // the activation keeps the field's text (and so its filter)
    bool beforeTexts = false;  // placed before the page's text boxes, else after its other filters
};

// A keyed combo of a report page (a level), filled at every activation.
struct ReportCombo {
    QString name;
    QString label;
    std::function<void(QComboBox*)> fill;
    bool keepsChoice = false;  // a fixed list filled once: its choice stays between activations
};

// The lines under a page's grid that follow its current row (a click, the arrow and page keys): a
// document's goods, a cashier's documents.
struct ReportLines {
    QString gridName;  // object name of the lower grid
    std::vector<GridColumn> columns;
    // The statement of the lines of the upper grid's `row`; `caption` gets the text above them. `search`
    // holds the page's filters in force and no conditions yet; its params are the statement's values.
    std::function<QString(const SqlRowModel& rows, int row, ReportSearch& search, QString& caption)>
        statement;
    // The lower panel's height for the window's height; empty: both grids share the page.
    std::function<int(int windowHeight)> height;
};

// One page of a report window (a window has one, or several on tabs): its period, filters, grid and
// printing. The page searches when activated, on F2, on "查询(F2)" and on a period preset.
struct ReportPage {
    QString name;   // object name of the page ("TabSheet1")
    QString title;  // caption of its tab
    std::vector<GridColumn> columns;
    QString keyField = QStringLiteral("id");
    // The statement of the rows from the filters in force; its values are the search's params.
    std::function<QString(ReportSearch&)> statement;
    bool period = true;
    QString periodLabel = QStringLiteral("查询日期：");
    QString queryCaption = QStringLiteral("查询(F2)");
    // Object names of the period's from, to and preset button and of the query button; empty: the
    // kit's (dateFrom, dateTo, btnPeriod, btnQuery, numbered after the first page).
    QStringList periodNames;
    QString queryName;
    bool monthEndsYesterday = false;  // the ranking's "最近一月" ends yesterday
    bool periodTimes = false;         // a time beside each date: the bounds are "yyyy-MM-dd HH:mm:ss"
    bool periodOnActivation = true;   // false: the opener sets the dates, activation keeps them
    QString cashierLabel;             // "收银员：": a cashier combo; empty: none
    QString cashierAll = QStringLiteral("所有收银员");
    QString staffLabel;  // "经办人：": a staff combo over staff with the flag below; empty: none
    QString staffAll = QStringLiteral("所有经办人");
    QString staffFlag = QStringLiteral("u_xs");  // u_xs staff who sell, u_cg who purchase
    std::vector<ReportText> texts;
    std::vector<ReportCombo> combos;
    // "仓库：": a warehouse box ("所有仓库" and the warehouses, a bound operator's alone); empty: none.
    QString warehouseLabel;
    // A bound operator gets "所有仓库" too, for all his warehouses together (the statement restricts it).
    bool allWarehousesWhenBound = false;
    // "商品类别：": a class field that opens the class tree panel; empty: none.
    QString classLabel;
    // "供货商：": a supplier field with its picker, which writes the picked supplier to argGhsSn.
    QString supplierLabel;
    // A party field of its own (members, or suppliers under other names); used instead of the above.
    ReportParty party;
    QString note;        // a line under the grid
    QString layoutName;  // saved layout Layout/<name>.ini of the grid; empty: none
    ReportLines lines;   // lines following the grid's current row; no statement: none
    QString switchName;  // object name of the page's radio button when the pages are switched
    // Turning to the page (not at activation): reset its filters first, then search.
    bool resetOnShow = false;
    bool searchOnShow = true;
    // Under shared filters: the page keeps a filter bar and query button of its own and searches with
    // them; the shared bar hides while it shows (a tab with a period of its own beside the others).
    bool ownFilters = false;
    // Printing: the template report/<name> with date1 and date2, or without one the built-in list of
    // the grid's columns under reportTitle.
    QString templateName;
    QString reportTitle;
    // A built-in layout of the page's own (title, headings, columns, summary) in place of the grid's
    // columns; date1 and date2 are filled as for the others.
    std::function<ListReport::Data(const DataGrid& grid)> builtInReport;
    std::function<bool()> printRight;  // empty: always
    // Columns shown only while the rule holds (the price and cost rights).
    std::vector<std::pair<QString, std::function<bool()>>> columnRights;
};

// What makes one list window: its statement, columns, search and hooks.
struct ListSpec {
    QString className;  // object name, e.g. "TF_Ckgl"
    QString title;      // caption
    QString sql;        // the statement of the rows, with its own order
    DBO::Params params;
    std::vector<GridColumn> columns;
    QString keyField = QStringLiteral("id");      // finds the row again after a refresh
    QStringList searchFields;                     // quick search: any of them contains the text
    QString searchLabel;                          // label of the quick search; empty: no search bar
    QString searchName = QStringLiteral("tkey");  // object name of the quick search field
    QString layoutName;                           // saved layout Layout/<name>.ini; empty: none
    QString reportTitle;                          // title of the built-in list report
    bool gridMode = false;                        // read long lists a page at a time
    bool multiSelect = false;
    bool sidePanel = false;  // the grid sits in a splitter whose left part the window fills
    QSize size{820, 520};
    std::vector<ListAction> actions;

    // Editors: the list refreshes after they return and finds the row it was on.
    std::function<void(ListWindow&)> add;
    std::function<void(ListWindow&)> modify;
    // Deletes the row when its checks pass (messages, question); true when it deleted.
    std::function<bool(ListWindow&, int row)> remove;
    // Shows the search dialog and applies the filter it hands back.
    std::function<void(ListWindow&)> search;

    // A report window: the pages replace the single grid; grid() and model() are the shown page's, and
    // export and print act on it.
    std::vector<ReportPage> pages;
    // The first page's filters stand above the pages and every page searches with them.
    bool sharedFilters = false;
    // Radio buttons captioned with the pages' titles choose the page ("汇总表", "明细表") in place of tabs.
    bool pageSwitch = false;
    // The page switch stands on a row of its own under the filters, with the window's option boxes
    // (switchArea), where one row would make the window wider than a shop's screen.
    bool switchRow = false;

    // A plain list with a period pair above it: its statement's first two values are the bounds, start
    // and end + " 23:59:59"; a preset or the quick search reads it again.
    QString periodLabel;
    QString periodFromName = QStringLiteral("tdate1");
    QString periodToName = QStringLiteral("tdate2");
};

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
