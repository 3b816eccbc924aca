/*
 * Fills message templates with a member's data, sends the result through the gateway and records
 * it in jxc_smshy. The functions for top-ups, count cards and consumption read the member row,
 * stop early when there is nothing to send to, and pass the signed text to SendMemberSms, which
 * sends first and logs second. Account, signature and templates come from shared settings such as
 * smsUser, smsSign and smsCznote.
 */
#include "core/members/MemberSms.h"

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/members/CommMembers.h"
#include "core/members/CommSms.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace {

// The member's row as the message templates read it (empty when there is no such member).
DBO::Rows memberForSms(const QString& memberSn) {
    // Read when the message is built, so a balance or points placeholder shows what is stored
    // then; call it after the payment has committed.
    return DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT hy_name, hy_bh, hy_sr, hy_zhje, hy_jf, hy_mobile FROM jxc_hyxx WHERE hy_sn = ?"),
        {memberSn});
}

}  // namespace

namespace Comm {

// The order of the pairs is the order in which FillSmsTemplate replaces them.
SmsValues MemberSmsValues(const DBO::Rows& rows, int row, const QString& amountPlaceholder,
                          const QString& amount, const QString& points) {
    SmsValues v = {{QStringLiteral("{hyname}"), rows.text(row, QStringLiteral("hy_name"))},
                   {QStringLiteral("{hybh}"), rows.text(row, QStringLiteral("hy_bh"))},
                   {QStringLiteral("{hysr}"), rows.text(row, QStringLiteral("hy_sr"))}};
    // Without an amount placeholder neither the amount nor {bcjf} gets a pair, so both stay in the
    // text as written.
    if (!amountPlaceholder.isEmpty()) {
        v.emplace_back(amountPlaceholder, amount);
        v.emplace_back(QStringLiteral("{bcjf}"), points);
    }
    v.emplace_back(QStringLiteral("{czkje}"), rows.text(row, QStringLiteral("hy_zhje")));
    v.emplace_back(QStringLiteral("{zjf}"), rows.text(row, QStringLiteral("hy_jf")));
    return v;
}

// Each pair is applied to the result of the one before, ignoring case, so {HYNAME} is filled too.
// A placeholder without a pair remains in the text.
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

// False means either that a precondition was missing and nothing was posted, or that PostSms
// itself returned false.
bool SendSms(const QString& text, const QString& mobile) {
    if (!SmsCanSend(mobile)) return false;
    return PostSms(SmsGatewaySettings::load(), smsUser, smsPwd, mobile, text);
}

QString LoggedSmsText(const QString& text) {
    constexpr int kWidth = 250;
    if (text.size() <= kWidth) return text;
    // Whoever reads the log must not take the cut text for what the member received.
    const QString cut = QStringLiteral("…(已截断)");
    // The marker is counted within the width: its 6 characters leave 244 of a 300-character text,
    // 250 together. A text of exactly 250 is kept whole.
    return text.left(kWidth - cut.size()) + cut;
}

QString LogMemberSms(const QString& memberSn, const QString& mobile, const QString& text,
                     const QString& sentAt, const QString& number) {
    Transaction tx;
    // A number handed in is reused, so several messages can share one; otherwise it is drawn in
    // the same transaction as the row that uses it.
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
    // Taken before the gateway call, so a slow reply does not shift the logged time. The log
    // transaction opens only after that call, so no database lock is held while waiting. The row
    // is written whatever SendSms returns.
    const QString sentAt = Clock::nowText();
    SendSms(signedText, mobile);
    return LogMemberSms(memberSn, mobile, signedText, sentAt, number);
}

// Returns the log number, or an empty string when no message was made. A caller can pass that
// number back in to put the next message under it.
QString SendTopUpSms(const QString& memberSn, double amount, qint64 points, const QString& number) {
    if (!settings.smsOnMemberMoves()) return {};
    const DBO::Rows m = memberForSms(memberSn);
    if (m.isEmpty()) return {};
    const QString mobile = m.text(0, QStringLiteral("hy_mobile")).trimmed();
    if (mobile.isEmpty()) return {};
    const QString text = FillSmsTemplate(
        smsCznote, MemberSmsValues(m, 0, QStringLiteral("{czje}"), NumText(amount), QString::number(points)));
    return SendMemberSms(memberSn, mobile, SignedSms(text), number);
}

QString SendCountCardTopUpSms(const QString& memberSn, double total, int uses) {
    if (!settings.smsOnMemberMoves()) return {};
    const DBO::Rows m = memberForSms(memberSn);
    if (m.isEmpty()) return {};
    const QString mobile = m.text(0, QStringLiteral("hy_mobile")).trimmed();
    if (mobile.isEmpty()) return {};
    // Only name and card number are filled into the template; cost and uses follow as a fixed
    // sentence, ending for 100 and 10 uses in 100元，续费次数为：10。
    const QString text =
        FillSmsTemplate(smsCznote, {{QStringLiteral("{hyname}"), m.text(0, QStringLiteral("hy_name"))},
                                    {QStringLiteral("{hybh}"), m.text(0, QStringLiteral("hy_bh"))}}) +
        QStringLiteral("您的计次续费金额为：") + NumText(total) + QStringLiteral("元，续费次数为：") +
        QString::number(uses) + QStringLiteral("。");
    return SendMemberSms(memberSn, mobile, SignedSms(text));
}

bool SendConsumptionSms(const QString& memberSn, const QString& amount, const QString& points,
                        const QString& tail) {
    if (memberSn.isEmpty() || memberSn == kWalkInMemberSn) return false;
    // Checking the account here as well means that without one no jxc_smshy row is written.
    if (!settings.smsOnMemberMoves() || smsUser.isEmpty() || smsPwd.isEmpty()) return false;
    const DBO::Rows m = memberForSms(memberSn);
    if (m.isEmpty()) return false;
    const QString mobile = m.text(0, QStringLiteral("hy_mobile")).trimmed();
    if (mobile.isEmpty()) return false;
    // The tail is added after filling, so placeholders in it are not replaced, and it stands
    // before the signature.
    const QString text =
        FillSmsTemplate(smsXfnote, MemberSmsValues(m, 0, QStringLiteral("{xfje}"), amount, points)) + tail;
    SendMemberSms(memberSn, mobile, SignedSms(text));
    // Says that the message was handed on and logged, not that the gateway accepted it.
    return true;
}

}  // namespace Comm
