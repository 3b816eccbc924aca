/*
 * Picks default records by reading one column of one row per call. Staff, supplier, member and
 * warehouse share a helper that tries a preferred condition, then a looser one; the wholesale
 * member has its own join. Nothing is cached, so each call queries the database again.
 */
#include "core/state/CommDefaults.h"

namespace Comm {

namespace {
// One column of the first row by id that passes `first`, else of the first that passes `fallback`.
QString defaultRecordColumn(const QString& table, const QString& column, const QString& first,
                            const QString& fallback) {
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY id LIMIT 1");
    const QString v = DBO::QueryValue(select.arg(column, table, first));
    // An empty value in the preferred row counts like a missing row: both run the fallback query.
    return v.isEmpty() ? DBO::QueryValue(select.arg(column, table, fallback)) : v;
}

// The inner join drops members without a matching jxc_hyfl row. There is no fallback, so the
// result is empty when no joined row has a non-zero hl_pfsp.
QString defaultWholesaleMember(const QString& column) {
    return DBO::QueryValue(QStringLiteral("SELECT h.%1 FROM jxc_hyxx h JOIN jxc_hyfl l ON l.hl_sn = h.hl_sn "
                                          "WHERE l.hl_pfsp <> 0 ORDER BY l.hl_sn, h.hy_sn, h.id LIMIT 1")
                               .arg(column));
}

// The bare OR works because the condition stands alone after WHERE; joined to another with AND it
// would need parentheses.
const QString kDefaultStaffFirst = QStringLiteral("u_name = '' OR u_name IS NULL");
const QString kDefaultSupplierFirst = QStringLiteral("ghs_default <> 0 AND ghs_forbid = 0");
// Still demands ghs_forbid = 0, so a forbidden supplier is not picked even when marked as default.
const QString kDefaultSupplierFallback = QStringLiteral("ghs_forbid = 0");
const QString kDefaultMemberFirst = QStringLiteral("hy_sn = '100001'");
const QString kDefaultWarehouseFirst = QStringLiteral("ck_default <> 0");
const QString kDefaultAnyRow = QStringLiteral("1 = 1");
}  // namespace

QString DefaultStaffSn() {
    return defaultRecordColumn("jxc_user", "u_sn", kDefaultStaffFirst, kDefaultAnyRow);
}
QString DefaultStaffName() {
    return defaultRecordColumn("jxc_user", "u_name", kDefaultStaffFirst, kDefaultAnyRow);
}
QString DefaultSupplierSn() {
    return defaultRecordColumn("jxc_ghsxx", "ghs_sn", kDefaultSupplierFirst, kDefaultSupplierFallback);
}
QString DefaultSupplierName() {
    return defaultRecordColumn("jxc_ghsxx", "ghs_name", kDefaultSupplierFirst, kDefaultSupplierFallback);
}
QString DefaultMemberSn() {
    return defaultRecordColumn("jxc_hyxx", "hy_sn", kDefaultMemberFirst, kDefaultAnyRow);
}
QString DefaultMemberName() {
    return defaultRecordColumn("jxc_hyxx", "hy_name", kDefaultMemberFirst, kDefaultAnyRow);
}
QString DefaultWholesaleMemberSn() { return defaultWholesaleMember(QStringLiteral("hy_sn")); }
QString DefaultWholesaleMemberName() { return defaultWholesaleMember(QStringLiteral("hy_name")); }
QString DefaultWarehouseSn() {
    return defaultRecordColumn("jxc_ckxx", "ck_sn", kDefaultWarehouseFirst, kDefaultAnyRow);
}
QString DefaultWarehouseName() {
    return defaultRecordColumn("jxc_ckxx", "ck_name", kDefaultWarehouseFirst, kDefaultAnyRow);
}

bool RecordExists(const QString& table, const QString& field, const QString& whereClause,
                  const DBO::Params& params) {
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(DBO::CheckedIdentifier(field), DBO::CheckedIdentifier(table));
    // The clause must bring its own WHERE: "WHERE u_sn = ?" on jxc_user and u_name gives "SELECT
    // u_name FROM jxc_user WHERE u_sn = ? LIMIT 1".
    if (!whereClause.trimmed().isEmpty()) sql += QLatin1Char(' ') + whereClause.trimmed();
    return !DBO::QueryValue(sql + QStringLiteral(" LIMIT 1"), params).isEmpty();
}

}  // namespace Comm
