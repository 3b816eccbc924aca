#include "kit/SqlRowModel.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/state/CommRoutines.h"

namespace {
// Calls visit(i, c) for each character of the statement outside quoted texts until it returns false:
// the statement scanners below skip literals the same way.
template <typename Visit>
void walkOutsideQuotes(const QString& sql, Visit visit) {
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (!visit(i, c)) {
            return;
        }
    }
}

// Whether a word starts at i (case aside): at the beginning or after white space.
bool wordAt(const QString& sql, int i, QLatin1String word) {
    return (i == 0 || sql.at(i - 1).isSpace()) &&
           QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Whether a clause is a plain ORDER BY of columns, which a count or a header sort may drop.
bool isOrderOnly(QStringView clause) {
    static const QRegularExpression orderOnly(QStringLiteral("^order\\s+by\\s+[A-Za-z0-9_.,\\s]+$"),
                                              QRegularExpression::CaseInsensitiveOption);
    return orderOnly.match(clause).hasMatch();
}

// The statement without its own trailing ORDER BY (outside brackets and quotes), so counts and sums
// do not sort and a header sort replaces the order. Unchanged when the order is not the last clause.
QString withoutOrder(const QString& sql) {
    int depth = 0, lastOrder = -1;
    walkOutsideQuotes(sql, [&](int i, QChar c) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && wordAt(sql, i, QLatin1String("order")))
            lastOrder = i;
        return true;
    });
    if (lastOrder < 0) return sql;
    const QString tail = sql.mid(lastOrder);
    if (!isOrderOnly(tail)) return sql;
    static const QRegularExpression limit(QStringLiteral("\\b(limit|offset)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return limit.match(tail).hasMatch() ? sql : sql.left(lastOrder);
}

// The statement without its page cut and the inner order just before it (only a plain column list is
// taken away; anything else stays as written).
QString withoutCut(const QString& sql) {
    const int cut = sql.indexOf(SqlRowModel::kPageCut);
    if (cut < 0) return sql;
    QString out = sql;
    out.remove(cut, SqlRowModel::kPageCut.size());
    const int order = out.lastIndexOf(QLatin1String("order"), cut, Qt::CaseInsensitive);
    if (order >= 0 && isOrderOnly(QStringView(out).mid(order, cut - order))) out.remove(order, cut - order);
    return out;
}

// The inner rows of a statement with a page cut: the bracketed statement the cut stands in, without the
// cut and its order (the whole statement when the cut stands outside any bracket).
QString innerOfCut(const QString& sql) {
    const int cut = sql.indexOf(SqlRowModel::kPageCut);
    int depth = 0;
    bool quoted = false;
    for (int i = cut - 1; i >= 0; --i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted) continue;
        if (c == QLatin1Char(')')) ++depth;
        if (c == QLatin1Char('(') && depth-- == 0)
            return withoutCut(sql.mid(i + 1, cut + SqlRowModel::kPageCut.size() - i - 1));
    }
    return withoutCut(sql);
}

// Where a statement with a page cut can take its true count along with its first page: the brackets
// around the cut (`open`, `close`), the inner rows' alias after them and the outer select's own FROM.
struct CutFrame {
    int open = -1, close = -1, from = -1;
    QString alias;
};

std::optional<CutFrame> cutFrame(const QString& sql) {
    const int cut = sql.indexOf(SqlRowModel::kPageCut);
    if (cut < 0) return std::nullopt;
    CutFrame f;
    std::vector<int> opened;
    walkOutsideQuotes(sql, [&](int i, QChar c) {
        if (c == QLatin1Char('(')) {
            opened.push_back(i);
        } else if (c == QLatin1Char(')') && !opened.empty()) {
            if (opened.back() == f.open) f.close = i;
            opened.pop_back();
        } else if (i == cut && !opened.empty()) {
            f.open = opened.back();
        } else if (opened.empty() && f.from < 0 && wordAt(sql, i, QLatin1String("from "))) {
            f.from = i;
        }
        return f.close < 0;
    });
    if (f.open < 0 || f.close < 0 || f.from < 0 || f.from > f.open) return std::nullopt;
    static const QRegularExpression alias(QStringLiteral("^\\s+(?:as\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = alias.match(QStringView(sql).mid(f.close + 1));
    if (!m.hasMatch()) return std::nullopt;
    f.alias = m.captured(1);
    return f;
}

// Inner rows whose own order names only columns they give ("SELECT a.id AS vm_id, a.g_cgpl AS vm_cgpl
// ... order by vm_cgpl desc, vm_id"): the rows without that order, and the order, which then sorts them
// outside their brackets as well. Nothing where a term names anything else.
std::optional<std::pair<QString, QString>> ownOrder(const QString& inner) {
    static const QRegularExpression selectStart(QStringLiteral("^\\s*select\\s"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (!selectStart.match(inner).hasMatch()) return std::nullopt;
    int depth = 0, from = -1, order = -1;
    QList<int> commas;
    walkOutsideQuotes(inner, [&](int i, QChar c) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && from < 0 && c == QLatin1Char(','))
            commas << i;
        else if (depth == 0 && from < 0 && wordAt(inner, i, QLatin1String("from ")))
            from = i;
        else if (depth == 0 && wordAt(inner, i, QLatin1String("order")))
            order = i;
        return true;
    });
    if (from < 0 || order < from) return std::nullopt;
    static const QRegularExpression terms(
        QStringLiteral("^order\\s+by\\s+(\\w+(\\s+(asc|desc))?(\\s*,\\s*\\w+(\\s+(asc|desc))?)*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString clause = inner.mid(order).trimmed();
    const QRegularExpressionMatch m = terms.match(clause);
    if (!m.hasMatch()) return std::nullopt;
    // The names the inner rows give: an alias, else a plain column (with or without its table).
    static const QRegularExpression named(QStringLiteral("(?:\\sas\\s+(\\w+)|^\\s*(?:\\w+\\.)?(\\w+))\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    int start = static_cast<int>(selectStart.match(inner).capturedEnd());
    commas << from;
    for (int end : commas) {
        const QRegularExpressionMatch n = named.match(QStringView(inner).mid(start, end - start));
        if (n.hasMatch()) names << (n.captured(1).isEmpty() ? n.captured(2) : n.captured(1)).toLower();
        start = end + 1;
    }
    for (const QString& term : m.captured(1).split(QLatin1Char(','))) {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QString name = term.trimmed().section(space, 0, 0).toLower();
        if (!names.contains(name)) return std::nullopt;
    }
    return std::pair{inner.left(order), clause};
}

// The first page of a statement with a page cut, with the inner rows' count as a trailing column
// vm_total; empty where the statement has no frame for it.
QString cutPageCountedSql(const QString& cutSql, int pageSize) {
    const std::optional<CutFrame> f = cutFrame(cutSql);
    if (!f) return {};
    // The inner rows are counted as they are cut to the page, and the outer select carries that count.
    QString inner = cutSql.mid(f->open + 1, f->close - f->open - 1);
    inner.remove(SqlRowModel::kPageCut);
    QString head, page;
    static const QRegularExpression plainSelect(QStringLiteral("^\\s*select\\s"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto order = plainSelect.match(cutSql).hasMatch() ? ownOrder(inner) : std::nullopt;
    if (order) {
        // Kept once and read twice, counted and cut to the page by a sort that keeps only the page's
        // rows: cheaper than a window count, which copies every sorted row once more.
        head = QStringLiteral("WITH vm_rows AS MATERIALIZED (%1) ").arg(order->first);
        page = QStringLiteral(
                   "SELECT vm_rows.*, (SELECT COUNT(*) FROM vm_rows) AS vm_total FROM vm_rows %1 "
                   "LIMIT %2 OFFSET 0")
                   .arg(order->second)
                   .arg(pageSize);
    } else {
        page = QStringLiteral("SELECT vm_q.*, COUNT(*) OVER () AS vm_total FROM (%1) vm_q LIMIT %2 OFFSET 0")
                   .arg(inner)
                   .arg(pageSize);
    }
    return head + cutSql.left(f->from) + QStringLiteral(", ") + f->alias + QStringLiteral(".vm_total ") +
           cutSql.mid(f->from, f->open + 1 - f->from) + page + cutSql.mid(f->close);
}
}  // namespace

SqlRowModel::SqlRowModel(QObject* parent) : GridRowModel(parent) {}

void SqlRowModel::setStatement(const QString& sql, const DBO::Params& params) {
    m_sql = withoutCut(sql);
    m_cutSql = sql.contains(kPageCut) ? sql : QString();
    m_plainSql = sql;
    m_params = params;
    m_totalsSql.clear();
    m_totalsParams.clear();
    m_sortField.clear();
}

void SqlRowModel::setQuery(const QString& sql, const DBO::Params& params) {
    setStatement(sql, params);
    close();
}

void SqlRowModel::open(const QString& sql, const DBO::Params& params) {
    setStatement(sql, params);
    reload();
}

void SqlRowModel::reread(const QString& sql, const DBO::Params& params) {
    if (!m_open || m_gridMode || !m_filter.isEmpty() || !m_sortField.isEmpty()) {
        open(sql, params);
        return;
    }
    setStatement(sql, params);
    DBO::Rows rows = DBO::OpenSelectSql(m_sql, m_params);
    ++m_statements;
    m_rowsRead += rows.count();
    m_footerValues.reset();
    m_countPending = false;
    ++m_countGeneration;
    if (rows.fields != m_fields) {
        beginResetModel();
        m_fields = rows.fields;
        m_rows = std::move(rows.data);
        m_total = static_cast<int>(m_rows.size());
        endResetModel();
        emit rowsReloaded();
        return;
    }
    const int before = static_cast<int>(m_rows.size()), after = rows.count();
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows.resize(after);
        m_total = after;
        endRemoveRows();
    }
    // Only rows whose values changed are told: the views measure their headers again on any change.
    const int kept = std::min(before, after);
    int first = -1, last = -1;
    for (int r = 0; r < kept; ++r) {
        if (m_rows[r] == rows.data[r]) continue;
        m_rows[r] = std::move(rows.data[r]);
        if (first < 0) first = r;
        last = r;
    }
    if (first >= 0) emit dataChanged(index(first, 0), index(last, static_cast<int>(m_fields.size()) - 1));
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        for (int r = before; r < after; ++r) m_rows.push_back(std::move(rows.data[r]));
        m_total = after;
        endInsertRows();
    }
    emit rowsReloaded();
}

void SqlRowModel::close() {
    // Closed already: the views have nothing new to show (an opening closes and sets its statement).
    if (!m_open && m_total == 0 && m_rows.empty() && m_pages.empty()) return;
    beginResetModel();
    m_footerValues.reset();
    m_countPending = false;
    ++m_countGeneration;
    m_open = false;
    m_rows.clear();
    m_pages.clear();
    m_total = 0;
    endResetModel();
    emit rowsReloaded();
}

void SqlRowModel::open() { reload(); }

void SqlRowModel::setGridMode(bool on, int pageSize) {
    m_gridMode = on;
    m_pageSize = std::max(1, pageSize);
    if (m_open) reload();
}

void SqlRowModel::setSortExpression(const QString& field, const QString& expr) {
    m_sortExpr.insert(field.toLower(), expr);
}

SqlRowModel::Statement SqlRowModel::wrapped(const QString& select, bool withOrder) const {
    // The statement keeps its own order only where that order is the one shown. Counts and sums of a
    // statement with a page cut read its inner rows alone: outside them it only looks values up.
    const bool totals = !withOrder && m_filter.isEmpty() && !m_totalsSql.isEmpty();
    const QString base = totals ? m_totalsSql
                         : !withOrder && m_filter.isEmpty() && !m_cutSql.isEmpty()
                             ? innerOfCut(m_cutSql)
                             : (withOrder && m_sortField.isEmpty() ? m_sql : withoutOrder(m_sql));
    Statement s{QStringLiteral("SELECT %1 FROM (%2) q").arg(select, base),
                totals ? m_totalsParams : m_params};
    if (!m_filter.isEmpty()) {
        QStringList terms;
        for (const auto& c : m_filter.conditions) {
            QStringList any;
            for (const QString& field : c.fields) {
                any << DBO::Dialect::ContainsCI(
                    DBO::Dialect::CastText(QStringLiteral("q.") + DBO::CheckedIdentifier(field)));
                s.params << (c.prefix ? DBO::Dialect::PrefixParam(c.text)
                                      : DBO::Dialect::ContainsParam(c.text));
            }
            terms << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
        s.sql += QStringLiteral(" WHERE ") + terms.join(m_filter.join == GridFilter::Join::And
                                                            ? QStringLiteral(" AND ")
                                                            : QStringLiteral(" OR "));
    }
    if (withOrder && !m_sortField.isEmpty()) {
        const QString dir = m_sortOrder == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString();
        const QString expr = m_sortExpr.value(m_sortField.toLower(),
                                              QStringLiteral("q.") + DBO::CheckedIdentifier(m_sortField));
        s.sql += QStringLiteral(" ORDER BY ") + expr + dir;
        // Equal sort values keep one order, so pages never repeat or skip a row.
        if (fieldIndex(m_keyField) >= 0 && m_keyField.compare(m_sortField, Qt::CaseInsensitive) != 0)
            s.sql += QStringLiteral(", q.") + DBO::CheckedIdentifier(m_keyField) + dir;
    }
    return s;
}

void SqlRowModel::reload(bool recount) {
    beginResetModel();
    m_rows.clear();
    m_pages.clear();
    if (recount) {
        m_footerValues.reset();
        m_countPending = false;
        ++m_countGeneration;
    }
    const bool plain = m_filter.isEmpty() && m_sortField.isEmpty();
    Statement s = plain ? Statement{m_sql, m_params} : wrapped(QStringLiteral("q.*"), true);
    if (m_gridMode) s = page(0);
    const int knownTotal = m_total;
    DBO::Rows rows;
    const bool counted = m_gridMode && recount && m_countWithFirstPage && readFirstPageWithCount(rows);
    if (!counted) rows = DBO::OpenSelectSql(s.sql, s.params);
    ++m_statements;
    m_fields = rows.fields;
    m_total = counted ? m_total : rows.count();
    m_rowsRead += rows.count();
    if (m_gridMode) {
        m_pages[0] = std::move(rows.data);
        if (!recount) {
            m_total = knownTotal;
        } else if (!counted && m_total == m_pageSize) {
            // The first page shows now; the true count and the footer's values follow in one pass
            // once the event loop turns (or at once where someone needs them).
            m_countPending = true;
            const int generation = ++m_countGeneration;
            QTimer::singleShot(0, this, [this, generation] {
                if (generation == m_countGeneration) countRows();
            });
        }
    } else {
        m_rows = std::move(rows.data);
    }
    m_open = true;
    endResetModel();
    if (recount) emit rowsReloaded();  // a new order changes no footer value
}

bool SqlRowModel::readCutPageWithCount(DBO::Rows& rows) {
    // Only the count rides along: sums over the inner rows are read by themselves.
    for (const GridAggregate& a : m_footerRequests)
        if (a.kind != GridAggregate::Kind::Count) return false;
    // Made once per statement and page size: a picker reopens the same list again and again.
    if (m_countedFrom != m_cutSql || m_countedPageSize != m_pageSize) {
        m_countedFrom = m_cutSql;
        m_countedPageSize = m_pageSize;
        m_countedSql = cutPageCountedSql(m_cutSql, m_pageSize);
    }
    if (m_countedSql.isEmpty()) return false;
    rows = DBO::OpenSelectSql(m_countedSql, m_params);
    const int own = static_cast<int>(rows.fields.size()) - 1;
    m_total = rows.isEmpty() ? 0 : rows.data[0].value(own).toInt();
    if (!m_footerRequests.empty()) m_footerValues = std::vector<QVariant>(m_footerRequests.size(), m_total);
    rows.fields = rows.fields.mid(0, own);
    for (QVariantList& r : rows.data) r.resize(own);
    return true;
}

bool SqlRowModel::readFirstPageWithCount(DBO::Rows& rows) {
    // The first page is read where the statement cuts it (see page()).
    if (!m_cutSql.isEmpty() && m_filter.isEmpty() && m_sortField.isEmpty()) return readCutPageWithCount(rows);
    std::vector<GridAggregate> sums;
    for (const GridAggregate& a : m_footerRequests) {
        if (a.kind == GridAggregate::Kind::Expr) return false;  // an aggregate of its own, not a window
        if (a.kind == GridAggregate::Kind::Sum) sums.push_back(a);
    }
    QStringList select{QStringLiteral("q.*"), QStringLiteral("COUNT(*) OVER ()")};
    for (const GridAggregate& a : sums)
        select << QStringLiteral("COALESCE(SUM(q.%1) OVER (), 0)").arg(DBO::CheckedIdentifier(a.field));
    Statement s = wrapped(select.join(QStringLiteral(", ")), true);
    s.sql += QStringLiteral(" LIMIT %1 OFFSET 0").arg(m_pageSize);
    rows = DBO::OpenSelectSql(s.sql, s.params);
    // The window columns trail every row; they leave the rows the grid sees.
    const int extra = static_cast<int>(select.size()) - 1;
    const int own = static_cast<int>(rows.fields.size()) - extra;
    std::vector<QVariant> values;
    m_total = rows.isEmpty() ? 0 : rows.data[0].value(own).toInt();
    int next = own + 1;
    for (const GridAggregate& a : m_footerRequests)
        values.push_back(a.kind == GridAggregate::Kind::Count
                             ? QVariant(m_total)
                             : (rows.isEmpty() ? QVariant(0) : rows.data[0].value(next++)));
    if (!m_footerRequests.empty()) m_footerValues = std::move(values);
    rows.fields = rows.fields.mid(0, own);
    for (QVariantList& r : rows.data) r.resize(own);
    return true;
}

void SqlRowModel::countRows(bool tellFooter) const {
    if (!m_countPending) return;
    m_countPending = false;
    // A footer count is the total itself, so only the other values join the count.
    std::vector<GridAggregate> sums;
    for (const GridAggregate& a : m_footerRequests)
        if (a.kind != GridAggregate::Kind::Count) sums.push_back(a);
    const Statement count = wrapped(
        (QStringList{QStringLiteral("COUNT(*)")} + aggregateTerms(sums)).join(QStringLiteral(", ")), false);
    const DBO::Rows counted = DBO::OpenSelectSql(count.sql, count.params);
    ++m_statements;
    const int total = counted.isEmpty() ? 0 : counted.data[0].value(0).toInt();
    if (!m_footerRequests.empty() && !counted.isEmpty()) {
        std::vector<QVariant> values;
        int next = 1;
        for (const GridAggregate& a : m_footerRequests)
            values.push_back(a.kind == GridAggregate::Kind::Count ? QVariant(total)
                                                                  : counted.data[0].value(next++));
        m_footerValues = std::move(values);
    }
    auto* self = const_cast<SqlRowModel*>(this);
    if (total > m_total) {
        self->beginInsertRows({}, m_total, total - 1);
        m_total = total;
        self->endInsertRows();
    }
    if (tellFooter) emit self->rowsReloaded();  // the footer shows what it was still waiting for
}

int SqlRowModel::totalRowCount() const {
    countRows();
    return m_total;
}

SqlRowModel::Statement SqlRowModel::page(int offset) const {
    const QString limit = QStringLiteral(" LIMIT %1 OFFSET %2").arg(m_pageSize).arg(offset);
    if (!m_cutSql.isEmpty() && m_filter.isEmpty() && m_sortField.isEmpty()) {
        QString sql = m_cutSql;
        return {sql.replace(kPageCut, limit), m_params};
    }
    Statement s = wrapped(QStringLiteral("q.*"), true);
    s.sql += limit;
    return s;
}

const QVariantList* SqlRowModel::rowAt(int row) const {
    if (row < 0 || row >= m_total) return nullptr;
    if (!m_gridMode) return &m_rows[row];
    const int page = row / m_pageSize;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        const Statement s = this->page(page * m_pageSize);
        it = m_pages.emplace(page, DBO::OpenSelectSql(s.sql, s.params).data).first;
        ++m_statements;
        m_rowsRead += static_cast<int>(it->second.size());
    }
    const int inPage = row % m_pageSize;
    return inPage < static_cast<int>(it->second.size()) ? &it->second[inPage] : nullptr;
}

QVariant SqlRowModel::value(int row, int column) const {
    const QVariantList* r = rowAt(row);
    return r && column >= 0 && column < r->size() ? r->at(column) : QVariant();
}

int SqlRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_total; }

void SqlRowModel::sortBy(const QString& field, Qt::SortOrder order) {
    const QString own = m_sortedStatement ? m_sortedStatement(field, order) : QString();
    const QString expr = own.isEmpty() && m_statementSort ? m_statementSort(field) : QString();
    if (!own.isEmpty()) {
        m_sql = own;
        m_cutSql.clear();
        m_sortField.clear();
        if (m_open) reload(false);
        return;
    }
    if (!expr.isEmpty()) {
        // The statement as set, whatever another sort made of it. Statements spell the keyword either
        // way ("ORDER BY", "order by").
        const QString plain = withoutCut(m_plainSql);
        const int at = plain.lastIndexOf(QStringLiteral("order"), -1, Qt::CaseInsensitive);
        const QString head = at >= 0 ? plain.left(at) : plain + QLatin1Char(' ');
        const QString dir = order == Qt::DescendingOrder ? QStringLiteral(" desc") : QString();
        m_sql = head + QStringLiteral("order by ") + expr + dir;
        // Equal sort values keep one order, so the pages of a long list never repeat or skip a row.
        const QString key = field.compare(m_keyField, Qt::CaseInsensitive) == 0 || fieldIndex(m_keyField) < 0
                                ? QString()
                                : m_statementSort(m_keyField);
        if (!key.isEmpty() && key != expr) m_sql += QStringLiteral(", ") + key + dir;
        m_cutSql.clear();  // its inner order is not the new one
        m_sortField.clear();
        if (m_open) reload(false);
        return;
    }
    m_sortField = field;
    m_sortOrder = order;
    if (m_open) reload(false);
}

void SqlRowModel::clearSort() {
    m_sortField.clear();
    // A cleared header sort shows the list in its own order again, not the last one chosen.
    m_sql = withoutCut(m_plainSql);
    m_cutSql = m_plainSql.contains(kPageCut) ? m_plainSql : QString();
    if (m_open) reload(false);
}

void SqlRowModel::setFilter(const GridFilter& filter) {
    m_filter = filter;
    if (m_open) reload();
}

QStringList SqlRowModel::aggregateTerms(const std::vector<GridAggregate>& requests) {
    QStringList terms;
    for (const GridAggregate& a : requests) {
        switch (a.kind) {
            case GridAggregate::Kind::Count:
                terms << QStringLiteral("COUNT(*)");
                break;
            case GridAggregate::Kind::Sum:
                terms << QStringLiteral("COALESCE(SUM(q.%1), 0)").arg(DBO::CheckedIdentifier(a.field));
                break;
            case GridAggregate::Kind::Expr:
                terms << a.expr;
                break;
        }
    }
    return terms;
}

namespace {
bool sameRequests(const std::vector<GridAggregate>& a, const std::vector<GridAggregate>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const GridAggregate& x, const GridAggregate& y) {
                          return x.kind == y.kind && x.field == y.field && x.expr == y.expr;
                      });
}
}  // namespace

namespace {
// A column's sum as the database gives it: nulls left out, whole numbers stay whole, 0 for none.
QVariant sumOfColumn(const std::vector<QVariantList>& rows, int column, const QString& field) {
    if (column < 0) throw DbError(QStringLiteral("no column %1 to sum").arg(field));
    double sum = 0;
    qlonglong whole = 0;
    bool allWhole = true;
    for (const QVariantList& row : rows) {
        const QVariant& v = row.at(column);
        if (v.isNull()) continue;
        const int type = v.metaType().id();
        const bool isWhole = type == QMetaType::Int || type == QMetaType::LongLong ||
                             type == QMetaType::UInt || type == QMetaType::ULongLong;
        allWhole = allWhole && isWhole;
        if (isWhole) whole += v.toLongLong();
        sum += v.toDouble();
    }
    return allWhole ? QVariant(whole) : QVariant(sum);
}
}  // namespace

std::vector<QVariant> SqlRowModel::aggregates(const std::vector<GridAggregate>& requests) const {
    if (!sameRequests(requests, m_footerRequests)) {
        m_footerRequests = requests;
        m_footerValues.reset();
    }
    std::vector<QVariant> out(requests.size());
    if (!m_open || requests.empty()) return out;
    countRows(false);  // the footer asking has its values with the count
    if (m_footerValues) return *m_footerValues;
    // Counts alone are the total the model knows already.
    if (std::all_of(requests.begin(), requests.end(),
                    [](const GridAggregate& a) { return a.kind == GridAggregate::Kind::Count; })) {
        out.assign(requests.size(), QVariant(m_total));
        m_footerValues = out;
        return out;
    }
    // Every row read already (no pages, or a first page shorter than a page): counts and sums come from
    // them, without reading the whole statement a second time.
    const auto* held = !m_gridMode ? &m_rows : nullptr;
    if (m_gridMode && m_total < m_pageSize) {
        const auto first = m_pages.find(0);
        if (first != m_pages.end() && static_cast<int>(first->second.size()) == m_total)
            held = &first->second;
    }
    const bool sumsHeld = std::all_of(requests.begin(), requests.end(), [this](const GridAggregate& a) {
        return a.kind == GridAggregate::Kind::Count ||
               (a.kind == GridAggregate::Kind::Sum && (!m_gridMode || fieldIndex(a.field) >= 0));
    });
    if (held && sumsHeld) {
        for (size_t i = 0; i < requests.size(); ++i)
            out[i] = requests[i].kind == GridAggregate::Kind::Count
                         ? QVariant(m_total)
                         : sumOfColumn(*held, fieldIndex(requests[i].field), requests[i].field);
        m_footerValues = out;
        return out;
    }
    const Statement s = wrapped(aggregateTerms(requests).join(QStringLiteral(", ")), false);
    const DBO::Rows rows = DBO::OpenSelectSql(s.sql, s.params);
    ++m_statements;
    if (rows.isEmpty()) return out;
    for (size_t i = 0; i < requests.size(); ++i) out[i] = rows.data[0].value(static_cast<int>(i));
    m_footerValues = out;
    return out;
}

DBO::Rows SqlRowModel::allRows() const {
    if (!m_open) return {};
    const Statement s = wrapped(QStringLiteral("q.*"), true);
    ++m_statements;
    return DBO::OpenSelectSql(s.sql, s.params);
}

int SqlRowModel::findRow(const QString& field, const QString& v) const {
    if (!m_open || fieldIndex(field) < 0) return -1;
    if (!m_gridMode) return GridRowModel::findRow(field, v);
    countRows();  // the row found may lie past the first page
    // One column of every row in the shown order, instead of reading every page.
    const Statement s = wrapped(QStringLiteral("q.") + DBO::CheckedIdentifier(field), true);
    const DBO::Rows rows = DBO::OpenSelectSql(s.sql, s.params);
    ++m_statements;
    for (int r = 0; r < rows.count(); ++r)
        if (rows.data[r].value(0).toString() == v) return r;
    return -1;
}

#include "moc_SqlRowModel.cpp"
