#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// Drives a window as a person does. The window is shown and active; keys go to the widget that has
// the focus and what it leaves unhandled reaches the window (F5, F2, Esc, Enter), Tab or a click moves
// the focus, so the paths where typed input is taken or lost run as on screen. Questions that follow
// are answered through the test's UiScript (enter() / esc()). Widgets are found by objectName.
class DataGrid;

class Person {
public:
    // Shows the window when hidden and makes it the active one; hides it again at the end when it
    // was hidden before, as the end of a modal window would.
    explicit Person(QWidget* window);
    ~Person();
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    QWidget* window() const { return m_window; }
    // The named widget of the window; fails the test when there is none.
    template <class W = QWidget>
    W* find(const QString& name) const {
        W* w = m_window ? m_window->findChild<W*>(name) : nullptr;
        if (!w) ADD_FAILURE() << "no widget named " << name.toStdString();
        return w;
    }
    // The widget that has the focus (nullptr when none in this window).
    QWidget* focus() const;

    // Moves into the field as a click does and replaces its text with keystrokes (Chinese text arrives
    // as an input method's commit). The focus stays in the field.
    void type(const QString& field, const QString& text);
    void type(QWidget* field, const QString& text);
    // Moves into the field as a click does and replaces its text by pasting `text` (Ctrl+A, Ctrl+V):
    // the field changes once, as it does when a person pastes a copied name.
    void paste(QWidget* field, const QString& text);
    // Types into the field as type() does and leaves it with Tab: a field filled in.
    void fill(QWidget* field, const QString& text);
    // Clicks a check box or radio button when it is not already as wanted; fails when it stays not so.
    void tick(QWidget* box, bool on = true);
    // Keystrokes into whatever has the focus, nothing else.
    void keys(const QString& text);
    // A scanner: the code's digits, then Enter, into whatever has the focus.
    void scan(const QString& code);
    // Leaves the focused field with Tab (Shift+Tab backwards).
    void tab(bool backwards = false);
    // A click on a widget (the focus follows when the widget takes it on click).
    void click(const QString& name);
    void click(QWidget* widget);
    // A key on the focused widget; what it leaves unhandled reaches the window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The text a field shows: line edits, combos, spin and date boxes, labels, buttons, text edits.
    QString shown(const QString& field) const;
    static QString shown(const QWidget* field);

    // The captions of a grid's shown columns that their columns are too narrow to show whole.
    static QStringList cutCaptions(const DataGrid* grid);
    // The shown cell texts of `fields` that their columns are too narrow to show whole.
    static QStringList cutCells(const DataGrid* grid, const QStringList& fields);

    // A click on a grid's cell (DataGrid by name, row, column field): the row becomes current and the
    // grid takes the focus. False (after a failure) when the cell is not shown.
    bool clickCell(const QString& grid, int row, const QString& field);
    // Edits a grid cell (DataGrid by name, row, column field): a click selects the row, F2 starts the
    // editor, keystrokes replace its text, `leave` (Tab or Enter) ends it.
    void typeInCell(const QString& grid, int row, const QString& field, const QString& text,
                    Qt::Key leave = Qt::Key_Return);
    // Picks a day on a date field's calendar pop-up: a click on the field's arrow opens it, the arrow
    // keys move its cursor `days` days on from the date shown, Enter takes the day and closes it.
    void pickOnCalendar(const QString& dateField, int days);
    // Picks `day` on a date field's calendar pop-up with the mouse: a click on the field's arrow opens
    // it, clicks on the month arrows turn to the day's month, a click on the day takes it and closes
    // the pop-up, so the field changes once.
    void pickDay(QWidget* dateField, const QDate& day);
    // Chooses a combo's entry with keys: the arrow keys walk a list until it shows `text`; an
    // editable box gets the text typed. Fails the test when the list has no such entry.
    void choose(const QString& combo, const QString& text);

private:
    void settle() const;
    void bringForward(QWidget* widget);

    QPointer<QWidget> m_window;
    bool m_shownHere = false;
};
