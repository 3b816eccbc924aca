#pragma once
// What a goods picker fills, seen from the picker: the document window, and the windows that keep their
// picked lines their own way (the front desk's basket, split and bundle). The picker asks its target
// for the document's number, date, warehouse and party, lets it copy the picked rows and show them.
#include <QString>
#include <utility>
#include <vector>

#include "core/database/DBO.h"

// Which of the operator's scratch rows (jxc_tempspxf, alias t) one picker owns: the opening clear, the
// shown list, the repeat test, the copy, "删除全部" and "no" on close touch only these. Rows of the
// operator outside it (a front-desk basket waiting for its sale) stay. Empty: all the operator's rows.
struct ScratchScope {
    QString where;  // a condition over t; values bound from params
    DBO::Params params;

    // "t.a_name = ?" and the condition (and `extra`), with their values appended to `out`.
    QString condition(DBO::Params& out, const QString& extra = {}, const DBO::Params& extraParams = {}) const;
};

// Line column <- expression over the scratch row t ("?" is the document number).
using PickColumns = std::vector<std::pair<QString, QString>>;

class PickTarget {
public:
    virtual ~PickTarget() = default;

    // The document the picked goods go to, read when the picker opens: a saved pending one (under a
    // list's cursor) or the one being entered.
    virtual bool pickPending() const = 0;
    virtual QString pickNumber() const = 0;
    virtual QString pickDate() const = 0;
    virtual QString pickWarehouse() const = 0;
    virtual QString pickParty() const = 0;
    // Whether the goods is on the document's lines already (the repeat question).
    virtual bool pickHolds(const QString& goodsSn) const = 0;

    // Inside the copy's transaction, when there is something to copy: the number the lines go under
    // (a fresh one when somebody else took the shown one) and the copy of the scope's rows. The picker
    // empties its scope afterwards, so a target that keeps the rows moves them out of it.
    virtual QString numberForPickedLines() = 0;
    virtual void copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) = 0;
    // After the commit (also when nothing was copied): the target shows what it holds now.
    virtual void picked(const QString& number) = 0;
};

namespace PickCopy {
// The columns every basket copies into a document's lines: the number (`numberColumn`, bound), goods,
// operator, and under `prefix` the price, quantity, total, amount, tax rate, tax price, tax amount and
// discount; the remark into `remarkColumn`. `more` adds the kind's own.
PickColumns LineColumns(const QString& numberColumn, const QString& prefix, const QString& remarkColumn,
                        const PickColumns& more = {});
// The usual copy: one insert of the scope's rows into `lineTable`, in pick order.
void InsertScratchRows(const QString& lineTable, const QString& number, const ScratchScope& scope,
                       const PickColumns& columns);
// Deletes the scope's rows; whether it holds a row. `extra` narrows both by a further condition over t.
void ClearScope(const ScratchScope& scope, const QString& extra = {}, const DBO::Params& extraParams = {});
bool ScopeHasRows(const ScratchScope& scope, const QString& extra = {}, const DBO::Params& extraParams = {});
}  // namespace PickCopy
