#pragma once
// The audit every pending document or register row goes through, whatever window asks for it: the
// header marked audited with checker and date, stray pending copies of its number removed and the
// kind's posting run, all in one transaction.
#include <QString>
#include <functional>

#include "core/database/DBO.h"

namespace Comm {

// Where an audit marks: the header table, its number column and its own status, checker and date
// columns (documents: j_status, j_checker, j_chkrq ...; the finance registers: k_check, k_checker,
// k_chkrq). With `clashPrefix` the other operators' pending documents of the same number are
// renumbered first (ResolveDocNoClash).
struct AuditTarget {
    QString headerTable, numberColumn, statusColumn, checkerColumn, dateColumn;
    QString clashPrefix;
};

// Audits the pending document `number`. The clash is resolved in its own short transaction; then, in
// one transaction, the header is read again (another operator may have audited it: then only the
// stray pending rows go and false is returned), `fields` adds the kind's columns to the header
// update, the stray pending rows are deleted and `after` (settlement, posting) runs with the header
// as it was read. Returns whether it audited. Nothing of it stays when a step throws.
bool AuditDocument(const AuditTarget& target, const QString& number,
                   const std::function<void(const DBO::Rows&, DBO::FieldValues&)>& fields,
                   const std::function<void(const DBO::Rows&)>& after);

}  // namespace Comm
