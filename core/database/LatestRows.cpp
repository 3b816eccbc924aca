/*
 * Builds the SQL that finds the newest row per key of a dated table, newest meaning the largest
 * date text and then the largest id. bounds() turns the day and the filter into conditions, and
 * seekSql() wraps them into a one-row subquery tied to one key. The public builders set that
 * subquery into a larger statement, except idsSql() without a keySource, which groups the table
 * instead. Placeholders are positional, so values are added in the order their pieces stand in the
 * finished text; moving a piece means moving its values too.
 */
#include "core/database/LatestRows.h"

#include "core/database/DbError.h"

namespace Comm {

// The filter's values are not in the returned params: its condition comes last, and callers append
// filterParams after b.params. With DayBound::Any and no filter the conditions are empty, so
// callers must not write a bare WHERE or AND.
LatestRows::Bounds LatestRows::bounds(DayBound bound, const QString& day) const {
    const QString date = DBO::CheckedIdentifier(dateColumn);
    Bounds b;
    // Dates compare as text. Before 2024-03-31, "2024-03-30 18:00:00" passes, while "2024-03-31"
    // and "2024-03-31 08:00:00" both fail, since a longer text sorts after its own prefix.
    if (bound == DayBound::Before) {
        b.conditions << date + QStringLiteral(" < ?");
        b.params << day;
    } else if (bound == DayBound::UpToEnd) {
        // The bare day would lose that day's timed rows: "2024-03-31 08:00:00" sorts after
        // "2024-03-31" but before "2024-03-31 23:59:59".
        b.conditions << date + QStringLiteral(" <= ?");
        b.params << day + QStringLiteral(" 23:59:59");
    }
    // Without the brackets an OR in the filter would escape the key and date conditions joined to
    // it by AND.
    if (!filter.isEmpty()) b.conditions << QLatin1Char('(') + filter + QLatin1Char(')');
    return b;
}

// The result is a bracketed subquery: a scalar value when it picks one column, a lateral row
// source when it picks several. Its values are appended to params at once, so the call must come
// when its place among the placeholders is reached. Outer key expressions are spliced in as they
// stand and bring no values, so they must hold no placeholders.
QString LatestRows::seekSql(const QStringList& columns, const Bounds& b, DBO::Params& params,
                            const QStringList& outerKeys) const {
    if (!outerKeys.isEmpty() && outerKeys.size() != keys.size())
        throw DbError(QStringLiteral("the latest row needs one outer expression per key"));
    QStringList matched;
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = DBO::CheckedIdentifier(keys.at(i));
        matched << QStringLiteral("lr_t.%1 = %2")
                       .arg(key, outerKeys.isEmpty() ? QStringLiteral("lr_s.") + key : outerKeys.at(i));
    }
    // The date and filter columns carry no table name; they resolve to lr_t, the innermost table,
    // even where lr_s has a column of the same name.
    QString inside = matched.join(QStringLiteral(" AND "));
    if (!b.conditions.isEmpty())
        inside += QStringLiteral(" AND ") + b.conditions.join(QStringLiteral(" AND "));
    params << b.params << filterParams;
    QStringList picked;
    for (const QString& c : columns) picked << QStringLiteral("lr_t.") + DBO::CheckedIdentifier(c);
    return QStringLiteral("(SELECT %1 FROM %2 lr_t WHERE %3 ORDER BY lr_t.%4 DESC, lr_t.id DESC LIMIT 1)")
        .arg(picked.join(QStringLiteral(", ")), DBO::CheckedIdentifier(table), inside,
             DBO::CheckedIdentifier(dateColumn));
}

SqlPart LatestRows::rowsSql(DayBound bound, const QString& day, const QStringList& columns) const {
    if (keySource.isEmpty()) throw DbError(QStringLiteral("the latest rows' columns need a list of keys"));
    const Bounds b = bounds(bound, day);
    QStringList keyCols;
    for (const QString& key : keys) keyCols << QStringLiteral("lr_s.") + DBO::CheckedIdentifier(key);
    SqlPart part;
    if (DBO::Dialect::isPostgres()) {
        // One seek a key brings every column: the server reads a whole index page per seek.
        QStringList picked{QStringLiteral("lr_o.id")};
        for (const QString& c : columns) picked << QStringLiteral("lr_o.") + DBO::CheckedIdentifier(c);
        // Here the key list stands before the seek, so its values go first; in the form further
        // down the order is reversed.
        part.params << keySourceParams;
        const QString seek = seekSql(QStringList{QStringLiteral("id")} + columns, b, part.params);
        part.sql =
            QStringLiteral("SELECT %1, %2 FROM (%3) lr_s CROSS JOIN LATERAL %4 lr_o")
                .arg(keyCols.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")), keySource, seek);
        return part;
    }
    // A scalar subquery gives one column, so the id and each column need a seek with its own set
    // of values. Two columns, UpToEnd and one filter value make three seeks and six values,
    // followed by the key list's.
    QStringList select = keyCols;
    select << seekSql({QStringLiteral("id")}, b, part.params) + QStringLiteral(" AS id");
    for (const QString& c : columns)
        select << seekSql({c}, b, part.params) + QStringLiteral(" AS ") + DBO::CheckedIdentifier(c);
    // A key without a row gets a NULL id here, which the outer SELECT drops; the lateral cross
    // join above drops such keys by itself.
    part.sql = QStringLiteral("SELECT lr_x.* FROM (SELECT %1 FROM (%2) lr_s) lr_x WHERE lr_x.id IS NOT NULL")
                   .arg(select.join(QStringLiteral(", ")), keySource);
    part.params << keySourceParams;
    return part;
}

SqlPart LatestRows::rowsByIdSql(DayBound bound, const QString& day, const QStringList& columns) const {
    if (DBO::Dialect::isPostgres()) return rowsSql(bound, day, columns);
    if (keySource.isEmpty()) throw DbError(QStringLiteral("the latest rows' columns need a list of keys"));
    const Bounds b = bounds(bound, day);
    QStringList keyCols, picked{QStringLiteral("lr_o.id")};
    for (const QString& key : keys) keyCols << QStringLiteral("lr_x.") + DBO::CheckedIdentifier(key);
    for (const QString& c : columns) picked << QStringLiteral("lr_o.") + DBO::CheckedIdentifier(c);
    SqlPart part;
    // The seek stands in the inner select list, ahead of the key list, so its values are added
    // first.
    const QString seek = seekSql({QStringLiteral("id")}, b, part.params);
    // Keys without a row have no id and join nothing.
    part.sql = QStringLiteral(
                   "SELECT %1, %2 FROM (SELECT lr_s.*, %3 AS lr_id FROM (%4) lr_s) lr_x JOIN %5 lr_o ON "
                   "lr_o.id = lr_x.lr_id")
                   .arg(keyCols.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")), seek,
                        keySource, DBO::CheckedIdentifier(table));
    part.params << keySourceParams;
    return part;
}

LatestRows::Joined LatestRows::joinedValue(const QStringList& outerKeys, DayBound bound, const QString& day,
                                           const QString& column, const QString& alias) const {
    const Bounds b = bounds(bound, day);
    Joined out;
    if (DBO::Dialect::isPostgres()) {
        // A column of a lateral row is read, not sought, wherever the statement names it.
        out.join.sql =
            QStringLiteral(" LEFT JOIN LATERAL %1 %2 ON TRUE")
                .arg(seekSql({column}, b, out.join.params, outerKeys), DBO::CheckedIdentifier(alias));
        out.value.sql = DBO::CheckedIdentifier(alias) + QLatin1Char('.') + DBO::CheckedIdentifier(column);
        return out;
    }
    out.value.sql = seekSql({column}, b, out.value.params, outerKeys);
    return out;
}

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

    const Bounds b = bounds(bound, day);
    const QStringList& conditions = b.conditions;
    const DBO::Params& boundParams = b.params;
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    // With a key list the cost follows the keys: one seek each, and those that find nothing are
    // dropped by the NULL test.
    if (!keySource.isEmpty()) {
        SqlPart part;
        const QString seek = seekSql({QStringLiteral("id")}, b, part.params);
        part.sql =
            QStringLiteral(
                "SELECT lr_x.id FROM (SELECT %1 AS id FROM (%2) lr_s%3) lr_x WHERE lr_x.id IS NOT NULL")
                .arg(seek, keySource, DBO::Dialect::KeepApart());
        part.params << keySourceParams;
        return part;
    }

    // The latest date per key first, then the largest id on that date: both steps walk the
    // (keys, date, id) index. The filter also holds in the second step, so a row it leaves out
    // never wins a tie on the latest date. The filter's unqualified columns resolve to lr_t there:
    // the first step's columns carry their own aliases.
    SqlPart part;
    // For one key with rows 7 (2024-03-30), 5 and 9 (both 2024-03-31), the inner step gives lr_d
    // 2024-03-31 and the outer one id 9. The day's bound is not repeated outside, because the date
    // must equal lr_d, which already keeps it.
    part.sql = QStringLiteral(
                   "SELECT MAX(lr_t.id) AS id FROM %1 lr_t JOIN (SELECT %2, MAX(%3) AS lr_d FROM %1%4 "
                   "GROUP BY %5) lr_m ON %6 AND lr_t.%3 = lr_m.lr_d%7 GROUP BY %8")
                   .arg(tableName, inner.join(QStringLiteral(", ")), date, where,
                        keyCols.join(QStringLiteral(", ")), joined.join(QStringLiteral(" AND ")),
                        filter.isEmpty() ? QString() : QStringLiteral(" WHERE (") + filter + QLatin1Char(')'),
                        grouped.join(QStringLiteral(", ")));
    // The filter appears twice in the text, in the inner WHERE and at the end, hence its values
    // twice.
    part.params = boundParams + filterParams + filterParams;
    return part;
}

}  // namespace Comm
