#pragma once
// Whether goods or a partner is in use: named by any document of any kind (header or line, pending or
// audited), by a ledger row, by a member's record or, for a supplier, as the default supplier of
// goods. Deletes ask here, inside their own transaction, so nothing in use is ever deleted.
#include <QString>
#include <optional>

namespace Comm {

// What names the record: the table of the first row found and that row's document number (a member's
// number for member records, a goods code for goods, the operator for goods picked and not yet saved).
struct Use {
    QString table;
    QString number;
};

// The first document or record that names the goods (the purchase receipts, sales and
// the goods ledger first); nullopt when nothing does. Opening-stock ledger rows are no business.
std::optional<Use> GoodsInUse(const QString& gsn);
// The same for a supplier. Its opening payable and its payments belong to it and are no business.
std::optional<Use> SupplierInUse(const QString& ghsSn);
// The same for a customer.
std::optional<Use> CustomerInUse(const QString& khSn);

// Deletes the goods with every row that is its own alone (stock rows, opening ledger rows, member-level
// discounts, queued labels, prices, reminders, quotations), so goods that later take the code inherit
// nothing. Runs inside the caller's transaction, after GoodsInUse found nothing.
void DeleteGoodsRows(const QString& gsn);

}  // namespace Comm
