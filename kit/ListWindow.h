#pragma once
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "core/DBO.h"
#include "platform/DataGrid.h"
#include "platform/FormBase.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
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

    static ListAction of(Kind kind, const QString& name, const QString& button, const QString& menu,
                         bool needsRows = false);
    static ListAction custom(const QString& name, const QString& button, const QString& menu,
                             std::function<void()> run, bool needsRows = false);
    ListAction& onlyWhen(std::function<bool()> rule);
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
    // The pop-up menu as it would show now (tests trigger its items).
    QMenu* buildMenu();
    void runAction(const ListAction& action);

protected:
    // The splitter left of the grid (sidePanel only): a window inserts its tree at index 0.
    QSplitter* splitter() const { return m_splitter; }
    // Window-specific steps of the activation (column rights and the like), after the rows are read.
    virtual void activated() {}
    // The row above the quick search where a window puts its own fields (a period).
    QBoxLayout* topArea() const { return m_top; }
    void onQueryKey() override;
    // Reads the rows of a statement the window builds itself (no statement in its list settings), with the
    // quick search.
    void openStatement(const QString& sql, const DBO::Params& params);

private:
    void applyRights();
    GridFilter quickFilter() const;
    QBoxLayout* m_top = nullptr;
    ListSpec m_spec;
    DataGrid* m_grid = nullptr;
    SqlRowModel* m_model = nullptr;
    QLineEdit* m_key = nullptr;
    QMenu* m_menu = nullptr;
    QSplitter* m_splitter = nullptr;
    std::vector<QPushButton*> m_buttons;  // by index in m_spec.actions (nullptr: pop-up only)
};
