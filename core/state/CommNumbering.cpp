#include "core/state/CommNumbering.h"

#include <QDate>
#include <QRegularExpression>

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommState.h"

namespace Comm {

namespace {

const QString kFirstSerial = QStringLiteral("100001");
const QString kFirstDailySerial = QStringLiteral("10001");
constexpr qint64 kLastDailySerial = 99999;

// Greatest value of `field` that starts with `stem`. A range on the column instead of LIKE: it uses the
// column's index and compares case-sensitively on both databases. Every digit sorts below ':'.
QString highestWithStem(const QString& table, const QString& field, const QString& stem) {
    const QString t = DBO::CheckedIdentifier(table);
    const QString f = DBO::CheckedIdentifier(field);
    return DBO::QueryValue(QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %2 >= ? AND %2 < ?").arg(t, f),
                           {stem, stem + QLatin1Char(':')});
}

// The further tables whose numbers share a kind's daily sequence. The held-sale lines also keep, for
// every kind, the highest number of each day a period settlement removed.
QStringList sharedSequenceTables(const QString& kind) {
    const QString kept = QStringLiteral("jxc_lsxssptemp");
    if (kind == QLatin1String("XS")) return {QStringLiteral("jxc_posxssp"), kept};
    if (kind == QLatin1String("XT")) return {QStringLiteral("jxc_posthsp"), kept};
    if (kind == QLatin1String("YS") || kind == QLatin1String("SK") || kind == QLatin1String("YF") ||
        kind == QLatin1String("FK"))
        return {QStringLiteral("jxc_ysyfk_dj"), kept};
    // Gift exchanges of the till and redemptions of the back office both post "DH" ledger rows.
    if (kind == QLatin1String("DH"))
        return {QStringLiteral("jxc_goodslist"), QStringLiteral("jxc_dhd"), QStringLiteral("jxc_dhzp"), kept};
    return {kept};
}

QString nextSerialFrom(const QString& highest) {
    if (highest.isEmpty()) return kFirstSerial;
    return QString::number(StrToIntStrict(highest) + 1);
}

// Numbers are drawn under the database's write lock. A caller that inserts the number holds its own
// transaction around the draw and the insert, so no other program draws between them; outside one the
// draw takes the lock for its read alone (a number shown before the save, checked again on save).
template <typename Draw>
QString drawnUnderWriteLock(const QString& connection, Draw draw) {
    if (Transaction::depth(connection) > 0) return draw();
    Transaction tx(connection);
    const QString number = draw();
    tx.commit();
    return number;
}

bool anyRow(const QString& sql, const DBO::Params& params) { return !DBO::QueryValue(sql, params).isEmpty(); }

struct ClashTables {
    const char* kind;
    const char* header;
    const char* number;
    const char* status;
    const char* date;
    const char* lines;
};

const ClashTables kClashTables[] = {
    {"CJ", "jxc_jhd", "j_sn", "j_status", "j_jhrq", "jxc_jhsp"},
    {"CT", "jxc_thd", "gl_djh", "th_status", "th_thrq", "jxc_thsp"},
    {"XS", "jxc_lsxsd", "gl_djh", "ls_status", "ls_xsrq", "jxc_lsxssp"},
    {"XT", "jxc_xsthd", "gl_djh", "th_status", "th_xsrq", "jxc_xsthsp"},
};

}  // namespace

qint64 StrToIntStrict(const QString& text) {
    static const QRegularExpression wholeNumber(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]{1,18}")));
    if (!wholeNumber.match(text).hasMatch()) throw Refusal(QStringLiteral("'%1'不是有效的整数！").arg(text));
    return text.toLongLong();
}

QString NextSerial(const QString& table, const QString& field) {
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2")
                            .arg(DBO::CheckedIdentifier(field), DBO::CheckedIdentifier(table));
    return drawnUnderWriteLock(DBO::kMain, [&] { return nextSerialFrom(DBO::QueryValue(sql)); });
}

QString NextSerialZt(const QString& table, const QString& field) {
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2")
                            .arg(DBO::CheckedIdentifier(field), DBO::CheckedIdentifier(table));
    return drawnUnderWriteLock(DBO::kRegistry, [&] { return nextSerialFrom(DBO::QueryValueZt(sql)); });
}

QString NextMemberCardNo(const QString& table, const QString& field) {
    const QString f = DBO::CheckedIdentifier(field);
    // Six characters that are all digits: stripping every digit leaves nothing (replace() exists on both
    // databases, a character-class match does not).
    QString stripped = f;
    for (char digit = '0'; digit <= '9'; ++digit)
        stripped = QStringLiteral("replace(%1, '%2', '')").arg(stripped, QChar::fromLatin1(digit));
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE length(%1) = 6 AND %3 = ''")
                            .arg(f, DBO::CheckedIdentifier(table), stripped);
    return drawnUnderWriteLock(DBO::kMain, [&] {
        const QString next = nextSerialFrom(DBO::QueryValue(sql));
        return next.length() < 6 ? kFirstSerial : next;
    });
}

QString NextDocNo(const QString& table, const QString& field, const QString& kind) {
    return NextDocNoForDate(table, field, kind, Clock::todayText());
}

QString NextDocNoForDate(const QString& table, const QString& field, const QString& kind,
                         const QString& dateText) {
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) throw Refusal(QStringLiteral("'%1'不是有效的日期！").arg(dateText));
    const QString stem = kind + date.toString(QStringLiteral("yyMMdd"));

    return drawnUnderWriteLock(DBO::kMain, [&] {
        QString highest = highestWithStem(table, field, stem);
        for (const QString& further : sharedSequenceTables(kind)) {
            const QString other = highestWithStem(further, QStringLiteral("gl_djh"), stem);
            if (other > highest) highest = other;
        }
        if (highest.length() <= 12) return stem + kFirstDailySerial;

        qint64 serial = StrToIntStrict(highest.mid(8, 5));
        if (serial < 10000) serial = 10000;
        // A sixth digit would sort below the day's highest number and be handed out again and again.
        if (serial + 1 > kLastDailySerial)
            throw Refusal(QStringLiteral("该类单据今日编号已用完，请改日期后再开单！"));
        return stem + QString::number(serial + 1);
    });
}

QString DocNoTakenCondition(const QString& table, const QString& field, const QString& number,
                            DBO::Params& params) {
    const QString t = DBO::CheckedIdentifier(table);
    const QString f = DBO::CheckedIdentifier(field);
    // Any row of the number that is not the current operator's (a row without operator counts as not).
    QStringList held{
        QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND COALESCE(a_name, '') <> ?)").arg(t, f)};
    params << number << adminName;
    // The terminal's sales and returns draw from the same daily sequence; the held-sale lines keep, for
    // every kind, what a settlement removed.
    QStringList terminal{QStringLiteral("jxc_lsxssptemp")};
    if (number.startsWith(QLatin1String("XS"))) terminal << QStringLiteral("jxc_posxssp");
    if (number.startsWith(QLatin1String("XT"))) terminal << QStringLiteral("jxc_posthsp");
    for (const QString& other : terminal) {
        held << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE gl_djh = ?)").arg(other);
        params << number;
    }
    return QLatin1Char('(') + held.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

bool DocNoTaken(const QString& table, const QString& field, const QString& number) {
    DBO::Params params;
    const QString held = DocNoTakenCondition(table, field, number, params);
    // One statement: a till checks the number with every line it adds.
    return anyRow(QStringLiteral("SELECT 1 WHERE ") + held, params);
}

QString NumberForNewLines(const QString& lineTable, const QString& field, const QString& kind,
                          const QString& shown, const QString& dateText, const NumberHeld& held) {
    const QString& table = held.table.isEmpty() ? lineTable : held.table;
    const bool taken = held.byAnyRow ? ValueExists(table, field, shown) : DocNoTaken(table, field, shown);
    if (!taken) return shown;
    const QString fresh = NextDocNoForDate(table, field, kind, dateText);
    if (!held.leaveLines) MoveOperatorLines(lineTable, field, shown, fresh);
    return fresh;
}

void MoveOperatorLines(const QString& lineTable, const QString& field, const QString& from,
                       const QString& to) {
    const QString f = DBO::CheckedIdentifier(field);
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND a_name = ?")
                         .arg(DBO::CheckedIdentifier(lineTable), f),
                     {to, from, adminName});
}

void MoveDraftLines(const QString& lineTable, const QString& headerTable, const QString& field,
                    const QString& from, const QString& to) {
    const QString f = DBO::CheckedIdentifier(field);
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND a_name = ? AND NOT EXISTS "
                                    "(SELECT 1 FROM %3 h WHERE h.%2 = ?)")
                         .arg(DBO::CheckedIdentifier(lineTable), f, DBO::CheckedIdentifier(headerTable)),
                     {to, from, adminName, from});
}

void ResolveDocNoClash(const QString& number, const QString& kind) {
    const ClashTables* k = nullptr;
    for (const ClashTables& c : kClashTables)
        if (kind == QLatin1String(c.kind)) k = &c;
    if (!k) return;
    const QString header = QLatin1String(k->header);
    const QString num = QLatin1String(k->number);
    const QString status = QLatin1String(k->status);
    const QString date = QLatin1String(k->date);
    const QString lines = QLatin1String(k->lines);

    Transaction tx;
    const int holders =
        DBO::QueryValue(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(header, num), {number})
            .toInt();
    if (holders <= 1) {
        tx.commit();
        return;
    }

    // An audited document keeps its number; its operator's pending copies of it are the same lines.
    bool haveKeeper = false;
    const DBO::Rows audited = DBO::OpenSelectSql(
        QStringLiteral("SELECT COALESCE(a_name, '') AS a_name FROM %1 WHERE %2 = ? AND %3 = 1 "
                       "ORDER BY id DESC LIMIT 1")
            .arg(header, num, status),
        {number});
    if (!audited.isEmpty()) {
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0 AND COALESCE(a_name, '') = ?")
                             .arg(header, num, status),
                         {number, audited.text(0, QStringLiteral("a_name"))});
        const QString pending = DBO::QueryValue(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = 0").arg(header, num, status),
            {number});
        if (pending.toInt() == 0) {
            tx.commit();
            return;
        }
        haveKeeper = true;
    }

    // Operators in name order, so the outcome does not depend on the order rows come back in.
    const DBO::Rows groups = DBO::OpenSelectSql(
        QStringLiteral("SELECT COALESCE(a_name, '') AS a_name, MIN(id) AS first_id FROM %1 "
                       "WHERE %2 = ? AND %3 = 0 GROUP BY COALESCE(a_name, '') ORDER BY 1")
            .arg(header, num, status),
        {number});
    for (int i = 0; i < groups.count(); ++i) {
        if (!haveKeeper) {
            haveKeeper = true;
            continue;
        }
        const QString op = groups.text(i, QStringLiteral("a_name"));
        const QVariant firstId = groups.value(i, QStringLiteral("first_id"));
        const QString docDate =
            DBO::QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(date, header), {firstId})
                .left(10);
        const QString fresh = NextDocNoForDate(lines, num, kind, docDate);
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(header, num),
                         {fresh, firstId});
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND COALESCE(a_name, '') = ?").arg(lines, num),
            {fresh, number, op});
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0 AND COALESCE(a_name, '') = ?")
                             .arg(header, num, status),
                         {number, op});
    }
    tx.commit();
}

QString FirstId(const QString& table, const QString& field, const QString& value) {
    return DBO::QueryValue(QStringLiteral("SELECT id FROM %1 WHERE %2 = ? ORDER BY id LIMIT 1")
                               .arg(DBO::CheckedIdentifier(table), DBO::CheckedIdentifier(field)),
                           {value});
}

bool ValueExists(const QString& table, const QString& field, const QString& value) {
    return anyRow(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                      .arg(DBO::CheckedIdentifier(table), DBO::CheckedIdentifier(field)),
                  {value});
}

}  // namespace Comm
