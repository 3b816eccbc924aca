#pragma once
// What a list window is made of: its commands, its report pages and the description that joins them.
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "core/database/DBO.h"
#include "kit/ReportSearch.h"
#include "kit/report/ListReport.h"
#include "platform/DataGrid.h"

class QComboBox;
class QuickPicker;
class SqlRowModel;
class ListWindow;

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
