/*
 * Shows the rows of a GridRowModel in a table laid out from a list of GridColumn entries, with a
 * band strip above and a footer strip below. applyColumns() turns that list into header order,
 * hidden sections and one CellFormat per model column, which painting, copying and the workbook
 * export read. User drags flow back into the list through takeUserLayout(); m_applying separates
 * them from the grid's own header changes. The footer lags behind the rows: footerOutdated() marks
 * it stale and refreshFooter() fills three lists that run parallel to the columns.
 */
#include "platform/DataGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/NumberPattern.h"
#include "platform/XlsxWriter.h"

// ---- GridColumn builders ----

GridColumn GridColumn::text(const QString& field, const QString& caption, int width) {
    // The base of the other builders, which start from this column and then set their own flags.
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    return c;
}

GridColumn GridColumn::number(const QString& field, const QString& caption, const QString& pattern,
                              int width) {
    GridColumn c = text(field, caption, width);
    c.pattern = pattern;
    // Set apart from the pattern: a numeric column with an empty pattern is still right-aligned,
    // but its value is shown without a column format.
    c.numeric = true;
    return c;
}

GridColumn GridColumn::flag(const QString& field, const QString& caption, int width) {
    GridColumn c = text(field, caption, width);
    c.check = true;
    return c;
}

GridColumn GridColumn::tick(const QString& field, const QString& caption, int width) {
    GridColumn c = flag(field, caption, width);
    // Kept on top of check, because the delegate takes the tick state from the text that the check
    // format produces.
    c.tickBox = true;
    return c;
}

GridColumn GridColumn::list(const QString& field, const QString& caption, int width) {
    GridColumn c = text(field, caption, width);
    c.listText = true;
    return c;
}

GridColumn GridColumn::hidden(const QString& field) {
    GridColumn c = text(field, field);
    // The column stays in the list, so it can be shown later with setColumnVisible(); its field
    // name serves as the caption.
    c.visible = false;
    return c;
}

GridColumn& GridColumn::count(const QString& prefix) {
    // A column has one footer kind. Of count(), sum() and footerText(), the last one called wins,
    // and all three share footerPrefix.
    footer = Footer::Count;
    footerPrefix = prefix;
    return *this;
}

GridColumn& GridColumn::sum(const QString& prefix) {
    footer = Footer::Sum;
    footerPrefix = prefix;
    return *this;
}

GridColumn& GridColumn::footerIn(const QString& color) {
    footerColor = color;
    return *this;
}

GridColumn& GridColumn::footerText(const QString& t) {
    footer = Footer::Text;
    footerPrefix = t;
    return *this;
}

GridColumn& GridColumn::inBand(const QString& caption) {
    band = caption;
    return *this;
}

GridColumn& GridColumn::canEdit() {
    editable = true;
    return *this;
}

// How a model column is shown, resolved once per layout change, not per painted cell. Not in the
// anonymous namespace: DataGrid::Delegate holds these, and in a unity build that would give the
// delegate a member of internal linkage.
namespace DataGridCells {
// keyColumn is an index into the current field list, so a rule is valid only until the fields
// change; applyColumns() then builds the rules again.
struct RowRule {
    int keyColumn = -1;  // model column of the key
    QString keyValue;
    QString text;  // the pattern as designed, for the export
    NumberPattern pattern;
};
// Several flags can be set at once; gridCellText() decides which one takes effect.
struct CellFormat {
    NumberPattern pattern;
    std::vector<RowRule> rowRules;
    bool numeric = false;     // formatted by the pattern
    bool alignRight = false;  // a figure, with or without a pattern
    bool check = false;
    bool tickBox = false;
    bool listText = false;
};
}  // namespace DataGridCells
using DataGridCells::CellFormat;
using DataGridCells::RowRule;

namespace {

// Tells real numbers from numbers held as text. Callers convert the first directly and try to
// parse the second, falling back when parsing fails.
bool isGridNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

// The rule of a row that shows the column in its own pattern; null when none applies.
const RowRule* rowRuleOf(const CellFormat* f, const GridRowModel* model, int row) {
    if (!f || !model) return nullptr;
    // The first match wins, so rules added earlier take precedence. Keys are compared as exact
    // text: a numeric key 1 matches the key value "1".
    for (const RowRule& r : f->rowRules)
        if (model->value(row, r.keyColumn).toString() == r.keyValue) return &r;
    return nullptr;
}

// Formats in a fixed order of precedence: row rule, check mark, column pattern, plain number, list
// text, then the value as it is. A value that cannot be read as a number falls through the rule
// and pattern steps, so a word in a numeric column still shows.
QString gridCellText(const CellFormat* f, const QVariant& v, const RowRule* rule = nullptr) {
    if (v.isNull() || !v.isValid()) return {};
    if (rule) {
        bool ok = isGridNumber(v);
        const double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
        if (ok) return rule->pattern.format(d);
    }
    if (f && f->check) {
        // Empty, "0" and "false" in any case count as unticked and give no text; anything else
        // gives the mark. The tick box drawing relies on that empty text.
        const QString t = v.toString();
        return t.isEmpty() || t == QLatin1String("0") ||
                       t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
                   ? QString()
                   : QStringLiteral("√");
    }
    if (f && f->numeric) {
        bool ok = isGridNumber(v);
        const double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
        if (ok) return f->pattern.format(d);
    }
    if (v.typeId() == QMetaType::Double) return NumberPattern().format(v.toDouble());
    if (f && f->listText) {
        QString t = v.toString();
        // Drops one closing comma: "a,b," shows as "a,b".
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
        return t;
    }
    return v.toString();
}

// The grid's headers. Qt measures a header's captions again after any change of a cell, though only a
// section sized to its contents follows the cells; a list read again in place changes cells each time.
class GridHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override {
        for (int i = 0; i < count(); ++i)
            if (sectionResizeMode(i) == ResizeToContents) {
                // One section sized to its contents is enough to need the measuring, and the base
                // call covers the whole header, so the loop ends here.
                QHeaderView::dataChanged(topLeft, bottomRight, roles);
                return;
            }
    }
};

// The row numbers' header. Its width is fixed once the numbers show, so its size needs no measuring of
// every row's number, which the view would otherwise redo after each change in the count of rows.
class RowNumberHeader : public GridHeader {
public:
    explicit RowNumberHeader(QWidget* parent) : GridHeader(Qt::Vertical, parent) {
        // As the table's own vertical header: a click on a number selects its row.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    // setRowNumbers() fixes the width, which makes minimum and maximum equal; that equality is the
    // test here. Until then the measured hint is used.
    QSize sizeHint() const override {
        if (minimumWidth() == maximumWidth()) return {maximumWidth(), defaultSectionSize()};
        return QHeaderView::sizeHint();
    }
};

}  // namespace

// ---- The table view inside ----

class DataGrid::View : public QTableView {
public:
    explicit View(DataGrid* grid) : QTableView(grid), m_grid(grid) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Copies the current cell as it is displayed, in place of the table view's own handling of
        // the key.
        if (e == QKeySequence::Copy) {
            m_grid->copyCurrentCell();
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QTableView::resizeEvent(e);
        // After the base call, because fitAutoWidth() reads the viewport width that the call
        // settles.
        m_grid->fitAutoWidth();
    }
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        // The strips follow the columns only, so a vertical scroll leaves them as they are.
        if (dx) m_grid->repaintStrips();
    }

private:
    DataGrid* m_grid;
};

// Gives cells their text, alignment and editor. It is owned by the grid, not by the view, and its
// formats are replaced as a whole by applyColumns().
class DataGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    std::vector<CellFormat> formats;  // by model column

    // Returns null for a column without a format, for instance when a changed model has more
    // fields than the last layout knew. Callers have to accept null.
    const CellFormat* formatOf(int column) const {
        return column >= 0 && column < static_cast<int>(formats.size()) ? &formats[column] : nullptr;
    }
    // Uses the same formatting as painting, so copied text and shownText() agree with what the
    // cell shows.
    QString cellText(int row, int column) const {
        const CellFormat* f = formatOf(column);
        return gridCellText(f, m_grid->m_model->value(row, column), rowRuleOf(f, m_grid->m_model, row));
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const CellFormat* f = formatOf(index.column());
        // Replaces the text the base class made from the raw value. This must come after the base
        // call, which would otherwise overwrite it.
        option->text =
            gridCellText(f, index.data(Qt::DisplayRole), rowRuleOf(f, m_grid->m_model, index.row()));
        if (f && f->alignRight) option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        // Comes after the numeric alignment, so a column with both flags is centred.
        if (f && f->check) option->displayAlignment = Qt::AlignCenter;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const CellFormat* f = formatOf(index.column());
        if (!f || !f->tickBox) {
            QStyleOptionViewItem o(option);
            initStyleOption(&o, index);
            if (!paintPlainText(painter, o)) {
                QStyle* style = o.widget ? o.widget->style() : QApplication::style();
                style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
            }
            return;
        }
        // A tick without its box would leave unticked rows blank, hiding that they can be ticked.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // A flag's text is a mark or nothing, so its presence is the tick state. The text is then
        // cleared so that the mark is not drawn beside the box.
        const bool on = !o.text.isEmpty();
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        // Draws the background and selection first; the box goes on top of it.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, o.widget);
        QStyleOptionViewItem box(o);
        const QSize mark(style->pixelMetric(QStyle::PM_IndicatorWidth, &o, o.widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &o, o.widget));
        box.rect = QStyle::alignedRect(o.direction, Qt::AlignCenter, mark, o.rect);
        // Both state bits are cleared before one is set, so the style never receives On and Off
        // together.
        box.state =
            (o.state & ~(QStyle::State_On | QStyle::State_Off)) | (on ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, o.widget);
    }
    // Nearly every cell of a grid is one line of text on its row's background: drawn here in one pass.
    // The style's general item drawing lays the text out several times per cell to place a check box
    // and an icon a grid never has, which made painting a large grid cost more than reading its rows.
    // Selected, current, hovered and edited cells keep the style's drawing (its highlight and focus
    // frame). The text sits where the style puts it: inside the focus frame's margin, elided.
    static bool paintPlainText(QPainter* painter, const QStyleOptionViewItem& o) {
        constexpr QStyle::State styled =
            QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing;
        constexpr auto extras = QStyleOptionViewItem::HasCheckIndicator |
                                QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
        // Returning false hands the cell to the style, which copes with highlights, icons,
        // wrapping and several lines. Add a condition here if a cell gains something this short
        // path does not draw.
        if ((o.state & styled) || (o.features & extras) || o.text.contains(QLatin1Char('\n'))) return false;
        // Only a brush set for the cell is painted; otherwise the row background already drawn by
        // the view shows through, including the alternating colours.
        if (o.backgroundBrush.style() != Qt::NoBrush) painter->fillRect(o.rect, o.backgroundBrush);
        if (o.text.isEmpty()) return true;
        const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        // The same margin Qt's common style uses for item text, so the text does not shift
        // sideways when a cell is selected and drawn by the style instead.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
        const QRect r = o.rect.adjusted(margin, 0, -margin, 0);
        // The colour group follows the state: disabled, then active or inactive window, so the
        // text matches the cells the style draws.
        QPalette::ColorGroup group = QPalette::Disabled;
        if (o.state & QStyle::State_Enabled)
            group = (o.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
        const QFontMetrics& metrics = o.fontMetrics;
        const QString shown = metrics.horizontalAdvance(o.text) > r.width()
                                  ? metrics.elidedText(o.text, o.textElideMode, r.width())
                                  : o.text;
        // The view uses the same painter for further drawing, so pen and font are put back by hand
        // at the end.
        const QPen pen = painter->pen();
        const QFont font = painter->font();
        painter->setPen(o.palette.color(group, QPalette::Text));
        painter->setFont(o.font);
        painter->drawText(r, int(QStyle::visualAlignment(o.direction, o.displayAlignment)), shown);
        painter->setFont(font);
        painter->setPen(pen);
        return true;
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant v = index.data(Qt::EditRole);
        auto* line = static_cast<QLineEdit*>(editor);
        // The column's pattern is not applied here. A value shown rounded by its column would
        // otherwise be written back rounded after an edit that changed nothing.
        line->setText(isGridNumber(v) ? NumberPattern().format(v.toDouble()) : v.toString());
        line->selectAll();  // typing replaces the value
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The edit handler usually writes and reopens the list; it runs once the editor has closed,
        // so the reload never pulls the editor from under the view.
        const QPersistentModelIndex at(index);
        // Read now, because the editor may be gone when the timer fires.
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // The model is the timer's context, so the write is dropped if the model is destroyed
        // first. The persistent index becomes invalid when its row goes away or the model resets,
        // and the write is dropped then too.
        QTimer::singleShot(0, model, [model, at, text] {
            if (at.isValid()) model->setData(at, text, Qt::EditRole);
        });
    }

private:
    DataGrid* m_grid;
};

// A row of cells aligned with the columns: the bands above the headers or the footer below the rows.
class DataGrid::Strip : public QWidget {
public:
    Strip(DataGrid* grid, bool footer) : QWidget(grid), m_grid(grid), m_isFooter(footer) {
        // The same height formula as the rows; setGridFont() sets it again when the font changes.
        setFixedHeight(fontMetrics().height() + 8);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setPen(palette().mid().color());
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QHeaderView* header = m_grid->m_view->horizontalHeader();
        // The left edge of the cells in this strip's coordinates. It takes in the row number
        // header and the frame, which the strip spans but the columns do not.
        const int origin = m_grid->m_view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
        const auto& columns = m_grid->m_columns;
        p.setPen(palette().buttonText().color());
        for (size_t i = 0; i < columns.size(); ++i) {
            const int logical = m_grid->modelColumn(columns[i].field);
            if (logical < 0 || header->isSectionHidden(logical)) continue;
            // The viewport position already includes horizontal scrolling, so a column scrolled
            // out to the left gets a negative offset and is clipped by the strip.
            int left = origin + header->sectionViewportPosition(logical);
            int width = header->sectionSize(logical);
            if (m_isFooter) {
                const QString& t = i < m_grid->m_footerTexts.size() ? m_grid->m_footerTexts[i] : QString();
                // Only sums of number columns stand on the right, under their figures; counts,
                // fixed texts and expressions stay on the left.
                const bool right = (columns[i].numeric || !columns[i].pattern.isEmpty()) &&
                                   columns[i].footer == GridColumn::Footer::Sum;
                if (!columns[i].footerColor.isEmpty()) p.setPen(QColor(columns[i].footerColor));
                p.drawText(QRect(left + 3, 0, width - 6, height()),
                           (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, t);
                // Restores the pen so that one column's footer colour does not carry over to the
                // next.
                p.setPen(palette().buttonText().color());
                continue;
            }
            // A band spans the neighbouring shown columns with the same band caption.
            if (columns[i].band.isEmpty()) continue;
            if (i > 0 && columns[i - 1].band == columns[i].band &&
                m_grid->isColumnVisible(columns[i - 1].field))
                continue;
            // Adds the widths of the following columns while the caption stays the same, skipping
            // hidden ones: shown columns of 80 and 60 with a hidden one between them give a band
            // of 140. It relies on the column list being in screen order.
            for (size_t j = i + 1; j < columns.size() && columns[j].band == columns[i].band; ++j) {
                const int l = m_grid->modelColumn(columns[j].field);
                if (l >= 0 && !header->isSectionHidden(l)) width += header->sectionSize(l);
            }
            p.setPen(palette().mid().color());
            p.drawRect(QRect(left, 0, width - 1, height() - 1));
            p.setPen(palette().buttonText().color());
            // A band wider than the grid centres its caption on the part in sight, so the caption
            // never sits out of view while its columns show.
            const QRect seen =
                QRect(left, 0, width, height())
                    .intersected(QRect(origin, 0, m_grid->m_view->viewport()->width(), height()));
            p.drawText(seen.isEmpty() ? QRect(left, 0, width, height()) : seen, Qt::AlignCenter,
                       columns[i].band);
        }
    }

private:
    DataGrid* m_grid;
    bool m_isFooter;
};

// ---- DataGrid ----

DataGrid::DataGrid(QWidget* parent) : QWidget(parent) {
    m_view = new View(this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_delegate = new Delegate(this);
    // The view does not take ownership of a delegate; the grid is its parent, so it outlives the
    // view deleted in the destructor.
    m_view->setItemDelegate(m_delegate);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click is left out of the edit triggers because it emits rowActivated instead.
    m_view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_view->setVerticalHeader(new RowNumberHeader(m_view));
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_view->verticalHeader()->hide();
    m_view->setAlternatingRowColors(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the grid for the next input, as from every other field; the arrows walk the cells
    // (an open cell editor still hands Tab on to the next cell).
    m_view->setTabKeyNavigation(false);
    m_view->setHorizontalHeader(new GridHeader(Qt::Horizontal, m_view));
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);

    m_bands = new Strip(this, false);
    m_bands->hide();
    m_footer = new Strip(this, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bands);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    // Moves and resizes made by the grid itself arrive here as well; takeUserLayout() leaves the
    // list alone for those while m_applying is set.
    connect(header, &QHeaderView::sectionMoved, this, [this] { takeUserLayout(); });
    connect(header, &QHeaderView::sectionResized, this, [this] { takeUserLayout(); });
    connect(header, &QHeaderView::geometriesChanged, this, &DataGrid::repaintStrips);
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowActivated(i.row()); });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit menuRequested(m_view->viewport()->mapToGlobal(pos)); });
}

DataGrid::~DataGrid() {
    // The view and its header signal while they are taken down; this grid is no longer there to hear.
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_view->horizontalHeader()->disconnect(this);
    m_view->disconnect(this);
    // Deleted here, while the members that the view and the delegate reach through m_grid still
    // exist. Left to the base class, the view would go only after them.
    delete m_view;
}

QTableView* DataGrid::view() const { return m_view; }

void DataGrid::repaintStrips() {
    m_bands->update();
    m_footer->update();
}

void DataGrid::setColumns(std::vector<GridColumn> columns) {
    m_columns = std::move(columns);
    // Decided by the captions alone, so the strip also shows when the banded columns are hidden.
    m_bands->setVisible(std::any_of(m_columns.begin(), m_columns.end(),
                                    [](const GridColumn& c) { return !c.band.isEmpty(); }));
    applyColumns();
    footerOutdated();
}

const GridColumn* DataGrid::column(const QString& field) const {
    // Matches without regard to case and returns the first hit. The pointer leads into m_columns,
    // so it must not be kept across setColumns(), a user's drag or loadLayout(), which reorder or
    // replace the entries.
    for (const GridColumn& c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
    // Casting away const is legal here because m_columns itself is not const in this method;
    // column() is const only to serve the reading methods.
    auto* c = const_cast<GridColumn*>(column(field));
    if (!c || c->visible == visible) return;
    c->visible = visible;
    applyColumns();
}

void DataGrid::setColumnEditable(const QString& field, bool editable) {
    auto* c = const_cast<GridColumn*>(column(field));
    if (!c || c->editable == editable) return;
    c->editable = editable;
    applyColumns();
}

bool DataGrid::isColumnVisible(const QString& field) const {
    const GridColumn* c = column(field);
    return c && c->visible;
}

void DataGrid::setColumnPattern(const QString& field, const QString& pattern) {
    // Windows apply their formats at every showing: an unchanged pattern lays nothing out again.
    if (auto* c = const_cast<GridColumn*>(column(field)); c && c->pattern != pattern) {
        c->pattern = pattern;
        applyColumns();
        footerOutdated();
    }
}

void DataGrid::setRowPattern(const QString& field, const QString& keyField, const QString& keyValue,
                             const QString& pattern) {
    auto* c = const_cast<GridColumn*>(column(field));
    if (!c) return;
    auto same = std::find_if(
        c->rowPatterns.begin(), c->rowPatterns.end(),
        [&](const GridColumn::RowPattern& r) { return r.keyField == keyField && r.keyValue == keyValue; });
    // A field has one rule per pair of key field and key value. Setting the pair again replaces
    // its pattern in place, so its precedence in rowRuleOf() stays the same.
    if (same != c->rowPatterns.end() && same->pattern == pattern) return;
    if (same != c->rowPatterns.end())
        same->pattern = pattern;
    else
        c->rowPatterns.push_back({keyField, keyValue, pattern});
    applyColumns();
}

void DataGrid::setFooterPattern(const QString& field, const QString& pattern) {
    if (auto* c = const_cast<GridColumn*>(column(field)); c && c->footerPattern != pattern) {
        c->footerPattern = pattern;
        footerOutdated();
    }
}

void DataGrid::setModel(GridRowModel* model) {
    // Drops the connections to the previous model, so setting the same model twice does not run
    // each handler twice.
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // Before the connections below: slots run in the order they were connected, so the view and
    // header have handled a reset before applyColumns() touches the sections.
    m_view->setModel(model);
    if (model) {
        // Every reload ends in rowsReloaded, which recomputes the footer once.
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            // The same fields keep their sections, so an ordinary reload only refreshes the sort
            // arrow. A changed field list needs new formats, order and hidden sections.
            if (m_model->fields() != m_appliedFields)
                applyColumns();
            else
                applySortIndicator();
        });
        connect(model, &GridRowModel::rowsReloaded, this, &DataGrid::footerOutdated);
        // As on a dataset, a list with rows always has a current row after it loads or searches, so
        // the actions on "the current row" never silently find none.
        connect(model, &GridRowModel::rowsReloaded, this, [this] {
            if (currentRow() < 0 && rowCount() > 0) setCurrentRow(0);
        });
        // The grid does not own the model. Clearing the pointer makes the null checks in the other
        // methods hold after the model is destroyed.
        connect(model, &QObject::destroyed, this, [this] { m_model = nullptr; });
        // setModel() gives the view a new selection model, so this connection has to be made again
        // for each model. An invalid current index is reported as row -1.
        connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    emit currentRowChanged(current.isValid() ? current.row() : -1);
                });
    }
    applyColumns();
    footerOutdated();
}

int DataGrid::rowCount() const { return m_model ? m_model->rowCount() : 0; }

int DataGrid::totalRowCount() const { return m_model ? m_model->totalRowCount() : 0; }

void DataGrid::setRowNumbers(int width) {
    QHeaderView* numbers = m_view->verticalHeader();
    numbers->setVisible(width > 0);
    // A width of 0 or less hides the numbers and leaves the earlier fixed width in place.
    if (width > 0) {
        numbers->setFixedWidth(width);
        numbers->setDefaultAlignment(Qt::AlignCenter);
    }
}

void DataGrid::setMultiSelect(bool on) {
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int DataGrid::currentRow() const {
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row) {
    // A row outside the model is ignored and the current row stays as it was.
    if (!m_model || row < 0 || row >= m_model->rowCount()) return;
    int column = 0;
    // Takes the first shown column in list order, because a current cell in a hidden column could
    // not be seen. With no column shown it falls back to column 0.
    for (const GridColumn& c : m_columns) {
        const int l = modelColumn(c.field);
        if (l >= 0 && !m_view->isColumnHidden(l)) {
            column = l;
            break;
        }
    }
    const QModelIndex index = m_model->index(row, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

bool DataGrid::locate(const QString& field, const QString& value) {
    const int row = m_model ? m_model->findRow(field, value) : -1;
    // When the value is not found the current row is left alone and false is returned.
    if (row >= 0) setCurrentRow(row);
    return row >= 0;
}

std::vector<int> DataGrid::selectedRows() const {
    std::vector<int> rows;
    if (!m_model) return rows;
    for (const QModelIndex& i : m_view->selectionModel()->selectedRows()) rows.push_back(i.row());
    // Ascending and without duplicates, whatever the order of clicking. With nothing selected the
    // current row stands in, so an action on the selection also works with only a current row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() && currentRow() >= 0) rows.push_back(currentRow());
    return rows;
}

std::vector<int> DataGrid::selectionOrder() const {
    std::vector<int> rows;
    if (!m_model) return rows;
    // The selection keeps its ranges in the order they were made; within a range, top to bottom.
    std::vector<bool> seen(static_cast<size_t>(std::max(0, m_model->rowCount())), false);
    // Ranges made as row 5 and then rows 1 to 3 give 5, 1, 2, 3, where selectedRows() gives 1, 2,
    // 3, 5. The seen flags keep a row covered by two ranges from appearing twice.
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom() && r < static_cast<int>(seen.size()); ++r)
            if (!seen[r]) {
                seen[r] = true;
                rows.push_back(r);
            }
    if (rows.empty() && currentRow() >= 0) rows.push_back(currentRow());
    return rows;
}

QVariant DataGrid::value(int row, const QString& field) const {
    return m_model ? m_model->value(row, field) : QVariant();
}

QString DataGrid::shownText(int row, const QString& field) const {
    const int c = modelColumn(field);
    // Empty when the model lacks the field, the same as for an empty cell; callers cannot tell the
    // two apart.
    if (c < 0) return {};
    return m_delegate->cellText(row, c);
}

void DataGrid::copyCurrentCell() const {
    const QModelIndex i = m_view->currentIndex();
    if (!i.isValid() || !m_model) return;
    QApplication::clipboard()->setText(m_delegate->cellText(i.row(), i.column()));
}

void DataGrid::setFilter(const GridFilter& filter) {
    if (m_model) m_model->setFilter(filter);
}

void DataGrid::clearFilter() { setFilter(GridFilter()); }

// The rows show first; the sums follow on the next turn of the event loop (or at once when read).
// Meanwhile the counts and sums stand empty: a figure of the rows shown before would be wrong.
void DataGrid::footerOutdated() {
    // Several changes in one turn of the event loop lead to a single calculation, as the first
    // call has already queued it.
    if (m_footerOutdated) return;
    m_footerOutdated = true;
    for (size_t i = 0; i < m_columns.size() && i < m_footerTexts.size(); ++i)
        if (m_columns[i].footer != GridColumn::Footer::None &&
            m_columns[i].footer != GridColumn::Footer::Text)
            m_footerTexts[i].clear();
    m_footer->update();
    QTimer::singleShot(0, this, [this] {
        // Tested again because footerText() may have done the work before the timer fired.
        if (m_footerOutdated) refreshFooter();
    });
}

void DataGrid::refreshFooter() {
    // Cleared before the calculation, so a change reported from here on queues a fresh pass and is
    // not swallowed.
    m_footerOutdated = false;
    // The three lists are sized to m_columns and share its indexes. A change in the column order
    // must be followed by footerOutdated(), or figures would stand under the wrong columns.
    m_footerTexts.assign(m_columns.size(), QString());
    m_footerValues.assign(m_columns.size(), QVariant());
    m_footerPatterns.assign(m_columns.size(), QString());
    bool any = false;
    std::vector<GridAggregate> requests;
    // owners[k] is the column that request k belongs to. Columns with no footer, a sum, a fixed
    // text and a count give two requests and the owners 1 and 3.
    std::vector<size_t> owners;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const GridColumn& c = m_columns[i];
        switch (c.footer) {
            case GridColumn::Footer::None:
                // Continues the outer loop and so skips "any = true" below, while break only
                // leaves the switch. The strip is hidden when no column has a footer.
                continue;
            case GridColumn::Footer::Text:
                m_footerTexts[i] = c.footerPrefix;
                break;
            case GridColumn::Footer::Count:
                requests.push_back({GridAggregate::Kind::Count, {}, {}});
                owners.push_back(i);
                break;
            case GridColumn::Footer::Sum:
                requests.push_back({GridAggregate::Kind::Sum, c.field, {}});
                owners.push_back(i);
                break;
            case GridColumn::Footer::Expr:
                requests.push_back({GridAggregate::Kind::Expr, c.field, c.footerExpr});
                owners.push_back(i);
                break;
        }
        any = true;
    }
    m_footer->setVisible(any);
    if (m_model && !requests.empty()) {
        // One call for all requests; the answers are read by position, in the order the requests
        // were added.
        const std::vector<QVariant> values = m_model->aggregates(requests);
        for (size_t k = 0; k < owners.size() && k < values.size(); ++k) {
            const GridColumn& c = m_columns[owners[k]];
            QString shown;
            QString pattern = QStringLiteral("0");
            if (c.footer == GridColumn::Footer::Count) {
                shown = QString::number(values[k].toLongLong());
                m_footerValues[owners[k]] = values[k].toLongLong();
            } else {
                // A footer pattern of its own wins over the column's pattern.
                pattern = c.footerPattern.isEmpty() ? c.pattern : c.footerPattern;
                shown = NumberPattern(pattern).format(values[k].toDouble());
                m_footerValues[owners[k]] = values[k].toDouble();
                // Only after the text is formatted: the stored pattern must not stay empty,
                // because the export needs a number section to put the prefix in front of.
                if (pattern.isEmpty()) pattern = QStringLiteral("0.###############");
            }
            m_footerTexts[owners[k]] = c.footerPrefix + shown;
            // The prefix stands before the number in every section of the pattern.
            QStringList sections = pattern.split(QLatin1Char(';'));
            // With the prefix "S:" the pattern "0.00;-0.00" becomes "S:0.00;S:-0.00", so negative
            // totals carry the prefix too.
            for (QString& section : sections) section.prepend(c.footerPrefix);
            m_footerPatterns[owners[k]] = sections.join(QLatin1Char(';'));
        }
    }
    m_footer->update();
}

QString DataGrid::footerText(const QString& field) const {
    // A caller reading before the queued refresh gets the figures worked out at once; the timer
    // then finds nothing left to do.
    if (m_footerOutdated) const_cast<DataGrid*>(this)->refreshFooter();
    return footerShown(field);
}

// Returns the text as it stands, without a refresh, so it may be empty while a calculation is
// pending.
QString DataGrid::footerShown(const QString& field) const {
    for (size_t i = 0; i < m_columns.size() && i < m_footerTexts.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return m_footerTexts[i];
    return {};
}

int DataGrid::modelColumn(const QString& field) const { return m_model ? m_model->fieldIndex(field) : -1; }

// Translates through the field name, because the model's column numbers and the positions in
// m_columns are independent of each other.
const GridColumn* DataGrid::columnAt(int modelCol) const {
    if (!m_model || modelCol < 0) return nullptr;
    const QStringList fields = m_model->fields();
    return modelCol < fields.size() ? column(fields.at(modelCol)) : nullptr;
}

void DataGrid::applyColumns() {
    if (!m_model) return;
    // The hiding, moving and resizing below emit the same header signals as a user's drag. The
    // flag keeps takeUserLayout() from reordering m_columns while it is being walked.
    m_applying = true;
    QHeaderView* header = m_view->horizontalHeader();
    const QStringList fields = m_model->fields();
    // Remembered for the reset handler in setModel(), which compares it to decide whether a full
    // layout is needed.
    m_appliedFields = fields;
    QHash<QString, QString> captions;
    QStringList editable;
    m_delegate->formats.assign(fields.size(), CellFormat());
    for (int l = 0; l < fields.size(); ++l) {
        const GridColumn* c = column(fields.at(l));
        // A field without a column description is hidden; it keeps its default format but can
        // still be read by name.
        header->setSectionHidden(l, !c || !c->visible);
        if (!c) continue;
        captions.insert(c->field, c->caption);
        if (c->editable) editable << c->field;
        CellFormat& f = m_delegate->formats[l];
        f.pattern = NumberPattern(c->pattern);
        f.numeric = !c->pattern.isEmpty();
        // The key field is resolved to a column number here. A rule whose key the model does not
        // have is left out of this layout but stays in the column, so it takes effect once a later
        // field list contains the key.
        for (const GridColumn::RowPattern& r : c->rowPatterns)
            if (const int key = fields.indexOf(r.keyField); key >= 0)
                f.rowRules.push_back({key, r.keyValue, r.pattern, NumberPattern(r.pattern)});
        f.alignRight = f.numeric || c->numeric;
        f.check = c->check;
        f.tickBox = c->tickBox;
        f.listText = c->listText;
    }
    m_model->setCaptions(captions);
    m_model->setEditableFields(editable);
    int visual = 0;
    for (const GridColumn& c : m_columns) {
        const int l = modelColumn(c.field);
        if (l < 0) continue;
        // Columns are placed from left to right. The sections before this position are already
        // settled and a later move does not disturb them; fields without a description end up
        // behind.
        header->moveSection(header->visualIndex(l), visual++);
        // With automatic width the stored width is a share rather than a size in pixels, and
        // fitAutoWidth() below sets the sizes.
        if (!m_autoWidth) header->resizeSection(l, c.width);
    }
    header->setSectionResizeMode(m_autoWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
    applySortIndicator();
    // Must come before fitAutoWidth(), which returns without doing anything while the flag is set.
    m_applying = false;
    fitAutoWidth();
    repaintStrips();
}

void DataGrid::applySortIndicator() {
    // The header shows the sort a model reads its rows in once they are read by it.
    QHeaderView* header = m_view->horizontalHeader();
    // -1 also when the sorted field is missing from the current model. The arrow is then hidden,
    // but m_sortField is kept and the arrow returns with the field.
    const int sorted = m_sortField.isEmpty() ? -1 : modelColumn(m_sortField);
    if (sorted < 0) {
        if (header->isSortIndicatorShown()) header->setSortIndicatorShown(false);
        return;
    }
    if (!header->isSortIndicatorShown()) header->setSortIndicatorShown(true);
    if (header->sortIndicatorSection() != sorted || header->sortIndicatorOrder() != m_sortOrder)
        header->setSortIndicator(sorted, m_sortOrder);
}

void DataGrid::fitAutoWidth() {
    // The m_applying test also stops re-entry: resizing sections can show or hide a scroll bar,
    // which resizes the view and calls this method again.
    if (!m_autoWidth || !m_model || m_applying) return;
    m_applying = true;
    QHeaderView* header = m_view->horizontalHeader();
    int total = 0;
    for (const GridColumn& c : m_columns)
        if (c.visible && modelColumn(c.field) >= 0) total += std::max(1, c.width);
    const int available = m_view->viewport()->width();
    // When the columns need more room than there is, they keep their widths and the view scrolls,
    // unless squeezing is switched on.
    const bool keepWidths = !m_squeezeToFit && total > available;
    int used = 0, remaining = total;
    for (const GridColumn& c : m_columns) {
        const int l = modelColumn(c.field);
        if (!c.visible || l < 0) continue;
        const int share = std::max(1, c.width);
        remaining -= share;
        // The last column takes what rounding left over, so the columns fill the width exactly.
        const int w = keepWidths       ? share
                      : remaining == 0 ? available - used
                                       : available * share / std::max(1, total);
        header->resizeSection(l, std::max(20, w));
        used += w;
    }
    m_applying = false;
    repaintStrips();
}

// Keeps the user's drags and resizes in the column list, so a reload or a saved layout keeps them.
void DataGrid::takeUserLayout() {
    repaintStrips();
    if (m_applying || !m_model) return;
    QHeaderView* header = m_view->horizontalHeader();
    // Columns the model lacks have no place in the header; they sort to the end, and the stable
    // sort keeps their order among themselves.
    std::stable_sort(m_columns.begin(), m_columns.end(), [&](const GridColumn& a, const GridColumn& b) {
        const int la = modelColumn(a.field), lb = modelColumn(b.field);
        const int va = la < 0 ? INT_MAX : header->visualIndex(la);
        const int vb = lb < 0 ? INT_MAX : header->visualIndex(lb);
        return va < vb;
    });
    // Under automatic width the stored widths are proportions, so they are not overwritten with
    // the pixels on screen.
    if (!m_autoWidth)
        for (GridColumn& c : m_columns) {
            const int l = modelColumn(c.field);
            if (l >= 0 && !header->isSectionHidden(l)) c.width = header->sectionSize(l);
        }
    // The reordering has moved the columns away from the indexes the footer lists were built for.
    footerOutdated();
}

void DataGrid::onHeaderClicked(int logical) {
    if (!m_model) return;
    const QString field = m_model->fields().value(logical);
    // Ctrl and a click drop the sorting. With the field cleared, the next plain click on a header
    // starts ascending again.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        m_sortField.clear();
        m_model->clearSort();
        return;
    }
    // The first click on a column sorts ascending, the second descending, the third ascending;
    // changing to another column starts over.
    if (field.compare(m_sortField, Qt::CaseInsensitive) == 0)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    // Set before sortBy(), so that a reset caused by the sort finds the new field and order in
    // applySortIndicator().
    m_sortField = field;
    m_model->sortBy(field, m_sortOrder);
}

void DataGrid::setAutoWidth(bool on) {
    if (m_autoWidth == on) return;
    m_autoWidth = on;
    // Must run before applyColumns(), which from now on applies c.width as pixels and would
    // otherwise bring back the old shares.
    if (!on) {  // the widths the user sees become the ones he resizes from
        QHeaderView* header = m_view->horizontalHeader();
        for (GridColumn& c : m_columns) {
            const int l = modelColumn(c.field);
            if (l >= 0 && !header->isSectionHidden(l)) c.width = header->sectionSize(l);
        }
    }
    applyColumns();
}

void DataGrid::setSqueezeToFit(bool on) {
    if (m_squeezeToFit == on) return;
    m_squeezeToFit = on;
    fitAutoWidth();
}

void DataGrid::setGridFont(const QFont& font) {
    // Each part by itself: under a style sheet a font set on the view does not reach its headers, so
    // the headers would follow the font only when it came before the skin.
    m_view->setFont(font);
    QHeaderView* numbers = m_view->verticalHeader();
    for (QWidget* w : {static_cast<QWidget*>(m_view->horizontalHeader()), static_cast<QWidget*>(numbers),
                       static_cast<QWidget*>(m_bands), static_cast<QWidget*>(m_footer)})
        w->setFont(font);
    // Measured after the font is set. Rows and both strips get the same height, as in the
    // constructor.
    const int height = m_view->fontMetrics().height() + 8;
    numbers->setDefaultSectionSize(height);
    m_bands->setFixedHeight(height);
    m_footer->setFixedHeight(height);
}

bool DataGrid::saveLayout(const QString& path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Starts from an empty file, because QSettings would otherwise merge the new values with what
    // an old one holds.
    QFile::remove(path);
    QSettings ini(path, QSettings::IniFormat);
    QStringList order, widths, visible;
    for (const GridColumn& c : m_columns) {
        // Three lists that run in step: position k of each describes the same column. Orders
        // "a,b", widths "80,120" and flags "1,0" mean that b is hidden and has a width of 120.
        order << c.field;
        widths << QString::number(c.width);
        visible << (c.visible ? QStringLiteral("1") : QStringLiteral("0"));
    }
    ini.beginGroup(QStringLiteral("Columns"));
    ini.setValue(QStringLiteral("Order"), order.join(QLatin1Char(',')));
    ini.setValue(QStringLiteral("Widths"), widths.join(QLatin1Char(',')));
    ini.setValue(QStringLiteral("Visible"), visible.join(QLatin1Char(',')));
    ini.endGroup();
    ini.sync();
    // sync() reports failure only through the status, so a false return is the one sign that the
    // layout was not written.
    return ini.status() == QSettings::NoError && QFileInfo::exists(path);
}

bool DataGrid::loadLayout(const QString& path) {
    if (!QFileInfo::exists(path)) return false;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return false;
    ini.beginGroup(QStringLiteral("Columns"));
    const QStringList order =
        ini.value(QStringLiteral("Order")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList widths = ini.value(QStringLiteral("Widths")).toString().split(QLatin1Char(','));
    const QStringList visible = ini.value(QStringLiteral("Visible")).toString().split(QLatin1Char(','));
    ini.endGroup();
    std::vector<GridColumn> arranged;
    std::vector<bool> taken(m_columns.size(), false);
    for (int k = 0; k < order.size(); ++k) {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            // Fields the file names but the grid does not have are passed over, and taken lets
            // each column be placed only once even if the saved order repeats its name.
            if (taken[i] || m_columns[i].field.compare(order.at(k), Qt::CaseInsensitive) != 0) continue;
            GridColumn c = m_columns[i];
            bool ok = false;
            const int w = widths.value(k).toInt(&ok);
            // A missing, unreadable or non-positive width keeps the column's present one; a
            // missing flag likewise keeps its visibility.
            if (ok && w > 0) c.width = w;
            if (k < visible.size()) c.visible = visible.at(k) != QLatin1String("0");
            arranged.push_back(c);
            taken[i] = true;
        }
    }
    // Columns the file does not know, such as ones added since it was saved, follow at the end in
    // their present order and are not lost.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (!taken[i]) arranged.push_back(m_columns[i]);
    m_columns = std::move(arranged);
    // The loaded widths are meant as pixels. With automatic width left on, fitAutoWidth() would
    // treat them as shares and spread them over the view.
    m_autoWidth = false;
    applyColumns();
    footerOutdated();
    return true;
}

std::vector<DataGrid::ShownColumn> DataGrid::shownColumns() const {
    std::vector<ShownColumn> out;
    QHeaderView* header = m_view->horizontalHeader();
    for (const GridColumn& c : m_columns) {
        const int l = modelColumn(c.field);
        if (!c.visible || l < 0) continue;
        // Takes the width from the header, since under automatic width c.width is only a share and
        // not what the user sees.
        out.push_back({c.field, c.caption, c.pattern, header->sectionSize(l),
                       c.numeric || !c.pattern.isEmpty(), c.band});
    }
    return out;
}

bool DataGrid::exportXlsx(const QString& path, QString* error) const {
    const std::vector<ShownColumn> shown = shownColumns();
    std::vector<int> modelCols;
    XlsxWriter::Table table;
    for (const ShownColumn& c : shown) {
        // Converts pixels to the workbook's character widths at about 7 pixels each, with a
        // minimum of 6: 140 pixels give 20, while 35 would give 5 and is raised to 6.
        table.columns.push_back({c.caption, c.pattern, std::max(6.0, c.width / 7.0), c.band});
        modelCols.push_back(modelColumn(c.field));
    }
    table.rowCount = totalRowCount();
    // This function and the next refer to local variables, so the table must not be used after
    // this method returns.
    table.cell = [&](int row, int col) -> QVariant {
        const int l = modelCols[col];
        const CellFormat* f = m_delegate->formatOf(l);
        const QVariant v = m_model->value(row, l);
        // Tries the row rule before the column pattern, as gridCellText() does, so the workbook
        // follows the same precedence as the screen. It hands over a number, not formatted text.
        if (const RowRule* rule = rowRuleOf(f, m_model, row)) {
            bool ok = isGridNumber(v);
            const double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
            if (ok) return rule->pattern.exportValue(d);
        }
        if (f && f->numeric) {
            bool ok = isGridNumber(v);
            const double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
            if (ok) return f->pattern.exportValue(d);
        }
        // A number column shown as read stays a number in the workbook.
        if (isGridNumber(v) && !(f && f->check)) return v.toDouble();
        return gridCellText(f, v);
    };
    table.cellPattern = [&](int row, int col) -> QString {
        const CellFormat* f = m_delegate->formatOf(modelCols[col]);
        const RowRule* rule = rowRuleOf(f, m_model, row);
        // Empty text where no rule applies to the row; the column's own pattern was already passed
        // with the column.
        return rule ? rule->text : QString();
    };
    bool anyFooter = false;
    for (const ShownColumn& c : shown) {
        // Must come first in the loop: footerText() carries out a pending refresh, and the
        // patterns and values read below would otherwise be those of the rows shown before.
        table.footer << footerText(c.field);
        anyFooter = anyFooter || !table.footer.last().isEmpty();
        size_t i = 0;
        while (i < m_columns.size() && m_columns[i].field.compare(c.field, Qt::CaseInsensitive) != 0) ++i;
        const QString pattern = i < m_footerPatterns.size() ? m_footerPatterns[i] : QString();
        const QVariant sum = i < m_footerValues.size() ? m_footerValues[i] : QVariant();
        // Sums and counts go out as numbers together with their pattern. A column with a fixed
        // text or no footer has an invalid value here, which is passed on unchanged.
        table.footerValues << (isGridNumber(sum)
                                   ? QVariant(NumberPattern(pattern).exportValue(sum.toDouble()))
                                   : sum);
        table.footerPatterns << pattern;
    }
    // With no text in any column the footer is emptied, in place of a list of blank entries.
    if (!anyFooter) table.footer.clear();
    return XlsxWriter::Write(path, table, error);
}

#include "moc_DataGrid.cpp"
