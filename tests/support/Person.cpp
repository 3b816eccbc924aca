/*
 * Drives a window as a person at the desk would, through simulated keys and mouse clicks, and
 * records a test failure when a field, cell or entry cannot be reached. Construction shows and
 * activates the window, because keys go to the widget that has the focus inside it. Text entry
 * moves into the field by a click, which brings hidden tab pages forward, then selects the old
 * content and types. Queued events run in settle() between the steps.
 */
#include "tests/support/Person.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <vector>

#include "platform/DataGrid.h"

Person::Person(QWidget* window) : m_window(window) {
    if (!window) {
        ADD_FAILURE() << "no window";
        return;
    }
    if (!window->isVisible()) {
        // The offscreen platform keeps a window that was the last active one as its focus window
        // after it was hidden, so showing it again activates nothing: another window takes the
        // focus in between, as another program's would.
        if (window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle()) {
            QWidget passer;
            passer.show();
            (void)QTest::qWaitForWindowActive(&passer);
            passer.hide();
        }
        window->show();
        // Remembered so that the destructor hides the window again; one that was already open
        // stays open.
        m_shownHere = true;
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window did not become active";
    settle();
}

Person::~Person() {
    if (m_shownHere && m_window && m_window->isVisible()) m_window->hide();
}

QStringList Person::cutCaptions(const DataGrid* grid) {
    QStringList out;
    const QTableView* v = grid->view();
    const QFontMetrics header(v->horizontalHeader()->font());
    for (int c = 0; c < v->model()->columnCount(); ++c) {
        if (v->isColumnHidden(c)) continue;
        const QString caption = v->model()->headerData(c, Qt::Horizontal).toString();
        // A caption needs its text width plus 6 pixels: one of 60 pixels is reported in a column
        // of 65 but not in one of 66.
        if (header.horizontalAdvance(caption) + 6 > v->columnWidth(c)) out << caption;
    }
    return out;
}

QStringList Person::cutCells(const DataGrid* grid, const QStringList& fields) {
    QStringList out;
    const QTableView* v = grid->view();
    for (const QString& field : fields) {
        // Name shown columns here: a hidden one has width 0, so its cells would all be listed as
        // cut.
        const int c = grid->model()->fieldIndex(field);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString text = grid->shownText(r, field);
            if (v->fontMetrics().horizontalAdvance(text) + 6 > v->columnWidth(c)) out << text;
        }
    }
    return out;
}

void Person::settle() const {
    // Deferred work (timers of 0 ms, queued edits) runs between a person's actions.
    QCoreApplication::processEvents();
}

QWidget* Person::focus() const {
    QWidget* f = QApplication::focusWidget();
    // isAncestorOf stops at window borders, so a focus in a dialog or pop-up of its own counts as
    // none. keys() then fails, while press() falls back to the window.
    return f && m_window && (f == m_window || m_window->isAncestorOf(f)) ? f : nullptr;
}

void Person::type(const QString& field, const QString& text) {
    if (QWidget* w = find(field)) type(w, text);
}

// Moves in by a click unless the field has the focus already, tries a second time after activating
// an inactive window, and gives up with a failure rather than type into another widget. A null
// field is passed over in silence.
void Person::type(QWidget* field, const QString& text) {
    if (!field) return;
    if (!field->hasFocus()) click(field);
    if (!field->hasFocus() && !field->window()->isActiveWindow()) {
        // A click into an inactive window activates it first, as the desktop does; the offscreen
        // test platform leaves that to us and, on a busy machine, may not have done it yet.
        field->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(field->window(), 2000);
        click(field);
    }
    if (!field->hasFocus()) {
        ADD_FAILURE() << "cannot move into " << field->objectName().toStdString();
        return;
    }
    press(Qt::Key_A, Qt::ControlModifier);  // replaces what the field holds
    if (text.isEmpty())
        press(Qt::Key_Delete);  // emptying a field is selecting its text and deleting it
    else
        keys(text);
}

void Person::paste(QWidget* field, const QString& text) {
    if (!field) return;
    if (!field->hasFocus()) click(field);
    if (!field->hasFocus()) {
        ADD_FAILURE() << "cannot move into " << field->objectName().toStdString();
        return;
    }
    // The text takes the clipboard's way into the field, so pasting is exercised instead of
    // typing. The clipboard keeps it afterwards.
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
}

// Tab leaves the field, so handlers that wait for the end of editing run before the caller goes
// on.
void Person::fill(QWidget* field, const QString& text) {
    type(field, text);
    tab();
}

void Person::tick(QWidget* box, bool on) {
    auto* button = qobject_cast<QAbstractButton*>(box);
    if (!button) {
        ADD_FAILURE() << (box ? box->objectName().toStdString() : std::string("?")) << " is no check box";
        return;
    }
    // Clicking toggles, so a box already in the wanted state is left alone. The second look
    // catches a click without effect, as on a disabled box or on the checked button of an
    // exclusive group.
    if (button->isChecked() != on) click(button);
    if (button->isChecked() != on)
        ADD_FAILURE() << button->objectName().toStdString() << " did not become "
                      << (on ? "ticked" : "clear");
}

void Person::keys(const QString& text) {
    // Taken once: the whole text goes to this widget even when a key moves the focus on.
    QWidget* target = focus();
    if (!target) {
        ADD_FAILURE() << "nothing has the focus to type " << text.toStdString();
        return;
    }
    // Latin text key by key; other text as an input method commits it.
    QString composed;
    // Collected characters are sent before the next ASCII key and once more at the end, which
    // keeps the order: "A角色1" becomes key A, one commit of 角色, key 1. Both halves of a surrogate
    // pair lie above 0x80 and so stay in one commit.
    const auto commit = [&] {
        if (composed.isEmpty()) return;
        QInputMethodEvent event;
        event.setCommitString(composed);
        QCoreApplication::sendEvent(target, &event);
        composed.clear();
    };
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            commit();
            QTest::keyClick(target, c.toLatin1());
        } else {
            composed += c;
        }
    }
    commit();
    settle();
}

// `days` counts from the date the calendar opens on: -3 presses Left three times and Return takes
// the day, while 0 confirms the day as it stands.
void Person::pickOnCalendar(const QString& dateField, int days) {
    auto* field = find<QDateTimeEdit>(dateField);
    if (!field) return;
    // The arrow is the field's right end.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, field->height() / 2));
    settle();
    // Null for a field that has no calendar pop-up.
    QCalendarWidget* calendar = field->calendarWidget();
    auto* days_ = calendar ? calendar->findChild<QTableView*>() : nullptr;
    if (!days_ || !calendar->isVisible()) {
        ADD_FAILURE() << "no calendar pop-up on " << dateField.toStdString();
        return;
    }
    for (int i = 0; i < std::abs(days); ++i) {
        QTest::keyClick(days_, days > 0 ? Qt::Key_Right : Qt::Key_Left);
        settle();
    }
    QTest::keyClick(days_, Qt::Key_Return);
    settle();
    settle();
}

void Person::pickDay(QWidget* dateField, const QDate& day) {
    auto* field = qobject_cast<QDateTimeEdit*>(dateField);
    if (!field) {
        ADD_FAILURE() << "no date field to pick " << day.toString(Qt::ISODate).toStdString() << " on";
        return;
    }
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, field->height() / 2));
    settle();
    QCalendarWidget* calendar = field->calendarWidget();
    auto* cells = calendar ? calendar->findChild<QTableView*>() : nullptr;
    if (!cells || !calendar->isVisible()) {
        ADD_FAILURE() << "no calendar pop-up on " << field->objectName().toStdString();
        return;
    }
    // Finds the month arrows by the object names Qt gives them inside QCalendarWidget. When there
    // is none the loop below stops, and the comparison at the end reports the wrong day.
    const auto turnTo = [&](const char* arrow) {
        auto* button = calendar->findChild<QWidget*>(QLatin1String(arrow));
        if (!button) return false;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
        return true;
    };
    // Months are counted as year * 12 + month, so December 2024 (24300) and January 2025 (24301)
    // lie one click apart. The limit of 240 clicks, twenty years, ends the loop when the calendar
    // cannot turn that far.
    for (int guard = 0;
         guard < 240 && calendar->yearShown() * 12 + calendar->monthShown() != day.year() * 12 + day.month();
         ++guard) {
        const bool later =
            calendar->yearShown() * 12 + calendar->monthShown() < day.year() * 12 + day.month();
        if (!turnTo(later ? "qt_calendar_nextmonth" : "qt_calendar_prevmonth")) break;
    }
    // The sheet also shows the ends of the months around it: an early day is its first cell with that
    // number, a late day its last.
    const QString number = QString::number(day.day());
    QModelIndex cell;
    for (int r = 0; r < cells->model()->rowCount(); ++r)
        for (int c = 0; c < cells->model()->columnCount(); ++c) {
            const QModelIndex i = cells->model()->index(r, c);
            if (i.data().toString() != number) continue;
            // The sheet has 42 day cells and a month at least 28 days, so at most 14 belong to its
            // neighbours: the month before can add no number under 15 and the month after none
            // above 14.
            if (!cell.isValid() || day.day() >= 15) cell = i;
        }
    if (!cell.isValid()) {
        ADD_FAILURE() << "the calendar shows no day " << day.toString(Qt::ISODate).toStdString();
        return;
    }
    // Stays invalid when the click hits no selectable day, which the comparison below reports too.
    // The connection is cut right after the click because the lambda refers to this local.
    QDate clicked;
    const QMetaObject::Connection seen =
        QObject::connect(calendar, &QCalendarWidget::clicked, [&](QDate d) { clicked = d; });
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cells->visualRect(cell).center());
    QObject::disconnect(seen);
    settle();
    settle();
    if (clicked != day)
        ADD_FAILURE() << "picked " << clicked.toString(Qt::ISODate).toStdString() << " instead of "
                      << day.toString(Qt::ISODate).toStdString();
}

void Person::scan(const QString& code) {
    keys(code);
    press(Qt::Key_Return);
}

void Person::tab(bool backwards) { press(backwards ? Qt::Key_Backtab : Qt::Key_Tab); }

void Person::click(const QString& name) {
    if (QWidget* w = find(name)) click(w);
}

void Person::bringForward(QWidget* widget) {
    // A widget on a tab page behind another: its tab is clicked first, the outer tabs before the inner.
    std::vector<std::pair<QTabWidget*, int>> tabs;
    QWidget* top = m_window ? m_window->parentWidget() : nullptr;
    for (QWidget* up = widget->parentWidget(); up && up != top; up = up->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(up))
            for (int i = 0; i < t->count(); ++i)
                if (t->widget(i) == widget || t->widget(i)->isAncestorOf(widget)) tabs.emplace_back(t, i);
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) {
        auto [t, i] = *it;
        // Tabs a person could not click are passed over; click() then reports the widget as not
        // visible.
        if (t->currentIndex() == i || !t->isTabEnabled(i) || !t->tabBar()->isVisible()) continue;
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, Qt::NoModifier, t->tabBar()->tabRect(i).center());
        settle();
    }
}

void Person::click(QWidget* widget) {
    if (!widget) return;
    bringForward(widget);
    if (!widget->isVisible()) ADD_FAILURE() << widget->objectName().toStdString() << " is not visible";
    // A check box or radio button is clicked on its mark: a wide one's middle may be past its text.
    const bool marked = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
    // A box 200 pixels wide is clicked at x = 8, one 10 pixels wide at x = 5.
    const QPoint at =
        marked ? QPoint(qMin(8, widget->width() / 2), widget->height() / 2) : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void Person::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = focus();
    // With no focus inside, the window itself gets the key, so its shortcuts can still be tried.
    QTest::keyClick(target ? target : m_window.data(), key, modifiers);
    settle();
}

QString Person::shown(const QString& field) const {
    const QWidget* w = find(field);
    return w ? shown(w) : QString();
}

// The first matching kind decides. A line edit gives its real text even when it shows password
// dots, and a spin box gives its text with prefix and suffix. Null matches nothing and ends in the
// failure.
QString Person::shown(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    ADD_FAILURE() << (w ? w->objectName().toStdString() : std::string("?")) << " shows no text";
    return {};
}

bool Person::clickCell(const QString& grid, int row, const QString& field) {
    auto* g = find<DataGrid>(grid);
    if (!g || !g->model()) return false;
    const int column = g->model()->fieldIndex(field);
    QTableView* view = g->view();
    const QModelIndex cell = g->model()->index(row, column);
    if (column < 0 || !cell.isValid() || view->isColumnHidden(column)) {
        ADD_FAILURE() << "no shown cell " << field.toStdString() << " in row " << row;
        return false;
    }
    // Scrolled into view first, since the rectangle of a cell outside the viewport would put the
    // click beside the visible area.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    settle();
    return true;
}

void Person::typeInCell(const QString& grid, int row, const QString& field, const QString& text,
                        Qt::Key leave) {
    if (!clickCell(grid, row, field)) return;
    QTableView* view = find<DataGrid>(grid)->view();
    press(Qt::Key_F2);
    if (focus() == view || !focus()) {
        // A click on the cell already under the cursor arms the view's delayed edit instead; a
        // person sees the editor open once the double-click time has passed.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        settle();
    }
    if (focus() == view || !focus()) {
        ADD_FAILURE() << "the cell " << field.toStdString() << " opened no editor";
        return;
    }
    press(Qt::Key_A, Qt::ControlModifier);
    keys(text);
    press(leave);
}

void Person::choose(const QString& combo, const QString& text) {
    auto* box = find<QComboBox>(combo);
    if (!box) return;
    bringForward(box);
    box->setFocus(Qt::TabFocusReason);  // reached with Tab: a click would open the list
    settle();
    // An editable box takes the text as typed, in the list or not, and is not left afterwards.
    if (box->isEditable()) {
        press(Qt::Key_A, Qt::ControlModifier);
        keys(text);
        return;
    }
    press(Qt::Key_Home);
    // From the first entry downwards: the third takes two Down presses, and the entries passed
    // become current on the way, with their change signals. At most count() presses are made, so a
    // missing text ends in the failure below.
    for (int i = 0; i < box->count() && box->currentText() != text; ++i) press(Qt::Key_Down);
    if (box->currentText() != text)
        ADD_FAILURE() << combo.toStdString() << " has no entry " << text.toStdString();
}
