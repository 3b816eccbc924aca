/*
 * Keeps a batch of member messages in two tables joined by the batch number: one row per recipient
 * in jxc_smshy and one header in jxc_sms. Recipients go in first with blank time and text,
 * SaveSmsBatch adds the header, and RecordSmsSent fills in a single row. Since both tables can
 * hold a number, choosing a free one consults both, and steps that touch both share a transaction.
 */
#include "core/members/SmsBatch.h"

#include <algorithm>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/MemberSms.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"

namespace Comm {

namespace {

const QString kLogTable = QStringLiteral("jxc_smshy");
const QString kHeaderTable = QStringLiteral("jxc_sms");
const QString kNumberField = QStringLiteral("gl_djh");
const QString kKind = QStringLiteral("SM");

// Whether another operator's rows or a saved header hold the number.
bool numberHeld(const QString& number) {
    // The header test names no operator, so a header the logged-in operator saved earlier also
    // counts as held.
    return DocNoTaken(kLogTable, kNumberField, number) ||
           DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_sms WHERE gl_djh = ?"), {number});
}

}  // namespace

QString NextFreeSmsNumber(const QString& date) {
    const QString inLog = NextDocNoForDate(kLogTable, kNumberField, kKind, date);
    const QString inHeaders = NextDocNoForDate(kHeaderTable, kNumberField, kKind, date);
    // The later candidate is free in both tables: if the log would give the day's 4th number and
    // the headers the 2nd, the 4th is taken. This compares text, so it relies on both having the
    // same form and width.
    return std::max(inLog, inHeaders);
}

QString RenumberSmsBatch(const QString& number, const QString& date) {
    Transaction tx;
    const QString fresh = NextFreeSmsNumber(date);
    MoveOperatorLines(kLogTable, kNumberField, number, fresh);
    // Matches nothing while the batch has no header yet; the recipient rows have moved all the
    // same.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_sms SET gl_djh = ? WHERE gl_djh = ? AND a_name = ?"),
                     {fresh, number, adminName});
    tx.commit();
    return fresh;
}

void AddSmsRecipients(const QString& number, const std::vector<std::pair<QString, QString>>& members) {
    Transaction tx;
    for (const auto& [sn, mobile] : members)
        DBO::InsertFieldValues(kLogTable, {{"gl_djh", number},
                                           {"hy_sn", sn},
                                           {"hy_mobile", mobile},
                                           {"sms_rq", QString()},
                                           {"sms_note", QString()},
                                           {"a_name", adminName}});
    tx.commit();
}

QString SaveSmsBatch(const QString& number, const QString& date, const QString& text, int recipients) {
    Transaction tx;
    QString saved = number;
    // Tested again at saving because the number was chosen earlier. After a move the caller must
    // go on with the returned number, as the old one no longer leads to these rows.
    if (numberHeld(number)) {
        saved = NextFreeSmsNumber(date);
        MoveOperatorLines(kLogTable, kNumberField, number, saved);
    }
    DBO::InsertFieldValues(kHeaderTable,
                           {{"gl_djh", saved}, {"sms_rq", date}, {"sms_note", text}, {"a_name", adminName}});
    WriteLog(QStringLiteral("增加短信单") + saved + QStringLiteral("，共") + QString::number(recipients) +
             QStringLiteral("个会员"));
    tx.commit();
    return saved;
}

void RecordSmsSent(qint64 id, const QString& sentAt, const QString& message) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_smshy SET sms_rq = ?, sms_note = ? WHERE id = ?"),
                     {sentAt, LoggedSmsText(message), id});
}

void DeleteSmsRecipient(qint64 id) {
    // A header stays even when this was its last row, unlike in DeleteSmsLogRow.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_smshy WHERE id = ?"), {id});
}

void DeleteSmsLogRow(qint64 id, const QString& number) {
    Transaction tx;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_smshy WHERE id = ?"), {id});
    // Must follow the row's deletion, or NOT EXISTS would still see that row. With two rows left,
    // the first call keeps the header and the second removes it.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_sms WHERE gl_djh = ? AND NOT EXISTS "
                                    "(SELECT 1 FROM jxc_smshy WHERE gl_djh = ?)"),
                     {number, number});
    tx.commit();
}

void DeleteAllSms() {
    Transaction tx;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_smshy"));
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_sms"));
    tx.commit();
}

void DiscardSmsBatch(const QString& number) {
    Transaction tx;
    // The operator's name limits both deletions, so rows another operator holds under the same
    // number stay.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_smshy WHERE gl_djh = ? AND a_name = ?"),
                     {number, adminName});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_sms WHERE gl_djh = ? AND a_name = ?"),
                     {number, adminName});
    tx.commit();
}

}  // namespace Comm
