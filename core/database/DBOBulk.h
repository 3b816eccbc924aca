#pragma once
// The bulk maintenance runs' heaviest reads and writes (recomputing every stock card reads and rewrites
// each ledger row): rows read one by one without building a result, number columns set by id.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/database/DBO.h"

namespace DBO {

struct NumberRow {
    qint64 id;
    std::vector<double> figures;  // one per column
};

// Sets `columns` of each row of `table` found by its id to the row's figures, inside the caller's
// transaction. Rows go in id order, which keeps neighbouring rows together on the table's pages. On
// SQLite one statement, prepared once, runs per row with the figures bound by the library itself
// (binding through Qt costs more than the write); on a server up to 150 rows go in one statement, a
// round trip each. Throws DbError when a write fails; what the call wrote is then the caller's to roll
// back.
void UpdateNumbersById(const QString& table, const QStringList& columns, std::vector<NumberRow>& rows,
                       const QString& connection = kMain);

// A row of UpdateByKey: the figures and texts its assignments read, and the key of the row it changes.
struct KeyedRow {
    std::vector<double> figures;
    QStringList texts;
    QString key;
};

// For each row in order, "UPDATE table SET <assignments> WHERE <key column> = <row's key>": the
// assignments read the row's figures, then its texts, as %1, %2, ... (each once, in that order). On
// SQLite one statement runs per row; on a server up to 150 rows go in one statement, a row whose key
// is already in it starting the next one, so the rows of one key still apply one after the other.
void UpdateByKey(const QString& table, const QString& keyColumn, const QString& assignments,
                 const std::vector<KeyedRow>& rows, const QString& connection = kMain);

// A row as ForEachRow hands it over, its columns by position; valid during the call only.
class RowView {
public:
    virtual ~RowView() = default;
    virtual bool isNull(int column) const = 0;
    virtual double number(int column) const = 0;  // NULL as 0
    virtual qint64 integer(int column) const = 0;
    virtual QString text(int column) const = 0;
    // Whether the column holds exactly this text: keys compared row after row without building texts.
    virtual bool textEquals(int column, const QString& text) const = 0;
};

// Runs the SELECT (values bound, as everywhere) and hands each row to `row` in the statement's order.
// On SQLite the rows are read straight from the library, one at a time; on a server the result is
// read whole first.
void ForEachRow(const QString& sql, const Params& params, const std::function<void(const RowView&)>& row,
                const QString& connection = kMain);

}  // namespace DBO
