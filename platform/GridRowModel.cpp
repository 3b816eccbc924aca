/*
 * Answers a grid's requests for cells, headers, colours and edits by field name, and supplies a
 * model whose rows live in memory. The memory model leaves its stored rows in place and keeps
 * m_shown, a list of indexes into them in display order, so a cell read goes from grid row through
 * m_shown to the stored row. New rows, a sort or a filter each store their setting, call rebuild()
 * inside a model reset and then emit rowsReloaded. Both sort and filter persist until replaced.
 */
#include "platform/GridRowModel.h"

#include <algorithm>

GridFilter GridFilter::anyOf(const QStringList& fields, const QString& text) {
    GridFilter f;
    // With no condition at all rebuild() lets every row pass, so an empty search text shows the
    // whole list.
    if (text.isEmpty()) return f;
    f.conditions.push_back({fields, text});
    return f;
}

GridFilter GridFilter::anyOf(const QStringList& fields, const QStringList& texts) {
    GridFilter f;
    // Each text becomes its own condition under the default Or join. Empty texts are skipped
    // because every string contains the empty one, and a single such condition would let all rows
    // through.
    for (const QString& text : texts)
        if (!text.isEmpty()) f.conditions.push_back({fields, text});
    return f;
}

GridFilter GridFilter::startsWith(const QString& field, const QString& text) {
    GridFilter f;
    if (!text.isEmpty()) f.conditions.push_back({{field}, text, true});
    return f;
}

int GridRowModel::fieldIndex(const QString& field) const {
    const QStringList all = fields();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The name is looked up again on each call; a loop over rows does better to resolve fieldIndex()
// once, as findRow() does.
QVariant GridRowModel::value(int row, const QString& field) const {
    const int c = fieldIndex(field);
    return c < 0 ? QVariant() : value(row, c);
}

QString GridRowModel::text(int row, const QString& field) const { return value(row, field).toString(); }

// Compares the whole text with case respected, unlike the field name. The result is a row as
// currently listed, so another sort or filter makes it stale.
int GridRowModel::findRow(const QString& field, const QString& v) const {
    const int c = fieldIndex(field);
    if (c < 0) return -1;
    for (int r = 0, n = rowCount(); r < n; ++r)
        if (value(r, c).toString() == v) return r;
    return -1;
}

void GridRowModel::setEditableFields(const QStringList& list) {
    m_editable.clear();
    for (const QString& f : list) m_editable.insert(f.toLower());
}

void GridRowModel::setCaptions(const QHash<QString, QString>& captionByField) {
    m_captions.clear();
    for (auto it = captionByField.begin(); it != captionByField.end(); ++it)
        m_captions.insert(it.key().toLower(), it.value());
    // Without columns the last section would be -1, so it is held at 0.
    headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

int GridRowModel::columnCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : static_cast<int>(fields().size());
}

QVariant GridRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return value(index.row(), index.column());
        case Qt::BackgroundRole:
            if (m_rowColour) {
                const QColor c = m_rowColour(index.row());
                if (c.isValid()) return c;
            }
            return {};
        case Qt::ForegroundRole:
            if (m_textColour) {
                const QStringList all = fields();
                if (index.column() < all.size()) {
                    const QColor c = m_textColour(index.row(), all.at(index.column()));
                    if (c.isValid()) return c;
                }
            }
            return {};
        default:
            return {};
    }
}

QVariant GridRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1 where a grid shows its row numbers.
    if (orientation == Qt::Vertical) return section + 1;
    const QStringList all = fields();
    if (section < 0 || section >= all.size()) return {};
    return m_captions.value(all.at(section).toLower(), all.at(section));
}

Qt::ItemFlags GridRowModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const QStringList all = fields();
    // A cell is editable only when a handler is set and its field is listed; names are compared in
    // lower case, as setEditableFields() stored them.
    if (index.isValid() && m_editHandler && index.column() < all.size() &&
        m_editable.contains(all.at(index.column()).toLower()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridRowModel::setData(const QModelIndex& index, const QVariant& v, int role) {
    // The flags() test also guarantees that m_editHandler is set, since calling an empty
    // std::function throws.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    // The handler usually writes and reloads the model, so the index may be gone afterwards.
    return m_editHandler(index.row(), fields().at(index.column()), v);
}

// ---- MemoryRowModel ----

namespace {
bool lessGridValue(const QVariant& a, const QVariant& b) {
    const bool an =
        a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong;
    const bool bn =
        b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong;
    // Two numbers compare by value, putting 9 before 10; as text, "10" would come first.
    if (an && bn) return a.toDouble() < b.toDouble();
    return a.toString() < b.toString();
}
}  // namespace

MemoryRowModel::MemoryRowModel(const QStringList& fields, std::vector<QVariantList> rows, QObject* parent)
    : GridRowModel(parent), m_fields(fields), m_rows(std::move(rows)) {
    rebuild();
}

void MemoryRowModel::setRows(std::vector<QVariantList> rows) {
    beginResetModel();
    // m_shown still indexes the old rows here, so rebuild() must run before the reset ends and
    // views read again.
    m_rows = std::move(rows);
    rebuild();
    endResetModel();
    emit rowsReloaded();
}

void MemoryRowModel::setValue(int row, const QString& field, const QVariant& value) {
    const int column = fieldIndex(field);
    if (row < 0 || row >= static_cast<int>(m_shown.size()) || column < 0) return;
    // A stored row may be shorter than the field list: writing column 3 of a two-value row first
    // pads it to four. The row keeps its place even if the new value affects the sort or filter,
    // until the next rebuild().
    QVariantList& r = m_rows[m_shown[row]];
    while (r.size() <= column) r.append(QVariant());
    r[column] = value;
    emit dataChanged(index(row, column), index(row, column));
}

QVariant MemoryRowModel::value(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_shown.size()) || column < 0) return {};
    const QVariantList& r = m_rows[m_shown[row]];
    return column < r.size() ? r.at(column) : QVariant();
}

int MemoryRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

void MemoryRowModel::sortBy(const QString& field, Qt::SortOrder order) {
    beginResetModel();
    // An unknown field gives -1, which makes rebuild() skip sorting and leave the stored order;
    // clearSort() relies on this.
    m_sortColumn = fieldIndex(field);
    m_sortOrder = order;
    rebuild();
    endResetModel();
    emit rowsReloaded();
}

void MemoryRowModel::clearSort() { sortBy(QString(), Qt::AscendingOrder); }

void MemoryRowModel::setFilter(const GridFilter& filter) {
    beginResetModel();
    m_filter = filter;
    rebuild();
    endResetModel();
    emit rowsReloaded();
}

void MemoryRowModel::rebuild() {
    struct Test {
        std::vector<int> cols;
        QString text;
        bool prefix;
    };
    std::vector<Test> conditions;
    for (const auto& c : m_filter.conditions) {
        std::vector<int> cols;
        for (const QString& f : c.fields) cols.push_back(fieldIndex(f));
        conditions.push_back({cols, c.text, c.prefix});
    }
    const bool all = m_filter.join == GridFilter::Join::And;
    m_shown.clear();
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        // And starts from true and one miss rejects the row; Or starts from false and one hit
        // accepts it. Either way the outcome is then settled and the loop stops.
        bool pass = conditions.empty() || all;
        for (const Test& t : conditions) {
            bool hit = false;
            for (int col : t.cols) {
                // An unknown field or missing cell reads as empty text, which cannot match a
                // non-empty search.
                const QString v =
                    col >= 0 && col < m_rows[i].size() ? m_rows[i].at(col).toString() : QString();
                hit = hit || (t.prefix ? v.startsWith(t.text, Qt::CaseInsensitive)
                                       : v.contains(t.text, Qt::CaseInsensitive));
            }
            if (all && !hit) {
                pass = false;
                break;
            }
            if (!all && hit) {
                pass = true;
                break;
            }
        }
        if (pass) m_shown.push_back(i);
    }
    if (m_sortColumn >= 0) {
        const int c = m_sortColumn;
        // Equal rows keep their stored order, as m_shown was filled in ascending index order.
        // Descending swaps the operands instead of negating the result, so equal values still
        // compare as not less, which the sort requires.
        std::stable_sort(m_shown.begin(), m_shown.end(), [&](int a, int b) {
            const QVariant va = c < m_rows[a].size() ? m_rows[a].at(c) : QVariant();
            const QVariant vb = c < m_rows[b].size() ? m_rows[b].at(c) : QVariant();
            return m_sortOrder == Qt::AscendingOrder ? lessGridValue(va, vb) : lessGridValue(vb, va);
        });
    }
}

std::vector<QVariant> MemoryRowModel::aggregates(const std::vector<GridAggregate>& requests) const {
    std::vector<QVariant> out;
    for (const GridAggregate& a : requests) {
        if (a.kind == GridAggregate::Kind::Count) {
            out.push_back(static_cast<int>(m_shown.size()));
        } else if (a.kind == GridAggregate::Kind::Sum) {
            const int c = fieldIndex(a.field);
            double sum = 0;
            // Sums just the rows passing the filter. Text that is not a number adds 0, and an
            // unknown field gives a sum of 0.
            for (int i : m_shown)
                if (c >= 0 && c < m_rows[i].size()) sum += m_rows[i].at(c).toDouble();
            out.push_back(sum);
        } else {
            // The invalid value holds the request's place, so results stay aligned with requests.
            out.push_back(QVariant());  // expressions need SQL
        }
    }
    return out;
}

#include "moc_GridRowModel.cpp"
