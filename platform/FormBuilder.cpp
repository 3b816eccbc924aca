/*
 * Builds a window's layout in code, from top to bottom. The builder keeps a content column above
 * an optional button bar; each call appends a block to the content, and consecutive rows or
 * columns join the block still open until something else is placed. Grids, bars, pages, groups and
 * columns come back as helper objects that fill their own part. Captions are drawn by a label that
 * narrows spread spaces, and fields combined on one line share a focus proxy that follows which of
 * them are hidden.
 */
#include "platform/FormBuilder.h"

#include <QAction>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <vector>

#include "platform/GuardedConnect.h"

namespace {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then click
    // it instead of reaching the form's own key handling.
    b->setAutoDefault(false);
    return b;
}

// A line's focus goes to its first shown field that takes focus. Qt sends Tab and Enter to the line
// when the line itself shows, so a hidden first field (an amount a clerk may not see) would take
// them into nothing and leave the focus where it was.
class LineFocus : public QObject {
public:
    LineFocus(QWidget* cell, std::vector<QWidget*> widgets) : QObject(cell), m_cell(cell) {
        for (QWidget* w : widgets) {
            m_widgets.emplace_back(w);
            w->installEventFilter(this);
        }
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The ToParent events also arrive when a field is shown or hidden while the window itself
        // is not on screen, so the proxy is already right when the window opens.
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) follow();
        return false;
    }

private:
    void follow() {
        QWidget* proxy = nullptr;
        // The order of the list decides. isHidden() tells whether the field itself was hidden, so
        // fields count as shown even before their window is. When none qualifies the proxy becomes
        // null.
        for (const QPointer<QWidget>& w : m_widgets)
            if (w && !w->isHidden() && w->focusPolicy() != Qt::NoFocus) {
                proxy = w;
                break;
            }
        if (m_cell->focusProxy() != proxy) m_cell->setFocusProxy(proxy);
    }

    QWidget* m_cell;
    std::vector<QPointer<QWidget>> m_widgets;
};

// A caption spread with spaces ("备         注：") is meant to line up with the four-character captions
// beside it; our fonts draw a space wider than a quarter of a character, so such a caption stood
// out to the left. It is drawn with every four spaces as wide as one character; the text stays as
// it is.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return fitted(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return fitted(QLabel::minimumSizeHint()); }

protected:
    void paintEvent(QPaintEvent* event) override {
        const qreal space = spaceWidth();
        if (space < 0) return QLabel::paintEvent(event);
        const QString t = text().trimmed();
        const QFontMetricsF fm(font());
        const QRect area = contentsRect();
        // QRect::right() is the last pixel inside the area, hence the + 1 to get the true edge
        // before stepping back by the drawn width.
        qreal x = alignment() & Qt::AlignRight ? area.right() + 1 - drawnWidth(space) : area.left();
        QPainter painter(this);
        // A run of spaces splits into empty pieces, and each of those still moves x on by one
        // space: "A   B" gives A, two empty pieces and B, so B starts three spaces after A.
        for (const QString& piece : t.split(QLatin1Char(' '))) {
            if (!piece.isEmpty()) {
                // Rounded up and one pixel wider, so a fractional advance does not cut off the
                // last glyph.
                const QRect box(qRound(x), area.top(), qCeil(fm.horizontalAdvance(piece)) + 1, area.height());
                style()->drawItemText(&painter, box, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                                      piece, foregroundRole());
            }
            x += fm.horizontalAdvance(piece) + space;
        }
    }

private:
    // The width each space is drawn with, or -1 for a caption without spread spaces.
    qreal spaceWidth() const {
        const QString t = text().trimmed();
        const qsizetype spaces = t.count(QLatin1Char(' '));
        // A single space is an ordinary word gap and rich text cannot be split at spaces, so
        // QLabel draws both itself.
        if (spaces < 2 || textFormat() == Qt::RichText) return -1;
        const QFontMetricsF fm(font());
        // The run's total width is a whole number of characters, shared evenly among its spaces.
        // Nine spaces give (9 + 1) / 4 = 2 characters, so each is 2/9 of a character wide; two
        // spaces give 0, raised to 1, so each is half a character.
        return std::max<qsizetype>(1, (spaces + 1) / 4) * fm.horizontalAdvance(QChar(0x4E00)) / spaces;
    }
    qreal drawnWidth(qreal space) const {
        const QString t = text().trimmed();
        const QFontMetricsF fm(font());
        return fm.horizontalAdvance(QString(t).remove(QLatin1Char(' '))) + t.count(QLatin1Char(' ')) * space;
    }
    QSize fitted(QSize hint) const {
        const qreal space = spaceWidth();
        if (space < 0) return hint;
        const qreal natural = QFontMetricsF(font()).horizontalAdvance(text());
        // Only the text's share of the hint is exchanged, which keeps margins and indent. A hint
        // of 100 with a natural text width of 60 and a drawn width of 40 becomes 80.
        hint.setWidth(hint.width() - qCeil(natural) + qCeil(drawnWidth(space)));
        return hint;
    }
};

QLabel* captionLabel(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* l = new CaptionLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (buddy) l->setBuddy(buddy);
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FormGrid

int FormGrid::take(int pairs) {
    // Reserves grid cells and returns the first column. Each pair owns two columns, caption then
    // field. With three pairs per row and one used, asking for two returns column 2; with two used
    // they no longer fit, so a new row starts and column 0 is returned.
    pairs = std::clamp(pairs, 1, m_pairs);
    if (m_pair + pairs > m_pairs) nextRow();
    const int column = m_pair * 2;
    m_pair += pairs;
    return column;
}

void FormGrid::nextRow() {
    // A row that is still empty is kept, so a call right after a full row leaves no gap.
    if (m_pair == 0) return;
    ++m_row;
    m_pair = 0;
}

QLabel* FormGrid::pair(const QString& caption, QWidget* field, int pairs) {
    // An empty caption yields no label and a null result, but its column stays reserved, so the
    // field still lines up with those above.
    return pair(caption.isEmpty() ? nullptr : captionLabel(m_form, caption, field), field, pairs);
}

QLabel* FormGrid::pair(QLabel* caption, QWidget* field, int pairs) {
    // take() may start a new row, so it has to run before m_row is read.
    const int column = take(pairs);
    if (caption) {
        if (!caption->buddy()) caption->setBuddy(field);
        m_grid->addWidget(caption, m_row, column);
    }
    // The field covers everything but the caption's column: two pairs are four columns, of which
    // it spans three. The count is clamped again because take() clamps only its own copy.
    m_grid->addWidget(field, m_row, column + 1, 1, std::clamp(pairs, 1, m_pairs) * 2 - 1);
    // Moving on as soon as the row is full keeps m_pair below m_pairs between calls.
    if (m_pair == m_pairs) nextRow();
    return caption;
}

QWidget* FormGrid::span(QWidget* widget, int pairs) {
    const int column = take(pairs);
    m_grid->addWidget(widget, m_row, column, 1, std::clamp(pairs, 1, m_pairs) * 2);
    if (m_pair == m_pairs) nextRow();
    return widget;
}

void FormGrid::span(QLayout* layout, int pairs) {
    const int column = take(pairs);
    m_grid->addLayout(layout, m_row, column, 1, std::clamp(pairs, 1, m_pairs) * 2);
    if (m_pair == m_pairs) nextRow();
}

FormBar FormGrid::bar(int pairs) {
    const int column = take(pairs);
    auto* row = new QHBoxLayout;
    // Starts in the field column and leaves the caption column empty, so the bar lines up with the
    // fields.
    m_grid->addLayout(row, m_row, column + 1, 1, std::clamp(pairs, 1, m_pairs) * 2 - 1);
    if (m_pair == m_pairs) nextRow();
    return FormBar(m_form, row);
}

// The index counts pairs, not grid columns: pair 1 has its field in column 3. Caption columns get
// no stretch here.
void FormGrid::stretch(int index, int factor) { m_grid->setColumnStretch(index * 2 + 1, factor); }

void FormGrid::minimumWidth(int index, int width) { m_grid->setColumnMinimumWidth(index * 2 + 1, width); }

// ---------------------------------------------------------------------------------------------
// FormBar

FormBar::FormBar(QWidget* form, QHBoxLayout* row)
    : m_form(form), m_row(row), m_tail(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)) {
    // The expanding spacer at the end keeps the widgets packed to the left for as long as nothing
    // else in the bar stretches.
    m_row->addItem(m_tail);
}

void FormBar::dropTail() {
    if (!m_tail) return;
    m_row->removeItem(m_tail);
    // removeItem() only detaches the spacer and leaves its deletion to the caller.
    delete m_tail;
    m_tail = nullptr;
}

void FormBar::place(QWidget* widget, int stretch) {
    // A stretching widget takes the spare width itself; with the tail still there the two would
    // share it.
    if (stretch > 0) dropTail();
    // While the tail exists it stays last: with two widgets and the tail, count() is 3 and the new
    // widget goes in at index 2.
    m_row->insertWidget(m_tail ? m_row->count() - 1 : m_row->count(), widget, stretch);
}

QPushButton* FormBar::button(const char* name, const QString& caption) {
    QPushButton* b = namedButton(m_form, name, caption);
    place(b, 0);
    return b;
}

QLabel* FormBar::pair(const QString& caption, QWidget* field, int stretch) {
    QLabel* label = captionLabel(m_form, caption, field);
    place(label, 0);
    place(field, stretch);
    return label;
}

void FormBar::stretch() {
    // With the tail gone, widgets added later go after this stretch and so end up at the right
    // edge.
    dropTail();
    m_row->addStretch(1);
}

// ---------------------------------------------------------------------------------------------
// FormBuilder

FormBuilder::FormBuilder(QWidget* form) : FormBuilder(form, new QVBoxLayout(form)) {}

FormBuilder::FormBuilder(QWidget* form, QVBoxLayout* main) : m_form(form), m_main(main) {
    m_content = new QVBoxLayout;
    // The content takes all the spare height, which holds a button bar added to m_main later at
    // the bottom.
    m_main->addLayout(m_content, 1);
}

QGridLayout* FormBuilder::rowGrid() {
    if (!m_grid) {
        // Must come before the new grid is stored, since it clears m_grid; it also ends an open
        // run of columns.
        placed();
        m_grid = new QGridLayout;
        m_content->addLayout(m_grid);
        m_row = 0;
    }
    return m_grid;
}

// Ends the open row grid and column run by forgetting them; the layouts stay where they are. Two
// rows, a widget and another row therefore give two separate grids, whose caption columns are
// sized independently.
void FormBuilder::placed() {
    m_grid = nullptr;
    m_columns = nullptr;
}

QPushButton* FormBuilder::button(const char* name, const QString& caption) {
    if (!m_buttons) {
        // The bar comes with the first button, so a window without one has no empty strip below.
        m_buttons = new QHBoxLayout;
        // The leading stretch pushes the buttons to the right, in the order they were created.
        m_buttons->addStretch();
        m_main->addLayout(m_buttons);
    }
    QPushButton* b = namedButton(m_form, name, caption);
    m_buttons->addWidget(b);
    return b;
}

QLabel* FormBuilder::row(const QString& caption, QWidget* field, QWidget* second) {
    auto* label = new QLabel(caption, m_form);
    label->setBuddy(field);
    QGridLayout* g = rowGrid();
    g->addWidget(label, m_row, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Without a second widget the field also covers column 2, so it ends level with the rows that
    // have one.
    g->addWidget(field, m_row, 1, 1, second ? 1 : 2);
    if (second) g->addWidget(second, m_row, 2);
    ++m_row;
    return label;
}

QWidget* FormBuilder::add(QWidget* widget, int stretch, Qt::Alignment alignment) {
    placed();
    m_content->addWidget(widget, stretch, alignment);
    return widget;
}

void FormBuilder::add(QLayout* layout, int stretch) {
    placed();
    m_content->addLayout(layout, stretch);
}

void FormBuilder::stretch(int factor) {
    placed();
    m_content->addStretch(factor);
}

// Acts on the form's own top layout, even from a column's builder. The window then keeps to its
// size hint and cannot be resized by hand.
void FormBuilder::fixedSize() { m_form->layout()->setSizeConstraint(QLayout::SetFixedSize); }

void FormBuilder::margins(int left, int top, int right, int bottom) {
    m_main->setContentsMargins(left, top, right, bottom);
}

QLabel* FormBuilder::captionOf(QWidget* parent, const QString& text) {
    return captionLabel(parent, text, nullptr);
}

// The label is not placed in any layout; that is left to the caller. It has no buddy yet, so
// FormGrid::pair() can still give it one.
QLabel* FormBuilder::caption(const char* name, const QString& text) {
    QLabel* l = captionLabel(m_form, text, nullptr);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* FormBuilder::dotsButton(const char* name) {
    QPushButton* b = namedButton(m_form, name, QStringLiteral("…"));
    b->setFixedWidth(28);
    return b;
}

QWidget* FormBuilder::withButton(QWidget* field, QWidget* button) { return line({field, button}); }

QWidget* FormBuilder::line(std::initializer_list<QWidget*> widgets) {
    auto* cell = new QWidget(m_form);
    auto* box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    bool first = true;
    for (QWidget* w : widgets) {
        box->addWidget(w, first ? 1 : 0);
        first = false;
    }
    // The cell owns this object as its child, so it lasts as long as the line does.
    new LineFocus(cell, widgets);
    return cell;
}

FormGrid FormBuilder::grid(int pairs) {
    placed();
    auto* g = new QGridLayout;
    m_content->addLayout(g);
    // At least one pair, because the clamps in FormGrid need an upper bound no lower than 1.
    return FormGrid(m_form, g, std::max(1, pairs));
}

FormBar FormBuilder::bar() {
    placed();
    auto* row = new QHBoxLayout;
    m_content->addLayout(row);
    return FormBar(m_form, row);
}

QTabWidget* FormBuilder::tabs(const char* name, int stretch) {
    auto* t = make<QTabWidget>(name);
    add(t, stretch);
    return t;
}

FormBuilder FormBuilder::page(QTabWidget* tabs, const char* name, const QString& title) {
    auto* p = new QWidget(tabs);
    p->setObjectName(QString::fromLatin1(name));
    tabs->addTab(p, title);
    return FormBuilder(p);
}

FormBuilder FormBuilder::group(const char* name, const QString& title, int stretch) {
    auto* g = make<QGroupBox>(name);
    g->setTitle(title);
    add(g, stretch);
    return FormBuilder(g);
}

FormBuilder FormBuilder::column(int stretch) {
    // Consecutive calls stand side by side in one row. Filling a returned column does not close
    // that row, as its builder tracks its own blocks; placing something through this builder does.
    if (!m_columns) {
        placed();
        m_columns = new QHBoxLayout;
        m_columns->setSpacing(12);  // columns are blocks of their own, set apart more than fields
        m_content->addLayout(m_columns);
    }
    auto* col = new QVBoxLayout;
    m_columns->addLayout(col, stretch);
    // The new builder shares the form but has the column as its main layout, so buttons added
    // through it appear at the foot of the column, not of the window.
    return FormBuilder(m_form, col);
}

QAction* FormBuilder::menuItem(QMenu* menu, const QString& text, QObject* context,
                               std::function<void()> run) {
    QAction* a = menu->addAction(text);
    Guarded::connect(a, &QAction::triggered, context, std::move(run));
    return a;
}
