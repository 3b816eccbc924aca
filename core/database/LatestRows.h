#pragma once
// The latest row per key of a dated table (the last row of every stock card, every party's last
// ledger row, every account's last cash row), found for all keys in one set-based statement instead
// of one lookup per key.
//
// How to call it:
//     Comm::LatestRows last{QStringLiteral("jxc_goodslist"), {QStringLiteral("g_sn"),
//     QStringLiteral("ck_sn")},
//                           QStringLiteral("gl_kdrq")};
//     last.filter = QStringLiteral("ck_sn = ?");  // optional: the table's own columns, unqualified
//     last.filterParams = {warehouseSn};
//     const Comm::SqlPart ids = last.idsSql(Comm::DayBound::UpToEnd, QStringLiteral("2024-03-31"));
//     DBO::OpenSelectSql("SELECT gl.* FROM jxc_goodslist gl JOIN (" + ids.sql + ") last ON last.id = gl.id",
//                        ids.params);
// The statement has one column, `id`: per key, the row with the latest date inside the bound and,
// among the rows of that date, the largest id. The table needs an integer `id`; an index on
// (keys..., date, id) lets both databases answer it from the index. Put ids.params where ids.sql
// stands among the caller's own placeholders.

#include <QString>
#include <QStringList>
#include <utility>

#include "core/database/DBO.h"

namespace Comm {

// A piece of SQL with the values of its placeholders, in order; statements are built by appending.
struct SqlPart {
    QString sql;
    DBO::Params params;
    SqlPart& add(const QString& piece, const DBO::Params& values = {}) {
        sql += piece;
        params << values;
        return *this;
    }
    SqlPart& add(const SqlPart& other) { return add(other.sql, other.params); }
};

// Which rows count by their date (text "yyyy-MM-dd", optionally followed by a time).
enum class DayBound {
    Any,      // every row
    Before,   // dated strictly before the day (the opening of a period that starts that day)
    UpToEnd,  // dated up to the day's end, its times included (the balance at the close of the day)
};

struct LatestRows {
    LatestRows(QString table, QStringList keys, QString dateColumn)
        : table(std::move(table)), keys(std::move(keys)), dateColumn(std::move(dateColumn)) {}

    QString table;
    QStringList keys;  // one or more key columns
    QString dateColumn;
    // An optional condition on the rows taken into account, written over the table's own columns
    // without a table name; its values go to filterParams.
    QString filter;
    DBO::Params filterParams;
    // Optional: a statement listing the keys to look up, one column per key named as in `keys` (e.g.
    // "SELECT ghs_sn AS k_ghskh, 'ghs' AS k_type FROM jxc_ghsxx"). Each key's row is then found by one
    // seek from the end of the (keys..., date, id) index, so the cost follows the number of keys, not
    // the rows before the day; keys without a row are left out.
    QString keySource;
    DBO::Params keySourceParams;

    // `day` is "yyyy-MM-dd"; ignored with DayBound::Any.
    SqlPart idsSql(DayBound bound, const QString& day = {}) const;
    // With a keySource only: per key that has a row, the key columns (named as in `keys`), `id` and the
    // `columns` of its latest row, brought by the seek itself, so an index on (keys..., date, id,
    // columns...) answers without reading the rows, where joining back by id reads a table page per key.
    SqlPart rowsSql(DayBound bound, const QString& day, const QStringList& columns) const;
    // The same rows for `columns` no index holds: each key's id is sought once and its row read by id,
    // one table read a key where rowsSql's seek a column reads the row once per column. On PostgreSQL
    // as rowsSql, whose one seek brings the whole row.
    SqlPart rowsByIdSql(DayBound bound, const QString& day, const QStringList& columns) const;

    // The `column` of the latest row of the keys an outer row holds (`outerKeys`: one expression of the
    // outer statement per key, in the order of `keys`), for a statement that names it more than once:
    // put `value` where it is named (its params each time) and `join` right after the outer rows'
    // source. On PostgreSQL `join` is one lateral seek, named `alias`, that `value` reads, so naming it
    // twice seeks once; elsewhere `join` is empty and `value` is the seek itself. NULL for keys
    // without such a row.
    struct Joined {
        SqlPart value;
        SqlPart join;
    };
    Joined joinedValue(const QStringList& outerKeys, DayBound bound, const QString& day,
                       const QString& column, const QString& alias) const;

private:
    struct Bounds {
        QStringList conditions;
        DBO::Params params;
    };
    Bounds bounds(DayBound bound, const QString& day) const;
    // Columns of one key's latest row, sought from the end of its rows; lr_s holds the key unless
    // `outerKeys` name where it is.
    QString seekSql(const QStringList& columns, const Bounds& b, DBO::Params& params,
                    const QStringList& outerKeys = {}) const;
};

}  // namespace Comm
