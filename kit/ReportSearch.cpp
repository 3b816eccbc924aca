/*
 * Builds the WHERE part of a report statement from the page's filters. The builders add condition
 * text and bound values together through where and return the object, so calls chain; whereClause
 * then joins the conditions. Values match their ? marks by position, so other bound values of the
 * statement must be ordered around params accordingly.
 */
#include "kit/ReportSearch.h"

#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

// `values` needs one entry for each ? in the condition, in the same order.
ReportSearch& ReportSearch::where(const QString& condition, const DBO::Params& values) {
    conditions << condition;
    params << values;
    return *this;
}

ReportSearch& ReportSearch::period(const QString& column) {
    return where(QStringLiteral("%1 >= ? AND %1 <= ?").arg(column), {from, end});
}

ReportSearch& ReportSearch::binding(const QString& warehouse) {
    // The restriction applies only while csCgyh is "1" and the role is not the admin role;
    // otherwise no condition is added.
    if (Comm::csCgyh != QLatin1String("1") || Comm::roleSn == Comm::kAdminRoleSn) return *this;
    return where(Comm::OperatorListCondition(warehouse + QStringLiteral(".ck_asn")),
                 {Comm::OperatorListParam(Comm::adminSn)});
}

ReportSearch& ReportSearch::contains(const QStringList& columns, const QString& text) {
    QStringList any;
    DBO::Params values;
    for (const QString& c : columns) {
        any << DBO::Dialect::ContainsCI(c);
        values << DBO::Dialect::ContainsParam(text);
    }
    // The brackets hold the OR group together, since AND binds tighter once whereClause joins the
    // conditions.
    return where(QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
}

ReportSearch& ReportSearch::bindingOf(const QString& column) {
    if (Comm::csCgyh != QLatin1String("1") || Comm::roleSn == Comm::kAdminRoleSn) return *this;
    // EXISTS tests the warehouse without joining it, so the outer rows are not multiplied.
    return where(QStringLiteral("EXISTS (SELECT 1 FROM jxc_ckxx bw WHERE bw.ck_sn = %1 AND %2)")
                     .arg(column, Comm::OperatorListCondition(QStringLiteral("bw.ck_asn"))),
                 {Comm::OperatorListParam(Comm::adminSn)});
}

ReportSearch& ReportSearch::keyword(const QStringList& columns, const QString& text, bool exact) {
    if (text.isEmpty()) return *this;
    if (!exact) return contains(columns, text);
    QStringList any;
    DBO::Params values;
    for (const QString& c : columns) {
        any << c + QStringLiteral(" = ?");
        // The same text is bound once per column, to match the ? each column adds.
        values << text;
    }
    return where(QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
}

ReportSearch& ReportSearch::warehouse(const QString& column, const QString& joined) {
    if (warehouseKey != QLatin1String("-1")) return where(column + QStringLiteral(" = ?"), {warehouseKey});
    return joined.isEmpty() ? bindingOf(column) : binding(joined);
}

ReportSearch& ReportSearch::classPrefix(const QString& column) {
    if (classSn.isEmpty()) return *this;
    return where(column + QStringLiteral(" LIKE ?"), {DBO::Dialect::PrefixParam(classSn)});
}

ReportSearch& ReportSearch::supplier(const QString& column) {
    if (supplierSn.isEmpty()) return *this;
    return where(column + QStringLiteral(" = ?"), {supplierSn});
}

ReportSearch& ReportSearch::months(const QString& column) {
    // Whole months count: a period that starts in mid-month still takes in that month's row.
    return where(QStringLiteral("%1 >= ? AND %1 <= ?").arg(column), {fromMonth(), endMonth()});
}

QString ReportSearch::whereClause() const {
    // Changes nothing, so it can be called again while params still fits.
    return conditions.isEmpty() ? QString()
                                : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
}
