#pragma once
// Combo fillers, combo keys, default records and the shared supplier and customer lists.
// Table, column and order texts come from code only; a value a user typed is passed in `params`
// and bound (the where clauses hold "?" for it).
#include <QString>
#include <QStringList>
#include <vector>

#include "core/database/DBO.h"
#include "core/state/CommDefaults.h"

class QComboBox;
class SqlRowModel;
struct GridColumn;

namespace Comm {

// Operators (jxc_admin): "all" first only for the administrator role; with csShtc on, a
// non-administrator sees only himself.
void FillOperatorCombo(QComboBox* box, const QString& allCaption);
// Staff (jxc_user) not disabled, optionally only those with flagField ("u_cg", "u_xs", "u_kc") set;
// with csShtc on, a non-administrator sees staff of all warehouses and of his own.
void FillStaffCombo(QComboBox* box, const QString& flagField, const QString& allCaption);
// The "经办人" list of the money and asset dialogs: staff not disabled and with a name, keyed by u_sn,
// in id order, whatever the warehouse restriction.
void FillNamedStaffCombo(QComboBox* box);
// csShtc on for a non-administrator: his staff, supplier and customer lists hold only rows of his
// warehouses and of all warehouses.
bool OwnListsRestricted();
// That restriction as a condition on `column` ("ck_sn is -1 or one of his warehouses"); its bound
// value is appended to `params`.
QString OwnWarehousesCondition(const QString& column, DBO::Params& params);
// Plain items (texts of one column): FillCombo puts the blank item before firstItem, FillCxCombo after.
void FillCombo(QComboBox* box, const QString& table, const QString& field, const QString& orderBy,
               const QString& blankFlag, const QString& firstItem);
void FillCxCombo(QComboBox* box, const QString& table, const QString& field, const QString& orderBy,
                 const QString& blankFlag, const QString& firstItem);
// Keyed items of the whole table, "all" ("-1") first when a caption is given.
void FillKeyedCombo(QComboBox* box, const QString& table, const QString& textField, const QString& keyField,
                    const QString& orderBy, const QString& allCaption);
// Keyed items restricted by whereClause ("where ..."); the tail item ("-1") comes last and only with
// both a where clause and a caption.
void FillKeyedComboWhere(QComboBox* box, const QString& table, const QString& textField,
                         const QString& keyField, const QString& orderBy, const QString& whereClause,
                         const QString& tailCaption, const DBO::Params& params = {});
void FillKeyedComboWhereAll(QComboBox* box, const QString& table, const QString& textField,
                            const QString& keyField, const QString& orderBy, const QString& whereClause,
                            const QString& allCaption, const DBO::Params& params = {});
void FillKeyedComboPlain(QComboBox* box, const QString& table, const QString& textField,
                         const QString& keyField, const QString& orderBy);
// As FillKeyedComboWhere, with "-1" first only when the caption is exactly "所有仓库".
void FillWarehouseCombo(QComboBox* box, const QString& table, const QString& textField,
                        const QString& keyField, const QString& orderBy, const QString& whereClause,
                        const QString& allCaption, const DBO::Params& params = {});
// The warehouses the logged-in operator works in: "所有仓库" ("-1") and every warehouse by id when the
// operator-warehouse binding is off or for the administrator role; otherwise only the warehouses whose
// operator list holds him as a whole entry, without the "all" item.
void FillOperatorWarehouseCombo(QComboBox* box);
// As FillOperatorWarehouseCombo, but a bound operator gets "所有仓库" ("-1") first too, standing for his
// own warehouses together: the window restricts "-1" to them.
void FillOperatorWarehouseComboWithAll(QComboBox* box);
// The warehouses a document may use: all by id, or with the operator-warehouse binding (not for the
// administrator role) only those listing the operator; no "all" item. The default warehouse is
// chosen, else the first.
void FillDocumentWarehouseCombo(QComboBox* box);

// The key of the item at `index` (normally the current index).
QString ComboKey(const QComboBox* box, int index);
QString CxComboKey(const QComboBox* box, int index);

// The shared supplier and customer lists of the document windows' lookup panels.
SqlRowModel* Q_Ghsxx();
SqlRowModel* Q_Khxx();
// Opens the list with the statement it holds when it is not open.
void ReopenSuppliers();
void ReopenCustomers();
// Sets and opens the list: order "1" newest first, anything else oldest first; the operator
// restriction of csShtc applies.
void OpenSupplierList(const QString& order);
void OpenCustomerList(const QString& order);
// Closes both lists and returns them to their resource statements (a new login, tests).
void ResetSharedLists();

// The members a sale, a customer return or a collection can name, as the party pickers of the
// statistics and filters list them: the number under `kh_sn` (as the documents store it), the card
// `hy_bh`, the name under `kh_name`, the short code under `kh_jm` and the mobile `hy_mobile`, by id.
QString MemberPartiesSql();
// Their picker columns and the fields a typed text is looked for in.
std::vector<GridColumn> MemberPartyColumns();
QStringList MemberPartySearch();

// Fills the settlement-mode box of the purchase ("cg") and sales ("xs") windows. Each item carries
// its key ("1", "2", read with KeyedCombo::key); the documents store the item index (0 pays in
// full, 1 books the rest to the partner's account), not the key.
void FillSettlementCombo(QComboBox* combo, const QString& kind);

}  // namespace Comm
