/*
 * Builds, sends and logs text messages to members. The top-up and consumption routines test the
 * settings, read the member's row, fill the stored template and sign the text; SendMemberSms then
 * calls the gateway and writes the log row in jxc_smshy. The account and templates come from
 * process-wide globals, so those must be loaded first. The gateway is called before the log's own
 * transaction opens, so a slow reply does not hold that transaction.
 */
#include "core/MemberSms.h"

#include "core/CommClock.h"
#include "core/CommMemberSettings.h"
#include "core/CommNumbering.h"
#include "core/CommNumbers.h"
#include "core/CommSales.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/CommSms.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"

namespace Comm {

// Replacements run in list order over the growing text, ignoring case, so {HYNAME} is filled like
// {hyname}. A placeholder not in the list stays in the text as it is.
QString FillSmsTemplate(const QString& text, const SmsValues& values) {
    QString out = text;
    for (const auto& [placeholder, value] : values) out.replace(placeholder, value, Qt::CaseInsensitive);
    return out;
}

QString SignedSms(const QString& text) {
    return text + QStringLiteral("【") + smsSign + QStringLiteral("】");
}

bool SmsCanSend(const QString& mobile) {
    return !mobile.isEmpty() && !smsUser.isEmpty() && !smsPwd.isEmpty() && settings.smsOnMemberMoves();
}

bool SendSms(const QString& text, const QString& mobile) {
    if (!SmsCanSend(mobile)) return false;
    return PostSms(SmsGatewaySettings::load(), smsUser, smsPwd, mobile, text);
}

// Shortens the logged copy only; the gateway gets the full text. Of 300 characters the first 250
// are logged.
QString LoggedSmsText(const QString& text) { return text.left(250); }

QString LogMemberSms(const QString& memberSn, const QString& mobile, const QString& text,
                     const QString& sentAt, const QString& number) {
    // Drawing the number and inserting the row share one transaction; inside a caller's
    // transaction on the same connection it becomes a savepoint.
    Transaction tx;
    const QString n = number.isEmpty() ? NextDocNo(QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"),
                                                   QStringLiteral("SM"))
                                       : number;
    DBO::InsertFieldValues(QStringLiteral("jxc_smshy"), {{QStringLiteral("gl_djh"), n},
                                                         {QStringLiteral("hy_sn"), memberSn},
                                                         {QStringLiteral("hy_mobile"), mobile},
                                                         {QStringLiteral("sms_rq"), sentAt},
                                                         {QStringLiteral("sms_note"), LoggedSmsText(text)},
                                                         {QStringLiteral("a_name"), adminName}});
    tx.commit();
    return n;
}

QString SendMemberSms(const QString& memberSn, const QString& mobile, const QString& signedText,
                      const QString& number) {
    // Taken before the gateway is called, so the log shows when sending began, not when the reply
    // came.
    const QString sentAt = Clock::nowText();
    // The result is not looked at: the message is logged whether or not it was sent.
    SendSms(signedText, mobile);
    return LogMemberSms(memberSn, mobile, signedText, sentAt, number);
}

// Returns the log number, or an empty text when the message was skipped. The balance and points
// are read from jxc_hyxx here, so the top-up must already be stored for {czkje} and {zjf} to
// include it; {czje} and {bcjf} carry this top-up's own figures.
QString SendTopUpSms(const QString& memberSn, double amount, qint64 points, const QString& number) {
    if (!settings.smsOnMemberMoves()) return {};
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT hy_name, hy_bh, hy_sr, hy_zhje, hy_jf, hy_mobile FROM jxc_hyxx WHERE hy_sn = ?"),
        {memberSn});
    if (m.isEmpty()) return {};
    const QString mobile = m.text(0, QStringLiteral("hy_mobile")).trimmed();
    if (mobile.isEmpty()) return {};
    const QString text =
        FillSmsTemplate(smsCznote, {{QStringLiteral("{hyname}"), m.text(0, QStringLiteral("hy_name"))},
                                    {QStringLiteral("{hybh}"), m.text(0, QStringLiteral("hy_bh"))},
                                    {QStringLiteral("{hysr}"), m.text(0, QStringLiteral("hy_sr"))},
                                    {QStringLiteral("{czje}"), NumText(amount)},
                                    {QStringLiteral("{bcjf}"), QString::number(points)},
                                    {QStringLiteral("{czkje}"), m.text(0, QStringLiteral("hy_zhje"))},
                                    {QStringLiteral("{zjf}"), m.text(0, QStringLiteral("hy_jf"))}});
    return SendMemberSms(memberSn, mobile, SignedSms(text), number);
}

// True means a message was tried and logged, not that the gateway took it. Walk-in sales and a
// missing account end here, before the member is read or a row is logged.
bool SendConsumptionSms(const QString& memberSn, const QString& amount, const QString& points) {
    if (memberSn.isEmpty() || memberSn == kWalkInMemberSn) return false;
    if (!settings.smsOnMemberMoves() || smsUser.isEmpty() || smsPwd.isEmpty()) return false;
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT hy_name, hy_bh, hy_sr, hy_zhje, hy_jf, hy_mobile FROM jxc_hyxx WHERE hy_sn = ?"),
        {memberSn});
    if (m.isEmpty()) return false;
    const QString mobile = m.text(0, QStringLiteral("hy_mobile")).trimmed();
    if (mobile.isEmpty()) return false;
    const QString text =
        FillSmsTemplate(smsXfnote, {{QStringLiteral("{hyname}"), m.text(0, QStringLiteral("hy_name"))},
                                    {QStringLiteral("{hybh}"), m.text(0, QStringLiteral("hy_bh"))},
                                    {QStringLiteral("{hysr}"), m.text(0, QStringLiteral("hy_sr"))},
                                    {QStringLiteral("{xfje}"), amount},
                                    {QStringLiteral("{bcjf}"), points},
                                    {QStringLiteral("{czkje}"), m.text(0, QStringLiteral("hy_zhje"))},
                                    {QStringLiteral("{zjf}"), m.text(0, QStringLiteral("hy_jf"))}});
    SendMemberSms(memberSn, mobile, SignedSms(text));
    return true;
}

}  // namespace Comm
