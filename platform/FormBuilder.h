#pragma once
// Builds a window's controls in code: each call creates a control, gives it its objectName (the
// given control names: btnSave, dateCg, ...) and places it.
//
//     FormBuilder ui(this);
//     gldjh = ui.make<QLabel>("gldjh");
//     dateCg = ui.make<QDateEdit>("dateCg");
//     ui.row("单号：", gldjh);
//     ui.row("开单日期：", dateCg);
//     btnSave = ui.button("btnSave", "保存(F5)");
//
// Rows of caption and field stack in a grid; add() places a whole-width widget (a grid, a tree) and
// starts a new block of rows below it; buttons go to the bar at the bottom, right-aligned, whatever
// the order of the calls (the bar comes with the first button).
//
// Large windows use the same builder for their parts, each placed below what is placed so far:
//
//     FormGrid head = ui.grid(3);                  // three caption + field pairs a row
//     btnSeleGhs = ui.dotsButton("btnSeleGhs");
//     head.pair("供货商：", ui.withButton(tghs, btnSeleGhs));
//     head.pair("备注：", tnote, 3);               // a field over three pairs: a row of its own
//     FormBar bar = ui.bar();                      // a row of buttons above a grid, left-aligned
//     btnAdd = bar.button("btnAdd", "添加");
//     cxGrid1 = ui.make<DataGrid>("cxGrid1");
//     ui.add(cxGrid1, 1);
//     QTabWidget* tabs = ui.tabs("pageControl");   // pages, each with a builder of its own
//     FormBuilder entry = ui.page(tabs, "TabSheet1", "采购进货");
//     FormBuilder box = ui.group("grpPay", "付款"); // a group box
//     FormBuilder left = ui.column(1);             // columns side by side
//     FormBuilder right = ui.column();
#include <QString>
#include <Qt>
#include <functional>
#include <initializer_list>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QMenu;
class QObject;
class QPushButton;
class QSpacerItem;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// A row of controls placed where it was asked for (buttons above a grid, a search line): left-aligned
// in call order unless stretch() or a stretching control takes the spare width.
class FormBar {
public:
    // A named button (autoDefault off, as every bar button).
    QPushButton* button(const char* name, const QString& caption);
    // A caption and its field; a `stretch` above 0 lets the field take the spare width.
    QLabel* pair(const QString& caption, QWidget* field, int stretch = 0);
    // Any control (a label, a tool button, a combo), placed as it is.
    template <typename W>
    W* add(W* widget, int stretch = 0) {
        place(widget, stretch);
        return widget;
    }
    // What comes after it goes to the right end.
    void stretch();
    QHBoxLayout* layout() const { return m_row; }

private:
    friend class FormBuilder;
    friend class FormGrid;
    FormBar(QWidget* form, QHBoxLayout* row);
    void place(QWidget* widget, int stretch);
    void dropTail();

    QWidget* m_form;
    QHBoxLayout* m_row;
    QSpacerItem* m_tail;
};

// A grid of caption + field pairs, a fixed number of pairs to a row; the pairs fill a row left to
// right and the next row starts when it is full.
class FormGrid {
public:
    // A caption and its field in the next pair; `pairs` > 1 widens the field over the following pairs
    // (starting a new row when they do not fit). An empty caption leaves its cell empty (nullptr).
    QLabel* pair(const QString& caption, QWidget* field, int pairs = 1);
    // The same with a caption the window keeps or names (FormBuilder::caption).
    QLabel* pair(QLabel* caption, QWidget* field, int pairs = 1);
    // One widget (or layout) over the caption and field cells of `pairs` pairs.
    QWidget* span(QWidget* widget, int pairs = 1);
    void span(QLayout* layout, int pairs = 1);
    // A row of controls (check boxes under the fields) in the field cells of `pairs` pairs, its caption
    // cell empty.
    FormBar bar(int pairs);
    // Leaves the rest of the row empty.
    void nextRow();
    // The field of pair `index` takes `factor` shares of the spare width; or is at least `width` wide.
    void stretch(int index, int factor);
    void minimumWidth(int index, int width);
    QGridLayout* layout() const { return m_grid; }

private:
    friend class FormBuilder;
    FormGrid(QWidget* form, QGridLayout* grid, int pairs) : m_form(form), m_grid(grid), m_pairs(pairs) {}
    // The first grid column of `pairs` pairs from the current place, moving to a new row when needed.
    int take(int pairs);

    QWidget* m_form;
    QGridLayout* m_grid;
    int m_pairs;
    int m_row = 0;
    int m_pair = 0;
};

class FormBuilder {
public:
    // Gives `form` its main layout.
    explicit FormBuilder(QWidget* form);

    QWidget* form() const { return m_form; }

    // Creates a child control of type W named `name`; not placed yet.
    template <typename W>
    W* make(const char* name) {
        auto* w = new W(m_form);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    // A bar button. autoDefault is off, so Enter in a field never presses it behind the user's back.
    QPushButton* button(const char* name, const QString& caption);
    // A caption and one or more fields on the next row of the current block.
    QLabel* row(const QString& caption, QWidget* field, QWidget* second = nullptr);
    // A whole-width widget (or layout) below what is placed so far.
    QWidget* add(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    void add(QLayout* layout, int stretch = 0);
    // Empty room below what is placed so far that takes the spare height.
    void stretch(int factor = 1);
    // The window keeps the size its contents need (small dialogs).
    void fixedSize();
    // Room between the edge and the controls.
    void margins(int left, int top, int right, int bottom);
    void margins(int all) { margins(all, all, all, all); }

    // ---- parts of large windows, not placed: they go into a grid pair, a bar or a line ----
    // A right-aligned caption; `name` (may be null) when the window hides or names it.
    QLabel* caption(const char* name, const QString& text);
    // The "…" button beside a field that opens a picker for it; not placed.
    QPushButton* dotsButton(const char* name);
    // A field with its button right after it; the field takes the width and the focus.
    QWidget* withButton(QWidget* field, QWidget* button);
    // Controls side by side in one cell (a figure and its unit); the first takes the width and focus.
    QWidget* line(std::initializer_list<QWidget*> widgets);

    // ---- blocks, each placed below what is placed so far ----
    // A grid of `pairs` caption + field pairs to a row.
    FormGrid grid(int pairs);
    // A row of buttons and fields (a button bar above a grid).
    FormBar bar();
    // Pages: the tab widget, and a named page with a builder for its contents.
    QTabWidget* tabs(const char* name, int stretch = 1);
    FormBuilder page(QTabWidget* tabs, const char* name, const QString& title);
    // A named group box with a builder for its contents.
    FormBuilder group(const char* name, const QString& title, int stretch = 0);
    // Columns side by side: consecutive calls add a column to the same block; each has its builder.
    FormBuilder column(int stretch = 0);

    // A right-aligned caption for a grid laid out by hand, drawn as the builder's captions are.
    static QLabel* captionOf(QWidget* parent, const QString& text);

    // A menu entry whose handler runs guarded, like every other handler of the window.
    static QAction* menuItem(QMenu* menu, const QString& text, QObject* context, std::function<void()> run);

private:
    FormBuilder(QWidget* form, QVBoxLayout* main);
    QGridLayout* rowGrid();
    // A new block is placed: rows and columns after it start afresh.
    void placed();

    QWidget* m_form;
    QVBoxLayout* m_main = nullptr;
    QVBoxLayout* m_content = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QGridLayout* m_grid = nullptr;
    QHBoxLayout* m_columns = nullptr;
    int m_row = 0;
};
