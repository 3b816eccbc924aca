#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

// The grid's filter: "contains" conditions joined by OR or AND. A condition holds when any of its
// fields contains its text (or begins with it, for a prefix condition). Texts are taken literally
// (no wildcards); letter case is ignored.
struct GridFilter {
    enum class Join { Or, And };
    struct Condition {
        QStringList fields;
        QString text;
        bool prefix = false;
    };
    Join join = Join::Or;
    std::vector<Condition> conditions;

    bool isEmpty() const { return conditions.empty(); }
    // Adds "any of the fields contains the text", unless the text is empty (a search dialog's field).
    void addContains(QStringList fields, const QString& text) {
        if (!text.isEmpty()) conditions.push_back({std::move(fields), text});
    }
    // Every field that contains `text`, joined by OR (the quick search of a list).
    static GridFilter anyOf(const QStringList& fields, const QString& text);
    // Every field that contains any of the texts (a search text in each form it may be stored in).
    static GridFilter anyOf(const QStringList& fields, const QStringList& texts);
    // The field begins with `text` (a class and its sub-classes by their code).
    static GridFilter startsWith(const QString& field, const QString& text);
};

// One footer value: the row count, the sum of a field, or (SQL models) an aggregate expression.
struct GridAggregate {
    enum class Kind { Count, Sum, Expr };
    Kind kind = Kind::Count;
    QString field;  // Sum
    QString expr;   // Expr: an aggregate over the listed rows written in code, e.g. "sum(case ...)"
};

// The rows a DataGrid shows. Values stay typed (numbers as numbers); the grid formats them.
// Sorting, filtering and footer values belong to the model, so a model over SQL can answer them
// with statements instead of walking its rows.
class GridRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual QStringList fields() const = 0;
    int fieldIndex(const QString& field) const;  // -1 when absent; letter case ignored
    // The typed value of a cell (NULL as an invalid QVariant).
    virtual QVariant value(int row, int column) const = 0;
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;

    // Re-orders the rows by a field; clearSort returns to the statement's own order.
    virtual void sortBy(const QString& field, Qt::SortOrder order) = 0;
    virtual void clearSort() = 0;
    virtual void setFilter(const GridFilter& filter) = 0;
    virtual const GridFilter& filter() const = 0;
    // Footer values over the rows that pass the filter, one per request.
    virtual std::vector<QVariant> aggregates(const std::vector<GridAggregate>& requests) const = 0;
    // Every row the list holds: rowCount() once the model knows its total, which a model reading
    // pages may learn after its first page shows; this reads it now.
    virtual int totalRowCount() const { return rowCount(); }
    // The first row whose field equals `value` (as text), -1 when none.
    virtual int findRow(const QString& field, const QString& value) const;

    // In-grid edits: the handler decides (and usually writes and reloads); false refuses the value.
    using EditHandler = std::function<bool(int row, const QString& field, const QVariant& value)>;
    void setEditHandler(EditHandler handler) { m_editHandler = std::move(handler); }
    void setEditableFields(const QStringList& fields);
    // Header captions by field (fields without one show their name).
    void setCaptions(const QHash<QString, QString>& captionByField);
    // Row colouring: an invalid colour leaves the row as the style paints it.
    void setRowColour(std::function<QColor(int row)> colour) { m_rowColour = std::move(colour); }
    // Text colouring of single cells (an amount owed in red); an invalid colour leaves the cell's text as
    // the style paints it.
    void setTextColour(std::function<QColor(int row, const QString& field)> colour) {
        m_textColour = std::move(colour);
    }

    // QAbstractItemModel
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The rows changed (a reload, a sort, a filter): footers are recomputed.
    void rowsReloaded();

private:
    EditHandler m_editHandler;
    QSet<QString> m_editable;  // lower-cased field names
    QHash<QString, QString> m_captions;
    std::function<QColor(int)> m_rowColour;
    std::function<QColor(int, const QString&)> m_textColour;
};

// Rows held in memory (small lists that do not come from SQL).
class MemoryRowModel : public GridRowModel {
    Q_OBJECT
public:
    MemoryRowModel(const QStringList& fields, std::vector<QVariantList> rows, QObject* parent = nullptr);

    void setRows(std::vector<QVariantList> rows);
    // Changes one cell of a shown row in place (a tick the window keeps for itself).
    void setValue(int row, const QString& field, const QVariant& value);

    QStringList fields() const override { return m_fields; }
    using GridRowModel::value;  // value(row, field) too
    QVariant value(int row, int column) const override;
    void sortBy(const QString& field, Qt::SortOrder order) override;
    void clearSort() override;
    void setFilter(const GridFilter& filter) override;
    const GridFilter& filter() const override { return m_filter; }
    std::vector<QVariant> aggregates(const std::vector<GridAggregate>& requests) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

private:
    void rebuild();

    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    std::vector<int> m_shown;  // indexes into m_rows, filtered and sorted
    GridFilter m_filter;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
