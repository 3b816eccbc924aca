/*
 * Turns one pending row into the audited one and removes its pending duplicates. An optional
 * renumbering commits first; a second transaction then reads the rows sharing the number, updates
 * one by id, deletes those still pending and runs the caller's posting. Column names come from the
 * target, so one routine serves different tables.
 */
#include "core/state/CommAudit.h"

#include "core/database/CommTransaction.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"

namespace Comm {

bool AuditDocument(const AuditTarget& target, const QString& number,
                   const std::function<void(const DBO::Rows&, DBO::FieldValues&)>& fields,
                   const std::function<void(const DBO::Rows&)>& after) {
    if (!target.clashPrefix.isEmpty()) {
        Transaction clash;
        ResolveDocNoClash(number, target.clashPrefix);
        clash.commit();
    }
    const QString header = DBO::CheckedIdentifier(target.headerTable);
    const QString n = DBO::CheckedIdentifier(target.numberColumn);
    const QString status = DBO::CheckedIdentifier(target.statusColumn);
    const QString deleteStray =
        QStringLiteral("DELETE FROM %1 WHERE %2 = 0 AND %3 = ?").arg(header, status, n);
    // Status sorts descending, so an audited copy comes first and checking row 0 is enough. With
    // ids 5, 7 and 9 all pending, 5 is chosen.
    Transaction tx;
    // Read inside the transaction: another operator may have audited it meanwhile.
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3 DESC, id").arg(header, n, status),
        {number});
    if (rows.isEmpty()) return false;
    if (rows.integer(0, target.statusColumn) == 1) {
        DBO::ExecSqlText(deleteStray, {number});
        tx.commit();
        return false;
    }
    DBO::FieldValues f;
    if (fields) fields(rows, f);
    f.push_back({target.statusColumn, 1});
    f.push_back({target.checkerColumn, adminName});
    f.push_back({target.dateColumn, Clock::todayText()});
    QStringList sets;
    DBO::Params params;
    for (const auto& [column, value] : f) {
        sets << DBO::CheckedIdentifier(column) + QStringLiteral(" = ?");
        params << value;
    }
    // Bound last, to match the closing id placeholder after the SET values.
    params << rows.value(0, QStringLiteral("id"));
    DBO::ExecSqlText(
        QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(header, sets.join(QStringLiteral(", "))), params);
    // Must follow the update: the chosen row now has status 1 and escapes this delete, while 7 and
    // 9 go.
    DBO::ExecSqlText(deleteStray, {number});
    if (after) after(rows);
    tx.commit();
    return true;
}

}  // namespace Comm
