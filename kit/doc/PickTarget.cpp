/*
 * Copies rows of jxc_tempspxf into a document's line table, deletes them, or tests whether some
 * exist. All three select through ScratchScope::condition, which starts with Comm::adminName and
 * so keeps each operation to the rows under that name. LineColumns builds the column map that
 * InsertScratchRows takes. Copying leaves the source rows in place; removing them takes a separate
 * ClearScope call.
 */
#include "kit/doc/PickTarget.h"

#include <QStringList>

#include "core/state/CommSession.h"

QString ScratchScope::condition(DBO::Params& out, const QString& extra,
                                const DBO::Params& extraParams) const {
    // Values are appended to out, never reset, in the order of the question marks: adminName, then
    // params, then extraParams. Any values for earlier placeholders must already be in it.
    out << Comm::adminName;
    QString c = QStringLiteral("t.a_name = ?");
    if (!where.trimmed().isEmpty()) {
        // The parentheses keep an OR inside the given condition from widening the a_name
        // restriction.
        c += QStringLiteral(" AND (%1)").arg(where);
        out += params;
    }
    if (!extra.isEmpty()) {
        c += QStringLiteral(" AND (%1)").arg(extra);
        out += extraParams;
    }
    return c;
}

namespace PickCopy {

PickColumns LineColumns(const QString& numberColumn, const QString& prefix, const QString& remarkColumn,
                        const PickColumns& more) {
    PickColumns c{{numberColumn, QStringLiteral("?")},
                  {QStringLiteral("g_sn"), QStringLiteral("t.g_sn")},
                  {QStringLiteral("a_name"), QStringLiteral("t.a_name")},
                  {remarkColumn, QStringLiteral("COALESCE(t.ts_note, '')")}};
    // A prefix of "x_" maps x_dj to t.ts_dj, and so on for each name.
    for (const char* f : {"dj", "sl", "zje", "je", "tax", "taxdj", "taxje", "dzl"})
        c.emplace_back(prefix + QLatin1String(f), QStringLiteral("t.ts_") + QLatin1String(f));
    c.insert(c.end(), more.begin(), more.end());
    return c;
}

void InsertScratchRows(const QString& lineTable, const QString& number, const ScratchScope& scope,
                       const PickColumns& columns) {
    if (columns.empty()) return;
    QStringList targets, sources;
    DBO::Params params;
    for (const auto& [column, source] : columns) {
        targets << DBO::CheckedIdentifier(column);
        sources << source;
        // Only a source that is exactly "?" binds the number. These values go in before the
        // condition's, as the SELECT list precedes the WHERE.
        if (source == QLatin1String("?")) params << number;
    }
    const QString where = scope.condition(params);
    // One insert in basket order: the lines keep the order they were picked in.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM jxc_tempspxf t WHERE %4 ORDER BY t.id")
            .arg(DBO::CheckedIdentifier(lineTable), targets.join(QStringLiteral(", ")),
                 sources.join(QStringLiteral(", ")), where),
        params);
}

void ClearScope(const ScratchScope& scope, const QString& extra, const DBO::Params& extraParams) {
    DBO::Params params;
    const QString where = scope.condition(params, extra, extraParams);
    // The conditions speak of alias t, which a DELETE cannot name the same way on every database.
    DBO::ExecSqlText(
        QStringLiteral("DELETE FROM jxc_tempspxf WHERE id IN (SELECT t.id FROM jxc_tempspxf t WHERE %1)")
            .arg(where),
        params);
}

bool ScopeHasRows(const ScratchScope& scope, const QString& extra, const DBO::Params& extraParams) {
    DBO::Params params;
    const QString where = scope.condition(params, extra, extraParams);
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_tempspxf t WHERE %1 LIMIT 1").arg(where), params);
}

}  // namespace PickCopy
