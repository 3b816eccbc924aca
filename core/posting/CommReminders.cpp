/*
 * Decides which goods reminders are due, turns their stored time text into dialog fields and back,
 * and builds the queries for low stock and open member balances. DueReminders runs its SELECT and
 * then drops rows in memory through ReminderDue, while the two query builders only return SQL with
 * its bound values. ReminderTimeText and ReadReminderTime share one text format that ReminderDue
 * also searches, so a change to the format touches all three.
 */
#include "core/posting/CommReminders.h"

#include <QStringList>

#include "core/database/CommSanitize.h"

namespace Comm {

namespace {
const QString kDay = QStringLiteral("yyyy-MM-dd");
// Day numbers are searched for anywhere in the stored text, so both prefixes must stay free of
// digits. kMonthly must also stay two characters long, because ReadReminderTime takes the day from
// a fixed position.
const QString kWeekly = QStringLiteral("每周");
const QString kMonthly = QStringLiteral("每月");

// "(a contains ? OR b contains ? ...)" for the typed keyword in every form it may be stored in.
QString remindersAnyContains(const QStringList& columns, const QString& text, DBO::Params& params) {
    return DBO::Dialect::ContainsAnyCI(columns, SearchForms(text), params);
}
}  // namespace

bool ReminderDue(int kind, const QString& txSj, const QDate& from, const QDate& to, const QDate& today) {
    // daysTo counts steps, not days: the 1st to the 7th gives 6 and still goes by the weekday, the
    // 1st to the 8th gives 7 and makes every weekly reminder due.
    const qint64 span = from.daysTo(to);
    switch (static_cast<ReminderKind>(kind)) {
        case ReminderKind::Once: {
            // Compared as text, as stored: "yyyy-MM-dd" against the start day and the end of the last day.
            const QString start = from.toString(kDay);
            // The clock part lets a stored "2024-05-31 14:00:00" count on the last day; as text it
            // sorts after a bare "2024-05-31".
            const QString end = to.toString(kDay) + QStringLiteral(" 23:59:59");
            return start <= txSj && txSj <= end;
        }
        case ReminderKind::Daily:
            return true;
        case ReminderKind::Weekly:
            return txSj.contains(QString::number(today.dayOfWeek())) || span > 6;
        case ReminderKind::Monthly:
            // Padded to two digits because the search is a plain substring: "5" would also hit
            // "每月15日" and "每月25日", while "05" hits only the 5th.
            return txSj.contains(QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'))) || span > 30;
    }
    // A kind outside the enum reaches this point and is never due.
    return false;
}

QString ReminderTimeText(int kind, const ReminderTime& time) {
    switch (static_cast<ReminderKind>(kind)) {
        case ReminderKind::Once:
            return time.date.toString(kDay);
        case ReminderKind::Daily:
            return QStringLiteral("程序启动时");
        case ReminderKind::Weekly: {
            QStringList days;
            for (int d = 0; d < 7; ++d)
                if (time.weekdays[d]) days << QString::number(d + 1);
            return days.isEmpty() ? QString() : kWeekly + days.join(QLatin1Char(','));
        }
        case ReminderKind::Monthly:
            return kMonthly + QStringLiteral("%1").arg(time.monthDay, 2, 10, QLatin1Char('0')) +
                   QStringLiteral("日");
    }
    return {};
}

void ReadReminderTime(int kind, const QString& txSj, ReminderTime& into) {
    switch (static_cast<ReminderKind>(kind)) {
        case ReminderKind::Once: {
            // The first ten characters drop a clock part; text that is no date leaves the field as
            // it was.
            const QDate d = QDate::fromString(txSj.left(10), kDay);
            if (d.isValid()) into.date = d;
            break;
        }
        case ReminderKind::Weekly:
            for (int d = 0; d < 7; ++d) into.weekdays[d] = txSj.contains(QString::number(d + 1));
            break;
        case ReminderKind::Monthly: {
            // Characters 3 and 4 of "每月05日".
            const int day = txSj.mid(2, 2).toInt();
            // toInt gives 0 for text that is no number, so the range check also keeps the old
            // monthDay when the text is malformed.
            if (day >= 1 && day <= 31) into.monthDay = day;
            break;
        }
        case ReminderKind::Daily:
            break;
    }
}

DBO::Rows DueReminders(const QString& keyword, const QDate& from, const QDate& to, const QDate& today) {
    // The parentheses around the OR matter, since the keyword condition is appended with AND and
    // would otherwise bind to the operator half alone.
    QString sql = QStringLiteral(
        "SELECT t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, t.tx_sj, t.tx_fs, t.tx_dx, "
        "CASE WHEN t.tx_dx = '-1' THEN '全体人员' ELSE a.a_name END AS txdx, t.tx_note, t.tx_tjsj, t.a_name "
        "FROM jxc_tx t JOIN jxc_goods g ON g.g_sn = t.g_sn LEFT JOIN jxc_admin a ON a.a_sn = t.tx_dx "
        "WHERE (t.tx_dx = '-1' OR a.a_sn IS NOT NULL)");
    DBO::Params params;
    if (!keyword.isEmpty())
        sql += QStringLiteral(" AND ") +
               remindersAnyContains({QStringLiteral("t.g_sn"), QStringLiteral("g.g_name"),
                                     QStringLiteral("g.g_jm"), QStringLiteral("t.tx_note")},
                                    keyword, params);
    sql += QStringLiteral(" ORDER BY t.tx_tjsj, t.id");
    DBO::Rows rows = DBO::OpenSelectSql(sql, params);
    // The due rule is one function, so the list and its tests cannot drift apart.
    std::erase_if(rows.data, [&](const QVariantList& r) {
        return !ReminderDue(r.at(rows.fieldIndex(QStringLiteral("tx_fs"))).toInt(),
                            r.at(rows.fieldIndex(QStringLiteral("tx_sj"))).toString(), from, to, today);
    });
    return rows;
}

DBO::Query LowStockQuery(const QString& warehouseKey, const QString& keyword) {
    DBO::Query q;
    const bool all = warehouseKey == QLatin1String("-1");
    const QString stock = all ? QStringLiteral("g.g_kc") : QStringLiteral("k.kc_sl");
    q.sql = QStringLiteral(
                "SELECT g.id, g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, %1 AS kc, g.g_zdkc "
                "FROM jxc_goods g")
                .arg(stock);
    // The inner join leaves out goods without a stock row in the warehouse. Its placeholder comes
    // before those of the keyword, so the key must be added to the parameters first.
    if (!all) {
        q.sql += QStringLiteral(" JOIN jxc_kcsp k ON k.g_sn = g.g_sn AND k.ck_sn = ?");
        q.params << warehouseKey;
    }
    q.sql += QStringLiteral(" WHERE %1 < g.g_zdkc AND g.g_sn <> '00000000' AND g.g_jy = 0").arg(stock);
    if (!keyword.isEmpty())
        q.sql += QStringLiteral(" AND ") +
                 remindersAnyContains(
                     {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
                     keyword, q.params);
    q.sql += QStringLiteral(" ORDER BY %1, g.id").arg(stock);
    return q;
}

DBO::Query OpenBalancesQuery(const QString& keyword) {
    // Ids need not follow dates: with row 7 dated the 3rd and row 9 dated the 1st, row 7 holds the
    // balance. The test for zero applies to that row alone, so a member who has since settled does
    // not appear.
    DBO::Query q;
    // The row that holds a member's balance: the latest date first, then the highest id on that date.
    q.sql = QStringLiteral(
        "SELECT y.id, h.hy_name AS kh_name, y.gl_djh, y.k_rq, y.k_ljje, y.k_fkfs, u.u_name, y.k_djtxt, "
        "y.k_note, "
        "h.hy_tele, h.hy_mobile, y.k_ghskh "
        "FROM jxc_ysyfk y JOIN jxc_hyxx h ON h.hy_sn = y.k_ghskh LEFT JOIN jxc_user u ON u.u_sn = y.u_sn "
        "WHERE y.k_type = 'kh' AND y.id = (SELECT MAX(y2.id) FROM jxc_ysyfk y2 WHERE y2.k_type = 'kh' "
        "AND y2.k_ghskh = y.k_ghskh AND y2.k_rq = (SELECT MAX(y3.k_rq) FROM jxc_ysyfk y3 "
        "WHERE y3.k_type = 'kh' AND y3.k_ghskh = y.k_ghskh)) "
        "AND y.k_ljje <> 0 AND h.hy_status <> 0");
    if (!keyword.isEmpty())
        q.sql += QStringLiteral(" AND ") +
                 remindersAnyContains(
                     {QStringLiteral("h.hy_sn"), QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_jm"),
                      QStringLiteral("h.hy_name"), QStringLiteral("h.hy_mobile")},
                     keyword, q.params);
    q.sql += QStringLiteral(" ORDER BY y.k_ghskh, y.k_rq, y.id");
    return q;
}

}  // namespace Comm
