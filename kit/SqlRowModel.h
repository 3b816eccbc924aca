#pragma once
#include <QHash>
#include <functional>
#include <map>
#include <optional>

#include "core/database/DBO.h"
#include "platform/GridRowModel.h"

// The rows of a grid read by one SQL statement. Sorting, the grid's filter and the footer values
// are statements over that statement ("select ... from (statement) q"), so they cover every row
// and never walk the model. In grid mode the rows are read a page at a time as they are shown; the
// first page shows at once and the true total (with the footer's values) follows when the event loop
// turns, or at once when the footer, a search or countNow() needs it.
class SqlRowModel : public GridRowModel {
    Q_OBJECT
public:
    explicit SqlRowModel(QObject* parent = nullptr);

    // Where a statement's own page cut goes: a statement that looks values up per row (names of the
    // goods of a total) puts it right after the order of its inner rows, inside their brackets, so a
    // grid-mode page cuts the rows there and the lookups outside run for that page alone. Counts and
    // unfiltered sums read the inner rows alone (so a footer may sum inner columns only); filters,
    // header sorts and whole-list reads take the whole statement without the cut and that order.
    static inline const QString kPageCut = QStringLiteral("/*page*/");

    // Sets the statement and its bound values, clears the sort and closes; open() reads.
    void setQuery(const QString& sql, const DBO::Params& params = {});
    // The statement as every read but a cut page sees it (without kPageCut and the order before it).
    const QString& sql() const { return m_sql; }
    const DBO::Params& params() const { return m_params; }
    // Reads the rows again with the statement, sort and filter in force (a refresh).
    void open();
    // setQuery and open() in one: the views see one reset, not an empty list first.
    void open(const QString& sql, const DBO::Params& params);
    // The same for a list read again that usually keeps its fields (a document's lines after each
    // change): the views see the rows changed, added or removed at the end instead of a reset, so they
    // keep their header, current row and selection. Other fields, a grid-mode list, a filter or a
    // header sort: as open().
    void reread(const QString& sql, const DBO::Params& params);
    void close();
    bool isOpen() const { return m_open; }

    // Grid mode: pages of `pageSize` rows read as they are shown.
    void setGridMode(bool on, int pageSize = 100);
    // A field whose header sort orders by an expression over the statement's columns.
    void setSortExpression(const QString& field, const QString& expr);
    // Header sorts that re-run the statement itself with a new order (its columns carry table aliases
    // the wrapper cannot see): the statement is cut at its last "order", "order by " + the field's
    // expression (+ " desc") is appended, then the key field's expression as a tie-breaker; that stays
    // the statement, and removing the sort reopens it as it stands. An empty expression leaves that
    // field to the wrapper's sort.
    void setStatementSort(std::function<QString(const QString& field)> orderExpr) {
        m_statementSort = std::move(orderExpr);
    }
    // A header sort that reads the rows another way (another join order, a tie-breaker an index holds):
    // the whole statement for the field and direction, with the same bound values; empty leaves the
    // field to the order expression above.
    void setSortedStatement(std::function<QString(const QString& field, Qt::SortOrder order)> statement) {
        m_sortedStatement = std::move(statement);
    }
    // For a statement whose order no index serves (every row is read and sorted before the first page
    // can show): in grid mode the first page brings the true count and the footer's sums along, read in
    // that same pass, instead of a second pass over the same rows. With a page cut only the count comes
    // along, counted over the inner rows.
    void setCountWithFirstPage(bool on) { m_countWithFirstPage = on; }
    // Rows that give the count and the footer's sums more cheaply than the statement's own (goods read
    // one by one with their stock, counted from the stock summed first): one row per listed row, with
    // every column the footer sums, under the same names. Read while no grid filter narrows the list
    // (the filter names the list's own columns); setQuery, open(sql, params) and reread drop it.
    void setTotalsStatement(const QString& sql, const DBO::Params& params) {
        m_totalsSql = sql;
        m_totalsParams = params;
    }
    // The column that makes the order unique within equal sort values (default "id" when listed).
    void setKeyField(const QString& field) { m_keyField = field; }

    QStringList fields() const override { return m_fields; }
    using GridRowModel::value;  // value(row, field) too
    QVariant value(int row, int column) const override;
    // In grid mode the rows known so far: the first page until the count arrives.
    int rowCount(const QModelIndex& parent = {}) const override;
    // Whether the true total is still to be read.
    bool countPending() const { return m_countPending; }
    int totalRowCount() const override;
    void sortBy(const QString& field, Qt::SortOrder order) override;
    void clearSort() override;
    void setFilter(const GridFilter& filter) override;
    const GridFilter& filter() const override { return m_filter; }
    std::vector<QVariant> aggregates(const std::vector<GridAggregate>& requests) const override;
    int findRow(const QString& field, const QString& value) const override;
    // Every row that passes the filter, in the shown order, read by one statement (a print of the
    // whole list instead of page after page).
    DBO::Rows allRows() const;

    // Statements issued so far (benchmarks and tests check that grid mode reads pages).
    int statementsRun() const { return m_statements; }
    // List rows read so far (a grid-mode list reads one page, however long the list is).
    int rowsRead() const { return m_rowsRead; }

private:
    struct Statement {
        QString sql;
        DBO::Params params;
    };
    void setStatement(const QString& sql, const DBO::Params& params);
    Statement wrapped(const QString& select, bool withOrder) const;
    static QStringList aggregateTerms(const std::vector<GridAggregate>& requests);
    void reload(bool recount = true);
    // The first page with the count and sums as trailing window columns; false when a footer value
    // cannot be read that way (it follows as usual).
    bool readFirstPageWithCount(DBO::Rows& rows);
    // The same for a page cut inside the statement: the inner rows are counted where they are cut, so
    // the rows past the page are read once; false where a sum is asked or the statement has no
    // "SELECT ... FROM (... cut ...) alias" frame.
    bool readCutPageWithCount(DBO::Rows& rows);
    // Reads the total and the footer's values when they are still to come; adds the rows past the
    // first page and tells the footer.
    void countRows(bool tellFooter = true) const;
    const QVariantList* rowAt(int row) const;
    // The page's rows, cut inside the statement where it says so and nothing narrows or re-sorts the
    // list, else by a LIMIT over the whole statement.
    Statement page(int offset) const;

    QString m_sql;
    QString m_cutSql;    // the statement with its kPageCut; empty: none, or a header sort replaced the order
    QString m_plainSql;  // the statement as set, before a header sort rewrote its order
    DBO::Params m_params;
    QString m_totalsSql;  // empty: counts and sums read the statement itself
    DBO::Params m_totalsParams;
    QStringList m_fields;
    bool m_open = false;
    bool m_gridMode = false;
    bool m_countWithFirstPage = false;
    int m_pageSize = 100;
    mutable int m_total = 0;
    mutable bool m_countPending = false;
    int m_countGeneration = 0;  // a count scheduled before a later reload is dropped
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QHash<QString, QString> m_sortExpr;
    std::function<QString(const QString&)> m_statementSort;
    std::function<QString(const QString&, Qt::SortOrder)> m_sortedStatement;
    QString m_keyField = QStringLiteral("id");
    GridFilter m_filter;
    mutable std::vector<QVariantList> m_rows;                  // all rows (not grid mode)
    mutable std::map<int, std::vector<QVariantList>> m_pages;  // grid mode
    mutable int m_statements = 0;
    mutable int m_rowsRead = 0;
    // The footer the grid last asked for and its values over the rows read now: a grid-mode reload
    // reads them with the true count in one pass, and a repeated footer refresh reads nothing.
    mutable std::vector<GridAggregate> m_footerRequests;
    mutable std::optional<std::vector<QVariant>> m_footerValues;
    // The counted first page's statement (empty: none) made from m_cutSql at m_countedPageSize rows.
    QString m_countedFrom, m_countedSql;
    int m_countedPageSize = 0;
};
