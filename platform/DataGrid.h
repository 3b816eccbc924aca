#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <vector>

#include "platform/GridRowModel.h"

class QFont;
class QTableView;
class QPoint;

// A column as the window designs it.
struct GridColumn {
    enum class Footer { None, Count, Sum, Expr, Text };

    QString field;
    QString caption;
    QString pattern;  // display pattern of numbers (NumberPattern syntax); empty: shown as read
    int width = 80;   // designed width in pixels (also the share of the width in automatic mode)
    bool visible = true;
    bool check = false;     // a 0/1 flag shown as a tick
    bool tickBox = false;   // a flag the user ticks: drawn as a check box, an empty one for 0
    bool listText = false;  // a stored "a,b," list shown without its closing comma
    bool numeric = false;   // a figure: right-aligned (and exported as a number) even without a pattern
    bool editable = false;
    QString band;  // caption of the band above (banded headers); empty: no band
    // Rows that show this column in another pattern: a row whose `keyField` holds `keyValue` (a
    // quantity standing in an amount column, say).
    struct RowPattern {
        QString keyField;
        QString keyValue;
        QString pattern;
    };
    std::vector<RowPattern> rowPatterns;

    Footer footer = Footer::None;
    QString footerPrefix;   // "记录数：", "合计："
    QString footerPattern;  // pattern of a sum; empty: the column's pattern
    QString footerExpr;     // Expr: an aggregate over the listed rows (SQL models)
    QString footerColor;    // a colour name ("red") for the footer's text; empty: the skin's

    // Builders for tidy column tables.
    static GridColumn text(const QString& field, const QString& caption, int width = 80);
    static GridColumn number(const QString& field, const QString& caption, const QString& pattern,
                             int width = 80);
    static GridColumn flag(const QString& field, const QString& caption, int width = 50);
    static GridColumn tick(const QString& field, const QString& caption, int width = 40);
    static GridColumn list(const QString& field, const QString& caption, int width = 80);
    static GridColumn hidden(const QString& field);
    GridColumn& count(const QString& prefix);
    GridColumn& sum(const QString& prefix = {});
    GridColumn& footerText(const QString& text);
    GridColumn& footerIn(const QString& color);
    GridColumn& inBand(const QString& caption);
    GridColumn& canEdit();
};

// The one grid of both programs: a table view over a GridRowModel with designed columns (captions,
// patterns, visibility, bands), a footer row of counts and sums that the model computes, a filter,
// header-click sorting that the model answers (a new ORDER BY for SQL models), multi-selection read
// in row order, in-grid edits passed to a handler, saved layouts and export of what it shows.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    QTableView* view() const;

    // ---- Columns ----
    void setColumns(std::vector<GridColumn> columns);
    // The columns in their shown order (layouts and the user move them).
    const std::vector<GridColumn>& columns() const { return m_columns; }
    const GridColumn* column(const QString& field) const;
    void setColumnVisible(const QString& field, bool visible);
    // Whether the column takes in-grid edits (a setting read again at each activation).
    void setColumnEditable(const QString& field, bool editable);
    bool isColumnVisible(const QString& field) const;
    void setColumnPattern(const QString& field, const QString& pattern);
    void setFooterPattern(const QString& field, const QString& pattern);
    // The rows whose `keyField` holds `keyValue` show the column `field` in `pattern` instead of the
    // column's own, on screen and in the export.
    void setRowPattern(const QString& field, const QString& keyField, const QString& keyValue,
                       const QString& pattern);

    // ---- Rows ----
    // The grid does not own the model.
    void setModel(GridRowModel* model);
    GridRowModel* model() const { return m_model; }
    int rowCount() const;
    // Every row of the list, its total read now if it is still coming (exports, printed lists).
    int totalRowCount() const;
    void setMultiSelect(bool on);
    // A column of row numbers 1, 2, 3 ... on the left, drawn like a header cell; 0 hides it.
    void setRowNumbers(int width);
    int currentRow() const;  // -1 when none
    void setCurrentRow(int row);
    // Moves to the first row whose field equals value; false when none.
    bool locate(const QString& field, const QString& value);
    // The selected rows in row order (the current row when nothing is selected).
    std::vector<int> selectedRows() const;
    // The same rows in the order the user selected them (a Ctrl-click adds after the earlier ones).
    std::vector<int> selectionOrder() const;
    QVariant value(int row, const QString& field) const;
    // A cell as the grid shows it (pattern applied, flags as ticks).
    QString shownText(int row, const QString& field) const;
    void copyCurrentCell() const;

    // ---- Filter and footer ----
    void setFilter(const GridFilter& filter);
    void clearFilter();
    void refreshFooter();
    // The footer of a field, read now if it is still coming.
    QString footerText(const QString& field) const;
    // What the footer shows at this moment: empty while its figure is still coming.
    QString footerShown(const QString& field) const;

    // ---- Layout ----
    // Automatic width: the columns share the grid's width by their designed widths and cannot be
    // resized by hand. Off: they keep their widths and the user drags and resizes them.
    void setAutoWidth(bool on);
    bool autoWidth() const { return m_autoWidth; }
    // Automatic width in a grid narrower than the designed widths: on (the default), the columns narrow
    // to fit; off, they keep their widths and the grid scrolls sideways (a cut name or amount hides what
    // it shows). A wider grid spreads them across its width either way.
    void setSqueezeToFit(bool on);
    // The grid's own font (a larger list font): rows, headers and footer take it, and rows grow to it.
    void setGridFont(const QFont& font);
    // Writes the columns' order, widths and visibility (no filter, no footer) to an ini file.
    bool saveLayout(const QString& path) const;
    // Restores a saved layout: known columns take the file's order, widths and visibility; columns
    // the file does not name keep their place after them. Turns automatic width off.
    bool loadLayout(const QString& path);

    // ---- What the grid shows (export, built-in list reports) ----
    struct ShownColumn {
        QString field;
        QString caption;
        QString pattern;
        int width = 0;
        bool numeric = false;  // right-aligned, exported as a number
        QString band;          // caption of the band above the column; empty: none
    };
    std::vector<ShownColumn> shownColumns() const;  // visible columns in shown order
    // Writes the shown columns, all rows and the footer to a real .xlsx file.
    bool exportXlsx(const QString& path, QString* error = nullptr) const;

signals:
    void rowActivated(int row);  // double click
    void currentRowChanged(int row);
    void menuRequested(const QPoint& globalPos);

private:
    class View;
    class Delegate;
    class Strip;
    friend class Delegate;
    friend class Strip;

    void applyColumns();
    void repaintStrips();
    void footerOutdated();
    void applySortIndicator();
    void fitAutoWidth();
    void takeUserLayout();
    void onHeaderClicked(int logical);
    int modelColumn(const QString& field) const;
    const GridColumn* columnAt(int modelColumn) const;

    View* m_view = nullptr;
    Delegate* m_delegate = nullptr;
    Strip* m_bands = nullptr;
    Strip* m_footer = nullptr;
    GridRowModel* m_model = nullptr;
    std::vector<GridColumn> m_columns;
    std::vector<QString> m_footerTexts;  // by index in m_columns
    // A count's or sum's number and its pattern with the prefix, for the export; null for texts.
    std::vector<QVariant> m_footerValues;
    std::vector<QString> m_footerPatterns;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_autoWidth = true;
    bool m_squeezeToFit = true;
    bool m_applying = false;
    // The model's fields when the columns were last applied: a reload with the same fields keeps the
    // header's sections as they stand, so it needs nothing laid out again.
    QStringList m_appliedFields;
    bool m_footerOutdated = false;
};
