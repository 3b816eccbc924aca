#pragma once
// Suppliers and customers without widgets: the writes of their editors and lists, each one
// transaction. The dialogs run the questions and refusals; these take the checked input.
#include <QString>

namespace Partners {

// What a supplier editor holds, as typed; the routines trim and sanitise.
struct SupplierInput {
    QString name, contact, tele, address, note, type, zone;
    double opening = 0;
    bool isDefault = false;
    bool forbid = false;
};

// The stored forms of the editors' texts.
QString StoredName(const QString& typed);          // trimmed, reserved characters made full-width (math kept)
QString StoredAddress(const QString& typed);       // trimmed, the full replacement set
QString StoredSupplierNote(const QString& typed);  // trimmed, its first 64 characters

// Adds the supplier with its zone and, for an opening amount other than 0, its audited "YF"
// registration and ledger row. Returns the new ghs_sn.
QString AddSupplier(const SupplierInput& in);
// Replaces the supplier's payable rows by an audited "YF" opening registration of `amount` and its
// ledger row, dated today, with `note` (the editor's note when empty).
void BookOpeningPayable(const QString& ghsSn, double amount, const QString& note = {});
// Whether the supplier's newest ledger row is its opening registration (only then may the opening
// amount be corrected).
bool OpeningEditable(const QString& ghsSn);
// Writes the supplier's row, its zone, the renames into the goods and cash ledgers and, when
// `openingEditable`, the opening amount into its registration and ledger row.
void ModifySupplier(const QString& ghsSn, const SupplierInput& in, bool openingEditable);
// Deletes the supplier after its checks and the question: its payable rows and payments go with it,
// and the cash accounts of those payments are recomputed. True when it deleted.
bool DeleteSupplier(const QString& ghsSn);
// Stores a short code typed in the short-code dialog (trimmed, upper-cased, sanitised).
void SetSupplierShortCode(const QString& id, const QString& typed);

struct CustomerInput {
    QString name, contact, tele, address, note, type, zone;
    QString salesmanNames, salesmanNumbers;  // comma-terminated lists in staff order
    double opening = 0;
    bool isDefault = false;
    bool forbid = false;
};

// The salesman lists fit their columns.
bool SalesmenFit(const QString& names, const QString& numbers);
inline const QString kTooManySalesmen = QStringLiteral("所选业务员太多，请减少后再保存！");

QString AddCustomer(const CustomerInput& in);
void ModifyCustomer(const QString& khSn, const CustomerInput& in);
bool DeleteCustomer(const QString& khSn);

// "禁用" of the lists: the flag of one row by id.
void SetForbid(const QString& table, const QString& field, const QString& id, bool on);

}  // namespace Partners
