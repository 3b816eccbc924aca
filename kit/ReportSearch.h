#pragma once
#include <QString>
#include <QStringList>

#include "core/database/DBO.h"

// The filters of a report page at one search, and the conditions its statement collects from them.
// Every value is bound; the period's end carries " 23:59:59" so a sale timed on the last day counts.
struct ReportSearch {
    QString from;                                 // "yyyy-MM-dd"
    QString end;                                  // "yyyy-MM-dd 23:59:59"
    QString cashier;                              // the cashier combo's text; empty for its all-item
    QString staffKey = QStringLiteral("-1");      // the staff combo's key; "-1" for its all-item
    QStringList texts;                            // the text boxes, trimmed and sanitised, in page order
    QStringList keys;                             // the keys of the page's own combos, in page order
    QString warehouseKey = QStringLiteral("-1");  // the warehouse box's key; "-1" for "所有仓库"
    QString classSn;                              // the chosen class's gc_sn; empty for "所有类别"
    QString supplierSn;                           // the picked supplier while its field shows a name
    QString partySn;                              // the picked party (any kind) while its field shows text
    QStringList conditions;
    DBO::Params params;

    ReportSearch& where(const QString& condition, const DBO::Params& values = {});
    // column >= from AND column <= end.
    ReportSearch& period(const QString& column);
    // A bound operator sees only rows of warehouses whose operator list holds him: `warehouse` is the
    // alias of the joined jxc_ckxx.
    ReportSearch& binding(const QString& warehouse);
    // The same for a search that does not join the warehouse: `column` holds the warehouse number.
    ReportSearch& bindingOf(const QString& column);
    // Any of the columns contains the text (LIKE between % signs), added even when the text is empty.
    ReportSearch& contains(const QStringList& columns, const QString& text);
    // The keyword: nothing for an empty text, else any of the columns contains it (equals it when exact).
    ReportSearch& keyword(const QStringList& columns, const QString& text, bool exact = false);
    // The chosen warehouse alone, or with "所有仓库" the operator's bound warehouses; `joined` is the
    // alias of a joined jxc_ckxx, empty when the search does not join it.
    ReportSearch& warehouse(const QString& column, const QString& joined = {});
    // Goods whose class number begins with the chosen class's.
    ReportSearch& classPrefix(const QString& column);
    // The picked supplier's rows.
    ReportSearch& supplier(const QString& column);
    // A month column ("yyyy-MM") within the months of the period's bounds.
    ReportSearch& months(const QString& column);
    QString fromMonth() const { return from.left(7); }
    QString endMonth() const { return end.left(7); }
    // "WHERE a AND b ..." (empty without conditions).
    QString whereClause() const;
};
