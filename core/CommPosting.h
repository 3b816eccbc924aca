#pragma once
// Pieces every posting shares: inserting a row from column/value pairs and appending the rows of
// the money ledgers with the recomputation of their running balance from the new row on.
//
// A posting writes everything an audit moves in one transaction together with the caller's marking
// of the header as audited; the routines take a savepoint when the caller already holds one.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace Comm {

// Column names come from the code, never from input; values are bound.
using FieldValues = std::vector<std::pair<QString, QVariant>>;

// Inserts one row and returns its id.
qint64 InsertFieldValues(const QString& table, const FieldValues& values);

// Appends a cash/bank journal row (needs xj_kmmc and xj_rq) and recomputes that account from it.
qint64 AppendCashRow(const FieldValues& values);
// Appends a receivable/payable row (needs k_ghskh, k_type and k_rq) and recomputes that party's
// ledger from it (and the supplier's mirrored balance).
qint64 AppendPartyLedgerRow(const FieldValues& values);
// Appends an invoice ledger row (needs fp_ghskh, fp_type and fp_rq) and recomputes from it.
qint64 AppendInvoiceRow(const FieldValues& values);

// The default warehouse of documents: the first one marked default, else the first one.
struct WarehouseRef {
    QString sn, name;
};
WarehouseRef PostingDefaultWarehouse();

}  // namespace Comm
