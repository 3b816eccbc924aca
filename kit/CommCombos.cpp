/*
 * Fills combo boxes from database tables and keeps one shared supplier model and one shared
 * customer model. A table fill empties the box, builds a SELECT and adds the rows as bare text or
 * as text with a key, which ComboKey reads back. What a non-administrator sees hangs on two
 * separate settings: csShtc for operators, staff, suppliers and customers, the operator-warehouse
 * binding for warehouses. Both are read at fill time, so a box must be filled again after a change
 * of user or setting. The shared models are made on first use and live until ResetSharedLists.
 */
#include "kit/CommCombos.h"

#include <QComboBox>
#include <QRegularExpression>
#include <memory>

#include "core/state/CommDefaults.h"
#include "core/state/CommRights.h"
#include "core/state/CommState.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"

namespace Comm {
namespace {

// An order list written in code: column names, each optionally followed by asc or desc.
QString comboCheckedOrder(const QString& orderBy) {
    // Anchored at both ends, so the whole text must be a column list: "id desc, ck_sn" and "k.id"
    // pass, while an expression such as "count(*)" or a trailing comma throws.
    static const QRegularExpression ok(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(asc|desc))?(\\s*,"
                                                      "\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(asc|desc))?)*\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    if (!ok.match(orderBy).hasMatch()) throw DbError(QStringLiteral("invalid order: %1").arg(orderBy));
    return orderBy;
}

// The where clause brings its own WHERE and goes in unchecked, so it must be text written in code,
// with values passed as parameters. "jxc_user", "where u_jy = 0" and "id" give "SELECT * FROM
// jxc_user where u_jy = 0 ORDER BY id". A blank order is left out before the order check, which
// would refuse it.
QString comboSelectAll(const QString& table, const QString& whereClause, const QString& orderBy) {
    QString sql = QStringLiteral("SELECT * FROM ") + DBO::CheckedIdentifier(table);
    if (!whereClause.trimmed().isEmpty()) sql += QLatin1Char(' ') + whereClause.trimmed();
    if (!orderBy.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + comboCheckedOrder(orderBy);
    return sql;
}

void comboAddKeyedRows(QComboBox* box, const DBO::Rows& rows, const QString& textField,
                       const QString& keyField) {
    for (int r = 0; r < rows.count(); ++r)
        KeyedCombo::addKeyed(box, rows.text(r, textField), rows.text(r, keyField));
}

void comboAddPlainRows(QComboBox* box, const DBO::Rows& rows, const QString& field) {
    for (int r = 0; r < rows.count(); ++r) box->addItem(rows.text(r, field));
}

// The first value, or the fallback's when the first is empty.
const QString kAllWarehouses = QStringLiteral("所有仓库");

}  // namespace

// csShtc restricts a non-administrator to his own operators, staff, suppliers and customers.
bool OwnListsRestricted() { return IsTrue(csShtc) && roleSn != kAdminRoleSn; }

// "ck_sn is -1 or the number of a warehouse whose operator list holds the operator".
QString OwnWarehousesCondition(const QString& column, DBO::Params& params) {
    // The parameter is appended here for the text returned below, so a caller must add both at the
    // same point of its statement or the later placeholders get the wrong values.
    params << DBO::Dialect::ContainsParam(adminSn);
    return QStringLiteral("(%1 = '-1' OR %1 IN (SELECT ck_sn FROM jxc_ckxx WHERE %2))")
        .arg(column, DBO::Dialect::ContainsCI(QStringLiteral("ck_asn")));
}

void FillOperatorCombo(QComboBox* box, const QString& allCaption) {
    box->clear();
    // Only an administrator gets the "all" entry; other roles go without it even when csShtc is
    // off and every operator is listed.
    if (!allCaption.isEmpty() && roleSn == kAdminRoleSn)
        KeyedCombo::addKeyed(box, allCaption, KeyedCombo::kAllKey);
    QString sql = QStringLiteral("SELECT * FROM jxc_admin WHERE a_jyt = 0");
    DBO::Params params;
    // A restricted operator finds just himself in the list.
    if (OwnListsRestricted()) {
        sql += QStringLiteral(" AND a_sn = ?");
        params << adminSn;
    }
    comboAddKeyedRows(box, DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY id"), params),
                      QStringLiteral("a_name"), QStringLiteral("a_sn"));
}

void FillStaffCombo(QComboBox* box, const QString& flagField, const QString& allCaption) {
    box->clear();
    // Wider than in FillOperatorCombo: with csShtc off, other roles get the "all" entry too. The
    // condition is the exact opposite of OwnListsRestricted, so a shortened list comes without it.
    if (!allCaption.isEmpty() && (roleSn == kAdminRoleSn || !IsTrue(csShtc)))
        KeyedCombo::addKeyed(box, allCaption, KeyedCombo::kAllKey);
    QString sql = QStringLiteral("SELECT * FROM jxc_user WHERE u_jy = 0");
    DBO::Params params;
    // A column name cannot be bound as a parameter, hence the identifier check.
    if (!flagField.isEmpty()) sql += QStringLiteral(" AND %1 <> 0").arg(DBO::CheckedIdentifier(flagField));
    if (OwnListsRestricted())
        sql += QStringLiteral(" AND ") + OwnWarehousesCondition(QStringLiteral("ck_sn"), params);
    comboAddKeyedRows(box, DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY id"), params),
                      QStringLiteral("u_name"), QStringLiteral("u_sn"));
}

// Not narrowed by csShtc, unlike FillStaffCombo, and without an "all" entry, as the tail caption
// is empty.
void FillNamedStaffCombo(QComboBox* box) {
    FillKeyedComboWhere(box, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), QStringLiteral("where u_jy = 0 and u_name <> ''"), {});
}

// With both extras the blank comes first: index 0 is empty and index 1 holds firstItem. Only the
// flag "1" adds the blank. The entries carry no key.
void FillCombo(QComboBox* box, const QString& table, const QString& field, const QString& orderBy,
               const QString& blankFlag, const QString& firstItem) {
    box->clear();
    if (blankFlag == QLatin1String("1")) box->addItem(QString());
    if (!firstItem.isEmpty()) box->addItem(firstItem);
    comboAddPlainRows(box, DBO::OpenSelectSql(comboSelectAll(table, {}, orderBy)), field);
}

// Differs from FillCombo in the order of the extras alone: firstItem is at index 0 and the blank
// follows it.
void FillCxCombo(QComboBox* box, const QString& table, const QString& field, const QString& orderBy,
                 const QString& blankFlag, const QString& firstItem) {
    box->clear();
    if (!firstItem.isEmpty()) box->addItem(firstItem);
    if (blankFlag == QLatin1String("1")) box->addItem(QString());
    comboAddPlainRows(box, DBO::OpenSelectSql(comboSelectAll(table, {}, orderBy)), field);
}

void FillKeyedCombo(QComboBox* box, const QString& table, const QString& textField, const QString& keyField,
                    const QString& orderBy, const QString& allCaption) {
    FillKeyedComboWhereAll(box, table, textField, keyField, orderBy, {}, allCaption);
}

void FillKeyedComboWhere(QComboBox* box, const QString& table, const QString& textField,
                         const QString& keyField, const QString& orderBy, const QString& whereClause,
                         const QString& tailCaption, const DBO::Params& params) {
    box->clear();
    comboAddKeyedRows(box, DBO::OpenSelectSql(comboSelectAll(table, whereClause, orderBy), params), textField,
                      keyField);
    // The "all" entry goes last here, and only with a where clause: a tail caption passed without
    // one is dropped.
    if (!whereClause.trimmed().isEmpty() && !tailCaption.isEmpty())
        KeyedCombo::addKeyed(box, tailCaption, KeyedCombo::kAllKey);
}

// The "all" entry goes first, so with a caption the table's rows start at index 1. The parameters
// must follow the order of the placeholders in whereClause.
void FillKeyedComboWhereAll(QComboBox* box, const QString& table, const QString& textField,
                            const QString& keyField, const QString& orderBy, const QString& whereClause,
                            const QString& allCaption, const DBO::Params& params) {
    box->clear();
    if (!allCaption.isEmpty()) KeyedCombo::addKeyed(box, allCaption, KeyedCombo::kAllKey);
    comboAddKeyedRows(box, DBO::OpenSelectSql(comboSelectAll(table, whereClause, orderBy), params), textField,
                      keyField);
}

void FillKeyedComboPlain(QComboBox* box, const QString& table, const QString& textField,
                         const QString& keyField, const QString& orderBy) {
    FillKeyedComboWhereAll(box, table, textField, keyField, orderBy, {}, {});
}

// Accepts one caption only, kAllWarehouses; with a different text the list simply has no "all"
// entry.
void FillWarehouseCombo(QComboBox* box, const QString& table, const QString& textField,
                        const QString& keyField, const QString& orderBy, const QString& whereClause,
                        const QString& allCaption, const DBO::Params& params) {
    FillKeyedComboWhereAll(box, table, textField, keyField, orderBy, whereClause,
                           allCaption == kAllWarehouses ? allCaption : QString(), params);
}

// Without the binding, or for an administrator, the list holds every warehouse and the "all"
// entry. A bound operator gets his own warehouses and no such entry.
void FillOperatorWarehouseCombo(QComboBox* box) {
    if (!settings.operatorWarehouseBinding() || roleSn == kAdminRoleSn) {
        FillWarehouseCombo(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                           QStringLiteral("ck_sn"), QStringLiteral("id"), {}, kAllWarehouses);
        return;
    }
    FillWarehouseCombo(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), QStringLiteral("WHERE ") + OperatorListCondition(), {},
                       {OperatorListParam(adminSn)});
}

// Gives a bound operator the "all" entry over his own warehouses. It carries the same key as an
// administrator's, so a query that must stay within his list has to apply that condition itself.
void FillOperatorWarehouseComboWithAll(QComboBox* box) {
    if (!settings.operatorWarehouseBinding() || roleSn == kAdminRoleSn)
        return FillOperatorWarehouseCombo(box);
    FillWarehouseCombo(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), QStringLiteral("WHERE ") + OperatorListCondition(),
                       kAllWarehouses, {OperatorListParam(adminSn)});
}

// The aliases give members kh_ column names. MemberPartyColumns and MemberPartySearch refer to
// these aliases, so a renamed one must change in all three.
QString MemberPartiesSql() {
    // Every member, cards disabled since included: their earlier documents are still looked for.
    return QStringLiteral(
        "SELECT hy_sn AS kh_sn, hy_bh, hy_name AS kh_name, hy_jm AS kh_jm, hy_mobile FROM jxc_hyxx ORDER BY "
        "id");
}

std::vector<GridColumn> MemberPartyColumns() {
    return {GridColumn::text(QStringLiteral("kh_sn"), QStringLiteral("会员编号"), 70),
            GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 90),
            GridColumn::text(QStringLiteral("kh_name"), QStringLiteral("会员姓名"), 130),
            GridColumn::text(QStringLiteral("kh_jm"), QStringLiteral("简码"), 70),
            GridColumn::text(QStringLiteral("hy_mobile"), QStringLiteral("移动电话"), 110)};
}

// The same five columns that the grid shows, so the matching text can be seen in the row.
QStringList MemberPartySearch() {
    return {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
            QStringLiteral("hy_bh"), QStringLiteral("hy_mobile")};
}

void FillDocumentWarehouseCombo(QComboBox* box) {
    QString where;
    DBO::Params params;
    // The condition and its parameter are added together or not at all; one without the other
    // would break the statement.
    if (settings.operatorWarehouseBinding() && roleSn != kAdminRoleSn) {
        where = QStringLiteral("where ") + OperatorListCondition();
        params << OperatorListParam(adminSn);
    }
    FillWarehouseCombo(box, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), where, {}, params);
    // selectText both looks up and selects. If the default warehouse is not listed, as can happen
    // to a bound operator, the first entry is taken: with A and B listed and C as default, A. An
    // empty list stays without a choice.
    if (KeyedCombo::selectText(box, DefaultWarehouseName()) < 0 && box->count() > 0) box->setCurrentIndex(0);
}

QString ComboKey(const QComboBox* box, int index) { return KeyedCombo::key(box, index); }
QString CxComboKey(const QComboBox* box, int index) { return KeyedCombo::key(box, index); }

// ---- Shared lists ----

namespace {
const QString kSuppliersStatement =
    QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 ORDER BY id");
const QString kCustomersStatement = QStringLiteral("SELECT * FROM jxc_khxx WHERE kh_forbid = 0 ORDER BY id");

// The statement counts only when the slot is empty; later calls return the existing model with
// whatever query it has by then. The model is not opened here, and the slot keeps ownership.
SqlRowModel* comboSharedList(std::unique_ptr<SqlRowModel>& slot, const QString& statement) {
    if (!slot) {
        slot = std::make_unique<SqlRowModel>();
        slot->setQuery(statement);
    }
    return slot.get();
}
std::unique_ptr<SqlRowModel> g_suppliers, g_customers;

// Only "1" sorts descending; an empty or different value leaves the ascending order.
QString comboOrderDirection(const QString& order) {
    return order == QLatin1String("1") ? QStringLiteral(" DESC") : QString();
}
}  // namespace

SqlRowModel* Q_Ghsxx() { return comboSharedList(g_suppliers, kSuppliersStatement); }
SqlRowModel* Q_Khxx() { return comboSharedList(g_customers, kCustomersStatement); }

// An open list is left alone and not read again. A closed one opens with the last query set,
// either the plain default or the one from OpenSupplierList.
void ReopenSuppliers() {
    if (!Q_Ghsxx()->isOpen()) Q_Ghsxx()->open();
}
void ReopenCustomers() {
    if (!Q_Khxx()->isOpen()) Q_Khxx()->open();
}

// Replaces the query of the shared model, so everything that shows Q_Ghsxx gets the new order and
// restriction, not just the caller.
void OpenSupplierList(const QString& order) {
    QString sql = QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0");
    DBO::Params params;
    if (OwnListsRestricted())
        sql += QStringLiteral(" AND ") + OwnWarehousesCondition(QStringLiteral("ck_sn"), params);
    Q_Ghsxx()->setQuery(sql + QStringLiteral(" ORDER BY id") + comboOrderDirection(order), params);
    Q_Ghsxx()->open();
}

// The LEFT JOIN keeps customers without a matching type; their ktname is null. The default
// statement of Q_Khxx has no ktname column, so a view that needs it must open the list through
// here. Columns are qualified because kt_sn exists in both tables.
void OpenCustomerList(const QString& order) {
    QString sql = QStringLiteral(
        "SELECT k.*, t.kt_name AS ktname FROM jxc_khxx k "
        "LEFT JOIN jxc_khtype t ON t.kt_sn = k.kt_sn WHERE k.kh_forbid = 0");
    DBO::Params params;
    if (OwnListsRestricted())
        sql += QStringLiteral(" AND ") + OwnWarehousesCondition(QStringLiteral("k.ck_sn"), params);
    Q_Khxx()->setQuery(sql + QStringLiteral(" ORDER BY k.id") + comboOrderDirection(order), params);
    Q_Khxx()->open();
}

// Destroys the models, so a pointer got earlier from Q_Ghsxx or Q_Khxx is invalid afterwards. The
// next call makes a closed model with the default statement, without the restriction or order set
// before.
void ResetSharedLists() {
    g_suppliers.reset();
    g_customers.reset();
}

// Key "2" puts the rest on account: payable for "cg", receivable for "xs", so it must be read
// together with the kind. With a different kind only key "1" is offered.
void FillSettlementCombo(QComboBox* combo, const QString& kind) {
    combo->clear();
    KeyedCombo::addKeyed(combo, QStringLiteral("按实付款结算"), QStringLiteral("1"));
    if (kind == QLatin1String("cg"))
        KeyedCombo::addKeyed(combo, QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
    else if (kind == QLatin1String("xs"))
        KeyedCombo::addKeyed(combo, QStringLiteral("余款记入应收帐"), QStringLiteral("2"));
}

}  // namespace Comm
