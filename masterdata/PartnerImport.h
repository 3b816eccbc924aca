#pragma once
// Suppliers and customers from a workbook line or from each other, without widgets. The import rows
// run inside the import's per-line transaction; the copies are one transaction each.
#include <QString>

namespace Import {
class Line;
}

namespace Partners {

// Writes one workbook line as a supplier (its "YF" opening unless the cell is empty or exactly "0",
// its type and zone when new); refuses with Comm::Refusal.
void ImportSupplierLine(const Import::Line& line);
// The same for a customer (no opening receivable is taken).
void ImportCustomerLine(const Import::Line& line);

// Makes a supplier of the customer with this id; false with "供货商已经存在！" shown when the name is taken.
bool CopyCustomerToSupplier(int khId);
// The mirror: "客户已经存在！".
bool CopySupplierToCustomer(int ghsId);

}  // namespace Partners
