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
// the order of the calls.
#include <QString>

class QWidget;

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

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
    QWidget* add(QWidget* widget, int stretch = 0);
    void add(QLayout* layout, int stretch = 0);
    // The window keeps the size its contents need (small dialogs).
    void fixedSize();

private:
    QGridLayout* grid();

    QWidget* m_form;
    QVBoxLayout* m_content = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_row = 0;
};
