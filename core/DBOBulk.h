#pragma once
// Number columns of many rows rewritten by id: the heaviest write of the bulk maintenance runs
// (recomputing every stock card rewrites each ledger row's balances).
#include <QString>
#include <QStringList>
#include <vector>

#include "core/DBO.h"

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

}  // namespace DBO
