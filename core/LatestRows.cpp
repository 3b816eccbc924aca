#include "core/LatestRows.h"

namespace Comm {

SqlPart LatestRows::idsSql(DayBound bound, const QString& day) const {
    const QString tableName = DBO::CheckedIdentifier(table);
    const QString date = DBO::CheckedIdentifier(dateColumn);
    QStringList keyCols, inner, joined, grouped;
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = DBO::CheckedIdentifier(keys.at(i));
        const QString alias = QStringLiteral("lr_k%1").arg(i);
        inner << key + QStringLiteral(" AS ") + alias;
        keyCols << key;
        joined << QStringLiteral("lr_t.%1 = lr_m.%2").arg(key, alias);
        grouped << QStringLiteral("lr_t.") + key;
    }

    QStringList conditions;
    DBO::Params boundParams;
    if (bound == DayBound::Before) {
        conditions << date + QStringLiteral(" < ?");
        boundParams << day;
    } else if (bound == DayBound::UpToEnd) {
        conditions << date + QStringLiteral(" <= ?");
        boundParams << day + QStringLiteral(" 23:59:59");
    }
    if (!filter.isEmpty()) conditions << QLatin1Char('(') + filter + QLatin1Char(')');
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    if (!keySource.isEmpty()) {
        QStringList matched;
        for (const QString& key : keyCols) matched << QStringLiteral("lr_t.%1 = lr_s.%1").arg(key);
        QString inside = matched.join(QStringLiteral(" AND "));
        if (!conditions.isEmpty())
            inside += QStringLiteral(" AND ") + conditions.join(QStringLiteral(" AND "));
        SqlPart part;
        part.sql =
            QStringLiteral(
                "SELECT lr_x.id FROM (SELECT (SELECT lr_t.id FROM %1 lr_t WHERE %2 ORDER BY lr_t.%3 DESC, "
                "lr_t.id DESC LIMIT 1) AS id FROM (%4) lr_s%5) lr_x WHERE lr_x.id IS NOT NULL")
                .arg(tableName, inside, date, keySource, DBO::Dialect::KeepApart());
        part.params = boundParams + filterParams + keySourceParams;
        return part;
    }

    // The latest date per key first, then the largest id on that date: both steps walk the
    // (keys, date, id) index. The filter also holds in the second step, so a row it leaves out
    // never wins a tie on the latest date. The filter's unqualified columns resolve to lr_t there:
    // the first step's columns carry their own aliases.
    SqlPart part;
    part.sql = QStringLiteral(
                   "SELECT MAX(lr_t.id) AS id FROM %1 lr_t JOIN (SELECT %2, MAX(%3) AS lr_d FROM %1%4 "
                   "GROUP BY %5) lr_m ON %6 AND lr_t.%3 = lr_m.lr_d%7 GROUP BY %8")
                   .arg(tableName, inner.join(QStringLiteral(", ")), date, where,
                        keyCols.join(QStringLiteral(", ")), joined.join(QStringLiteral(" AND ")),
                        filter.isEmpty() ? QString() : QStringLiteral(" WHERE (") + filter + QLatin1Char(')'),
                        grouped.join(QStringLiteral(", ")));
    part.params = boundParams + filterParams + filterParams;
    return part;
}

}  // namespace Comm
